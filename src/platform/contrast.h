#pragma once
// How readable a text colour is on its background: the contrast ratio of their relative luminances, from 1 (the
// same) to 21 (black on white). Body text needs 4.5:1; large text (18 pt, or 14 pt bold) 3:1.
#include <QColor>

namespace zev {

inline constexpr double kBodyTextContrast = 4.5;
inline constexpr double kLargeTextContrast = 3.0;

double relativeLuminance(const QColor& colour);
double contrastRatio(const QColor& text, const QColor& background);
// The program's own text colour where it reads on the background (as on the usual light windows), else the
// system's text colour: a high-contrast or dark palette keeps its own.
QColor readableOn(const QColor& own, const QColor& background, const QColor& systemText);

} // namespace zev
