/*
 * Builds the read-only cart box and refreshes it from the session's cart text; a null box is
 * ignored.
 */
#include "cards/ui/email_cart_box.h"

#include "platform/line_breaks.h"
#include "core/session.h"

#include <QPlainTextEdit>

namespace zev {

QPlainTextEdit* createEmailCartBox(QWidget* parent) {
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(QStringLiteral("DstList"));
    box->setReadOnly(true);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box->setTabChangesFocus(true);
    return box;
}

void showEmailCart(QPlainTextEdit* box, const Session& session) {
    if (!box) return;
    const QString shown = withLineFeeds(session.gs_toemaillist);
    // setPlainText() would drop the user's selection and scroll position, so equal text is left
    // alone.
    if (box->toPlainText() != shown) box->setPlainText(shown);
}

} // namespace zev
