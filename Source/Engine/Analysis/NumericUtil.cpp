#include "Engine/Analysis/NumericUtil.h"

#include <cmath>

#include "Platform/Dsp/SignalLibrary.h"

void PreEmphasis(const double* source, double* destination, double coefficient, size_t count) {
    if (coefficient == 0.0) {
        dsp::Copy(source, destination, count);
        return;
    }
    dsp::FirFilter filter({1.0, -coefficient});
    filter.Filter(source, destination, count);
}

double RoundHalfAway(double x) {
    return std::round(x);
}

double RoundTo(double x, int digits) {
    const double scale = std::pow(10.0, digits);
    const double magnitude = std::floor(std::fabs(x) * scale + 0.5) / scale;
    return x < 0 ? -magnitude : magnitude;
}

int Gcd(int a, int b) {
    while (b != 0) {
        const int r = a % b;
        a = b;
        b = r;
    }
    return a;
}

double Sinc(double x) {
    return x == 0.0 ? 1.0 : std::sin(x) / x;
}

uint32_t SecondsToWholeSamples(double rate, double seconds) {
    const double samples = rate * seconds;
    if (!(samples > 0.0) || samples >= 4294967295.0) {
        return 0;
    }
    return static_cast<uint32_t>(samples * (1.0 + 1e-9));
}
