#include "platform/ui/pictures.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace zev {

namespace {

// The file of a picture, or nothing when there is no such file.
QString picturePath(const QString& imagoFolder, const QString& name) {
    if (imagoFolder.isEmpty() || name.isEmpty()) return {};
    const QString path = QDir(imagoFolder).filePath(name);
    return QFileInfo(path).isFile() ? path : QString();
}

} // namespace

QPixmap imagoPixmap(const QString& imagoFolder, const QString& name) {
    const QString path = picturePath(imagoFolder, name);
    return path.isEmpty() ? QPixmap() : QPixmap(path);
}

QIcon imagoIcon(const QString& imagoFolder, const QString& name) {
    const QString path = picturePath(imagoFolder, name);
    if (path.isEmpty()) return {};
    const QIcon icon(path);
    // An icon made from a file that no reader takes is not null, but it has nothing to paint.
    return icon.availableSizes().isEmpty() ? QIcon() : icon;
}

QIcon imagoIcon(const QString& imagoFolder, const QString& name, QStyle::StandardPixmap fallback) {
    const QIcon own = imagoIcon(imagoFolder, name);
    return own.isNull() ? QApplication::style()->standardIcon(fallback) : own;
}

} // namespace zev
