/*
 * Stores scans as JSON lines in one file: keep appends a line, pending reads them back, and merge
 * hands them to recordScan and writes back what was not taken. No list is held in memory, so each
 * call reads the file afresh. lineOf and scanOf name the same keys and must change together, or
 * scans already on the disk become unreadable.
 */
#include "checkin/offline_scans.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <unistd.h>

namespace zev::checkin {

namespace {

QByteArray lineOf(const ScanRecord& s) {
    // The card travels as text because a JSON number is commonly read as a double, which loses
    // digits above 2^53.
    QJsonObject o{{QStringLiteral("card"), QString::number(s.card)},
                  {QStringLiteral("slot"), s.slot},
                  {QStringLiteral("station"), s.station},
                  {QStringLiteral("id"), s.scanId},
                  {QStringLiteral("when"), s.when.toString(Qt::ISODateWithMs)},
                  {QStringLiteral("entrance"), s.entrance},
                  {QStringLiteral("user"), s.user},
                  {QStringLiteral("walkin"), s.walkIn}};
    // Compact output has no line breaks and JSON escapes those inside strings, so one scan is
    // exactly one line.
    return QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
}

bool scanOf(const QByteArray& line, ScanRecord& s) {
    const QJsonObject o = QJsonDocument::fromJson(line).object();
    s.card = o.value(QStringLiteral("card")).toString().toLongLong();
    s.slot = o.value(QStringLiteral("slot")).toInt();
    s.station = o.value(QStringLiteral("station")).toInt();
    s.scanId = o.value(QStringLiteral("id")).toString();
    s.when = QDateTime::fromString(o.value(QStringLiteral("when")).toString(), Qt::ISODateWithMs);
    s.entrance = o.value(QStringLiteral("entrance")).toString();
    s.user = o.value(QStringLiteral("user")).toString();
    s.walkIn = o.value(QStringLiteral("walkin")).toBool();
    // A line cut short does not parse and gives an empty object, so the card is 0 and the answer
    // false. The fields of s are overwritten even then.
    return s.card > 0 && s.slot > 0 && !s.scanId.isEmpty() && s.when.isValid();
}

QList<QByteArray> linesOf(const QString& file) {
    QFile f(file);
    QList<QByteArray> out;
    if (!f.open(QIODevice::ReadOnly)) return out;
    // The newline that ends the last scan leaves an empty piece after the split, which is skipped
    // here.
    for (const QByteArray& line : f.readAll().split('\n'))
        if (!line.trimmed().isEmpty()) out << line;
    return out;
}

} // namespace

OfflineScans::OfflineScans(QString file) : m_file(std::move(file)) {}

bool OfflineScans::keep(const ScanRecord& scan) {
    QDir().mkpath(QFileInfo(m_file).absolutePath());
    QFile f(m_file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    const QByteArray line = lineOf(scan);
    if (f.write(line) != line.size() || !f.flush()) return false;
    // The scan is kept only once it is on the disk: a station that loses power next keeps it.
    return ::fsync(f.handle()) == 0;
}

QList<ScanRecord> OfflineScans::pending() const {
    QList<ScanRecord> out;
    for (const QByteArray& line : linesOf(m_file)) {
        ScanRecord s;
        if (scanOf(line, s)) out << s;
    }
    return out;
}

bool OfflineScans::rewrite(const QList<QByteArray>& lines) {
    // QSaveFile writes beside the file and replaces it only at commit, which also fails after a
    // failed write, so the old lines survive an error.
    QSaveFile f(m_file);
    if (!f.open(QIODevice::WriteOnly)) return false;
    for (const QByteArray& line : lines) f.write(line + '\n');
    return f.commit();
}

OfflineScans::Merged OfflineScans::merge(Database& db) {
    Merged out;
    const QList<QByteArray> lines = linesOf(m_file);
    if (lines.isEmpty()) return out;
    QList<QByteArray> kept;
    for (const QByteArray& line : lines) {
        ScanRecord s;
        // A line that cannot be read stays in the file for someone to look at; it is never dropped.
        if (!scanOf(line, s) || !out.result) {
            // After the first failure the base is not asked again. With five readable lines and
            // the third failing, two are recorded, lines three to five are kept and left is 3.
            kept << line;
            if (scanOf(line, s)) ++out.left;
            continue;
        }
        const ScanOutcome o = recordScan(db, s);
        if (!o.result) {
            out.result = o.result;
            kept << line;
            ++out.left;
            continue;
        }
        // Each verdict, a refusal too, takes the line out of the file, since only the lines in
        // kept are written back.
        switch (o.verdict) {
        case ScanOutcome::Verdict::Entered: ++out.entered; break;
        case ScanOutcome::Verdict::Repeat: ++out.repeats; break;
        case ScanOutcome::Verdict::Known: ++out.known; break;
        default: ++out.refused; break;
        }
    }
    // A file that cannot be rewritten keeps every line: the next merge finds them in the log and changes nothing.
    if (!rewrite(kept) && out.result) out.result = DbResult::error(QStringLiteral("cannot rewrite %1").arg(m_file));
    return out;
}

} // namespace zev::checkin
