#include "Engine/Audio/AudioDeviceList.h"

AudioDeviceFormat ToDeviceFormat(const SoundFormat& format) {
    AudioDeviceFormat f;
    f.channels = format.GetChannels();
    f.samplingRate = format.GetSamplingRate();
    if (format.GetByteOrder() != ByteOrder::LittleEndian) {
        return f;
    }
    const uint16_t bits = format.GetBitsPerSample();
    switch (format.GetEncoding()) {
        case SoundEncoding::LinearPCM:
            f.sample = bits == 8    ? AudioSampleFormat::S8
                       : bits == 16 ? AudioSampleFormat::S16LE
                       : bits == 24 ? AudioSampleFormat::S24LE3
                       : bits == 32 ? AudioSampleFormat::S32LE
                                    : AudioSampleFormat::Unknown;
            break;
        case SoundEncoding::UnsignedPCM:
            f.sample = bits == 8 ? AudioSampleFormat::U8 : AudioSampleFormat::Unknown;
            break;
        case SoundEncoding::Float:
            f.sample = bits == 32 ? AudioSampleFormat::FloatLE : AudioSampleFormat::Unknown;
            break;
        case SoundEncoding::MuLaw:
            f.sample = bits == 8 ? AudioSampleFormat::MuLaw : AudioSampleFormat::Unknown;
            break;
        case SoundEncoding::ALaw:
            f.sample = bits == 8 ? AudioSampleFormat::ALaw : AudioSampleFormat::Unknown;
            break;
        default:
            break;
    }
    return f;
}
