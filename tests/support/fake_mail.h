#pragma once
// A stand-in for the mail program: it records every hand-over and answers as the test tells it.
#include "platform/mail_client.h"

#include <QList>

namespace zev {

class FakeMail final : public MailProgram {
public:
    struct LinkCall {
        QString executable;
        QString mailLink;
    };
    struct DraftCall {
        DraftMessage message;
        QString workFolder;
    };

    MailResult openMailLink(const QString& executable, const QString& mailLink) override;
    MailResult openDraft(const DraftMessage& message, const QString& workFolder) override;

    // What every hand-over answers; success unless set otherwise.
    void setAnswer(const MailResult& answer) { m_answer = answer; }
    const QList<LinkCall>& linkCalls() const { return m_links; }
    const QList<DraftCall>& draftCalls() const { return m_drafts; }
    int calls() const { return int(m_links.size() + m_drafts.size()); }

private:
    QList<LinkCall> m_links;
    QList<DraftCall> m_drafts;
    MailResult m_answer;
};

} // namespace zev
