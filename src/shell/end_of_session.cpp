#include "shell/end_of_session.h"

#include "infobase/connection/database.h"
#include "shell/environment.h"
#include "infobase/infobase.h"
#include "infobase/connection/paths.h"
#include "infobase/tables/schema.h"
#include "infobase/safety/snapshot.h"
#include "infobase/safety/verification.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <filesystem>

namespace zev {

namespace {

// The copies are first written here, inside the mirror folder, so that putting them in place is a rename on
// the same disk.
const QString kStagingName = QStringLiteral(".zev-mirror-new");
const QString kSnapshotName = QStringLiteral("snapshot.db");

// Puts `from` in the place of `to`, replacing an earlier file in one step.
bool replaceFile(const QString& from, const QString& to, QString* error) {
    std::error_code code;
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()), std::filesystem::path(to.toStdU16String()),
                            code);
    if (code && error)
        *error = QStringLiteral("cannot put %1 in place: %2").arg(to, QString::fromStdString(code.message()));
    return !code;
}

QList<const TableDef*> openSharedTables(const InfoBase& infoBase) {
    QList<const TableDef*> out;
    for (const TableDef* def : schema::sharedTables())
        if (infoBase.table(def->name)) out << def;
    return out;
}

} // namespace

QString mirrorFolderOf(const QString& ibbackup, const QString& programFolder) {
    if (!ibbackup.trimmed().isEmpty()) return paths::folder(ibbackup);
    return paths::folder(paths::folder(programFolder) + QStringLiteral("DATADUPLEX"));
}

bool mirrorSwitchOffered(const QString& gs_ibtype) {
    return gs_ibtype.trimmed().toUpper() == QLatin1String("BASE INFORMATIVA CENTRALE");
}

QString mirrorWaitText(const QString& mirrorFolder) {
    return QStringLiteral("Duplica su ") + mirrorFolder + QStringLiteral(" in corso ...");
}

QString mirrorFileName(const QString& tableName) {
    return tableName.toLower() + QStringLiteral(".db");
}

bool PH_SetMirroring(Database& snapshot, const TableDef& table, const QString& file, QString* error) {
    auto fail = [&](const QString& text) {
        if (error) *error = text;
        return false;
    };
    if (QFileInfo::exists(file) && !QFile::remove(file)) return fail(QStringLiteral("cannot remove %1").arg(file));
    if (DbResult r = writeLiveRows(snapshot, table, file); !r) return fail(r.text);
    const FileCheck check = checkDatabaseFile(file, {table.name});
    if (!check.sound || !check.missingTables.isEmpty())
        return fail(QStringLiteral("the copy %1 did not pass its check: %2")
                        .arg(file, (check.problems + check.missingTables).join(QStringLiteral("; "))));
    return true;
}

MirrorReport PH_InfoBaseMirroring(InfoBase& infoBase, const QString& mirrorFolder, WaitIndicator* wait) {
    MirrorReport report;
    report.attempted = true;
    const QString folder = paths::folder(mirrorFolder);
    if (folder.isEmpty()) {
        report.error = QStringLiteral("no mirror folder");
        return report;
    }
    Database* container = infoBase.container();
    const QList<const TableDef*> tables = openSharedTables(infoBase);
    if (!container || tables.isEmpty()) {
        report.error = QStringLiteral("no table of the information base is open");
        return report;
    }

    if (wait) wait->showWait(mirrorWaitText(folder));
    auto hideWait = qScopeGuard([&] {
        if (wait) wait->hideWait();
    });

    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        report.error = QStringLiteral("cannot make the mirror folder %1").arg(folder);
        return report;
    }
    const QString staging = paths::folder(folder + kStagingName);
    // What an interrupted copy left behind is of no use: it was never put in place.
    if (QFileInfo(staging).isDir()) QDir(staging).removeRecursively();
    if (!QDir().mkdir(staging)) {
        report.error = QStringLiteral("cannot make the folder %1").arg(staging);
        return report;
    }
    auto removeStaging = qScopeGuard([&] { QDir(staging).removeRecursively(); });

    // One snapshot of the container, so that the copies of all tables show the same moment.
    const QString snapshotFile = staging + kSnapshotName;
    DbResult r = writeSnapshot(*container, snapshotFile);
    if (!r) {
        report.error = r.text;
        return report;
    }
    QStringList staged;
    {
        const std::unique_ptr<Database> snapshot = openSnapshot(snapshotFile, &r);
        if (!snapshot) {
            report.error = r.text;
            return report;
        }
        for (const TableDef* def : tables) {
            QString error;
            if (!PH_SetMirroring(*snapshot, *def, staging + mirrorFileName(def->name), &error)) {
                report.error = error;
                return report;
            }
            staged << def->name;
        }
    }

    // A place that cannot take a file would fail half-way through; check them all before replacing any.
    for (const QString& name : std::as_const(staged)) {
        const QFileInfo target(folder + mirrorFileName(name));
        if (target.exists() && !target.isFile()) {
            report.error = QStringLiteral("%1 is not a file").arg(target.filePath());
            return report;
        }
    }
    report.ok = true;
    for (const QString& name : std::as_const(staged)) {
        QString error;
        if (replaceFile(staging + mirrorFileName(name), folder + mirrorFileName(name), &error)) {
            report.copied << name;
        } else {
            report.ok = false;
            report.error = error;
        }
    }
    return report;
}

MirrorReport endSession(InfoBase& infoBase, bool copyDisabled, WaitIndicator* wait) {
    // A transaction still open is stored before the copy; when it cannot be, no copy is made of a base that
    // lacks what the user meant to store, and the report says why.
    if (const DbResult ended = infoBase.session().endAll(); !ended) {
        MirrorReport failed;
        failed.attempted = !copyDisabled;
        failed.error = ended.text;
        return failed;
    }
    if (copyDisabled) return {};
    const Table* memory = infoBase.memory();
    const QString ibbackup = memory ? memory->text(fields::memory::ibbackup) : QString();
    return PH_InfoBaseMirroring(infoBase, mirrorFolderOf(ibbackup, infoBase.programFolder()), wait);
}

} // namespace zev
