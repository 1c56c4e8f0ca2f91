#include "printing/partial_file.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#endif

namespace zev::printing {

namespace {

// The computer's name as it can stand in a file name.
QString computerName() {
    QString name = QSysInfo::machineHostName().left(40);
    for (QChar& c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('-') && c != QLatin1Char('.'))
            c = QLatin1Char('_');
    return name.isEmpty() ? QStringLiteral("pc") : name;
}

const QRegularExpression& partialName() {
    static const QRegularExpression re(QStringLiteral("^.+\\.zev-(.+)-(\\d+)\\.part$"));
    return re;
}

// The hidden temporary files of the exports of earlier versions (".~NAME.XLS-a1B2c3"), which name no process.
const QRegularExpression& earlierTemporaryName() {
    static const QRegularExpression re(QStringLiteral("^\\.~.+\\.xlsx?-[A-Za-z0-9]{6}$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

bool processLives(qint64 pid) {
    if (pid <= 0) return false;
#ifdef Q_OS_WIN
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    const bool alive = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return alive;
#else
    // Signal 0 only asks whether the process is there; one of another user answers EPERM and lives.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
#endif
}

} // namespace

QString partialPathFor(const QString& finalPath) {
    return QStringLiteral("%1.zev-%2-%3.part").arg(finalPath, computerName()).arg(QCoreApplication::applicationPid());
}

int removeDeadPartials(const QString& folder) {
    const QString me = computerName();
    const qint64 myPid = QCoreApplication::applicationPid();
    int removed = 0;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.zev-*.part")}, QDir::Files | QDir::Hidden)) {
        const QRegularExpressionMatch m = partialName().match(name);
        if (!m.hasMatch() || m.captured(1) != me) continue;
        const qint64 pid = m.captured(2).toLongLong();
        // This process writes one file at a time; one of its own name is left from a run that failed to remove it.
        if (pid != myPid && processLives(pid)) continue;
        if (QFile::remove(dir.filePath(name))) ++removed;
    }
    // Those name no process; no export runs for a day, so one untouched that long belongs to a run that died.
    const QDateTime dayAgo = QDateTime::currentDateTime().addDays(-1);
    for (const QFileInfo& file : dir.entryInfoList({QStringLiteral(".~*")}, QDir::Files | QDir::Hidden))
        if (earlierTemporaryName().match(file.fileName()).hasMatch() && file.lastModified() < dayAgo &&
            QFile::remove(file.absoluteFilePath()))
            ++removed;
    return removed;
}

} // namespace zev::printing
