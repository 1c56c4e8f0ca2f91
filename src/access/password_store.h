#pragma once
// Stored passwords. New passwords are kept as libsodium Argon2id strings in `users.upass`; a row still
// holding the legacy decimal digest is checked with SAC_CRYPTOR and should be stored again as Argon2id
// once its user has given the right password. The legacy digest has at most five decimal digits, so
// thousands of different passwords open every such account.
//
// The legacy digest reads only the first ten characters, so the password its user knows may be longer
// than what it checked. Storing the whole typed text would lock that user out the day a login typed
// something else after the tenth character; the upgrade therefore stores the Argon2id of the ten codes
// the digest read, marked with kFirstTenMark, and later logins compare those ten again. The next
// password the user sets counts whole.
#include <QDate>
#include <QString>
#include <optional>

namespace zev {

// The longest password the password fields accept.
inline constexpr int kPasswordLength = 20;

// The password as the fields hold it: surrounding blanks removed, letters in upper case, at most
// 20 characters.
QString normalisedPassword(const QString& typed);

// What part of the typed password a stored string checks.
enum class PasswordScope {
    Whole,    // every character of the normalised password
    FirstTen, // the ten single-byte codes the legacy digest reads (legacyDigestCodes)
};

// Put before the Argon2id string of a FirstTen password in `upass`.
inline constexpr char kFirstTenMark[] = "first10:";

// The Argon2id string for the normalised password: with Whole every one of its characters counts, with
// FirstTen the string is marked and covers what the legacy digest read. nullopt when libsodium cannot
// make it, for example when memory runs out.
std::optional<QString> hashPassword(const QString& typed, PasswordScope scope = PasswordScope::Whole);

// True when `upass` holds an Argon2id string (marked or not) rather than a legacy digest.
bool isArgon2idDigest(const QString& upass);

struct PasswordCheck {
    bool accepted = false;
    // The password was right but is stored in an old or weaker form: the caller should store
    // hashPassword(typed, scope), with the current date and time, in its place.
    bool needsRehash = false;
    // The part of the password the stored form checks; a store made again keeps it.
    PasswordScope scope = PasswordScope::Whole;
};

// Checks the typed password against a row's `upass`, `udata` and `utime`. An empty password is never
// accepted. A legacy digest is compared as a number with SAC_CRYPTOR of the normalised password and,
// when right, is to be stored again with the FirstTen scope; a `upass` that is neither an Argon2id
// string nor a decimal number matches nothing.
PasswordCheck checkPassword(const QString& typed, const QString& upass, const QDate& udata, const QString& utime);

} // namespace zev
