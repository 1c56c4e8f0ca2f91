/*
 * Turns the address cart and the stored signature into one new mail message and passes it to a
 * MailProgram, either as a percent-encoded mail link or as a draft. openMailClient checks the cart
 * and the MEMORY row, builds the recipients and the body, and picks the way by MEMORY.valuta. Both
 * ways end in a Handover, which pairs the result that the user's message is built from with the
 * error text meant for the diagnostics. The two SendVia functions run the same hand-overs and
 * return just that text.
 */
#include "cards/mail_handover.h"

#include "cards/cart_recipients.h"
#include "cards/email_cart.h"
#include "core/session.h"
#include "infobase/infobase.h"
#include "infobase/tables/table.h"
#include "infobase/tables/schema.h"
#include "platform/mail_address.h"
#include "platform/prompter.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace zev {

namespace {

// These names go into the error text as the failing procedure. They match the two public functions
// below, although openMailClient reaches the same hand-overs without calling them.
const QString kOutlookExpressProcedure = QStringLiteral("SendViaWinExecOutlookExpress");
const QString kOutlookProcedure = QStringLiteral("SendViaOutlook");

// `lineNo` and `lineContents` are a step number and a description written by hand at each call,
// not positions in this source.
QString failureText(const QString& procedure, int lineNo, const QString& lineContents, const MailResult& result) {
    MailFailure failure;
    failure.number = int(result.error);
    failure.lineNo = lineNo;
    failure.message = result.message;
    failure.procedure = procedure;
    failure.details = result.details;
    failure.lineContents = lineContents;
    return failure.text();
}

// Every line break of the body as CR LF, which the mail link writes "%0D%0A".
QString withCrLf(const QString& text) {
    // The order matters: pairs are folded into one line feed first, so that CR LF does not end up
    // as two breaks, then lone carriage returns follow, and the last step expands each line feed.
    // Five carriage returns become five CR LF pairs.
    return QString(text)
        .replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(u'\r', u'\n')
        .replace(u'\n', QLatin1String("\r\n"));
}

QString encodedAddresses(const QString& recipients) {
    QStringList addresses;
    for (const QString& entry : cartRecipients(recipients).addresses) {
        // A mail link carries bare addresses only; an entry cartRecipients kept always has one.
        const std::optional<Mailbox> box = parseMailbox(entry);
        // The "@" stays as it is, while a comma inside an address becomes "%2C", so the commas
        // added by the join below can only be separators. The encoded bytes are plain ASCII, so
        // fromLatin1 loses nothing.
        if (box) addresses << QString::fromLatin1(QUrl::toPercentEncoding(box->addrSpec, "@"));
    }
    return addresses.join(u',');
}

// A hand-over's result, and the error text the diagnostics keep of it (empty on success).
struct Handover {
    // A default-built Handover stands for success: the `return {}` lines below rely on a
    // MailResult that starts out without an error.
    MailResult result;
    QString errorText;
};

Handover handOverLink(MailProgram& mail, const QString& program, const QString& to, const QString& subject,
                      const QString& body, const std::optional<QString>& cc, const std::optional<QString>& bcc) {
    // The command line is measured as the mail program would get it, with the usual program when none is set.
    const QString commandProgram = program.trimmed().isEmpty() ? QString::fromLatin1(kOutlookExpressProgram) : program;
    const QString command = outlookExpressCommand(commandProgram, to, subject, body, cc, bcc);
    const QString link = mailLink(to, subject, body, cc, bcc);
    // The 3 covers the two quotes round the program and the blank after them, as
    // outlookExpressCommand writes them.
    const qsizetype started = commandProgram.size() + 3 + QStringLiteral("/mailurl:").size() + link.size();
    // Either form can be the longer one: encoding turns a blank into the three characters "%20",
    // while the raw command also counts recipient text that cartRecipients leaves out of the link.
    // The larger one must fit, so 32766 characters pass and 32767 are refused before the mail
    // program is called.
    const qsizetype longest = qMax(command.size(), started);
    if (longest > kLongestMailCommand) {
        const MailResult tooLong =
            MailResult::failure(MailError::CommandTooLong, QString::fromLatin1(kMailCommandTooLong),
                                QStringLiteral("%1 characters").arg(longest));
        return {tooLong,
                failureText(kOutlookExpressProcedure, 2, QStringLiteral("check the length of the command"), tooLong)};
    }
    // The program is passed as given, not as commandProgram: an empty name has to stay empty, so
    // that openMailLink sees that none is set.
    const MailResult result = mail.openMailLink(program.trimmed(), link);
    if (!result.ok())
        return {result, failureText(kOutlookExpressProcedure, 3,
                                    QStringLiteral("start the mail program with the mail link"), result)};
    return {};
}

Handover handOverDraft(MailProgram& mail, const QString& workFolder, const OutlookMessage& message) {
    DraftMessage draft;
    draft.to = cartRecipients(message.to).addresses;
    if (message.cc) draft.cc = cartRecipients(*message.cc).addresses;
    if (message.bcc) draft.bcc = cartRecipients(*message.bcc).addresses;
    draft.subject = message.subject;
    draft.body = message.body;
    draft.html = message.html;
    draft.importance = message.importance.value_or(1);
    const MailResult result = mail.openDraft(draft, workFolder);
    // The error code tells how far the draft got, and the step number follows it: 1 for creating,
    // 2 for filling in, 3 for showing. An error without a case of its own, NotOpened among them,
    // is reported as step 3.
    switch (result.error) {
    case MailError::None:
        return {};
    case MailError::BadRecipient:
        return {result, failureText(kOutlookProcedure, 2, QStringLiteral("set the recipients"), result)};
    case MailError::BadImportance:
        return {result, failureText(kOutlookProcedure, 2, QStringLiteral("set the importance"), result)};
    case MailError::NotWritten:
        return {result, failureText(kOutlookProcedure, 1, QStringLiteral("create the new message"), result)};
    default:
        return {result, failureText(kOutlookProcedure, 3, QStringLiteral("display the new message"), result)};
    }
}

// Separators of the link are encoded too: a signature "Bar & Co." becomes "Bar%20%26%20Co.", so
// its "&" does not start a new field.
QString encodedValue(const QString& text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

QString mailProgramPath(const Table& memory) {
    const QString program = memory.text(fields::memory::mailexe).trimmed();
    if (!program.isEmpty()) return program;
#ifdef Q_OS_WIN
    return QString::fromLatin1(kOutlookExpressProgram);
#else
    return {};
#endif
}

QString mailWorkFolder(InfoBase& infoBase) {
    // Without this test an empty program folder would give a relative path, and the cache folder
    // would be created under the current directory.
    if (!infoBase.programFolder().isEmpty()) {
        const QString cache = QDir(infoBase.programFolder()).filePath(QStringLiteral("cache"));
        // mkpath also succeeds when the folder already exists. If it fails, for example for lack
        // of write permission, the next choice is tried.
        if (QDir().mkpath(cache)) return cache;
    }
    const QString garbage =
        infoBase.memory() ? infoBase.memory()->text(fields::memory::garbage).trimmed() : QString();
    // This folder is taken only when it exists; unlike the cache folder it is not created here.
    // Without a MEMORY row the text is empty and the temporary folder is used.
    if (!garbage.isEmpty() && QFileInfo(garbage).isDir()) return garbage;
    return QDir::tempPath();
}

QString outlookExpressCommand(const QString& program, const QString& to, const QString& subject, const QString& body,
                              const std::optional<QString>& cc, const std::optional<QString>& bcc) {
    // replace changes the string in place, hence the copy of the body. A body "a\rb" is counted as
    // "a%0D%0Ab", eight characters.
    QString command = u'"' + program + QStringLiteral("\" /mailurl:mailto:") + to + QStringLiteral("?Subject=") +
                      subject + QStringLiteral("&Body=") + QString(body).replace(u'\r', QLatin1String("%0D%0A"));
    if (cc) command += QStringLiteral("&CC=") + *cc;
    if (bcc) command += QStringLiteral("&BCC=") + *bcc;
    return command;
}

QString mailLink(const QString& to, const QString& subject, const QString& body, const std::optional<QString>& cc,
                 const std::optional<QString>& bcc) {
    // With a blank as subject and the body "x\ry", the part after the addresses is
    // "?Subject=%20&Body=x%0D%0Ay". Subject and Body are written even when empty, so the "&" of a
    // CC or BCC field can follow directly.
    QString link = QStringLiteral("mailto:") + encodedAddresses(to) + QStringLiteral("?Subject=") +
                   encodedValue(subject) + QStringLiteral("&Body=") + encodedValue(withCrLf(body));
    if (cc) link += QStringLiteral("&CC=") + encodedAddresses(*cc);
    if (bcc) link += QStringLiteral("&BCC=") + encodedAddresses(*bcc);
    return link;
}

QString SendViaWinExecOutlookExpress(MailProgram& mail, const QString& program, const QString& to,
                                     const QString& subject, const QString& body, const std::optional<QString>& cc,
                                     const std::optional<QString>& bcc) {
    return handOverLink(mail, program, to, subject, body, cc, bcc).errorText;
}

QString SendViaOutlook(MailProgram& mail, const QString& workFolder, const OutlookMessage& message) {
    return handOverDraft(mail, workFolder, message).errorText;
}

bool openMailClient(const Session& session, InfoBase& infoBase, Prompter& prompter, MailProgram& mail,
                    MailDiagnostics& diagnostics) {
    const QString cart = trimBlanks(session.gs_toemaillist);
    const Table* memory = infoBase.memory();
    const CartRecipients recipients = cartRecipients(cart);
    // Nothing found and nothing left out means that the cart held no entry. A cart whose entries
    // are all unusable passes this test and is refused further down, with those entries handed to
    // noAddressMessage.
    if (recipients.addresses.isEmpty() && recipients.leftOut.isEmpty()) {
        prompter.stop(QString::fromUtf8(kEmptyRecipientsText));
        return false;
    }
    // Must come before valuta and query are read, since both go through this pointer.
    if (!memory) return false;
    const int valuta = memory->integer(fields::memory::valuta);
    if (valuta != 1 && valuta != 2) return false;
    if (recipients.addresses.isEmpty()) {
        prompter.stop(noAddressMessage(recipients.leftOut));
        return false;
    }

    // The list is joined into text again because both hand-overs take text and run cartRecipients
    // on it themselves.
    const QString to = recipients.addresses.join(u',');
    const QString body = QString(5, u'\r') + memory->text(fields::memory::query).trimmed();
    Handover handover;
    if (valuta == 1) {
        // QString() makes an optional that holds an empty text, not an absent one, so the "&CC="
        // and "&BCC=" fields are written and count towards the length.
        handover = handOverLink(mail, mailProgramPath(*memory), to, QStringLiteral(" "), body, QString(), QString());
    } else {
        OutlookMessage message;
        message.to = to;
        message.body = body;
        message.cc = QString();
        message.bcc = QString();
        // 2 is high importance. The subject stays empty here and `html` keeps its default of
        // false.
        message.importance = 2;
        handover = handOverDraft(mail, mailWorkFolder(infoBase), message);
    }
    // Runs after a success too, then with an empty text, and before the user is told of a failure.
    diagnostics.record(handover.errorText);
    if (!handover.result.ok()) {
        prompter.stop(mailFailureMessage(handover.result));
        return false;
    }
    // Shown once the message is already with the mail program. It does not change the answer: a
    // hand-over with some entries left out still counts as done.
    if (!recipients.leftOut.isEmpty()) prompter.stop(leftOutMessage(recipients.leftOut));
    return true;
}

// Meant for a failed result: None would get the default reason, as BadRecipient and BadImportance
// do. The text for a command that is too long quotes the limit; the measured length is in
// `details`, which goes into the error text.
QString mailFailureMessage(const MailResult& result) {
    QString reason;
    switch (result.error) {
    case MailError::CommandTooLong:
        reason = QStringLiteral("La lista supera i %1 caratteri che il comando accetta: copiarla negli APPUNTI o "
                                "inviarla un gruppo alla volta.")
                     .arg(kLongestMailCommand);
        break;
    case MailError::NotStarted:
        reason = QStringLiteral(
            "Il programma di posta non si avvia: controllare \"Programma eMail\" in Stazione di Lavoro ...");
        break;
    case MailError::NotWritten:
        reason = QStringLiteral("Il messaggio non può essere scritto nella cartella di lavoro.");
        break;
    case MailError::NotOpened:
        reason = QStringLiteral("Nessun programma di questa Stazione di Lavoro apre i messaggi di posta (.eml).");
        break;
    default:
        reason = QStringLiteral("Il messaggio non può essere preparato.");
        break;
    }
    return QStringLiteral("Il messaggio non è stato aperto nel cliente di POSTA ELETTRONICA.\r") + reason;
}

} // namespace zev
