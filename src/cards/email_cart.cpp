/*
 * Keeps the mail recipients as one comma-separated text in the session's gs_toemaillist. Adding
 * builds a new text from the old one, while emptying and copying first check that something other
 * than blanks is there. Each operation answers whether it had an effect.
 */
#include "cards/email_cart.h"

#include "infobase/tables/table.h"
#include "infobase/tables/schema.h"
#include "platform/clipboard.h"
#include "platform/prompter.h"
#include "core/session.h"

namespace zev {

QString trimBlanks(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    return text.mid(begin, end - begin);
}

QString cartWithAddress(const QString& cart, const QString& address) {
    const QString added = address.trimmed();
    if (added.isEmpty()) return cart;
    const QString kept = trimBlanks(cart);
    return kept.isEmpty() ? added : kept + u',' + added;
}

bool addCardToEmailCart(Session& session, const Table& cards) {
    const QString before = session.gs_toemaillist;
    session.gs_toemaillist = cartWithAddress(before, cards.text(fields::contatto::email));
    return session.gs_toemaillist != before;
}

bool emptyEmailCart(Session& session, Prompter& prompter, const std::function<void()>& redraw) {
    if (trimBlanks(session.gs_toemaillist).isEmpty()) return false;
    // Cleared before the redraw, so the callback already finds an empty cart.
    session.gs_toemaillist.clear();
    if (redraw) redraw();
    prompter.stop(QString::fromUtf8(kCartEmptiedText));
    return true;
}

bool copyEmailCart(const Session& session, Clipboard& clipboard, Prompter& prompter) {
    if (trimBlanks(session.gs_toemaillist).isEmpty()) return false;
    clipboard.setText(session.gs_toemaillist);
    prompter.notice(QString(), QString::fromUtf8(kCartCopiedText), kCartCopiedNoticeMs);
    return true;
}

} // namespace zev
