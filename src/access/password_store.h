#pragma once
// Stored passwords. New passwords are kept as libsodium Argon2id strings in `users.upass`; a row still
// holding the legacy decimal digest is checked with SAC_CRYPTOR and should be stored again as Argon2id
// once its user has given the right password. The legacy digest has at most five decimal digits, so
// thousands of different passwords open every such account.
#include <QDate>
#include <QString>
#include <optional>

namespace zev {

// The longest password the password fields accept.
inline constexpr int kPasswordLength = 20;

// The password as the fields hold it: surrounding blanks removed, letters in upper case, at most
// 20 characters.
QString normalisedPassword(const QString& typed);

// The Argon2id string for the normalised password (every one of its characters counts); nullopt when
// libsodium cannot make it, for example when memory runs out.
std::optional<QString> hashPassword(const QString& typed);

// True when `upass` holds an Argon2id string rather than a legacy digest.
bool isArgon2idDigest(const QString& upass);

struct PasswordCheck {
    bool accepted = false;
    // The password was right but is stored in an old or weaker form: the caller should store
    // hashPassword(typed), with the current date and time, in its place.
    bool needsRehash = false;
};

// Checks the typed password against a row's `upass`, `udata` and `utime`. An empty password is never
// accepted. A legacy digest is compared as a number with SAC_CRYPTOR of the normalised password; a
// `upass` that is neither an Argon2id string nor a decimal number matches nothing.
PasswordCheck checkPassword(const QString& typed, const QString& upass, const QDate& udata, const QString& utime);

} // namespace zev
