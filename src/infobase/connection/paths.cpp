#include "infobase/connection/paths.h"

#include "infobase/connection/location.h"

#include <QDir>
#include <QProcessEnvironment>

namespace zev::paths {

QString folder(const QString& path) {
    // A server is named by its connection target, which is no folder and stays as it was written.
    return InfoBaseLocation::parse(path).text();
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
QString infoBaseFile(const QString& infoFolder) { return InfoBaseLocation::parse(infoFolder).baseFile(); }
QString backupFile(const QString& infoFolder) { return folder(infoFolder) + QStringLiteral("IBBK.db"); }
QString presenceFile(const QString& infoFolder) {
    // On a server the presence is kept by the server's own locks, named by the target.
    return InfoBaseLocation::parse(infoFolder).presenceFile();
}

} // namespace zev::paths
