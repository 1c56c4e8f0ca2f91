/*
 * Checks and repairs the workstation's MEMORY file and the shared container, then opens the
 * container and its tables. Both files are closed before they are repaired, since a repair may
 * replace them on disk. The presence lock links the steps: verification takes it exclusively and,
 * on success, returns with it still held and the container closed. SetCustomEnv then carries on to
 * an open container. Failures go to the monitor and the work continues.
 */
#include "infobase/environment.h"

#include "infobase/infobase.h"
#include "infobase/paths.h"
#include "infobase/rebuild.h"
#include "infobase/verification.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace zev {

bool verifyInformationBase(InfoBase& infoBase, const QString& folder, ErrorMonitor& monitor) {
    SetErrorMonitor guard(monitor);
    bool sound = true;

    // MEMORY first: closed, checked, repaired from its own last good copy, opened again.
    const QString programFolder = infoBase.programFolder();
    infoBase.closeMemory();
    const QString memoryFile = paths::memoryFile(programFolder);
    const QString memoryCopy = paths::memoryBackupFile(programFolder);
    // The copy is refreshed only after the checked file has also reopened, so a file that cannot
    // be opened never replaces the last good copy.
    if (verifyAndRepair(memoryFile, memoryCopy, {QStringLiteral("MEMORY")}, QStringLiteral("MEMORY"))) {
        if (infoBase.openProgramFolder(programFolder))
            writeVerifiedCopy(*infoBase.memoryDatabase(), memoryCopy);
    } else {
        // No good copy: the damaged settings are kept aside and the workstation starts from blank ones.
        sound = false;
        // QFile::rename refuses an existing target; the time in the name keeps an earlier damaged
        // file from blocking this one.
        const QString aside = memoryFile + QStringLiteral(".damaged-") +
                              QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        if (QFile::rename(memoryFile, aside))
            SetErrorMonitor::raise(errors::Corrupted,
                                   QStringLiteral("MEMORY danneggiata: impostazioni ricreate, il file danneggiato è %1")
                                       .arg(QFileInfo(aside).fileName()));
        // With the old file moved away, this creates a new one and inserts its single default row.
        infoBase.openProgramFolder(programFolder);
    }

    // The container is replaced only while no other workstation has it open.
    infoBase.closeContainer(true);
    if (!infoBase.holdAlone(folder)) {
        SetErrorMonitor::raise(errors::AccessDenied,
                               QStringLiteral("Base Informativa in uso da un'altra stazione di lavoro: verifica non eseguita"));
        // Without the exclusive lock the file is only checked. Being in use does not by itself
        // make the answer false; damage does.
        const FileCheck check = checkDatabaseFile(paths::infoBaseFile(folder));
        if (!check.sound) {
            SetErrorMonitor::raise(errors::Corrupted, QStringLiteral("Base Informativa danneggiata: %1")
                                                          .arg(check.problems.value(0)));
            sound = false;
        }
        infoBase.closeContainer();
        return sound;
    }
    QStringList tables;
    for (const TableDef* t : schema::sharedTables()) tables << t->name;
    const QString file = paths::infoBaseFile(folder);
    // A container file that does not exist is skipped and leaves the answer unchanged.
    if (QFileInfo::exists(file) &&
        !verifyAndRepair(file, paths::backupFile(folder), tables, QStringLiteral("Base Informativa")))
        sound = false;
    return sound;
}

CustomEnvOutcome SetCustomEnv(InfoBase& infoBase, const QString& folder, bool gs_ibcheck, bool gs_isserver,
                              ErrorMonitor& monitor, WaitIndicator* wait) {
    CustomEnvOutcome outcome;
    if (gs_ibcheck && gs_isserver) {
        if (wait) wait->showWait(QStringLiteral("Operazioni in corso ..."));
        // The answer is not used here: `verified` means that the check ran, not that the base is
        // sound.
        verifyInformationBase(infoBase, folder, monitor);
        SetInfoBase(infoBase, folder, false, gs_isserver, monitor);
        if (wait) wait->hideWait();
        outcome.verified = true;
    }
    if (!infoBase.containerOpen() || infoBase.infoFolder() != paths::folder(folder)) {
        outcome.opened = infoBase.openContainer(folder);
        if (!outcome.opened) return outcome;
    } else if (infoBase.presence()->state() == PresenceLock::State::Exclusive) {
        // Reached when the container is already open on this folder, so openContainer, which would
        // replace the lock, is not called.
        infoBase.presence()->unlock(true);
    }
    QStringList missing;
    // Every table is tried before failing, so one error names all those missing.
    for (const QString& name : InfoBase::slotOrder())
        if (!infoBase.open(name)) missing << name;
    if (!missing.isEmpty())
        outcome.opened = DbResult::error(QStringLiteral("cannot open the tables %1").arg(missing.join(QLatin1String(", "))),
                                         errors::FileNotFound);
    return outcome;
}

} // namespace zev
