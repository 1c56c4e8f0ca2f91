/*
 * Turns the text of a server connection into its hosts, ports, user, database and further libpq
 * keywords, or into a refusal with the reason for the user. ServerTarget::parse checks the whole
 * text first, then hands it to parseAddress or parseKeywords; both pass keyword pairs to
 * takeKeyword, so the two forms accept the same keywords. Checks that need the complete lists,
 * such as the number of ports against hosts, wait until every part is read. Values are checked
 * after percent codes or quotes are resolved, since that is the form the driver receives.
 */
#include "infobase/connection/server_target.h"

#include <QRegularExpression>
#include <QUrl>
#include <algorithm>

namespace zev {

namespace {

const QString kPasswordRefused = QStringLiteral(
    "La connessione al server non può contenere una password: sarebbe registrata in chiaro nelle impostazioni della "
    "stazione. Indicare la password nel file .pgpass dell'utente (o usare il file dei servizi pg_service.conf).");

// Keywords that name where and how to connect; anything else is refused rather than handed to the driver.
bool allowedKeyword(const QString& k) {
    // hostaddr is not listed here: takeKeyword lets it through by a test of its own.
    static const QStringList allowed{QStringLiteral("sslmode"),     QStringLiteral("sslrootcert"),
                                     QStringLiteral("sslcert"),     QStringLiteral("sslkey"),
                                     QStringLiteral("sslcrl"),      QStringLiteral("connect_timeout"),
                                     QStringLiteral("application_name"), QStringLiteral("target_session_attrs"),
                                     QStringLiteral("gssencmode"),  QStringLiteral("krbsrvname"),
                                     QStringLiteral("passfile"),    QStringLiteral("service"),
                                     QStringLiteral("channel_binding")};
    return allowed.contains(k);
}

// Why a value may not reach the driver's keyword string, in the user's words; empty when it may. No blank, quote,
// backslash or separator may change what the string means.
QString valueFault(const QString& v) {
    // An empty value counts as a fault, so callers for which a part is optional must test for
    // emptiness first. The first fault met is the one reported.
    if (v.isEmpty()) return QStringLiteral("è vuoto");
    for (QChar c : v) {
        if (c.unicode() < 32 || c.unicode() == 127) return QStringLiteral("contiene un carattere di controllo");
        if (c.isSpace()) return QStringLiteral("contiene uno spazio");
        if (c == QLatin1Char('\'')) return QStringLiteral("contiene un apice (')");
        if (c == QLatin1Char('\\')) return QStringLiteral("contiene una barra rovesciata (\\)");
        // connectOptions() joins the options with ";", so one inside a value would begin another
        // option.
        if (c == QLatin1Char(';')) return QStringLiteral("contiene un punto e virgola (;)");
        if (c == QLatin1Char('=')) return QStringLiteral("contiene un segno di uguale (=)");
    }
    return {};
}

bool safeValue(const QString& v) { return valueFault(v).isEmpty(); }

// Works on a copy: the result keeps the text and whatever parts were read before the refusal, so
// callers must test `valid` before using them.
ServerTarget refused(ServerTarget t, const QString& why) {
    t.valid = false;
    t.error = why;
    return t;
}

} // namespace

QString ServerTarget::redacted(const QString& infoPath) {
    if (!looksLikeServer(infoPath)) return infoPath;
    QString out = infoPath;
    // user:secret@ in an address, and password=secret anywhere.
    static const QRegularExpression inAddress(QStringLiteral("^(\\w+://[^:/@]*):[^@]*@"));
    // The value ends at "&" or a blank, so the parameters after it stay readable:
    // "password=abc&sslmode=require" becomes "password=***&sslmode=require".
    static const QRegularExpression keyword(QStringLiteral("(password\\s*=\\s*)[^&\\s]*"),
                                            QRegularExpression::CaseInsensitiveOption);
    out.replace(inAddress, QStringLiteral("\\1:***@"));
    out.replace(keyword, QStringLiteral("\\1***"));
    return out;
}

bool ServerTarget::looksLikeServer(const QString& text) {
    const QString t = text.trimmed();
    // Only the first keyword decides. "host=s1 sslmode=require" is a server, but "sslmode=require
    // host=s1" is not recognised as one, and parse refuses it.
    static const QRegularExpression keywordForm(QStringLiteral("^(host|hostaddr|port|dbname|user|service)\\s*="),
                                                QRegularExpression::CaseInsensitiveOption);
    return t.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
           t.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive) || keywordForm.match(t).hasMatch();
}

namespace {

const QString kBadAddress = QStringLiteral("Indirizzo del server non valido: usare la forma "
                                           "postgresql://utente@server:porta/base (più server separati da virgole: "
                                           "postgresql://utente@server1:porta1,server2:porta2/base).");

// Call it on a part already split off, never on the whole address: an encoded separator then stays
// data. The host "%2Fvar%2Frun" becomes the folder "/var/run" without its slashes being read as
// the start of the database.
QString decoded(const QString& part) { return QUrl::fromPercentEncoding(part.toUtf8()); }

// A host or a port is one entry of a list that libpq splits at its commas: a comma of its own would add a server.
QString entryFault(const QString& v) {
    // The address is split at its plain commas before this runs, so a comma found here was written
    // as %2C.
    if (v.contains(QLatin1Char(','))) return QStringLiteral("contiene una virgola (,)");
    return valueFault(v);
}

// What every form shares once its parts are read: a keyword of the host, the port, the database or the user, or
// one of the further keywords let through; false (and the refusal in `t`) when one is not.
bool takeKeyword(ServerTarget& t, const QString& key, const QString& value) {
    // Keywords match in any case, while the refusals quote the key as the user wrote it.
    const QString k = key.toLower();
    if (k == QLatin1String("password")) {
        t.error = kPasswordRefused;
        return false;
    }
    if (k == QLatin1String("host") || k == QLatin1String("port")) {
        // A list of hosts (or ports), separated by commas; an entry may be empty (libpq's default for it).
        QStringList& list = k == QLatin1String("host") ? t.hosts : t.ports;
        list = value.split(QLatin1Char(','));
        for (const QString& entry : list)
            if (!entry.isEmpty() && !valueFault(entry).isEmpty()) {
                t.error = QStringLiteral("Valore \"%2\" non ammesso per il parametro di connessione \"%1\": %3.")
                              .arg(key, value, valueFault(entry));
                return false;
            }
        return true;
    }
    // Unlike a host entry, neither may be given empty. A value here replaces the one read from the
    // address.
    if (k == QLatin1String("dbname") || k == QLatin1String("user")) {
        if (const QString fault = valueFault(value); !fault.isEmpty()) {
            t.error = QStringLiteral("Valore \"%2\" non ammesso per il parametro di connessione \"%1\": %3.")
                          .arg(key, value, fault);
            return false;
        }
        (k == QLatin1String("user") ? t.user : t.database) = value;
        return true;
    }
    if (!allowedKeyword(k) && k != QLatin1String("hostaddr")) {
        t.error = QStringLiteral("Parametro di connessione non ammesso: \"%1\".").arg(key);
        return false;
    }
    if (const QString fault = valueFault(value); !fault.isEmpty()) {
        t.error = QStringLiteral("Valore \"%2\" non ammesso per il parametro di connessione \"%1\": %3.")
                      .arg(key, value, fault);
        return false;
    }
    // Stored under the lower-case key, so "SSLMode=require" is kept as "sslmode=require". A
    // repeated keyword is kept twice, in the order written.
    t.options << k + QLatin1Char('=') + value;
    return true;
}

// postgresql://[user[:password]@][host][:port][,host[:port]...][/dbname][?keyword=value&...], as libpq reads it:
// a host in brackets is an IPv6 address, a percent-encoded one a socket folder.
bool parseAddress(ServerTarget& t) {
    // The parts are cut off in a fixed order: query, then database, then user, then hosts, so that
    // a "/" or "@" inside the query is not taken for a separator.
    // "u@s1:5433,s2/base?sslmode=require" gives the database "base", the user "u", the hosts s1
    // and s2, and the ports "5433" and "".
    QString rest = t.text.mid(t.text.indexOf(QLatin1String("://")) + 3);
    QString query;
    if (const int q = rest.indexOf(QLatin1Char('?')); q >= 0) {
        query = rest.mid(q + 1);
        rest.truncate(q);
    }
    QString netloc = rest;
    if (const int slash = rest.indexOf(QLatin1Char('/')); slash >= 0) {
        netloc = rest.left(slash);
        t.database = decoded(rest.mid(slash + 1));
    }
    // The last "@" ends the user part; an earlier one stays in the user name.
    if (const int at = netloc.lastIndexOf(QLatin1Char('@')); at >= 0) {
        const QString userInfo = netloc.left(at);
        netloc = netloc.mid(at + 1);
        const int colon = userInfo.indexOf(QLatin1Char(':'));
        // A colon with nothing after it holds no password, so "u:@s1" is accepted as the user "u".
        if (colon >= 0 && colon + 1 < userInfo.size()) {
            t.error = kPasswordRefused;
            return false;
        }
        t.user = decoded(colon >= 0 ? userInfo.left(colon) : userInfo);
    }
    if (!netloc.isEmpty()) {
        for (const QString& spec : netloc.split(QLatin1Char(','))) {
            QString host = spec, port;
            // Brackets must be handled before the search for a colon, because an IPv6 address
            // contains colons itself: "[::1]:5433" gives the host "::1" and the port "5433".
            if (spec.startsWith(QLatin1Char('['))) {
                const int close = spec.indexOf(QLatin1Char(']'));
                if (close < 0) {
                    t.error = kBadAddress;
                    return false;
                }
                host = spec.mid(1, close - 1);
                const QString after = spec.mid(close + 1);
                if (!after.isEmpty() && !after.startsWith(QLatin1Char(':'))) {
                    t.error = kBadAddress;
                    return false;
                }
                // `after` is either empty or starts with ":", so dropping one character leaves the
                // port, or nothing.
                port = after.mid(1);
            } else if (const int colon = spec.indexOf(QLatin1Char(':')); colon >= 0) {
                host = spec.left(colon);
                port = spec.mid(colon + 1);
            }
            host = decoded(host);
            // An empty host is allowed, as in ":5433", and means libpq's default for that entry.
            if (!host.isEmpty())
                if (const QString fault = entryFault(host); !fault.isEmpty()) {
                    t.error = QStringLiteral("Indirizzo del server non valido: \"%1\": %2.").arg(host, fault);
                    return false;
                }
            // Both lists grow together, an empty port included, so that entry i of one belongs to
            // entry i of the other.
            t.hosts << host;
            t.ports << port;
        }
    }
    // Checked once decoded, so a blank written as %20 is caught too. Empty means not given, which
    // is allowed.
    for (const QString* v : {&t.user, &t.database})
        if (!v->isEmpty() && !safeValue(*v)) {
            t.error = QStringLiteral("Indirizzo del server non valido: \"%1\": %2.").arg(*v, valueFault(*v));
            return false;
        }
    // Read after the rest of the address, so its host, port, user and dbname take precedence. An
    // empty item, as left by a trailing "&", has an empty key and is refused.
    if (!query.isEmpty())
        for (const QString& item : query.split(QLatin1Char('&'))) {
            const int eq = item.indexOf(QLatin1Char('='));
            const QString key = decoded(eq < 0 ? item : item.left(eq));
            // A key without "=" gets an empty value, which takeKeyword accepts only for host and
            // port.
            const QString value = eq < 0 ? QString() : decoded(item.mid(eq + 1));
            if (!takeKeyword(t, key, value)) return false;
        }
    return true;
}

// libpq's keyword form: keyword=value pairs separated by blanks, a value in single quotes when it must be.
bool parseKeywords(ServerTarget& t) {
    // \G ties each match to the current position, so stray text between pairs is reported instead
    // of skipped. Blanks after "=" are passed over: "host= port=5433" reads "port=5433" as the
    // host, which is then refused for its "=".
    static const QRegularExpression pair(
        QStringLiteral("\\G\\s*([A-Za-z_]+)\\s*=\\s*('((?:[^'\\\\]|\\\\.)*)'|[^\\s']*)\\s*"));
    int at = 0;
    const QString& text = t.text;
    while (at < text.size()) {
        const QRegularExpressionMatch m = pair.match(text, at);
        if (!m.hasMatch() || m.capturedLength() == 0) {
            t.error = QStringLiteral("Connessione al server non valida: \"%1\" non è nella forma parola=valore.")
                          .arg(text.mid(at).trimmed());
            return false;
        }
        // Group 2 is the value as written, quotes included; group 3 is what stands between the
        // quotes.
        QString value = m.captured(2);
        if (value.startsWith(QLatin1Char('\''))) {
            value = m.captured(3);
            // A backslash in quotes stands for the character after it. Quoting does not widen what
            // is accepted: a blank or an apostrophe uncovered here is still refused by valueFault.
            value.replace(QRegularExpression(QStringLiteral("\\\\(.)")), QStringLiteral("\\1"));
        }
        const QString key = m.captured(1);
        // A service names its entry alone: the old form, with its own words for a name that is not one.
        if (key.compare(QLatin1String("service"), Qt::CaseInsensitive) == 0 && !valueFault(value).isEmpty()) {
            t.error = QStringLiteral("Nome del servizio \"%1\" non valido: %2.").arg(value, valueFault(value));
            return false;
        }
        if (!takeKeyword(t, key, value)) return false;
        at = m.capturedEnd();
    }
    return true;
}

} // namespace

// Returns a target in every case; on refusal `valid` is false and `error` says why. The joined
// `host` and `port` are filled only on success.
ServerTarget ServerTarget::parse(const QString& input) {
    ServerTarget t;
    t.text = input.trimmed();
    if (!looksLikeServer(t.text))
        return refused(t, QStringLiteral("Connessione al server non valida: usare postgresql://... oppure service=NOME."));
    // A password anywhere is refused before anything else is said about the text.
    static const QRegularExpression password(QStringLiteral("(^|[\\s?&])password\\s*="),
                                             QRegularExpression::CaseInsensitiveOption);
    // Looks at the raw text. A password after the user name is refused by parseAddress, and a
    // keyword spelt with percent codes by takeKeyword once decoded.
    if (password.match(t.text).hasMatch()) return refused(t, kPasswordRefused);
    const bool address = t.text.contains(QLatin1String("://"));
    if (!(address ? parseAddress(t) : parseKeywords(t))) return refused(t, t.error);
    // One port for every host, or one port each.
    if (t.ports.size() > 1 && t.hosts.size() > 1 && t.ports.size() != t.hosts.size())
        return refused(t, QStringLiteral("Indirizzo del server non valido: %1 porte per %2 server (una porta per tutti, "
                                         "o una per ciascuno).")
                              .arg(t.ports.size())
                              .arg(t.hosts.size()));
    // An empty port passes as the default. Text that is not a number and values out of range, such
    // as 0 or 70000, are refused.
    for (const QString& port : t.ports) {
        bool number = false;
        const int n = port.toInt(&number);
        if (!port.isEmpty() && (!number || n < 1 || n > 65535))
            return refused(t, QStringLiteral("Indirizzo del server non valido: la porta \"%1\" non è un numero da 1 a "
                                             "65535.")
                                  .arg(port));
    }
    // Entries that are all empty say nothing, and joining them would leave bare commas: s1,s2
    // without ports would give the port ",". A partly filled list keeps its gaps, so s1:5433,s2
    // gives "5433,", which still lines up with the hosts. This must follow the count check, which
    // needs the full lists.
    if (std::all_of(t.hosts.begin(), t.hosts.end(), [](const QString& h) { return h.isEmpty(); })) t.hosts.clear();
    if (std::all_of(t.ports.begin(), t.ports.end(), [](const QString& p) { return p.isEmpty(); })) t.ports.clear();
    t.host = t.hosts.join(QLatin1Char(','));
    t.port = t.ports.join(QLatin1Char(','));
    t.valid = true;
    return t;
}

} // namespace zev
