#pragma once
// The e-mail cart `gs_toemaillist`: the recipients the user collects while browsing the card file, card by card or
// as the mail list of an event, to copy them or hand them to the mail client. It lives for the session only.
#include <QString>
#include <functional>

namespace zev {

class Clipboard;
class Prompter;
class Table;
struct Session;

inline constexpr char kCartEmptiedText[] = "Carrello lista email svuotato.";
inline constexpr char kCartCopiedText[] = "Lista delle email copiata negli APPUNTI...";
inline constexpr int kCartCopiedNoticeMs = 3000;

// The text without its leading and trailing blanks. Line breaks stay: a mail list's last header line must keep
// the line break that ends it, so that an address added after it lands below it.
QString trimBlanks(const QString& text);

// The cart with one more address: the address alone in an empty cart, otherwise the cart, "," and the address.
// An empty address leaves the cart as it is; an address already in the cart is added again.
QString cartWithAddress(const QString& cart, const QString& address);

// "AGGIUNGI email al carrello.": the trimmed e-mail of the current card (as the card form shows it, edits
// included) into the cart. Answers whether the cart changed.
bool addCardToEmailCart(Session& session, const Table& cards);
// "SVUOTA carrello lista email.": a cart with something in it is emptied and "Carrello lista email svuotato." is
// shown, after `redraw` (when given) has shown the empty cart box; an empty cart stays as it is, without a message.
// Answers whether the cart changed.
bool emptyEmailCart(Session& session, Prompter& prompter, const std::function<void()>& redraw = {});
// "Copia negli APPUNTI la lista delle e-mail.": a cart with something in it replaces the clipboard's text and
// the notice "Lista delle email copiata negli APPUNTI..." is shown for 3 seconds; an empty cart copies nothing.
// Answers whether the clipboard changed.
bool copyEmailCart(const Session& session, Clipboard& clipboard, Prompter& prompter);

} // namespace zev
