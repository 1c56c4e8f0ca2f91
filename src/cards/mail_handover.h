#pragma once
// The hand-over of the e-mail cart to the workstation's mail client, as a new message the user completes and
// sends there: a mail link on the command line of the mail program (MEMORY.valuta 1), or a draft opened in the
// mail program (MEMORY.valuta 2). The error text of a failed hand-over is shown to nobody: it goes to the
// session's MailDiagnostics.
#include "platform/mail_client.h"

#include <QString>
#include <optional>

namespace zev {

class InfoBase;
class Prompter;
class Table;
struct Session;

// Where the mail program lives on the workstations the system was made for; MEMORY.mailexe may name another.
inline constexpr char kOutlookExpressProgram[] = "C:\\Programmi\\Outlook Express\\msimn.exe";
// The longest command a command line takes; a longer one is refused with kMailCommandTooLong.
inline constexpr int kLongestMailCommand = 32766;
inline constexpr char kMailCommandTooLong[] = "Mailto command is limited to 32768 bytes";
inline constexpr char kEmptyRecipientsText[] = "La LISTA dei DESTINATARI è vuota!";

// The mail program of the workstation: MEMORY.mailexe without surrounding blanks; when it is empty, on Windows
// kOutlookExpressProgram, elsewhere none (the desktop's mail handler then gets the mail link).
QString mailProgramPath(const Table& memory);
// The folder the drafts are written into: the program folder's cache/, else MEMORY.garbage, else the temporary
// folder of the system.
QString mailWorkFolder(InfoBase& infoBase);

// The command as the mail program's command line would read it, each value as it is: `program` in double quotes,
// a blank, "/mailurl:mailto:", the recipients, "?Subject=" and the subject, "&Body=" and the body with every
// carriage return written "%0D%0A", then "&CC=" and "&BCC=" with their values when they are given. It is what the
// length limit is measured on.
QString outlookExpressCommand(const QString& program, const QString& to, const QString& subject, const QString& body,
                              const std::optional<QString>& cc, const std::optional<QString>& bcc);
// The mail link actually handed over (RFC 6068): the addresses of the recipients (cartRecipients) joined by
// commas, UTF-8 percent-encoded, the subject and
// the body (line breaks as "%0D%0A") and the CC and BCC addresses percent-encoded, so that no address or signature
// can add a field to the link, a header to the message or an argument to the command.
QString mailLink(const QString& to, const QString& subject, const QString& body, const std::optional<QString>& cc,
                 const std::optional<QString>& bcc);

// Starts the mail program with the mail link (or gives the link to the desktop's mail handler when the program is
// not there). Answers the error text, empty on success; a command longer than kLongestMailCommand opens nothing.
QString SendViaWinExecOutlookExpress(MailProgram& mail, const QString& program, const QString& to,
                                     const QString& subject, const QString& body,
                                     const std::optional<QString>& cc = std::nullopt,
                                     const std::optional<QString>& bcc = std::nullopt);

// A new message for the mail program. It is always shown to the user as a draft and never sent by the system, and
// it carries no attachment.
struct OutlookMessage {
    QString to;
    QString subject;
    QString body;
    std::optional<QString> cc;
    std::optional<QString> bcc;
    bool html = false;
    std::optional<int> importance; // 0 low, 1 normal, 2 high; none: normal
};
// Writes the message as a draft into `workFolder` and opens it in the mail program, with the addresses that
// cartRecipients finds in `to`, `cc` and `bcc`. Answers the error text, empty on success.
QString SendViaOutlook(MailProgram& mail, const QString& workFolder, const OutlookMessage& message);

// "Apri il cliente di POSTA ELETTRONICA predefinito.": the addresses of the cart as the recipients of a new message
// whose body is five carriage returns and the signature MEMORY.query, in the mail client that MEMORY.valuta names.
// An empty cart, or one holding only the header lines of a mail list, is refused with "La LISTA dei DESTINATARI è
// vuota!"; a cart without any address with noAddressMessage. Entries that are not addresses are left out of the
// message and named afterwards (leftOutMessage). A hand-over that fails is told with mailFailureMessage, and its
// error text kept in the diagnostics. Answers whether the message was handed over.
bool openMailClient(const Session& session, InfoBase& infoBase, Prompter& prompter, MailProgram& mail,
                    MailDiagnostics& diagnostics);

// What the user is told when the mail client did not get the message: one line that says so, and one with the
// reason.
QString mailFailureMessage(const MailResult& result);

} // namespace zev
