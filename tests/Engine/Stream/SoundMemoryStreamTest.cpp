#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "Engine/Stream/SoundMemoryStream.h"

namespace {

const SoundFormat kMono16 = WorkingFormat(1, 8000);

std::vector<int16_t> Ramp(int n, int from = 1) {
    std::vector<int16_t> v(n);
    std::iota(v.begin(), v.end(), static_cast<int16_t>(from));
    return v;
}

}  // namespace

TEST(SoundMemoryStream, SeekRules) {
    SoundMemoryStream empty(kMono16);
    EXPECT_FALSE(empty.Seek(0, 0));  // nothing below an empty length

    SoundMemoryStream s(kMono16);
    const auto data = Ramp(10);
    ASSERT_TRUE(s.Write(data.data(), 10, nullptr));
    EXPECT_TRUE(s.Seek(-1, 2));
    EXPECT_EQ(s.GetPosition(), 9u);
    EXPECT_FALSE(s.Seek(0, 2));  // exactly the length
    EXPECT_FALSE(s.Seek(-10, 1));
    EXPECT_FALSE(s.Seek(0, 3));
    EXPECT_EQ(s.GetPosition(), 9u);
    EXPECT_TRUE(s.Seek(-5, 1));
    EXPECT_EQ(s.GetPosition(), 4u);
}

TEST(SoundMemoryStream, WriteGrowsOwnedAndClipsBorrowed) {
    SoundMemoryStream owned(kMono16);
    const auto data = Ramp(10);
    ASSERT_TRUE(owned.SetLength(8));
    ASSERT_TRUE(owned.Seek(5, 0));
    int32_t put = 0;
    ASSERT_TRUE(owned.Write(data.data(), 10, &put));
    EXPECT_EQ(put, 10);
    EXPECT_EQ(owned.GetLength(), 15u);
    EXPECT_EQ(owned.GetCapacity(), 15u);

    std::vector<int16_t> storage(8, 0);
    SoundMemoryStream borrowed(storage.data(), 8, kMono16);
    ASSERT_TRUE(borrowed.Seek(5, 0));
    ASSERT_TRUE(borrowed.Write(data.data(), 10, &put));
    EXPECT_EQ(put, 3);
    EXPECT_EQ(storage[5], 1);
    EXPECT_EQ(storage[7], 3);
    EXPECT_FALSE(borrowed.Reserve(20));
    EXPECT_FALSE(borrowed.SetLength(4));
}

TEST(SoundMemoryStream, ReadDeliversWhatIsLeftThenZero) {
    SoundMemoryStream s(kMono16);
    const auto data = Ramp(6);
    ASSERT_TRUE(s.Write(data.data(), 6, nullptr));
    ASSERT_TRUE(s.Seek(2, 0));
    std::vector<int16_t> out(10, -1);
    int32_t got = -1;
    ASSERT_TRUE(s.Read(out.data(), 10, &got));
    EXPECT_EQ(got, 4);
    EXPECT_EQ(out[0], 3);
    EXPECT_EQ(out[3], 6);
    ASSERT_TRUE(s.Read(out.data(), 10, &got));
    EXPECT_EQ(got, 0);
}

TEST(SoundMemoryStream, SetLengthZeroFillsAndClampsPosition) {
    SoundMemoryStream s(kMono16);
    const auto data = Ramp(4, 100);
    ASSERT_TRUE(s.Write(data.data(), 4, nullptr));
    ASSERT_TRUE(s.SetLength(10));
    const auto* samples = reinterpret_cast<const int16_t*>(s.GetBuffer());
    EXPECT_EQ(samples[3], 103);
    for (int i = 4; i < 10; ++i) {
        EXPECT_EQ(samples[i], 0) << "frame " << i;
    }
    ASSERT_TRUE(s.Seek(6, 0));
    ASSERT_TRUE(s.SetLength(2));
    EXPECT_EQ(s.GetPosition(), 2u);
    EXPECT_EQ(s.GetLength(), 2u);
    ASSERT_TRUE(s.SetLength(0));
    EXPECT_EQ(s.GetBuffer(), nullptr);
}

TEST(SoundMemoryStream, ManySmallAppendsKeepEverySample) {
    const SoundFormat stereo = WorkingFormat(2, 44100);
    SoundMemoryStream s(stereo);
    std::vector<int16_t> chunk(2 * 2048);
    for (int block = 0; block < 200; ++block) {
        std::fill(chunk.begin(), chunk.end(), static_cast<int16_t>(block));
        ASSERT_TRUE(s.Write(chunk.data(), 2048, nullptr));
    }
    ASSERT_EQ(s.GetLength(), 200u * 2048);
    const auto* samples = reinterpret_cast<const int16_t*>(s.GetBuffer());
    EXPECT_EQ(samples[0], 0);
    EXPECT_EQ(samples[2 * 2048 * 150 + 7], 150);
    EXPECT_EQ(samples[2 * 200 * 2048 - 1], 199);
}
