#include "Platform/Audio/AudioDevice.h"

#include "Platform/Audio/AlsaAudio.h"

uint32_t SampleBytes(AudioSampleFormat sample) {
    switch (sample) {
        case AudioSampleFormat::S8:
        case AudioSampleFormat::U8:
        case AudioSampleFormat::MuLaw:
        case AudioSampleFormat::ALaw:
            return 1;
        case AudioSampleFormat::S16LE:
            return 2;
        case AudioSampleFormat::S24LE3:
            return 3;
        case AudioSampleFormat::S32LE:
        case AudioSampleFormat::FloatLE:
            return 4;
        case AudioSampleFormat::Unknown:
            break;
    }
    return 0;
}

const char* SampleFormatName(AudioSampleFormat sample) {
    switch (sample) {
        case AudioSampleFormat::S8:
            return "S8";
        case AudioSampleFormat::U8:
            return "U8";
        case AudioSampleFormat::S16LE:
            return "S16_LE";
        case AudioSampleFormat::S24LE3:
            return "S24_3LE";
        case AudioSampleFormat::S32LE:
            return "S32_LE";
        case AudioSampleFormat::FloatLE:
            return "FLOAT_LE";
        case AudioSampleFormat::MuLaw:
            return "MU_LAW";
        case AudioSampleFormat::ALaw:
            return "A_LAW";
        case AudioSampleFormat::Unknown:
            break;
    }
    return "unknown";
}

AudioSystem& SystemAudio() {
    static AlsaAudioSystem system;
    return system;
}
