#pragma once
// The mail list of one event: the addresses of the stored cards invited to it, grouped for mailing, which
// replaces the e-mail cart. It reads the stored cards, so neither the card being edited on this workstation nor
// the view filter of the card form changes it.
#include "infobase/result.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace zev {

class Database;
class Prompter;
struct Session;

// The two-line question of the confirmation dialog: confirming keeps only the invitees who have not answered.
QString mailListQuestion();

// The distinct trimmed addresses of the cards not marked deleted that are invited to event 1..10 and have an
// address; with `onlyUnanswered` only those with neither confirmation. Addresses that differ only in letter case
// count as one. One query; the addresses follow each other in alphabetical order.
QStringList mailListAddresses(Database& db, int event, bool onlyUnanswered, DbResult* result = nullptr);

// The text of the list: "Gruppo 1 " with its line of hyphens, then the addresses separated by ", ", 30 in the
// first group and 31 in each later one, every later group after three line breaks and its own header line.
// Line breaks are single carriage returns; the text ends with the last address.
QString mailListText(const QStringList& addresses);

QString mailListCountMessage(int addresses);

// The mail-list button of event 1..10: asks the question, builds the list from the stored cards, puts its text
// into the e-mail cart and shows how many addresses it holds. Answers false when the cards could not be read
// (the cart is then left as it was and the reason shown). `showCart` draws the cart box again; it is called before
// the count message, so that the new list stands behind the message.
using MailListDecide = std::function<int(const QString& question)>;
bool makeEventMailList(Database& db, Session& session, Prompter& prompter, const MailListDecide& decide, int event,
                       const std::function<void()>& showCart = {});

} // namespace zev
