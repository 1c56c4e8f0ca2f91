/*
 * Turns the result of a failed save or read into the words the user sees and notes the raw failure
 * for the diagnostics. A save goes from reportSave to showSaveFailure, whose message joins the
 * operation's two lines with the reason built by failureReason and reasonText. A read goes through
 * showReadFailure and has sentences of its own. A refusal by the caller is shown but not noted, as
 * there is no store result behind it.
 */
#include "core/save_messages.h"

#include "core/failure_log.h"

#include <QHash>

namespace zev {

namespace {

// Shared by the reason of a save and the message of a read, where it stands alone, so it has to be
// a full sentence.
const QString kDamaged = QStringLiteral("Base Informativa danneggiata: eseguire la verifica.");

} // namespace

QString changedThing(const QString& table) {
    // The keys must be lower case, because the lookup lowers the table name first: "CONTATTO"
    // finds "la scheda".
    static const QHash<QString, QString> things{
        {QStringLiteral("contatto"), QStringLiteral("la scheda")},
        {QStringLiteral("cagenda"), QStringLiteral("la telefonata")},
        {QStringLiteral("users"), QStringLiteral("l'utente")},
        {QStringLiteral("category"), QStringLiteral("la categoria")},
        {QStringLiteral("classify"), QStringLiteral("la classe")},
        {QStringLiteral("gmemory"), QStringLiteral("la configurazione globale")},
        {QStringLiteral("memory"), QStringLiteral("le impostazioni della stazione di lavoro")}};
    // An unlisted or empty table name gives "i dati", which still fits the sentences for a
    // conflict and for a duplicate value.
    return things.value(table.toLower(), QStringLiteral("i dati"));
}

SaveFailureText saveFailureText(SaveOperation operation) {
    // The leading carriage return makes this the second line; showSaveFailure relies on it to cut
    // out the first.
    const QString retry = QStringLiteral("\rRiprovare più tardi ...");
    const QString user = QStringLiteral("Messaggio per l'Utente");
    switch (operation) {
    case SaveOperation::Change: return {user, QStringLiteral("Registrazione modifiche momentaneamente non possibile.") + retry};
    case SaveOperation::Addition: return {user, QStringLiteral("Aggiunta momentaneamente non possibile.") + retry};
    case SaveOperation::Deletion: return {QStringLiteral("Messaggio"), QStringLiteral("Eliminazione momentaneamente non possibile.") + retry};
    case SaveOperation::Clone: return {user, QStringLiteral("Clonazione momentaneamente non possibile.") + retry};
    }
    // Reached only by a value that none of the cases names.
    return {user, retry};
}

QString reasonText(const DbResult& why) {
    // The one table of the user's words for a failure: chosen by its kind (and the table of a conflict), which
    // each backend sets from its own codes, or given in the user's words by the step that failed. The driver's or
    // the system's own text goes to the diagnostics.
    const DbResult::Kind kind = why.kind;
    // Tested before the general use of detail below, because for a refusal detail is just the end
    // of the sentence and needs the field name in front. With field "nome" and detail "è
    // obbligatorio" the answer is "il campo nome è obbligatorio".
    if (kind == DbResult::Kind::Refused) return QStringLiteral("il campo %1 %2").arg(why.field, why.detail);
    // Words supplied by the step that failed win over the sentence for the kind.
    if (!why.detail.isEmpty()) return why.detail;
    switch (kind) {
    case DbResult::Kind::Ok: return {};
    case DbResult::Kind::Conflict:
        return QStringLiteral("un'altra stazione di lavoro ha modificato %1 nel frattempo.").arg(changedThing(why.table));
    case DbResult::Kind::Busy: return QStringLiteral("la Base Informativa è occupata da un'altra stazione di lavoro.");
    case DbResult::Kind::DiskFull:
        // The same kind covers two disks; only the native code tells the server's from the other.
        return why.nativeCode == DbResult::kServerDiskFull ? QStringLiteral("il disco del server della Base Informativa è pieno.")
                                                           : QStringLiteral("il disco è pieno.");
    case DbResult::Kind::ReadOnly: return QStringLiteral("la Base Informativa è in una cartella o in un file di sola lettura.");
    case DbResult::Kind::Damaged: return kDamaged;
    case DbResult::Kind::CannotOpen:
        return QStringLiteral("la Base Informativa non è raggiungibile (cartella di rete scollegata, server spento o "
                              "rete interrotta).");
    case DbResult::Kind::Unique:
        return QStringLiteral("lo stesso valore, che deve essere unico, è già registrato per %1.").arg(changedThing(why.table));
    // A refusal has already returned above, so it never reaches this label; an Error leaves the
    // switch for the general sentence.
    case DbResult::Kind::Refused:
    case DbResult::Kind::Error: break;
    }
    return QStringLiteral("errore imprevisto della Base Informativa (i dettagli sono nella diagnostica).");
}

// Success gives an empty string rather than a bare "Motivo: ", and saveFailureMessage uses that to
// leave out the third line.
QString failureReason(const DbResult& why) { return why.ok() ? QString() : QStringLiteral("Motivo: ") + reasonText(why); }

QString saveFailureMessage(SaveOperation operation, const DbResult& why) {
    const QString reason = failureReason(why);
    const QString text = saveFailureText(operation).text;
    // A busy store during a deletion gives three lines: "Eliminazione momentaneamente non
    // possibile.", "Riprovare più tardi ..." and "Motivo: " with the sentence for Busy.
    return reason.isEmpty() ? text : text + QLatin1Char('\r') + reason;
}

void showSaveFailure(Prompter& prompter, SaveOperation operation, const DbResult& why) {
    // Only the first line goes to the log, so each failure stays on one line there. noteFailure
    // ignores an ok result, but the message below is shown all the same.
    noteFailure(saveFailureText(operation).text.section(QLatin1Char('\r'), 0, 0), why);
    prompter.message(PromptIcon::Exclamation, saveFailureText(operation).title, saveFailureMessage(operation, why),
                     PromptButtons::Ok);
}

void showSaveRefusal(Prompter& prompter, SaveOperation operation, const QString& reason) {
    const SaveFailureText t = saveFailureText(operation);
    // The caller's reason is added as it stands, without "Motivo: ".
    prompter.message(PromptIcon::Exclamation, t.title, reason.isEmpty() ? t.text : t.text + QLatin1Char('\r') + reason,
                     PromptButtons::Ok);
}

bool reportSave(Prompter& prompter, const SaveResult& result) {
    // A result that is neither failed nor stored shows no message and still answers false.
    if (result.failed()) showSaveFailure(prompter, result.operation, result.why);
    return result.stored();
}

// Chooses by kind alone and ignores detail, table and native code, unlike reasonText. Kinds
// without a case, such as DiskFull, get the general sentence that advises a check.
QString readFailureMessage(const DbResult& why) {
    switch (why.kind) {
    case DbResult::Kind::Busy:
        return QStringLiteral("Base Informativa occupata da un'altra stazione di lavoro: riprovare più tardi ...");
    case DbResult::Kind::CannotOpen:
        return QStringLiteral("Base Informativa non raggiungibile: cartella di rete scollegata, server spento o rete "
                              "interrotta.");
    case DbResult::Kind::Damaged: return kDamaged;
    default: break;
    }
    return QStringLiteral("Lettura della Base Informativa non riuscita: eseguire la verifica.");
}

void showReadFailure(Prompter& prompter, const DbResult& why) {
    noteFailure(QStringLiteral("Lettura"), why);
    prompter.message(PromptIcon::Stop, QStringLiteral("ATTENZIONE !!!"), readFailureMessage(why), PromptButtons::Ok);
}

} // namespace zev
