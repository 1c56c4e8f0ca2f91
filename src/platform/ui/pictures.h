#pragma once
// The pictures of a pictures folder (the program folder's imago/) that every form shows on its buttons, menus
// and windows. A picture that is missing or that no image reader takes gives a null pixmap or icon, and the form
// is shown without it.
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStyle>

namespace zev {

QPixmap imagoPixmap(const QString& imagoFolder, const QString& name);
// Every size a file holds (an .ICO may hold several).
QIcon imagoIcon(const QString& imagoFolder, const QString& name);
// The style's own picture `fallback` where the file gives none.
QIcon imagoIcon(const QString& imagoFolder, const QString& name, QStyle::StandardPixmap fallback);

} // namespace zev
