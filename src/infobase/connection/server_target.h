#pragma once
// A PostgreSQL server chosen as the information base: a postgresql:// address or a service=NAME entry of the
// service file. No password is ever part of it: authentication comes from ~/.pgpass, the service file or the
// server's own methods, so that the workstation's settings never hold a secret in the clear.
#include <QString>
#include <QStringList>

namespace zev {

struct ServerTarget {
    bool valid = false;
    QString error;       // why the text is refused, in the office's language
    QString text;        // as written, without surrounding blanks
    QString host, port, user, database; // host and port: one, or a list separated by ',' as libpq takes them
    QStringList hosts, ports;            // the same, one entry per server tried in turn (a port may be empty)
    QStringList options; // further libpq keywords, "key=value"

    // The text names a server (not a folder), whether or not it is well written: a postgresql:// (or postgres://)
    // address, or libpq's keyword form that starts with host=, hostaddr=, port=, dbname=, user= or service=.
    static bool looksLikeServer(const QString& text);
    static ServerTarget parse(const QString& text);
    // The libpq keywords other than host, port, user and dbname, separated by ';' as the Qt driver wants them.
    QString connectOptions() const { return options.join(QLatin1Char(';')); }
    // An information-base path as it may be shown or logged: a folder as it is, a server target with any password
    // written into it by hand (which is refused, but may still stand in an old setting) replaced by "***".
    static QString redacted(const QString& infoPath);
    // What may be shown and logged: the target itself, which holds no secret.
    QString display() const { return text; }
};

} // namespace zev
