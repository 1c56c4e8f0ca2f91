#pragma once
// One scan at the door, from the code a scanner typed to the result the entrance shows: the code read as a
// card number, the store's verdict, and the words, colour and exit code of that verdict.
#include "infobase/queries/checkin_log.h"

#include <QString>
#include <optional>

namespace zev {

class Database;

namespace checkin {

// The card number a code stands for: the invitation labels' Code 128 holds the card number as digits.
// Blanks around it are a scanner's; anything else, or a number wider than the card number field, is no code.
std::optional<qint64> cardOfCode(const QString& code);

struct DoorResult {
    enum class Tone { Welcome, Repeat, Refusal, Stored, Failure };
    Tone tone = Tone::Failure;
    QString headline; // "Benvenuto", "Già presente dalle 19:42, ingresso B", "Non invitato", ...
    QString detail;   // who: title, name, ente and persons
    QString scanId;   // the scan's id as the log holds it
    ScanOutcome outcome;
    // zev-admin's exit code: 0 for an entry, 3 for a repeat, 4 for a refusal, 1 for a failure of the store.
    int exitCode() const;
};

// Where a scan is made.
struct DoorPlace {
    int slot = 0;
    int station = 0;
    QString entrance;
    QString user;
};

// Decides a scan of `code` and records it; `scanId` and `when` are the station's (a new id when empty).
DoorResult scanAtDoor(Database& db, const DoorPlace& place, const QString& code, const QDateTime& when,
                      QString scanId = {});
// The words of a verdict, as the screen and the command line show them.
DoorResult describe(const ScanOutcome& outcome);
QString personsText(int persons);
QString whoText(const CardAtDoor& card);

inline constexpr char kInvalidCode[] = "Codice non valido";
inline constexpr char kNotFound[] = "Scheda non trovata";
inline constexpr char kDeleted[] = "Scheda eliminata";
inline constexpr char kNotInvited[] = "Non invitato";
inline constexpr char kWelcome[] = "Benvenuto";
inline constexpr char kAlreadyRecorded[] = "Ingresso già registrato";
inline constexpr char kOffline[] = "NON COLLEGATO – gli ingressi sono conservati";
inline constexpr char kKeptWhileBusy[] = "Ingresso conservato: sarà registrato tra un istante";

} // namespace checkin
} // namespace zev
