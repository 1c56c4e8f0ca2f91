/*
 * Sorts a written location into a server target or a folder and derives the database and presence
 * names from it. The folder's text ends in a separator, which lets the file names be appended
 * directly.
 */
#include "infobase/connection/location.h"

#include <QDir>

namespace zev {

InfoBaseLocation InfoBaseLocation::parse(const QString& text) {
    InfoBaseLocation l;
    const QString t = text.trimmed();
    // A server target is tested for first, as path cleaning would alter its text.
    if (ServerTarget::looksLikeServer(t)) {
        l.m_backend = Backend::PostgreSql;
        l.m_server = ServerTarget::parse(t);
        l.m_text = t;
        if (!l.m_server.valid) l.m_error = l.m_server.error;
        return l;
    }
    // Returning here keeps an empty text empty; the separator added below would turn it into the
    // root folder.
    if (t.isEmpty()) return l;
    QString p = QDir::toNativeSeparators(QDir::cleanPath(QDir::fromNativeSeparators(t)));
    // cleanPath drops a trailing separator except on a root, hence the test: /srv/a/../ib becomes
    // /srv/ib/, while / stays as it is.
    if (!p.endsWith(QDir::separator())) p += QDir::separator();
    l.m_text = p;
    return l;
}

QString InfoBaseLocation::display() const { return isPostgreSql() ? ServerTarget::redacted(m_text) : m_text; }

QString InfoBaseLocation::baseFile() const { return isPostgreSql() ? m_text : m_text + QStringLiteral("INFOBASE.db"); }

QString InfoBaseLocation::presenceFile() const {
    return isPostgreSql() ? m_text : m_text + QStringLiteral("INFOBASE.lck");
}

} // namespace zev
