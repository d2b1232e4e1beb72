#include "Engine/Analysis/Window.h"

#include <cmath>
#include <cstring>

#include "Engine/Analysis/NumericUtil.h"
#include "Platform/Dsp/SignalLibrary.h"

namespace {

constexpr double kPi = 3.141592653589793;

struct WindowName {
    const char* name;
    WindowType type;
};

constexpr WindowName kWindowNames[] = {
    {"RECTANGULAR", WindowType::Rectangular}, {"HANNING", WindowType::Hanning},
    {"HAMMING", WindowType::Hamming},         {"BLACKMAN", WindowType::Blackman},
    {"BARTLETT", WindowType::Bartlett},       {"SINC", WindowType::Sinc},
};

// The main lobe of sinc over the window: x runs from -pi to pi.
double SincCoefficient(size_t n, size_t N) {
    if (N <= 1)
        return 1.0;
    const double x = (2.0 * static_cast<double>(n) / static_cast<double>(N - 1) - 1.0) * kPi;
    return Sinc(x);
}

// The modified Bessel function of order 0 by its power series, the constant
// and nineteen terms, which is ample for the betas of filter design.
double BesselI0(double x) {
    double sum = 1.0;
    double factorial = 1.0;
    for (int i = 1; i <= 19; ++i) {
        factorial *= i;
        const double term = std::pow(x / 2.0, i) / factorial;
        sum += term * term;
    }
    return sum;
}

}  // namespace

WindowType NameToWindowType(std::string_view name) {
    for (const auto& entry : kWindowNames) {
        if (name == entry.name) {
            return entry.type;
        }
    }
    return WindowType::Rectangular;
}

const char* WindowTypeName(WindowType type) {
    for (const auto& entry : kWindowNames) {
        if (type == entry.type) {
            return entry.name;
        }
    }
    return "RECTANGULAR";
}

double WindowValue(WindowType type, int64_t n, int64_t N) {
    if (n < 0 || n >= N) {
        return 0.0;
    }
    const auto i = static_cast<size_t>(n);
    const auto count = static_cast<size_t>(N);
    switch (type) {
        case WindowType::Hanning:
            return dsp::HannCoefficient(i, count);
        case WindowType::Hamming:
            return dsp::HammingCoefficient(i, count);
        case WindowType::Blackman:
            return dsp::BlackmanCoefficient(i, count);
        case WindowType::Bartlett:
            return dsp::BartlettCoefficient(i, count);
        case WindowType::Sinc:
            return SincCoefficient(i, count);
        case WindowType::Rectangular:
            break;
    }
    return 0.0;
}

bool FillWindow(WindowType type, double* buffer, size_t N) {
    switch (type) {
        case WindowType::Hanning:
            dsp::Fill(1.0, buffer, N);
            dsp::MultiplyByHann(buffer, N);
            return true;
        case WindowType::Hamming:
            dsp::Fill(1.0, buffer, N);
            dsp::MultiplyByHamming(buffer, N);
            return true;
        case WindowType::Blackman:
            dsp::Fill(1.0, buffer, N);
            dsp::MultiplyByBlackman(buffer, N);
            return true;
        case WindowType::Bartlett:
            dsp::Fill(1.0, buffer, N);
            dsp::MultiplyByBartlett(buffer, N);
            return true;
        case WindowType::Sinc:
            for (size_t n = 0; n < N; ++n) {
                buffer[n] = SincCoefficient(n, N);
            }
            return true;
        case WindowType::Rectangular:
            break;
    }
    return false;
}

bool FillNormalisedWindow(WindowType type, size_t N, double* buffer) {
    if (type == WindowType::Rectangular) {
        dsp::Fill(1.0, buffer, N);
    } else if (!FillWindow(type, buffer, N)) {
        return false;
    }
    const double sum = dsp::Sum(buffer, N);
    if (sum == 0.0 || !std::isfinite(sum)) {
        // Hann, Blackman and Bartlett of two points are all zeros: a window
        // that weighs nothing becomes a plain average.
        dsp::Fill(1.0 / static_cast<double>(N), buffer, N);
        return true;
    }
    dsp::DivideInPlace(sum, buffer, N);
    return true;
}

double KaiserValue(int64_t n, int64_t N, double attenuationDb) {
    if (n < 0 || n >= N) {
        return 0.0;
    }
    if (N == 1) {
        return 1.0;
    }
    const double A = attenuationDb;
    double beta = 0.0;
    if (A > 50.0) {
        beta = 0.1102 * (A - 8.7);
    } else if (A > 21.0) {
        beta = 0.5842 * std::pow(A - 21.0, 0.4) + 0.07886 * (A - 21.0);
    }
    const double t = 1.0 - 2.0 * static_cast<double>(n) / static_cast<double>(N - 1);
    return BesselI0(beta * std::sqrt(1.0 - t * t)) / BesselI0(beta);
}
