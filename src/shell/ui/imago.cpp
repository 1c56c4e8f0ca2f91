/*
 * Loads a named picture from a folder, giving a null result when there is none.
 */
#include "shell/ui/imago.h"

#include <QDir>
#include <QFileInfo>

namespace zev {

QPixmap imagoPixmap(const QString& imagoFolder, const QString& name) {
    // QDir takes an empty path as the current directory, so pictures would otherwise be looked up
    // there.
    if (imagoFolder.isEmpty()) return {};
    const QString path = QDir(imagoFolder).filePath(name);
    if (!QFileInfo(path).isFile()) return {};
    return QPixmap(path);
}

QIcon imagoIcon(const QString& imagoFolder, const QString& name) {
    const QPixmap picture = imagoPixmap(imagoFolder, name);
    return picture.isNull() ? QIcon() : QIcon(picture);
}

} // namespace zev
