#include "Engine/Wave/SignalGenerator.h"

#include <strings.h>
#include <algorithm>
#include <cmath>

#include "Engine/Wave/SignalKernels.h"

namespace SignalGenerator {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2.0 * kPi;

struct ShapeEntry {
    const char* name;
    Shape shape;
};

constexpr ShapeEntry kShapeNames[] = {
    {"SINE", Shape::Sine},
    {"RECTANGULAR", Shape::Rectangular},
    {"TRIANGULAR", Shape::Triangular},
    {"SAW WAVE", Shape::SawWave},
    {"PULSE", Shape::Pulse},
    {"NOISE", Shape::Noise},
};

// The process-wide state described in the header.
struct State {
    double previousSine = 0.0;
    int32_t seed1 = 1, seed2 = 1, seed3 = 1;
};
State state;

// One seed step of AS 183: m (s mod q) - r (s div q), brought back into
// 0 ... modulus - 1, which is s m mod modulus computed without overflow.
int32_t StepSeed(int32_t s, int32_t m, int32_t q, int32_t r, int32_t modulus) {
    int32_t next = m * (s % q) - r * (s / q);
    if (next < 0) {
        next += modulus;
    }
    return next;
}

double SawValue(double phase) {
    const double p = std::fmod(phase, kTwoPi);
    if (p >= 0.0 && p < kPi) {
        return p / kPi;
    }
    if (p >= kPi && p < kTwoPi) {
        return p / kPi - 2.0;
    }
    return 0.0;
}

double PulseValue(double phase) {
    const double s = std::sin(phase);
    const bool pulse = s == 0.0 || (state.previousSine < 0.0 && s > 0.0);
    state.previousSine = s;
    return pulse ? 1.0 : 0.0;
}

double ShapeValue(Shape shape, double phase) {
    switch (shape) {
        case Shape::Sine:
            return std::sin(phase);
        case Shape::Triangular:
            return (2.0 / kPi) * std::asin(std::sin(phase));
        case Shape::Rectangular:
            return std::sin(phase) >= 0.0 ? 1.0 : -1.0;
        case Shape::SawWave:
            return SawValue(phase);
        case Shape::Pulse:
            return PulseValue(phase);
        case Shape::Noise:
            break;
    }
    return 2.0 * NextUniform() - 1.0;
}

}  // namespace

Shape ShapeFromName(const std::string& name) {
    for (const ShapeEntry& entry : kShapeNames) {
        if (strcasecmp(name.c_str(), entry.name) == 0) {
            return entry.shape;
        }
    }
    return Shape::Noise;
}

const char* ShapeName(Shape shape) {
    for (const ShapeEntry& entry : kShapeNames) {
        if (entry.shape == shape) {
            return entry.name;
        }
    }
    return "NOISE";
}

double AmplitudeFromDb(double db) {
    return std::min(std::pow(10.0, db / 20.0), 32767.0);
}

bool Generate(Shape shape, double amplitude, double frequencyHz, uint32_t rate, int16_t* samples,
              uint32_t count) {
    if (rate == 0 || (shape != Shape::Noise && !(frequencyHz > 0.0))) {
        return false;
    }
    // The phase restarts at every whole period, so it stays exact for long
    // signals instead of drifting with a growing argument.
    const double period = shape == Shape::Noise ? 1.0 : rate / frequencyHz;
    for (uint32_t j = 0; j < count; ++j) {
        const double phase = (j - period * std::trunc(j / period)) * kTwoPi / period;
        samples[j] = SignalKernel::Store(amplitude * ShapeValue(shape, phase));
    }
    return true;
}

double NextUniform() {
    state.seed1 = StepSeed(state.seed1, 171, 177, 2, 30269);
    state.seed2 = StepSeed(state.seed2, 172, 176, 35, 30307);
    state.seed3 = StepSeed(state.seed3, 170, 178, 63, 30323);
    const double sum = state.seed1 / 30269.0 + state.seed2 / 30307.0 + state.seed3 / 30323.0;
    return sum - std::floor(sum);
}

void ResetState() {
    state = State{};
}

}  // namespace SignalGenerator
