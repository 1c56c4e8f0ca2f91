/*
 * Linearises the sRGB channels, weighs them into a luminance and compares two luminances to choose
 * a text colour.
 */
#include "platform/contrast.h"

#include <algorithm>
#include <cmath>

namespace zev {

namespace {

double linear(double channel) {
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

double relativeLuminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double contrastRatio(const QColor& text, const QColor& background) {
    const double a = relativeLuminance(text);
    const double b = relativeLuminance(background);
    // The lighter one goes on top, so argument order does not matter; 0.05 keeps black from
    // dividing by zero: 1.05 / 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor readableOn(const QColor& own, const QColor& background, const QColor& systemText) {
    return contrastRatio(own, background) >= kBodyTextContrast ? own : systemText;
}

} // namespace zev
