#include "cards/cart_recipients.h"

#include "platform/mail_address.h"
#include "utilities/texts.h"

#include <QRegularExpression>

namespace zev {

namespace {

// A message box stays readable: so many entries are named, each cut to this width.
constexpr int kEntriesShown = 10;
constexpr int kEntryWidth = 60;

// The pieces of an entry that is not one address, or none when a piece is no address either.
QStringList addressPieces(const QString& entry) {
    static const QRegularExpression separators(QStringLiteral("[\\s/]+"));
    const QStringList pieces = entry.split(separators, Qt::SkipEmptyParts);
    for (const QString& piece : pieces)
        if (!parseMailbox(piece)) return {};
    return pieces;
}

// The entries listed one per line (line breaks are single carriage returns in messages).
QString entryLines(const QStringList& entries) {
    QStringList lines;
    for (qsizetype i = 0; i < entries.size() && i < kEntriesShown; ++i) {
        const QString entry = entries[i].simplified();
        const QString cut = fitWidth(entry, kEntryWidth);
        lines << (cut.size() < entry.size() ? cut + QStringLiteral("...") : cut);
    }
    if (entries.size() > kEntriesShown)
        lines << QStringLiteral("... e altre %1 voci.").arg(entries.size() - kEntriesShown);
    return lines.join(u'\r');
}

} // namespace

CartRecipients cartRecipients(const QString& cart) {
    // The header line of a mail list's group: "Gruppo " + number + " " + hyphens; an address added to an empty
    // mail list stands after the hyphens on the same line.
    static const QRegularExpression header(QStringLiteral("^\\s*Gruppo\\s+\\d+\\s+-+(.*)$"));
    static const QRegularExpression separators(QStringLiteral("[,;\\r\\n]"));
    static const QRegularExpression lineBreaks(QStringLiteral("\\r\\n|\\r|\\n"));
    CartRecipients out;
    QStringList rest;
    for (const QString& line : cart.split(lineBreaks)) {
        const QRegularExpressionMatch match = header.match(line);
        rest << (match.hasMatch() ? match.captured(1) : line);
    }
    for (const QString& piece : rest.join(u'\n').split(separators)) {
        const QString entry = piece.trimmed();
        if (entry.isEmpty()) continue;
        if (parseMailbox(entry)) {
            out.addresses << entry;
            continue;
        }
        const QStringList pieces = addressPieces(entry);
        if (pieces.isEmpty())
            out.leftOut << entry;
        else
            out.addresses << pieces;
    }
    return out;
}

QString leftOutMessage(const QStringList& leftOut) {
    return QStringLiteral("Queste voci della LISTA dei DESTINATARI non sono indirizzi e-mail e sono state escluse "
                          "dal messaggio:\r") +
           entryLines(leftOut);
}

QString noAddressMessage(const QStringList& leftOut) {
    return QStringLiteral("La LISTA dei DESTINATARI non contiene indirizzi e-mail:\r") + entryLines(leftOut);
}

} // namespace zev
