#include "infobase/connection/server_target.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace zev {

namespace {

const QString kPasswordRefused = QStringLiteral(
    "La connessione al server non può contenere una password: sarebbe registrata in chiaro nelle impostazioni della "
    "stazione. Indicare la password nel file .pgpass dell'utente (o usare il file dei servizi pg_service.conf).");

// Keywords that name where and how to connect; anything else is refused rather than handed to the driver.
bool allowedKeyword(const QString& k) {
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
    if (v.isEmpty()) return QStringLiteral("è vuoto");
    for (QChar c : v) {
        if (c.unicode() < 32 || c.unicode() == 127) return QStringLiteral("contiene un carattere di controllo");
        if (c.isSpace()) return QStringLiteral("contiene uno spazio");
        if (c == QLatin1Char('\'')) return QStringLiteral("contiene un apice (')");
        if (c == QLatin1Char('\\')) return QStringLiteral("contiene una barra rovesciata (\\)");
        if (c == QLatin1Char(';')) return QStringLiteral("contiene un punto e virgola (;)");
        if (c == QLatin1Char('=')) return QStringLiteral("contiene un segno di uguale (=)");
    }
    return {};
}

bool safeValue(const QString& v) { return valueFault(v).isEmpty(); }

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
    static const QRegularExpression keyword(QStringLiteral("(password\\s*=\\s*)[^&\\s]*"),
                                            QRegularExpression::CaseInsensitiveOption);
    out.replace(inAddress, QStringLiteral("\\1:***@"));
    out.replace(keyword, QStringLiteral("\\1***"));
    return out;
}

bool ServerTarget::looksLikeServer(const QString& text) {
    const QString t = text.trimmed();
    return t.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
           t.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive) ||
           t.startsWith(QLatin1String("service="), Qt::CaseInsensitive);
}

ServerTarget ServerTarget::parse(const QString& input) {
    ServerTarget t;
    t.text = input.trimmed();
    if (!looksLikeServer(t.text))
        return refused(t, QStringLiteral("Connessione al server non valida: usare postgresql://... oppure service=NOME."));
    if (t.text.startsWith(QLatin1String("service="), Qt::CaseInsensitive)) {
        const QString name = t.text.mid(8);
        if (name.contains(QLatin1String("password"), Qt::CaseInsensitive)) return refused(t, kPasswordRefused);
        if (const QString fault = valueFault(name); !fault.isEmpty())
            return refused(t, QStringLiteral("Nome del servizio \"%1\" non valido: %2.").arg(name, fault));
        t.options << QStringLiteral("service=") + name;
        t.valid = true;
        return t;
    }
    const QUrl url(t.text, QUrl::StrictMode);
    if (!url.isValid())
        return refused(t, QStringLiteral("Indirizzo del server non valido: usare la forma "
                                         "postgresql://utente@server:porta/base."));
    if (!url.password().isEmpty()) return refused(t, kPasswordRefused);
    t.host = url.host();
    if (url.port() > 0) t.port = QString::number(url.port());
    t.user = url.userName();
    t.database = url.path().mid(1);
    for (const QString* v : {&t.host, &t.user, &t.database})
        if (!v->isEmpty() && !safeValue(*v))
            return refused(t, QStringLiteral("Indirizzo del server non valido: \"%1\": %2.").arg(*v, valueFault(*v)));
    const QUrlQuery query(url);
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
        const QString k = key.toLower();
        if (k == QLatin1String("password")) return refused(t, kPasswordRefused);
        if (k == QLatin1String("host") && t.host.isEmpty() && safeValue(value)) {
            t.host = value; // a Unix socket folder
            continue;
        }
        if (!allowedKeyword(k)) return refused(t, QStringLiteral("Parametro di connessione non ammesso: \"%1\".").arg(key));
        if (const QString fault = valueFault(value); !fault.isEmpty())
            return refused(t, QStringLiteral("Valore \"%2\" non ammesso per il parametro di connessione \"%1\": %3.")
                                  .arg(key, value, fault));
        t.options << k + QLatin1Char('=') + value;
    }
    t.valid = true;
    return t;
}

} // namespace zev
