#pragma once
// Where the information base is: a folder (one file in it, shared by the workstations) or a PostgreSQL server's
// database. Read once from what the settings or the command line say, and carried as it is from then on, so that
// no caller tells the two apart by the look of a text.
#include "infobase/connection/server_target.h"

#include <QString>

namespace zev {

class InfoBaseLocation {
public:
    enum class Backend { Folder, PostgreSql };

    // An empty location: the program folder's own base, as an empty setting means.
    InfoBaseLocation() = default;
    // A folder (its native separator at the end) or a server's connection target; a target that is not well
    // written is kept with the reason it is refused, so that the caller can say it.
    static InfoBaseLocation parse(const QString& text);

    Backend backend() const { return m_backend; }
    bool isPostgreSql() const { return m_backend == Backend::PostgreSql; }
    bool isFolder() const { return m_backend == Backend::Folder; }
    bool isEmpty() const { return m_text.isEmpty(); }
    // False for a server target that is refused; `error` says why, in the office's language.
    bool valid() const { return m_error.isEmpty(); }
    const QString& error() const { return m_error; }

    // What is stored and handed to the store: the folder, or the target as written.
    const QString& text() const { return m_text; }
    // The parsed target of a server (invalid for a folder).
    const ServerTarget& server() const { return m_server; }
    // What may be shown and logged: a folder as it is, a server's target with any password in it replaced by "***".
    QString display() const;

    // The base's database: INFOBASE.db in the folder, or the server's target.
    QString baseFile() const;
    // Where the workstations note their presence: INFOBASE.lck in the folder, or the server's target (its locks).
    QString presenceFile() const;

    friend bool operator==(const InfoBaseLocation& a, const InfoBaseLocation& b) {
        return a.m_backend == b.m_backend && a.m_text == b.m_text;
    }

private:
    Backend m_backend = Backend::Folder;
    QString m_text;
    QString m_error;
    ServerTarget m_server;
};

} // namespace zev
