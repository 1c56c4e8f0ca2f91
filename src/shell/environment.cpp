/*
 * Brings the workstation to an open information base with its tables ready. SetCustomEnv drives
 * the sequence: where asked, it verifies the files and rebuilds a base that passed, then it opens
 * the container and finally the tables. The verification closes MEMORY and the container before
 * their files are checked, so table pointers obtained earlier must not be used after it. Two
 * further functions serve the last verified copy of a file base: one tells whether it is sound and
 * from when, the other opens a duplicate of it.
 */
#include "shell/environment.h"

#include "infobase/connection/file_safety.h"
#include "infobase/infobase.h"
#include "infobase/connection/location.h"
#include "infobase/connection/paths.h"
#include "infobase/safety/rebuild.h"
#include "infobase/safety/verification.h"
#include "infobase/safety/verification_server.h"
#include "infobase/tables/schema.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace zev {

// Works in two independent halves: a damaged MEMORY does not stop the check of the container, and
// the answer speaks of the container alone. MEMORY is opened again before the container's turn,
// whatever its check said.
VerifyReport verifyInformationBase(InfoBase& infoBase, const InfoBaseLocation& where, ErrorMonitor& monitor) {
    // MEMORY first: closed, checked, repaired from its own last good copy, opened again.
    const QString programFolder = infoBase.programFolder();
    // The check may replace the file, so it must not be open here. The folder was put into a local
    // first because the reopening below needs it.
    infoBase.closeMemory();
    const QString memoryFile = paths::memoryFile(programFolder);
    const QString memoryCopy = paths::memoryBackupFile(programFolder);
    CheckOptions memoryOptions;
    memoryOptions.tables = QStringList{tables::memory};
    const VerifyReport memory = verifyAndRepair(memoryFile, memoryCopy, memoryOptions, tables::memory, &monitor);
    if (memory.passed()) {
        // The good copy is refreshed only after a passed check and a successful opening, so a
        // damaged file never overwrites the copy that would repair it.
        if (infoBase.openProgramFolder(programFolder))
            writeVerifiedCopy(*infoBase.memoryDatabase(), memoryCopy, memoryOptions.tables);
    } else if (memory.outcome == VerifyReport::Outcome::Damaged && QFileInfo::exists(memoryFile)) {
        // No good copy: the damaged settings are kept aside and the workstation starts from blank ones.
        const QString aside = files::uniqueSibling(memoryFile, QStringLiteral("damaged"));
        // Moving the file away is what makes the opening below start afresh. If the rename fails
        // nothing is recorded, and the opening finds the file still in its place.
        if (QFile::rename(memoryFile, aside))
            monitor.record(errors::Corrupted,
                                   QStringLiteral("MEMORY danneggiata: impostazioni ricreate, il file danneggiato è %1")
                                       .arg(QFileInfo(aside).fileName()));
        infoBase.openProgramFolder(programFolder);
    } else {
        // Reached when MEMORY did not pass but is not a damaged file on disk either; nothing is
        // moved, and the copy is left as it was.
        infoBase.openProgramFolder(programFolder);
    }

    // The container is checked and replaced only while no other workstation has it open.
    VerifyReport report;
    // Set beforehand so that a refusal below returns as "not checked", with its reason in the
    // message, and is not mistaken for damage.
    report.outcome = VerifyReport::Outcome::NotChecked;
    infoBase.closeContainer(true);
    if (!infoBase.holdAlone(where)) {
        // Without a presence lock there is no refusal to ask about, so the case counts as a base
        // that cannot be opened, and the message names the location instead of the lock's error.
        switch (infoBase.presence() ? infoBase.presence()->refusal() : PresenceLock::Refusal::CannotOpen) {
        case PresenceLock::Refusal::ReadOnly:
            report.message = QStringLiteral("Base Informativa in sola lettura: verifica non eseguita.");
            monitor.record(errors::ReadOnly, report.message);
            break;
        case PresenceLock::Refusal::CannotOpen:
            report.message = QStringLiteral("Base Informativa non accessibile (%1): verifica non eseguita.")
                                 .arg(infoBase.presence() ? infoBase.presence()->errorText() : where.display());
            monitor.record(errors::CannotOpen, report.message);
            break;
        case PresenceLock::Refusal::InUse:
        // A hold that failed without naming a reason is reported like a base in use.
        case PresenceLock::Refusal::None:
            report.message = QStringLiteral("Base Informativa in uso da un'altra stazione di lavoro: verifica non eseguita.");
            monitor.record(errors::AccessDenied, report.message);
            break;
        }
        infoBase.closeContainer();
        return report;
    }
    CheckOptions options;
    for (const TableDef* t : schema::sharedTables()) options.tables << t->name;
    options.newestSchema = schema::kSchemaVersion;
    options.needWritable = true;
    // A server's base has no file to put back, so its check gets no backup path, unlike the call
    // below.
    if (where.isPostgreSql()) return verifyServerBase(where.text(), options, &monitor);
    return verifyAndRepair(where.baseFile(), paths::backupFile(where.text()), options,
                           QStringLiteral("Base Informativa"), &monitor);
}

// A server's base, or a missing backup file, gives the blank answer. The moment is the file's
// modification time and is filled in only for a sound copy, so test `sound` before showing it.
VerifiedCopy verifiedCopyOf(const InfoBaseLocation& where) {
    VerifiedCopy copy;
    if (where.isPostgreSql()) return copy;
    const QString file = paths::backupFile(where.text());
    if (!QFileInfo(file).isFile()) return copy;
    copy.sound = checkContainerFile(file).sound;
    if (copy.sound) copy.moment = QFileInfo(file).lastModified();
    return copy;
}

// Opens a duplicate in the work folder, so that whatever is written there leaves the backup itself
// untouched. The soundness of the backup is not tested here; verifiedCopyOf tells that. When the
// copying fails, the information base is left as it was.
DbResult openVerifiedCopy(InfoBase& infoBase, const InfoBaseLocation& where, const QString& workFolder) {
    const QString folder = paths::folder(workFolder);
    const QString target = paths::infoBaseFile(folder);
    QString error;
    if (!files::copyDurably(paths::backupFile(where.text()), target, &error))
        return DbResult::error(error, errors::CannotWrite);
    return infoBase.openContainer(folder);
}

CustomEnvOutcome SetCustomEnv(InfoBase& infoBase, const InfoBaseLocation& where, bool gs_ibcheck, bool gs_isserver,
                              ErrorMonitor& monitor, WaitIndicator* wait) {
    CustomEnvOutcome outcome;
    // Both flags are needed: a workstation that is not the server goes straight to the opening,
    // even with the check switched on.
    if (gs_ibcheck && gs_isserver) {
        if (wait) wait->showWait(QStringLiteral("Operazioni in corso ..."));
        outcome.verification = verifyInformationBase(infoBase, where, monitor);
        // Only a base that passed the verification is rebuilt: the rebuild's copy replaces the verified one.
        if (outcome.verification.passed()) SetInfoBase(infoBase, where, false, gs_isserver, monitor, true);
        if (wait) wait->hideWait();
        // Says that the verification ran, not that it passed; the result is in `verification`.
        outcome.verified = true;
    }
    // The container is opened when the steps above left it closed, or when the open one belongs to
    // another location.
    if (!infoBase.containerOpen() || !(infoBase.location() == where)) {
        outcome.opened = infoBase.openContainer(where);
        if (!outcome.opened) return outcome;
    } else if (infoBase.presence()->state() == PresenceLock::State::Exclusive) {
        // The right base is already open but still held alone; the exclusive hold is given up so
        // that other workstations can use it.
        infoBase.presence()->unlock(true);
    }
    // The loop goes on after a failure, so that the message names all the missing tables at once.
    // The tables that did open stay open even when the outcome is an error.
    QStringList missing;
    for (const QString& name : InfoBase::slotOrder())
        if (!infoBase.open(name)) missing << name;
    if (!missing.isEmpty())
        outcome.opened = DbResult::error(QStringLiteral("cannot open the tables %1").arg(missing.join(QLatin1String(", "))),
                                         errors::FileNotFound);
    return outcome;
}

} // namespace zev
