#pragma once
// E-mail addresses as a message can carry them: "local@domain" or "name <local@domain>". The local part may hold
// letters beyond ASCII, as internationalised mail allows (such a message then has UTF-8 headers); the domain is
// kept in its ASCII form, international names in punycode, which every mail program reads.
#include <QString>
#include <optional>

namespace zev {

struct Mailbox {
    QString displayName; // empty for a bare address
    QString addrSpec;    // local part, "@", domain in ASCII
};

// The entry as one mailbox, or nullopt when it is not exactly one address (with or without a name): blanks,
// line breaks or a second "@" in the local part, an unclosed "<", a domain that is no host name.
std::optional<Mailbox> parseMailbox(const QString& entry);

// A character that RFC 5322 allows in an atom, ASCII only.
bool isAsciiAtext(QChar c);

} // namespace zev
