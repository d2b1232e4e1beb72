#pragma once

// Known signals for the formant and spectrum tests.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Support/TestSupport.h"

namespace formanttest {

struct Resonance {
    double hz;
    double bandwidthHz;
};

// A pulse train of F0 `f0Hz` with a little deterministic noise (so that no
// frame is exactly periodic or silent) through two-pole resonators in
// cascade, scaled to about a third of full scale.
inline std::vector<int16_t> AllPoleVowel(double fs, double seconds, double f0Hz,
                                         const std::vector<Resonance>& resonances) {
    const size_t n = static_cast<size_t>(fs * seconds);
    std::vector<double> x(n, 0.0);
    uint32_t seed = 12345;
    double phase = 0.0;
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        x[i] = ((seed >> 8) / 16777216.0 - 0.5) * 0.02;
        phase += f0Hz / fs;
        if (phase >= 1.0) {
            phase -= 1.0;
            x[i] += 1.0;
        }
    }
    for (const Resonance& r : resonances) {
        const double radius = std::exp(-M_PI * r.bandwidthHz / fs);
        const double a1 = 2.0 * radius * std::cos(2.0 * M_PI * r.hz / fs);
        const double a2 = -radius * radius;
        double y1 = 0.0, y2 = 0.0;
        for (double& v : x) {
            const double y = v + a1 * y1 + a2 * y2;
            y2 = y1;
            y1 = y;
            v = y;
        }
    }
    double peak = 0.0;
    for (double v : x) {
        peak = std::max(peak, std::fabs(v));
    }
    std::vector<int16_t> out(n);
    for (size_t i = 0; i < n; ++i) {
        out[i] = static_cast<int16_t>(std::lround(x[i] / peak * 10000.0));
    }
    return out;
}

// A mono 16-bit RIFF WAVE file of the samples.
inline bool WriteWave(const std::string& path, const std::vector<int16_t>& samples, uint32_t fs) {
    namespace ts = testsupport;
    std::vector<uint8_t> b;
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    ts::PutText(b, "RIFF");
    ts::PutLE(b, 36 + dataBytes, 4);
    ts::PutText(b, "WAVEfmt ");
    ts::PutLE(b, 16, 4);
    ts::PutLE(b, 1, 2);
    ts::PutLE(b, 1, 2);
    ts::PutLE(b, fs, 4);
    ts::PutLE(b, fs * 2, 4);
    ts::PutLE(b, 2, 2);
    ts::PutLE(b, 16, 2);
    ts::PutText(b, "data");
    ts::PutLE(b, dataBytes, 4);
    for (int16_t s : samples) {
        ts::PutLE(b, static_cast<uint16_t>(s), 2);
    }
    return ts::WriteFileBytes(path, b);
}

// A vowel made by praat from the committed script: F0 gliding 100 -> 130 Hz
// through four constant formants. False when praat fails.
inline bool PraatVowel(const std::string& path, uint32_t fs, const double (&formants)[4]) {
    namespace ts = testsupport;
    std::string command =
        "praat --run " +
        ts::Quote(std::string(TESSIVOX_FIXTURES_DIR) + "/formant/synth_vowel.praat") + " " +
        ts::Quote(path) + " " + std::to_string(fs);
    for (double f : formants) {
        command += " " + std::to_string(static_cast<int>(f));
    }
    return ts::Run(command + " 2>&1").status == 0;
}

}  // namespace formanttest
