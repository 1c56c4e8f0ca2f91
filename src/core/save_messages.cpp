#include "core/save_messages.h"

namespace zev {

namespace {

// SQLite's primary result codes that have words of their own for the user.
constexpr int kReadOnly = 8;
constexpr int kIoError = 10;
constexpr int kCorrupt = 11;
constexpr int kFull = 13;
constexpr int kCannotOpen = 14;
constexpr int kNotADatabase = 26;

const QString kDamaged = QStringLiteral("Base Informativa danneggiata: eseguire la verifica.");

} // namespace

SaveFailureText saveFailureText(SaveOperation operation) {
    const QString retry = QStringLiteral("\rRiprovare più tardi ...");
    const QString user = QStringLiteral("Messaggio per l'Utente");
    switch (operation) {
    case SaveOperation::Change: return {user, QStringLiteral("Registrazione modifiche momentaneamente non possibile.") + retry};
    case SaveOperation::Addition: return {user, QStringLiteral("Aggiunta momentaneamente non possibile.") + retry};
    case SaveOperation::Deletion: return {QStringLiteral("Messaggio"), QStringLiteral("Eliminazione momentaneamente non possibile.") + retry};
    case SaveOperation::Clone: return {user, QStringLiteral("Clonazione momentaneamente non possibile.") + retry};
    }
    return {user, retry};
}

QString failureReason(const DbResult& why) {
    switch (why.kind) {
    case DbResult::Kind::Ok: return {};
    case DbResult::Kind::Conflict: return QStringLiteral("Un'altra stazione di lavoro ha modificato la scheda nel frattempo.");
    case DbResult::Kind::Busy: return QStringLiteral("Motivo: la Base Informativa è occupata da un'altra stazione di lavoro.");
    default: break;
    }
    switch (why.nativeCode & 0xff) {
    case kFull: return QStringLiteral("Motivo: il disco è pieno.");
    case kReadOnly: return QStringLiteral("Motivo: la Base Informativa è in una cartella o in un file di sola lettura.");
    case kCorrupt:
    case kNotADatabase: return QStringLiteral("Motivo: ") + kDamaged;
    case kIoError:
    case kCannotOpen: return QStringLiteral("Motivo: la Base Informativa non è raggiungibile (%1).").arg(why.text);
    default: break;
    }
    return why.text.isEmpty() ? QString() : QStringLiteral("Motivo: %1").arg(why.text);
}

QString saveFailureMessage(SaveOperation operation, const DbResult& why) {
    const QString reason = failureReason(why);
    const QString text = saveFailureText(operation).text;
    return reason.isEmpty() ? text : text + QLatin1Char('\r') + reason;
}

void showSaveFailure(Prompter& prompter, SaveOperation operation, const DbResult& why) {
    prompter.message(PromptIcon::Exclamation, saveFailureText(operation).title, saveFailureMessage(operation, why),
                     PromptButtons::Ok);
}

void showSaveRefusal(Prompter& prompter, SaveOperation operation, const QString& reason) {
    const SaveFailureText t = saveFailureText(operation);
    prompter.message(PromptIcon::Exclamation, t.title, reason.isEmpty() ? t.text : t.text + QLatin1Char('\r') + reason,
                     PromptButtons::Ok);
}

bool reportSave(Prompter& prompter, const SaveResult& result) {
    if (result.failed()) showSaveFailure(prompter, result.operation, result.why);
    return result.stored();
}

QString readFailureMessage(const DbResult& why) {
    return why.text.isEmpty() ? kDamaged : kDamaged + QStringLiteral("\r(%1)").arg(why.text);
}

void showReadFailure(Prompter& prompter, const DbResult& why) {
    prompter.message(PromptIcon::Stop, QStringLiteral("ATTENZIONE !!!"), readFailureMessage(why), PromptButtons::Ok);
}

} // namespace zev
