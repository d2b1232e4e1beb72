#include <gtest/gtest.h>
TEST(PlatformSystem, Placeholder) {}
