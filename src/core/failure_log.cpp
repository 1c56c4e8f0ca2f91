/*
 * Keeps the latest failures in memory as ready-made lines; one mutex guards the list, so noting
 * and reading may happen on different threads.
 */
#include "core/failure_log.h"

#include <QDateTime>
#include <QMutex>

namespace zev {

namespace {

constexpr int kKept = 20;

// Built at the first call, so it is ready however early a failure is noted.
QMutex& guard() {
    static QMutex m;
    return m;
}

QStringList& kept() {
    static QStringList lines;
    return lines;
}

} // namespace

void noteFailure(const QString& what, const DbResult& why) {
    if (why.ok()) return;
    const QString line = QStringLiteral("%1  %2  tipo %3, codice %4%5: %6")
                             .arg(QDateTime::currentDateTime().toString(QStringLiteral("dd-MM-yyyy HH:mm:ss")), what)
                             .arg(int(why.kind))
                             .arg(why.nativeCode)
                             .arg(why.table.isEmpty() ? QString() : QStringLiteral(", tabella ") + why.table)
                             .arg(why.text);
    QMutexLocker lock(&guard());
    // The newest line goes last and the oldest leaves first: a 21st line pushes out the first.
    kept().append(line);
    while (kept().size() > kKept) kept().removeFirst();
}

QStringList recentFailures() {
    QMutexLocker lock(&guard());
    return kept();
}

} // namespace zev
