#pragma once
// The recipients of the e-mail cart as the mail client gets them. The cart is a text the user can fill from many
// cards, whose e-mail field holds what somebody once typed there: several addresses in one field, a name with a
// blank inside, the header lines of a mail list. What is an address goes to the message; what is not is left out,
// and the user is told which entries those were.
#include <QString>
#include <QStringList>

namespace zev {

struct CartRecipients {
    QStringList addresses; // each an address, or a name with its address, in the order of the cart
    QStringList leftOut;   // entries that are not addresses, as the cart holds them (trimmed)
};

// The header lines of a mail list's groups ("Gruppo N" and its hyphens) are left out, and the rest is split at
// commas, semicolons and line breaks into entries. An entry that is not one address is split again at blanks and
// "/", and its pieces count when every one of them is an address ("info@ente.it / segreteria@ente.it"); otherwise
// the entry is left out whole, since a piece of it ("rossi@ente.it" of "mario rossi@ente.it") may well be the
// address of somebody else.
CartRecipients cartRecipients(const QString& cart);

// The message shown after a message was made without the entries left out, one per line.
QString leftOutMessage(const QStringList& leftOut);
// The message shown when the cart holds entries but no address at all, so that nothing was handed over.
QString noAddressMessage(const QStringList& leftOut);

} // namespace zev
