#include "Engine/Analysis/LinearPrediction.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "Engine/Analysis/NumericUtil.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kOneOverTwoPi = 0.15915494309189534;

constexpr double kSilentFrameEnergy = 1e-10;
constexpr double kZeroLeadingCoefficient = 1e-10;
constexpr double kRootTolerance = 1e-10;
constexpr int kMaxRootIterations = 4095;

// The largest binomial order the lag window accepts: beyond it the weights
// are 1 to double precision anyway, and the order no longer fits an int.
constexpr double kMaxLagWindowOrder = std::numeric_limits<int32_t>::max();

}  // namespace

double DotProduct(const double* x, const double* y, uint32_t n) {
    double sum = 0.0;
    for (uint32_t i = 0; i < n; ++i) {
        sum += x[i] * y[i];
    }
    return sum;
}

double NormalisedAutocorrelation(const double* x, double* r, uint32_t p, uint32_t n) {
    const double r0 = DotProduct(x, x, n);
    if (std::fabs(r0) < kSilentFrameEnergy) {
        std::fill(r, r + p + 1, 0.0);
        return 0.0;
    }
    r[0] = 1.0;
    for (uint32_t k = 1; k <= p; ++k) {
        r[k] = k < n ? DotProduct(x, x + k, n - k) / r0 : 0.0;
    }
    return r0;
}

double PreEmphasisAutocorrelation(const double* frame, double* work, double* r, double coefficient,
                                  uint32_t p, uint32_t n) {
    PreEmphasis(frame, work, coefficient, n);
    return NormalisedAutocorrelation(work, r, p, n);
}

void LagWindow(uint32_t p, double* r, double bandwidthHz, double fs) {
    if (!(bandwidthHz > 0.0) || !(fs > 0.0)) {
        return;
    }
    // A Gaussian-like taper: the binomial coefficients C(2m, m+i) / C(2m, m)
    // with the order m chosen so the window's bandwidth is bandwidthHz.
    const double x = kPi * bandwidthHz / fs * 0.5;
    const double c = std::log(std::cos(x));
    if (c == 0.0 || !std::isfinite(c)) {
        return;
    }
    const double order = std::log(0.5) / c * 0.5;
    if (!std::isfinite(order) || order < 0.0 || order > kMaxLagWindowOrder) {
        return;
    }
    const auto m = static_cast<double>(static_cast<int32_t>(order));
    double w = 1.0;
    for (uint32_t i = 1; i <= p; ++i) {
        w *= (m - i + 1) / (m + i);
        r[i] *= w;
    }
}

double LevinsonDurbin(const double* r, double* a, uint32_t p) {
    a[0] = 1.0;
    if (p < 1) {
        return 0.0;
    }
    a[1] = -r[1];
    double error = 1.0 - r[1] * r[1];
    std::vector<double> previous(p + 1);
    for (uint32_t i = 2; i <= p; ++i) {
        double s = r[i];
        for (uint32_t j = 1; j < i; ++j) {
            s += a[j] * r[i - j];
        }
        if (error == 0.0) {
            break;
        }
        const double k = s / error;
        // Both ends of each pair are updated from the values before this step.
        std::copy(a, a + i, previous.begin());
        a[i] = -k;
        for (uint32_t j = 1; j < i; ++j) {
            a[j] = previous[j] - k * previous[i - j];
        }
        error *= 1.0 - k * k;
    }
    if (error == 0.0) {
        std::fill(a + 1, a + p + 1, 0.0);
        return 0.0;
    }
    return error;
}

bool PolynomialRoots(uint32_t p, const double* a, Complex* roots) {
    std::fill(roots, roots + p, Complex{});
    if (p == 0) {
        return std::fabs(a[0]) >= kZeroLeadingCoefficient;
    }
    uint32_t d = p;
    while (d >= 1 && a[d] == 0.0) {
        --d;
    }
    if (d == 0) {
        d = p;  // all zero: the polynomial a[0] z^p, whose roots are all 0
    }
    if (std::fabs(a[0]) < kZeroLeadingCoefficient) {
        return false;
    }
    if (d == 1) {
        roots[0] = {-a[1] / a[0], 0.0};
        return true;
    }

    // Start on a circle of d times a bound on the root moduli, the estimates
    // spread evenly and turned off the real axis.
    double radius = std::fabs(a[1] / a[0]);
    for (uint32_t i = 2; i <= d; ++i) {
        const double ratio = std::fabs(a[i] / a[0]);
        if (ratio >= kZeroLeadingCoefficient) {
            radius = std::max(radius, std::pow(ratio, 1.0 / i));
        }
    }
    const double step = kTwoPi / d;
    std::vector<Complex> current(d);
    std::vector<Complex> next(d);
    for (uint32_t k = 0; k < d; ++k) {
        const double theta = step / 4.0 + step * k;
        current[k] = {d * radius * std::cos(theta), d * radius * std::sin(theta)};
    }

    // Weierstrass steps: every estimate moves by P(z_k) / prod_{j!=k}(z_k - z_j),
    // all from the same previous set.
    for (int iteration = 0; iteration < kMaxRootIterations; ++iteration) {
        bool converged = true;
        for (uint32_t k = 0; k < d; ++k) {
            const Complex z = current[k];
            Complex value{a[0], 0.0};
            for (uint32_t i = 1; i <= d; ++i) {
                value = value * z + Complex{a[i], 0.0};
            }
            Complex denominator{1.0, 0.0};
            for (uint32_t j = 0; j < d; ++j) {
                if (j != k) {
                    denominator *= z - current[j];
                }
            }
            const bool zeroDenominator = denominator.re == 0.0 && denominator.im == 0.0;
            next[k] = zeroDenominator ? z - value : z - value / denominator;
            if ((next[k] - z).Magnitude() > kRootTolerance) {
                converged = false;
            }
        }
        std::swap(current, next);
        if (converged) {
            std::copy(current.begin(), current.end(), roots);
            return true;
        }
    }
    return false;
}

double RootToFormant(double fs, double re, double im, double& frequency, double& bandwidth) {
    frequency = bandwidth = 0.0;
    const double m2 = re * re + im * im;
    if (!(m2 > 0.0 && m2 < 1.0)) {
        return 0.0;
    }
    const double theta = std::fabs(std::atan2(im, re));
    const double f = theta * fs * kOneOverTwoPi;
    if (!(f > 0.0 && f < fs / 2.0)) {
        return 0.0;
    }
    frequency = f;
    bandwidth = -std::log(m2) * fs * kOneOverTwoPi;
    return frequency / bandwidth;
}

bool FormantsFromCoefficients(double fs, uint32_t p, const double* a, double* frequencies,
                              double* bandwidths) {
    std::vector<Complex> roots(p);
    std::fill(frequencies, frequencies + p, 0.0);
    std::fill(bandwidths, bandwidths + p, 0.0);
    if (!PolynomialRoots(p, a, roots.data())) {
        return false;
    }
    std::vector<std::pair<double, double>> poles(p);
    for (uint32_t i = 0; i < p; ++i) {
        RootToFormant(fs, roots[i].re, roots[i].im, poles[i].first, poles[i].second);
    }
    std::sort(poles.begin(), poles.end());
    for (uint32_t i = 0; i < p; ++i) {
        frequencies[i] = poles[i].first;
        bandwidths[i] = poles[i].second;
    }
    return true;
}
