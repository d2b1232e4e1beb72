#include "View/ViewScale.h"

#include <cmath>

double ViewLinearScale::PixelToValue(int pixel) const {
    if (pixels == 0) {
        return min;
    }
    return min + static_cast<double>(pixel) / pixels * (max - min);
}

int ViewLinearScale::ValueToPixel(double value) const {
    if (max == min) {
        return 0;
    }
    return static_cast<int>(std::trunc((value - min) / (max - min) * pixels + 0.5));
}

double ViewLogScale::PixelToValue(int pixel) const {
    if (!IsValid() || pixels == 0) {
        return min;
    }
    const double lo = std::log10(min);
    const double hi = std::log10(max);
    return std::pow(10.0, lo + static_cast<double>(pixel) / pixels * (hi - lo));
}

int ViewLogScale::ValueToPixel(double value) const {
    if (!IsValid() || !(value > 0.0)) {
        return 0;
    }
    const double lo = std::log10(min);
    const double hi = std::log10(max);
    return static_cast<int>(std::trunc((std::log10(value) - lo) / (hi - lo) * pixels + 0.5));
}
