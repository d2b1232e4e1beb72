#pragma once

// Wall-clock timing of interactive steps (a scroll, a zoom, a redraw) and
// the figures the view benchmarks report for them.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace steptimes {

using Clock = std::chrono::steady_clock;

// Milliseconds since `from`.
inline double Ms(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

// The value below which the fraction p of the values lie (nearest rank).
inline double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const size_t index =
        std::min(values.size() - 1, static_cast<size_t>(p * (values.size() - 1) + 0.5));
    return values[index];
}

// One line: median, p95 and the worst step beside the goal for p95.
inline void Report(const char* what, const std::vector<double>& times, double goalMs,
                   int width = 44) {
    std::printf("%-*s %4zu steps: median %6.2f ms, p95 %6.2f ms, max %6.2f ms (goal p95 %g ms)\n",
                width, what, times.size(), Percentile(times, 0.5), Percentile(times, 0.95),
                *std::max_element(times.begin(), times.end()), goalMs);
}

}  // namespace steptimes
