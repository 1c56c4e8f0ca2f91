#pragma once
// The workstation's mail program, behind an interface: a new message handed over for the user to complete and
// send there. The system never sends mail by itself. Two ways exist, chosen by the workstation settings: a mail
// link given to the mail program on its command line, and a draft message opened in the mail program.
#include <QString>
#include <QStringList>

namespace zev {

// What went wrong in a hand-over.
enum class MailError {
    None = 0,
    CommandTooLong = 1, // the command would pass the length a command line may have
    NotStarted = 2,     // neither the mail program nor the desktop's mail handler could be started
    BadLink = 3,        // the mail link was not a single encoded token
    BadRecipient = 4,   // a recipient is not an address that can be written into a message
    NotWritten = 5,     // the draft could not be written into the work folder
    NotOpened = 6,      // the desktop has no program for mail files, or it refused the draft
    BadImportance = 7,  // an importance other than 0 (low), 1 (normal) and 2 (high)
};

struct MailResult {
    MailError error = MailError::None;
    QString message; // what failed, for the diagnostic text
    QString details; // the program, the file or the entry concerned

    bool ok() const { return error == MailError::None; }
    static MailResult success() { return {}; }
    static MailResult failure(MailError error, const QString& message, const QString& details = {}) {
        return {error, message, details};
    }
};

// The text of a failed hand-over, in the lines the diagnostics list: "Error: ", "LineNo: ", "Message: ",
// "Procedure: ", "Details: ", "StackLevel: " and "LineContents: ", each with its value, separated by carriage
// returns.
struct MailFailure {
    int number = 0;
    int lineNo = 0;
    QString message;
    QString procedure;
    QString details;
    int stackLevel = 1;
    QString lineContents;

    QString text() const {
        const QChar cr(u'\r');
        return QStringLiteral("Error: ") + QString::number(number) + cr + QStringLiteral("LineNo: ") +
               QString::number(lineNo) + cr + QStringLiteral("Message: ") + message + cr +
               QStringLiteral("Procedure: ") + procedure + cr + QStringLiteral("Details: ") + details + cr +
               QStringLiteral("StackLevel: ") + QString::number(stackLevel) + cr + QStringLiteral("LineContents: ") +
               lineContents;
    }
};

// The error texts of the hand-overs are shown to nobody: the last one is kept here, for the session's diagnostics.
class MailDiagnostics {
public:
    void record(const QString& errorText) {
        if (errorText.isEmpty()) return;
        m_lastError = errorText;
        ++m_failures;
    }
    // The last error text; empty while no hand-over has failed in this session.
    const QString& lastError() const { return m_lastError; }
    int failures() const { return m_failures; }

private:
    QString m_lastError;
    int m_failures = 0;
};

// A new message for the user to complete and send in the mail program.
// A recipient is an address ("mario.rossi@ente.it", "nicolò.rossi@comune.it") or a name with its address
// ("Mario Rossi <mario.rossi@ente.it>").
struct DraftMessage {
    QStringList to;
    QStringList cc;
    QStringList bcc;
    QString subject;
    QString body;       // lines broken by carriage returns, line feeds or both
    bool html = false;  // the body is HTML rather than plain text
    int importance = 1; // 0 low, 1 normal, 2 high
};

class MailProgram {
public:
    virtual ~MailProgram() = default;
    // Starts the mail program `executable` with the mail link (a "mailto:" address, already percent-encoded) as its
    // one argument; when `executable` is empty or no such file exists, the desktop's mail handler gets the link.
    virtual MailResult openMailLink(const QString& executable, const QString& mailLink) = 0;
    // Writes the message as a draft into `workFolder` and opens it with the desktop's program for mail files, so
    // that the user sees it unsent.
    virtual MailResult openDraft(const DraftMessage& message, const QString& workFolder) = 0;
};

} // namespace zev
