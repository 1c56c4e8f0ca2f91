#include "infobase/paths.h"

#include "infobase/server_target.h"

#include <QDir>
#include <QProcessEnvironment>

namespace zev::paths {

bool isServer(const QString& infoPath) { return ServerTarget::looksLikeServer(infoPath); }

QString folder(const QString& path) {
    QString p = path.trimmed();
    if (p.isEmpty()) return p;
    // A server is named by its connection target, which is no folder and stays as it was written.
    if (isServer(p)) return p;
    p = QDir::toNativeSeparators(QDir::cleanPath(QDir::fromNativeSeparators(p)));
    if (!p.endsWith(QDir::separator())) p += QDir::separator();
    return p;
}

QString defaultProgramFolder() {
    const QString fromEnvironment = qEnvironmentVariable("ZEV_PROGRAM_FOLDER");
    if (!fromEnvironment.trimmed().isEmpty()) return folder(fromEnvironment);
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\@Brisa\\");
#else
    return folder(QDir::homePath() + QStringLiteral("/@Brisa"));
#endif
}

QString memoryFile(const QString& programFolder) { return folder(programFolder) + QStringLiteral("MEMORY.db"); }
QString memoryBackupFile(const QString& programFolder) { return folder(programFolder) + QStringLiteral("MEMORY.bk"); }
QString infoBaseFile(const QString& infoFolder) {
    return isServer(infoFolder) ? folder(infoFolder) : folder(infoFolder) + QStringLiteral("INFOBASE.db");
}
QString backupFile(const QString& infoFolder) { return folder(infoFolder) + QStringLiteral("IBBK.db"); }
QString presenceFile(const QString& infoFolder) {
    // On a server the presence is kept by the server's own locks, named by the target.
    return isServer(infoFolder) ? folder(infoFolder) : folder(infoFolder) + QStringLiteral("INFOBASE.lck");
}

} // namespace zev::paths
