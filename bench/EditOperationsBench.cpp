// Every editing operation over 10 minutes of 44.1 kHz stereo held by the
// wave document, through the common frame (both channels, the whole sound,
// undo off so the snapshot is not counted), beside a plain copy of the
// sound's bytes. Best of three wall-clock times.
// usage: EditOperationsBench [SECONDS]   (default 600)
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Engine/Wave/Wave.h"
#include "Engine/Wave/WaveObject.h"
#include "Engine/Wave/WaveOperations.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

template <typename Run>
double BestOf3(Run run) {
    double best = 1e30;
    for (int i = 0; i < 3; ++i) {
        const auto t = std::chrono::steady_clock::now();
        run();
        best = std::min(best, Seconds(t));
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 600.0;
    const uint32_t rate = 44100;
    const auto frames = static_cast<uint32_t>(seconds * rate);
    Wave wave;
    wave.NewSound(WorkingFormat(2, rate));
    if (!wave.GetData().InsertSilence(0, 0, frames)) {
        std::fprintf(stderr, "not enough memory for %u frames\n", frames);
        return 1;
    }
    auto* samples =
        reinterpret_cast<int16_t*>(static_cast<WaveEditableObject&>(wave.GetData()).Samples());
    for (uint32_t i = 0; i < frames; ++i) {
        samples[2 * i] = static_cast<int16_t>(8000.0 * std::sin(0.0627 * i));
        samples[2 * i + 1] = static_cast<int16_t>(6000.0 * std::sin(0.0213 * i));
    }
    const size_t bytes = size_t{frames} * 4;
    std::vector<uint8_t> copy(bytes);
    std::memcpy(copy.data(), samples, bytes);
    const double copySeconds = BestOf3([&] { std::memcpy(copy.data(), samples, bytes); });

    struct Case {
        const char* name;
        EditOperation operation;
        EditParams params;
        bool memorySpeed;  // held to 3x the copy; the filters are not
    };
    EditParams taper;
    taper.headMs = 1000;
    taper.tailMs = 1000;
    EditParams constant;
    constant.constant = 100;
    EditParams factor;
    factor.factor = 0.9;
    EditParams lowpass;  // the filter dialog's defaults
    EditParams highpass;
    EditParams average;  // HAMMING, 5 points, as the dialog starts
    const Case kCases[] = {
        {"fade-in", EditOperation::FadeIn, {}, true},
        {"fade-out", EditOperation::FadeOut, {}, true},
        {"taper", EditOperation::Taper, taper, true},
        {"add", EditOperation::Add, constant, true},
        {"subtract", EditOperation::Subtract, constant, true},
        {"multiply", EditOperation::Multiply, factor, true},
        {"divide", EditOperation::Divide, factor, true},
        {"reverse", EditOperation::Reverse, {}, true},
        {"silence", EditOperation::Silence, {}, true},
        {"normalize", EditOperation::Normalize, {}, true},
        {"rectify", EditOperation::Rectify, {}, true},
        {"pre-emphasis", EditOperation::PreEmphasis, factor, true},
        {"de-emphasis", EditOperation::DeEmphasis, factor, true},
        {"moving-average (5)", EditOperation::MovingAverage, average, false},
        {"lowpass (161 taps)", EditOperation::Lowpass, lowpass, false},
        {"highpass (161 taps)", EditOperation::Highpass, highpass, false},
    };
    std::printf("sound: %.0f s of 44.1 kHz stereo, %u frames, %.1f MB\n", seconds, frames,
                bytes / 1e6);
    std::printf("plain copy of the samples   %8.4f s\n", copySeconds);
    std::printf("%-22s %10s %8s\n", "operation", "seconds", "x copy");
    for (const Case& c : kCases) {
        const double t = BestOf3([&] {
            wave.SelectionScope().Assign(Scope(0, 0));
            if (!ApplyEditOperation(wave, c.operation, c.params)) {
                std::fprintf(stderr, "%s failed: %s\n", c.name, wave.GetErrorText().c_str());
            }
        });
        std::printf("%-22s %10.4f %8.2f%s\n", c.name, t, t / copySeconds,
                    c.memorySpeed
                        ? (t / copySeconds <= 3.0 ? "  (goal <= 3: met)" : "  (goal <= 3: MISSED)")
                        : "");
    }
    return 0;
}
