#include "access/password_store.h"

#include "access/sac_cryptor.h"

#include <QByteArray>
#include <sodium.h>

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

PasswordCheck checkArgon2id(const QString& password, const QString& upass) {
    const QByteArray stored = upass.toLatin1();
    // libsodium reads the string up to its terminating zero inside a buffer of crypto_pwhash_STRBYTES.
    if (stored.size() >= static_cast<qsizetype>(crypto_pwhash_STRBYTES) || !sodiumReady()) return {};
    const SecretBytes secret(password);
    if (crypto_pwhash_str_verify(stored.constData(), secret.data(), secret.size()) != 0) return {};
    const bool weaker = crypto_pwhash_str_needs_rehash(stored.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                                       crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0;
    return {true, weaker};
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

std::optional<QString> hashPassword(const QString& typed) {
    if (!sodiumReady()) return std::nullopt;
    const SecretBytes secret(normalisedPassword(typed));
    char out[crypto_pwhash_STRBYTES] = {};
    if (crypto_pwhash_str(out, secret.data(), secret.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        return std::nullopt;
    }
    return QString::fromLatin1(out);
}

bool isArgon2idDigest(const QString& upass) {
    return upass.trimmed().startsWith(kArgon2idPrefix);
}

PasswordCheck checkPassword(const QString& typed, const QString& upass, const QDate& udata, const QString& utime) {
    // The login refuses an empty password before anything is computed, whatever the row holds.
    const QString password = normalisedPassword(typed);
    if (password.isEmpty()) return {};
    if (isArgon2idDigest(upass)) return checkArgon2id(password, upass.trimmed());

    const QString stored = legacyNumber(upass);
    if (stored.isEmpty()) return {};
    if (legacyNumber(SAC_CRYPTOR(password, udata, utime)) != stored) return {};
    return {true, true};
}

} // namespace zev
