#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "Engine/Stream/SoundMemoryStream.h"
#include "Engine/Wave/Wave.h"
#include "Engine/Wave/WaveObject.h"

// An hour of 44.1 kHz stereo for the view benchmarks: noise under a
// syllable-like envelope, so the columns of an overview are as ragged as a
// recording's, which is the slow case for filled outlines.
inline void MakeHour(Wave& wave) {
    const uint32_t rate = 44100;
    const uint32_t frames = rate * 3600;
    const SoundFormat format = WorkingFormat(2, rate);
    wave.NewSound(format);
    std::vector<int16_t> samples(size_t{frames} * 2);
    uint32_t state = 12345;
    for (uint32_t f = 0; f < frames; ++f) {
        const double envelope = 0.2 + 0.8 * std::fabs(std::sin(f * (3.14159265 / (rate * 0.25))));
        for (int c = 0; c < 2; ++c) {
            state = state * 1664525u + 1013904223u;
            const int noise = static_cast<int16_t>(state >> 16);
            samples[size_t{f} * 2 + c] = static_cast<int16_t>(noise * envelope);
        }
    }
    SoundMemoryStream stream(samples.data(), frames, format);
    wave.BeginUpdate();
    wave.GetData().InsertFrom(stream, 0, 0);
    wave.EndUpdate();
}
