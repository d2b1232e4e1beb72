#include <gtest/gtest.h>

#include <vector>

#include "Engine/Stream/BufferedMemory.h"

TEST(BufferedMemory, GrowsInWholeBlocksWithOneToSpare) {
    std::vector<uint8_t> bytes(1024, 1);
    BufferedMemory one;
    EXPECT_EQ(one.Append(bytes.data(), 1), 1u);
    EXPECT_EQ(one.Capacity(), 1024u);
    BufferedMemory full;
    EXPECT_EQ(full.Append(bytes.data(), 1024), 1024u);
    EXPECT_EQ(full.Capacity(), 2048u);
    EXPECT_EQ(full.Append(nullptr, 5), 0u);
    EXPECT_EQ(full.Size(), 1024u);
}

TEST(BufferedMemory, ReadUnreadCompactAndClear) {
    BufferedMemory m;
    const uint8_t in[] = {0x34, 0x12, 0xFE, 0xFF, 9};
    m.Append(in, sizeof in);
    EXPECT_EQ(m.ReadInt16(), 0x1234);
    EXPECT_EQ(m.ReadInt16(), -2);
    EXPECT_EQ(m.Available(), 1u);
    EXPECT_EQ(m.ReadInt16(), 0);  // one byte is not a sample
    m.Unread(5);                  // more than was read: nothing happens
    EXPECT_EQ(m.Available(), 1u);
    m.Unread(2);
    EXPECT_EQ(m.Available(), 3u);
    m.Compact();
    EXPECT_EQ(m.Size(), 3u);
    uint8_t out[8] = {};
    EXPECT_EQ(m.Read(out, 8), 3u);
    EXPECT_EQ(out[0], 0xFE);
    EXPECT_EQ(out[2], 9);
    EXPECT_EQ(m.Read(out, 8), 0u);
    const size_t capacity = m.Capacity();
    m.Clear();
    EXPECT_EQ(m.Available(), 0u);
    EXPECT_EQ(m.Capacity(), capacity);
}
