/*
 * Logs each hand-over in the list for its kind, then gives the preset answer, whatever that is.
 */
#include "support/fake_mail.h"

namespace zev {

MailResult FakeMail::openMailLink(const QString& executable, const QString& mailLink) {
    m_links.append({executable, mailLink});
    return m_answer;
}

MailResult FakeMail::openDraft(const DraftMessage& message, const QString& workFolder) {
    m_drafts.append({message, workFolder});
    return m_answer;
}

} // namespace zev
