#pragma once

#include <cmath>

// A complex number of two doubles. Its layout is that of the complex vectors
// the signal library transforms (real part first), so arrays of it can be
// handed to the transform directly.
struct Complex {
    double re = 0.0;
    double im = 0.0;

    constexpr Complex() = default;
    constexpr Complex(double re_, double im_) : re(re_), im(im_) {}

    constexpr void Zero() {
        re = 0.0;
        im = 0.0;
    }
    double Magnitude() const { return std::sqrt(re * re + im * im); }
};

constexpr Complex operator+(const Complex& a, const Complex& b) {
    return {a.re + b.re, a.im + b.im};
}
constexpr Complex operator-(const Complex& a, const Complex& b) {
    return {a.re - b.re, a.im - b.im};
}
constexpr Complex operator*(const Complex& a, const Complex& b) {
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
// No test for a zero divisor: callers that can meet one check |b| first.
constexpr Complex operator/(const Complex& a, const Complex& b) {
    const double d = b.re * b.re + b.im * b.im;
    return {(a.re * b.re + a.im * b.im) / d, (a.im * b.re - a.re * b.im) / d};
}
constexpr Complex& operator+=(Complex& a, const Complex& b) {
    return a = a + b;
}
constexpr Complex& operator-=(Complex& a, const Complex& b) {
    return a = a - b;
}
constexpr Complex& operator*=(Complex& a, const Complex& b) {
    return a = a * b;
}
constexpr Complex& operator/=(Complex& a, const Complex& b) {
    return a = a / b;
}

static_assert(sizeof(Complex) == 2 * sizeof(double), "Complex must match double[2]");
