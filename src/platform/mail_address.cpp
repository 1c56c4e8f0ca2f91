#include "platform/mail_address.h"

#include <QStringList>
#include <QUrl>
#include <cstring>

namespace zev {

namespace {

// Limits of RFC 5321, in bytes of UTF-8 for the local part.
constexpr int kLongestLocalPart = 64;
constexpr int kLongestAddress = 254;

// A character beyond ASCII that an internationalised local part may hold: anything printable, no blank of any
// kind, no control or invisible format character, nothing unassigned.
bool isWideAtext(char32_t c) {
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return false;
    default:
        return true;
    }
}

// A dot-atom whose atoms may hold UTF-8 (RFC 6531), counted by code points so that a lone surrogate is refused.
bool isLocalPart(const QString& text) {
    if (text.isEmpty() || text.startsWith(u'.') || text.endsWith(u'.') || text.contains(QLatin1String("..")))
        return false;
    if (text.toUtf8().size() > kLongestLocalPart) return false;
    for (const char32_t c : text.toUcs4()) {
        if (c == u'.') continue;
        if (c < 0x80 ? !isAsciiAtext(QChar(c)) : !isWideAtext(c)) return false;
    }
    return true;
}

bool hasControl(const QString& text) {
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) return true;
    return false;
}

// The domain in its ASCII form (international names in punycode), or empty when it is no host name.
QString asciiDomain(const QString& domain) {
    const QString ace = QString::fromLatin1(QUrl::toAce(domain));
    if (ace.isEmpty() || ace.size() > 253) return {};
    for (const QString& label : ace.split(u'.')) {
        if (label.isEmpty() || label.size() > 63 || label.startsWith(u'-') || label.endsWith(u'-')) return {};
        for (QChar c : label)
            if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != u'-') return {};
    }
    return ace;
}

// The name before "<", without its quotes and their escapes.
QString unquotedName(QString name) {
    if (name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"')) {
        name = name.mid(1, name.size() - 2);
        QString plain;
        for (qsizetype i = 0; i < name.size(); ++i) {
            if (name[i] == u'\\' && i + 1 < name.size()) ++i;
            plain += name[i];
        }
        name = plain;
    }
    return name.simplified();
}

} // namespace

bool isAsciiAtext(QChar c) {
    if (c.unicode() > 0x7e) return false;
    const char a = char(c.unicode());
    return (a >= 'a' && a <= 'z') || (a >= 'A' && a <= 'Z') || (a >= '0' && a <= '9') ||
           (a != 0 && std::strchr("!#$%&'*+-/=?^_`{|}~", a) != nullptr);
}

std::optional<Mailbox> parseMailbox(const QString& entry) {
    QString text = entry;
    text.replace(u'\t', u' ');
    text = text.trimmed();
    if (text.isEmpty() || hasControl(text)) return std::nullopt;
    Mailbox box;
    QString address = text;
    if (text.endsWith(u'>')) {
        const qsizetype open = text.lastIndexOf(u'<');
        if (open < 0) return std::nullopt;
        address = text.mid(open + 1, text.size() - open - 2).trimmed();
        box.displayName = unquotedName(text.left(open).trimmed());
    }
    const qsizetype at = address.lastIndexOf(u'@');
    if (at <= 0) return std::nullopt;
    const QString local = address.left(at);
    const QString domain = asciiDomain(address.mid(at + 1));
    if (!isLocalPart(local) || domain.isEmpty()) return std::nullopt;
    box.addrSpec = local + u'@' + domain;
    if (box.addrSpec.toUtf8().size() > kLongestAddress) return std::nullopt;
    return box;
}

} // namespace zev
