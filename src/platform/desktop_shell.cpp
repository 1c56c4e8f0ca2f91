#include "platform/desktop_shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>

namespace zev {

bool DesktopShell::openUrl(const QUrl& url) {
    // An empty or malformed address would only make the desktop show an error of its own.
    if (url.isEmpty() || !url.isValid() || url.scheme().isEmpty()) return false;
    return QDesktopServices::openUrl(url);
}

bool DesktopShell::openFile(const QString& path) {
    const QFileInfo file(path);
    if (path.isEmpty() || !file.isFile()) return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}

bool DesktopShell::startProgram(const QString& program, const QStringList& arguments) {
    if (program.trimmed().isEmpty()) return false;
    return QProcess::startDetached(program, arguments);
}

} // namespace zev
