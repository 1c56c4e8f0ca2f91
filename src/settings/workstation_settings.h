#pragma once
// The settings of one workstation: the one row of its MEMORY table, read into plain values, checked,
// and stored again. The form `sets` shows them; the closing check is shared with other dialogs.
#include <QString>

namespace zev {

class DataSession;
class Prompter;
class Table;

// The e-mail client of the workstation, as MEMORY.valuta holds it.
enum class MailClient { OutlookExpress = 1, Outlook = 2 };

// The spreadsheet format of the exports, as MEMORY.expformat holds it.
enum class ExportFormat { Xls = 0, Xlsx = 1 };
inline constexpr char exportFormatXls[] = "Excel 5.0 (.XLS)";
inline constexpr char exportFormatXlsx[] = "Excel 2007 e successivi (.XLSX)";

struct WorkstationSettings {
    QString ibpath;     // folder of the information base
    QString ibbackup;   // folder of the mirror copy (empty: DATADUPLEX under the program folder)
    int wsname = 0;     // number of the workstation, 0 when none
    int gsanno = 0;     // working year, 0 when none
    QString garbage;    // working folder of the exports
    QString modpath;    // folder of the document templates
    QString updatepath; // folder of the software updates
    int valuta = int(MailClient::OutlookExpress);
    QString query; // signature of the e-mail messages
    QString mailexe; // the mail program of the workstation (empty: the usual one)
    int expformat = int(ExportFormat::Xls);

    bool operator==(const WorkstationSettings&) const = default;
};

// The captions of the fields, which the form shows and the messages name.
namespace workstation_caption {
inline constexpr char ibpath[] = "Percorso della Base di Informazioni CENTRALE";
inline constexpr char ibbackup[] = "Percorso Copia di Riserva della Base di Informazioni";
inline constexpr char wsname[] = "Numero Stazione di Lavoro";
inline constexpr char gsanno[] = "Anno di Lavoro";
inline constexpr char garbage[] = "Cartella di Appoggio Elaborazioni";
inline constexpr char modpath[] = "Percorso Modelli CENTRALE";
inline constexpr char updatepath[] = "Percorso Aggiornamento Software";
inline constexpr char valuta[] = "eMail Client:";
inline constexpr char query[] = "Firma per i Messaggi e-mail";
inline constexpr char mailexe[] = "Programma eMail (Outlook Express)";
inline constexpr char expformat[] = "Formato Exporting";
} // namespace workstation_caption

namespace workstation_limits {
inline constexpr int folderLength = 254; // the width of the folder fields of MEMORY
inline constexpr int maxWorkstation = 99;
inline constexpr int firstYear = 1000; // a working year has four digits
inline constexpr int lastYear = 9999;
} // namespace workstation_limits

// The values of the current row of MEMORY; blank values when it stands on no row.
WorkstationSettings readWorkstationSettings(const Table& memory);
// Writes the values into the buffered row, without storing them; false when there is no row to write into.
bool bufferWorkstationSettings(Table& memory, const WorkstationSettings& settings);

// The folders as they are stored: without surrounding blanks and with the native separator at the end.
WorkstationSettings withNormalisedFolders(const WorkstationSettings& settings);

// When the backup folder is the information base's own folder (compared without letter case, surrounding
// blanks or a difference of separators), answers it followed by "MORVANE" between separators, so that the
// mirror copy never lands among the files of the base; otherwise answers the backup folder unchanged.
// An empty backup folder stays empty: the mirror copy then goes under the program folder.
QString closingCheck(const QString& backupFolder, const QString& infoFolder);
// The closing check applied to MEMORY, as the dialogs do on "Alt+X": the row is stored at once. A folder that
// would no longer fit its field is left as it is. Answers whether the backup folder changed.
bool applyClosingCheck(Table& memory);

// What is wrong with the values as they would be stored (folders normalised, closing check applied):
// the message to show, or an empty text when they can be stored.
QString validateWorkstationSettings(const WorkstationSettings& settings);

// The edits that may wait in the buffer when the form is left without its close button: each value that
// could not be stored is the current one again, so that the buffer never holds a value the form refuses.
WorkstationSettings keepableEdits(const WorkstationSettings& edited, const WorkstationSettings& current);

// The values that the close button stores: folders normalised, then the closing check on the backup folder.
WorkstationSettings settingsToStore(const WorkstationSettings& settings);

// Stores the values in MEMORY with the save pattern. A value that cannot be stored is refused with its
// message and nothing changes; a failed commit shows the save failure and leaves the values in the buffer.
// Answers whether they were stored.
bool storeWorkstationSettings(Table& memory, DataSession& session, Prompter& prompter,
                              const WorkstationSettings& settings);

} // namespace zev
