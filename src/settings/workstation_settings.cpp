/*
 * Carries the workstation's settings between the MEMORY row and a plain struct, and decides which
 * values may be stored. On the storing path the values are validated first, then brought into
 * their stored form by settingsToStore, and then written into the row inside the save pattern. A
 * form left without its close button takes a gentler path: keepableEdits swaps unacceptable values
 * for the current ones instead of refusing the lot. The closing check on the backup folder runs
 * within settingsToStore, or directly on the row through applyClosingCheck, which commits by
 * itself. Reading and writing both need the table to stand on a row.
 */
#include "settings/workstation_settings.h"

#include "core/save_messages.h"
#include "infobase/connection/paths.h"
#include "infobase/transactions/save_pattern.h"
#include "infobase/connection/location.h"
#include "infobase/connection/server_target.h"
#include "infobase/tables/table.h"
#include "infobase/tables/schema.h"

#include <QDir>

namespace zev {

namespace {

const QString kIbpath = fields::memory::ibpath;
const QString kIbbackup = fields::memory::ibbackup;
const QString kWsname = fields::memory::wsname;
const QString kGsanno = fields::memory::gsanno;
const QString kGarbage = fields::memory::garbage;
const QString kModpath = fields::memory::modpath;
const QString kUpdatepath = fields::memory::updatepath;
const QString kValuta = fields::memory::valuta;
const QString kQuery = fields::memory::query;
const QString kMailexe = fields::memory::mailexe;
const QString kExpformat = fields::memory::expformat;

// The chained arg calls fill the lowest marker first, so a caption must not contain a percent
// marker of its own: the limit would land in it.
QString tooLong(const char* caption) {
    return QStringLiteral("%1:\rpercorso troppo lungo (al massimo %2 caratteri).")
        .arg(QString::fromUtf8(caption))
        .arg(workstation_limits::folderLength);
}

// Writes one field only when it differs, so that an unchanged row stays unchanged in the buffer.
void setIfChanged(Table& memory, const QString& field, const QVariant& value) {
    if (memory.value(field) != value) memory.setValue(field, value);
}

} // namespace

WorkstationSettings readWorkstationSettings(const Table& memory) {
    WorkstationSettings s;
    // Blank here means the struct's defaults, which are not all zero: valuta comes back as 1,
    // Outlook Express.
    if (!memory.onRow()) return s;
    s.ibpath = memory.text(kIbpath);
    s.ibbackup = memory.text(kIbbackup);
    s.wsname = int(memory.integer(kWsname));
    s.gsanno = int(memory.integer(kGsanno));
    s.garbage = memory.text(kGarbage);
    s.modpath = memory.text(kModpath);
    s.updatepath = memory.text(kUpdatepath);
    // Passed on as it is: a number outside MailClient reaches the caller unchanged, whereas
    // expformat below is reduced to one of its two values.
    s.valuta = int(memory.integer(kValuta));
    s.query = memory.text(kQuery);
    s.mailexe = memory.text(kMailexe).trimmed();
    // Any other value is the default format.
    s.expformat = memory.integer(kExpformat) == int(ExportFormat::Xlsx) ? int(ExportFormat::Xlsx) : int(ExportFormat::Xls);
    return s;
}

// Checks nothing but the row: the caller must bring values that are already acceptable, from
// settingsToStore or keepableEdits.
bool bufferWorkstationSettings(Table& memory, const WorkstationSettings& s) {
    if (!memory.onRow()) return false;
    setIfChanged(memory, kIbpath, s.ibpath);
    setIfChanged(memory, kIbbackup, s.ibbackup);
    setIfChanged(memory, kWsname, qint64(s.wsname));
    setIfChanged(memory, kGsanno, qint64(s.gsanno));
    setIfChanged(memory, kGarbage, s.garbage);
    setIfChanged(memory, kModpath, s.modpath);
    setIfChanged(memory, kUpdatepath, s.updatepath);
    setIfChanged(memory, kValuta, qint64(s.valuta));
    setIfChanged(memory, kQuery, s.query);
    // Trimmed as in the reading, so that blanks around the program's path do not count as an edit.
    setIfChanged(memory, kMailexe, s.mailexe.trimmed());
    setIfChanged(memory, kExpformat, qint64(s.expformat));
    return true;
}

WorkstationSettings withNormalisedFolders(const WorkstationSettings& settings) {
    WorkstationSettings s = settings;
    // The pointers let the loop rewrite the copy's own members. mailexe is left out because it
    // names a program, and a separator at its end would spoil it.
    for (QString* f : {&s.ibpath, &s.ibbackup, &s.garbage, &s.modpath, &s.updatepath})
        *f = paths::folder(*f);
    return s;
}

// With backup "C:\DATI" and base "c:\dati\" both sides compare as "C:\DATI\", and the answer is
// "C:\DATI\MORVANE\". That folder no longer equals the base's, so a second pass leaves it alone
// and the suffix is never added twice.
QString closingCheck(const QString& backupFolder, const QString& infoFolder) {
    const QString backup = backupFolder.trimmed();
    // Before the check an empty backup folder would become the root folder "\MORVANE\".
    if (backup.isEmpty()) return backupFolder;
    // A folder that does not match goes back exactly as it was given, surrounding blanks included;
    // the trimmed text is used only when the suffix is added.
    if (paths::folder(backup).toUpper() != paths::folder(infoFolder).toUpper()) return backupFolder;
    const QChar separator = QDir::separator();
    return backup + separator + QStringLiteral("MORVANE") + separator;
}

// Validation and storing both go through here, so the lengths that are measured are those of the
// texts that are written. A step added to one of them alone would let the two drift apart.
WorkstationSettings settingsToStore(const WorkstationSettings& settings) {
    WorkstationSettings s = withNormalisedFolders(settings);
    s.ibbackup = closingCheck(s.ibbackup, s.ibpath);
    return s;
}

// Answers the first problem found, in the order year, workstation number, base, folder lengths,
// mail program; the user sees one message at a time.
QString validateWorkstationSettings(const WorkstationSettings& settings) {
    using namespace workstation_limits;
    // Zero stands for no year and passes. Otherwise 999 and 10000 are refused, while 1000 and 9999
    // are accepted.
    if (settings.gsanno != 0 && (settings.gsanno < firstYear || settings.gsanno > lastYear))
        return QStringLiteral("%1:\rindicare l'anno con quattro cifre.")
            .arg(QString::fromUtf8(workstation_caption::gsanno));
    if (settings.wsname < 0 || settings.wsname > maxWorkstation)
        return QStringLiteral("%1:\rindicare un numero fino a %2, o lasciarlo vuoto.")
            .arg(QString::fromUtf8(workstation_caption::wsname))
            .arg(maxWorkstation);
    // A server's target is checked as such: a password in it would be stored in the clear.
    if (const InfoBaseLocation where = InfoBaseLocation::parse(settings.ibpath); !where.valid())
        return QStringLiteral("%1:\r%2").arg(QString::fromUtf8(workstation_caption::ibpath), where.error());
    // A longer folder would be cut to the field's width and name another folder.
    const WorkstationSettings s = settingsToStore(settings);
    // The pointers lead into the stored form `s`, not into what was typed. A folder of 254
    // characters typed without its final separator becomes 255 and is refused, and a suffix added
    // by the closing check counts as well.
    const std::pair<const QString*, const char*> folders[] = {{&s.ibpath, workstation_caption::ibpath},
                                                              {&s.ibbackup, workstation_caption::ibbackup},
                                                              {&s.garbage, workstation_caption::garbage},
                                                              {&s.modpath, workstation_caption::modpath},
                                                              {&s.updatepath, workstation_caption::updatepath}};
    for (const auto& [folder, caption] : folders)
        if (folder->size() > folderLength) return tooLong(caption);
    // Measured without its surrounding blanks, because that is how bufferWorkstationSettings
    // writes it.
    if (s.mailexe.trimmed().size() > folderLength) return tooLong(workstation_caption::mailexe);
    return {};
}

// Judges the fields one by one, so that one bad value does not cost the user the others: a year of
// 99 goes back to the current 2024 while a new exports folder typed beside it is kept. The values
// of `current` are taken over without a check.
WorkstationSettings keepableEdits(const WorkstationSettings& edited, const WorkstationSettings& current) {
    using namespace workstation_limits;
    WorkstationSettings s = edited;
    if (s.gsanno != 0 && (s.gsanno < firstYear || s.gsanno > lastYear)) s.gsanno = current.gsanno;
    if (s.wsname < 0 || s.wsname > maxWorkstation) s.wsname = current.wsname;
    const std::pair<QString*, const QString*> folders[] = {{&s.ibpath, &current.ibpath},
                                                           {&s.ibbackup, &current.ibbackup},
                                                           {&s.garbage, &current.garbage},
                                                           {&s.modpath, &current.modpath},
                                                           {&s.updatepath, &current.updatepath}};
    // The length is measured with the separator added, but the folder stays as typed: 253
    // characters make 254 and are kept, 254 make 255 and give way to the current folder.
    for (const auto& [folder, before] : folders)
        if (paths::folder(*folder).size() > folderLength) *folder = *before;
    // A server's target that is refused (a password in it above all) never waits in the buffer either: the next
    // commit of MEMORY would store it in the clear.
    if (!InfoBaseLocation::parse(s.ibpath).valid()) s.ibpath = current.ibpath;
    return s;
}

bool storeWorkstationSettings(Table& memory, DataSession& session, Prompter& prompter,
                              const WorkstationSettings& settings) {
    // Takes the values as typed, since the validation works out the stored form itself. It must
    // come before the save: bufferWorkstationSettings would write an unacceptable value without
    // complaint.
    const QString problem = validateWorkstationSettings(settings);
    if (!problem.isEmpty()) {
        prompter.stop(problem);
        return false;
    }
    const WorkstationSettings stored = settingsToStore(settings);
    // MEMORY commits outside every transaction: what is stored here stays, whatever edit is cancelled later.
    return reportSave(prompter, runSave(session, SaveOperation::Change, {&memory},
                                        [&] { return bufferWorkstationSettings(memory, stored); }));
}

// True means that the row now holds a different backup folder, not that the commit succeeded.
bool applyClosingCheck(Table& memory) {
    if (!memory.onRow()) return false;
    // Trimmed before the call because closingCheck hands back a folder that does not match as it
    // got it. Equality below then means that nothing was added, and blanks alone cause no write.
    const QString backup = memory.text(fields::memory::ibbackup).trimmed();
    const QString checked = closingCheck(backup, memory.text(fields::memory::ibpath));
    if (checked == backup) return false;
    // The width comes from the table's own definition, so this test follows the field if its width
    // changes.
    const int width = memory.def().field(memory.def().fieldIndex(fields::memory::ibbackup)).width;
    if (checked.size() > width) return false;
    if (!memory.setValue(fields::memory::ibbackup, checked)) return false;
    // A failed store leaves the value in the buffer, to be stored with the next commit of MEMORY.
    memory.commit();
    return true;
}

} // namespace zev
