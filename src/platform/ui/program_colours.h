#pragma once
// The program's own colours for texts and their backgrounds, in one place so that their contrast is measured
// (at least 4.5:1 for body text). Where a form sets no colour, the system's palette, high contrast included, is
// followed.
#include <QString>

class QWidget;

namespace zev::colours {

// `own` for a text on the window's background of `widget` where it reads there, else the system's window text
// colour (a high-contrast or dark palette), as a style sheet colour.
QString textOnWindow(const char* own, const QWidget* widget);

// Titles: the access form, the call register, the call card, the empty manager window.
inline constexpr char kTitle[] = "#0d2b52";
// The access form's subtitle, on the access form's background.
inline constexpr char kSubtitle[] = "#2b5c99";
inline constexpr char kAccessBackground[] = "#f4f6f9";
// The call card's status band: white text on the title's colour.
inline constexpr char kBandText[] = "#ffffff";
inline constexpr char kBand[] = "#0d2b52";
// The start-up window: white title and a light release line on deep blue.
inline constexpr char kTopgateBackground[] = "#0b2a4a";
inline constexpr char kTopgateTitle[] = "#ffffff";
inline constexpr char kTopgateRelease[] = "#cfe6ff";
// The card form's state: blue while looking, red while editing.
inline constexpr char kLooking[] = "#1f4e99";
inline constexpr char kEditing[] = "#b00000";

} // namespace zev::colours
