#include "infobase/verification.h"

#include "infobase/database.h"
#include "utilities/dates.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace zev {

namespace {

QStringList integrityMessages(Database& db, const QString& pragma) {
    QStringList out;
    QSqlQuery q(db.sql());
    q.setForwardOnly(true);
    if (!q.exec(pragma)) {
        out << q.lastError().text();
        return out;
    }
    while (q.next()) {
        const QString line = q.value(0).toString();
        // SQLite answers a single row reading ok when it finds nothing, and that row is no
        // problem.
        if (line != QLatin1String("ok")) out << line;
    }
    q.finish();
    return out;
}

// Goes by the wording of the messages: "row 5 missing from index x" counts as index damage, while
// a single line without the word index makes the whole answer false.
bool mentionsIndexOnly(const QStringList& problems) {
    for (const QString& p : problems)
        if (!p.contains(QLatin1String(" index "), Qt::CaseInsensitive)) return false;
    // A file without problems has no index damage either, so the empty list answers false.
    return !problems.isEmpty();
}

} // namespace

FileCheck checkDatabaseFile(const QString& path, const QStringList& tables, bool quick) {
    FileCheck check;
    check.exists = QFileInfo::exists(path);
    if (!check.exists) {
        check.problems << QStringLiteral("%1 does not exist").arg(path);
        return check;
    }
    Database::Options options;
    options.create = false;
    options.readOnly = true;
    DbResult r;
    auto db = Database::openSqlite(path, options, &r);
    if (!db) {
        check.problems << r.text;
        return check;
    }
    check.opened = true;
    check.problems = integrityMessages(*db, quick ? QStringLiteral("PRAGMA quick_check") : QStringLiteral("PRAGMA integrity_check"));
    for (const QString& t : tables) {
        // A missing table is listed apart from the problems and does not make the file unsound;
        // verifyAndRepair reports it for a file that is otherwise sound.
        if (!db->tableExists(t)) {
            check.missingTables << t;
            continue;
        }
        // The check table by table runs only when the check of the whole file found something.
        if (check.problems.isEmpty()) continue;
        // Name the tables that hold the damage, for the record.
        for (const QString& line : integrityMessages(*db, QStringLiteral("PRAGMA integrity_check(%1)").arg(db->dialect().quote(t))))
            if (!check.problems.contains(line)) check.problems << t + QStringLiteral(": ") + line;
    }
    check.sound = check.problems.isEmpty();
    check.indexOnly = mentionsIndexOnly(check.problems);
    return check;
}

DbResult writeVerifiedCopy(Database& db, const QString& target) {
    const QString partial = target + QStringLiteral(".partial");
    // VACUUM INTO refuses a target that already has content, so the leftover of an interrupted run
    // has to go first.
    QFile::remove(partial);
    // A parameter, not text spliced into the statement: the folder name comes from the settings.
    DbResult r = db.exec(QStringLiteral("VACUUM INTO ?"), {partial});
    if (!r) {
        QFile::remove(partial);
        return r;
    }
    const FileCheck check = checkDatabaseFile(partial, {}, true);
    if (!check.sound) {
        QFile::remove(partial);
        return DbResult::error(QStringLiteral("the copy %1 did not pass the check: %2").arg(target, check.problems.join(QLatin1String("; "))),
                               errors::Corrupted);
    }
    // QFile::rename does not overwrite, so the earlier copy is removed first; by now the new one
    // has passed its check.
    if (QFile::exists(target) && !QFile::remove(target)) {
        QFile::remove(partial);
        return DbResult::error(QStringLiteral("cannot replace %1").arg(target), errors::CannotWrite);
    }
    if (!QFile::rename(partial, target)) {
        QFile::remove(partial);
        return DbResult::error(QStringLiteral("cannot write %1").arg(target), errors::CannotWrite);
    }
    return DbResult::success();
}

DbResult rebuildIndexes(const QString& path) {
    Database::Options options;
    options.create = false;
    DbResult r;
    auto db = Database::openSqlite(path, options, &r);
    if (!db) return r;
    return db->exec(QStringLiteral("REINDEX"));
}

DbResult restoreFromCopy(const QString& path, const QString& backup, QString* keptAs) {
    const FileCheck copy = checkDatabaseFile(backup);
    if (!copy.sound)
        return DbResult::error(QStringLiteral("no sound copy to restore from (%1)").arg(copy.problems.join(QLatin1String("; "))),
                               errors::FileNotFound);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString aside = path + QStringLiteral(".damaged-") + stamp;
    if (QFile::exists(path) && !QFile::rename(path, aside))
        return DbResult::error(QStringLiteral("cannot move the damaged %1 aside").arg(path), errors::CannotWrite);
    // A journal left by the damaged file must never be played back onto the restored one.
    const QString journal = path + QStringLiteral("-journal");
    // The journal takes the new name of the file set aside, so SQLite still pairs the two if that
    // file is opened later.
    if (QFile::exists(journal)) QFile::rename(journal, aside + QStringLiteral("-journal"));
    const QString partial = path + QStringLiteral(".partial");
    QFile::remove(partial);
    if (!QFile::copy(backup, partial) || !QFile::rename(partial, path)) {
        QFile::remove(partial);
        // If either the copy or the rename fails, the file set aside gets its old name back.
        QFile::rename(aside, path);
        return DbResult::error(QStringLiteral("cannot copy %1 to %2").arg(backup, path), errors::CannotWrite);
    }
    if (keptAs) *keptAs = aside;
    return DbResult::success();
}

bool verifyAndRepair(const QString& path, const QString& backup, const QStringList& tables, const QString& label) {
    FileCheck check = checkDatabaseFile(path, tables);
    if (check.sound) {
        if (!check.missingTables.isEmpty())
            SetErrorMonitor::raise(errors::FileNotFound,
                                   QStringLiteral("%1: tabelle mancanti: %2").arg(label, check.missingTables.join(QLatin1String(", "))));
        return true;
    }
    if (check.opened && check.indexOnly) {
        SetErrorMonitor::raise(errors::IndexMismatch,
                               QStringLiteral("%1: indici danneggiati (%2)").arg(label, check.problems.first()));
        // The reindex counts as a repair only when a new full check passes; otherwise the backup
        // is tried, as for any other damage.
        if (rebuildIndexes(path) && checkDatabaseFile(path).sound) {
            SetErrorMonitor::raise(errors::IndexMismatch, QStringLiteral("%1: indici danneggiati, ricostruiti").arg(label));
            return true;
        }
    }
    SetErrorMonitor::raise(errors::Corrupted, QStringLiteral("%1 danneggiata: %2")
                                                  .arg(label, check.problems.isEmpty() ? QString() : check.problems.first()));
    // Without a backup the file stays where it is, damaged, and only the record tells of it.
    if (backup.isEmpty()) return false;
    QString keptAs;
    const QString copyMoment = dateTimeText(QFileInfo(backup).lastModified());
    DbResult r = restoreFromCopy(path, backup, &keptAs);
    if (!r) {
        // A failure that brings no code of its own is recorded as corruption.
        SetErrorMonitor::raise(r.nativeCode ? r.nativeCode : errors::Corrupted,
                               QStringLiteral("%1 danneggiata e non ripristinata: %2").arg(label, r.text));
        return false;
    }
    SetErrorMonitor::raise(errors::Restored,
                           QStringLiteral("%1 danneggiata: ripristinata dalla copia verificata del %2; il file danneggiato è conservato come %3")
                               .arg(label, copyMoment, QFileInfo(keptAs).fileName()));
    return true;
}

} // namespace zev
