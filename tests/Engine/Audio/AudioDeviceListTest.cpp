#include <gtest/gtest.h>

#include "Engine/Audio/AudioDeviceList.h"
#include "Platform/Audio/TestAudio.h"

TEST(AudioDeviceList, DefaultEntryThenDevicesInTheSystemsOrder) {
    TestAudioSystem system;
    system.AddDevice(AudioDirection::Playback, "hw:CARD=PCH,DEV=0", "Built-in");
    system.AddDevice(AudioDirection::Playback, "usb");
    system.AddDevice(AudioDirection::Capture, "mic");
    AudioOutDeviceList out(system);
    ASSERT_EQ(out.Count(), 2u);
    EXPECT_EQ(out.At(-1)->GetName(), "default");
    EXPECT_EQ(out.At(-1)->GetDeviceId(), -1);
    EXPECT_EQ(out.At(0)->GetName(), "hw:CARD=PCH,DEV=0");
    EXPECT_EQ(out.At(0)->GetDescription(), "Built-in");
    EXPECT_EQ(out.At(1)->GetDeviceId(), 1);
    EXPECT_EQ(out.At(2), nullptr);
    EXPECT_EQ(out.At(-2), nullptr);
    EXPECT_EQ(out.FindByName("default"), out.At(-1));
    EXPECT_EQ(out.FindByName("usb"), out.At(1));
    EXPECT_EQ(out.FindByName("USB"), nullptr);  // names compare exactly
    EXPECT_EQ(out.FindByName("mic"), nullptr);  // an input device
    AudioInDeviceList in(system);
    ASSERT_EQ(in.Count(), 1u);
    EXPECT_EQ(in.FindByName("mic"), in.At(0));
}

TEST(AudioDeviceList, SupportsFormatsFailsAtTheFirstRefusalOnly) {
    const SoundFormat mono8k = WorkingFormat(1, 8000);
    const SoundFormat stereo96k = WorkingFormat(2, 96000);
    SoundFormat bigEndian = mono8k;
    bigEndian.SetByteOrder(ByteOrder::BigEndian);
    struct Case {
        const char* name;
        bool refuseStereo96k;
        bool busy;
        std::vector<SoundFormat> formats;
        bool expected;
    };
    const Case cases[] = {
        {"all accepted", false, false, {mono8k, stereo96k}, true},
        {"one refused", true, false, {mono8k, stereo96k}, false},
        {"busy device refuses nothing", true, true, {mono8k, stereo96k}, true},
        {"a format no device plays", false, false, {bigEndian}, false},
        {"no formats", true, false, {}, true},
    };
    for (const Case& c : cases) {
        TestAudioSystem system;
        if (c.refuseStereo96k) {
            system.RefuseFormat(AudioDirection::Capture, "default", ToDeviceFormat(stereo96k));
        }
        system.SetBusy(AudioDirection::Capture, "default", c.busy);
        AudioInDeviceList list(system);
        EXPECT_EQ(
            list.At(-1)->SupportsFormats(static_cast<uint32_t>(c.formats.size()), c.formats.data()),
            c.expected)
            << c.name;
    }
}

TEST(AudioDeviceList, DeviceCodingsFollowTheSoundFormat) {
    struct Case {
        const char* name;
        SoundFormat format;
        AudioSampleFormat expected;
    };
    const auto le = ByteOrder::LittleEndian;
    const Case cases[] = {
        {"16-bit", WorkingFormat(2, 44100), AudioSampleFormat::S16LE},
        {"signed 8-bit", {SoundEncoding::LinearPCM, le, 1, 8000, 8}, AudioSampleFormat::S8},
        {"unsigned 8-bit", {SoundEncoding::UnsignedPCM, le, 1, 8000, 8}, AudioSampleFormat::U8},
        {"24-bit", {SoundEncoding::LinearPCM, le, 1, 8000, 24}, AudioSampleFormat::S24LE3},
        {"32-bit", {SoundEncoding::LinearPCM, le, 1, 8000, 32}, AudioSampleFormat::S32LE},
        {"float", {SoundEncoding::Float, le, 1, 8000, 32}, AudioSampleFormat::FloatLE},
        {"mu-law", {SoundEncoding::MuLaw, le, 1, 8000, 8}, AudioSampleFormat::MuLaw},
        {"A-law", {SoundEncoding::ALaw, le, 1, 8000, 8}, AudioSampleFormat::ALaw},
        {"big-endian",
         {SoundEncoding::LinearPCM, ByteOrder::BigEndian, 1, 8000, 16},
         AudioSampleFormat::Unknown},
        {"G.721", {SoundEncoding::G721ADPCM, le, 1, 8000, 4}, AudioSampleFormat::Unknown},
        {"12-bit", {SoundEncoding::LinearPCM, le, 1, 8000, 12}, AudioSampleFormat::Unknown},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToDeviceFormat(c.format).sample, c.expected) << c.name;
    }
}
