#include <gtest/gtest.h>

#include "Engine/Stream/SoundFormat.h"

TEST(SoundFormat, Placeholder) {
    EXPECT_EQ(SoundFormat().GetFramesPerBlock(), 1u);
}
