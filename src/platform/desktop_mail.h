#pragma once
// The real mail hand-over: the mail program started through the shell with a mail link as its one argument (or
// the desktop's mail handler given the link), and drafts written as RFC 5322 messages marked unsent, opened with
// the desktop's program for mail files. A recipient whose local part holds letters beyond ASCII is written in
// UTF-8, which makes the draft an internationalised message (RFC 6532).
#include "platform/mail_client.h"

#include <QByteArray>

namespace zev {

class Clock;
class Shell;

class DesktopMail final : public MailProgram {
public:
    DesktopMail(Shell& shell, const Clock& clock);

    MailResult openMailLink(const QString& executable, const QString& mailLink) override;
    MailResult openDraft(const DraftMessage& message, const QString& workFolder) override;

    // The names the drafts get in the work folder; drafts older than `kDraftLifetimeDays` are removed.
    static constexpr char kDraftPrefix[] = "zev-messaggio-";
    static constexpr int kDraftLifetimeDays = 2;

private:
    void removeOldDrafts(const QString& folder) const;

    Shell& m_shell;
    const Clock& m_clock;
};

// The draft as the file holds it: headers folded at 78 columns, recipients and subject encoded so that no text of
// a card or a setting can break a header line, the body in quoted-printable UTF-8. A failure leaves `bytes` empty.
struct DraftBytes {
    QByteArray bytes;
    MailResult result;
};
DraftBytes draftMessageBytes(const DraftMessage& message);

} // namespace zev
