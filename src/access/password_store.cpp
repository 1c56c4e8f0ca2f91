#include "access/password_store.h"

#include "access/sac_cryptor.h"

#include <QByteArray>
#include <sodium.h>
#include <utility>

namespace zev {

namespace {

const QLatin1String kArgon2idPrefix("$argon2id$");

// libsodium must be initialised once before use; a function-local static makes that safe across threads.
bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The password's bytes, wiped when they are no longer needed so that no copy lingers in freed memory.
class SecretBytes {
public:
    explicit SecretBytes(const QString& text) : bytes_(text.toUtf8()) {}
    explicit SecretBytes(QByteArray bytes) : bytes_(std::move(bytes)) {}
    ~SecretBytes() { sodium_memzero(bytes_.data(), static_cast<size_t>(bytes_.size())); }
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;

    const char* data() const { return bytes_.constData(); }
    unsigned long long size() const { return static_cast<unsigned long long>(bytes_.size()); }

private:
    QByteArray bytes_;
};

// A legacy digest as a number, in text: its digits without leading zeros; empty when it is no number.
QString legacyNumber(const QString& digest) {
    const QString text = digest.trimmed();
    if (text.isEmpty()) return {};
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return {};
    }
    int first = 0;
    while (first < text.size() - 1 && text.at(first) == QLatin1Char('0'))
        ++first;
    return text.mid(first);
}

// What the Argon2id string of a password is made of, for its scope.
SecretBytes secretOf(const QString& password, PasswordScope scope) {
    return scope == PasswordScope::FirstTen ? SecretBytes(legacyDigestCodes(password)) : SecretBytes(password);
}

PasswordCheck checkArgon2id(const QString& password, const QString& upass, PasswordScope scope) {
    const QByteArray stored = upass.toLatin1();
    // libsodium reads the string up to its terminating zero inside a buffer of crypto_pwhash_STRBYTES.
    if (stored.size() >= static_cast<qsizetype>(crypto_pwhash_STRBYTES) || !sodiumReady()) return {};
    const SecretBytes secret = secretOf(password, scope);
    if (crypto_pwhash_str_verify(stored.constData(), secret.data(), secret.size()) != 0) return {};
    const bool weaker = crypto_pwhash_str_needs_rehash(stored.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                                       crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0;
    return {true, weaker, scope};
}

} // namespace

QString normalisedPassword(const QString& typed) {
    const QString raised = typed.trimmed().toUpper();
    // Characters are counted as code points, so that a cut never splits a surrogate pair.
    qsizetype end = 0;
    for (int count = 0; count < kPasswordLength && end < raised.size(); ++count) {
        const bool pair =
            raised.at(end).isHighSurrogate() && end + 1 < raised.size() && raised.at(end + 1).isLowSurrogate();
        end += pair ? 2 : 1;
    }
    // Cutting can leave a blank at the end, which the field would have given back trimmed.
    return raised.left(end).trimmed();
}

std::optional<QString> hashPassword(const QString& typed, PasswordScope scope) {
    if (!sodiumReady()) return std::nullopt;
    const SecretBytes secret = secretOf(normalisedPassword(typed), scope);
    char out[crypto_pwhash_STRBYTES] = {};
    if (crypto_pwhash_str(out, secret.data(), secret.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        return std::nullopt;
    }
    const QString digest = QString::fromLatin1(out);
    return scope == PasswordScope::FirstTen ? QLatin1String(kFirstTenMark) + digest : digest;
}

bool isArgon2idDigest(const QString& upass) {
    const QString text = upass.trimmed();
    return text.startsWith(kArgon2idPrefix) || text.startsWith(QLatin1String(kFirstTenMark) + kArgon2idPrefix);
}

PasswordCheck checkPassword(const QString& typed, const QString& upass, const QDate& udata, const QString& utime) {
    // The login refuses an empty password before anything is computed, whatever the row holds.
    const QString password = normalisedPassword(typed);
    if (password.isEmpty()) return {};
    const QString text = upass.trimmed();
    if (text.startsWith(QLatin1String(kFirstTenMark)))
        return checkArgon2id(password, text.mid(qsizetype(sizeof kFirstTenMark) - 1), PasswordScope::FirstTen);
    if (isArgon2idDigest(text)) return checkArgon2id(password, text, PasswordScope::Whole);

    const QString stored = legacyNumber(upass);
    if (stored.isEmpty()) return {};
    if (legacyNumber(SAC_CRYPTOR(password, udata, utime)) != stored) return {};
    // Stored again, it must admit what this digest admitted, and not only the text typed this time.
    return {true, true, PasswordScope::FirstTen};
}

} // namespace zev
