#pragma once
// The cart box `DstList` of the card form: a read-only multi-line box showing the e-mail cart, whose text the user
// can select and copy (a single group of a mail list, for instance).
class QPlainTextEdit;
class QWidget;

namespace zev {

struct Session;

// A new, empty cart box named "DstList".
QPlainTextEdit* createEmailCartBox(QWidget* parent);
// Redraws the box from `gs_toemaillist`; the cart's carriage returns are shown as line breaks.
void showEmailCart(QPlainTextEdit* box, const Session& session);

} // namespace zev
