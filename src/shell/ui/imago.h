#pragma once
// Pictures of the program folder's imago folder. A picture that is missing or unreadable gives a null
// pixmap or icon, and the form is shown without it.
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace zev {

QPixmap imagoPixmap(const QString& imagoFolder, const QString& name);
QIcon imagoIcon(const QString& imagoFolder, const QString& name);

} // namespace zev
