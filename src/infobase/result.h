#pragma once
// What a step of the store that may fail hands back: success, or what went wrong.
#include <QString>

namespace zev {

struct DbResult {
    enum class Kind { Ok, Conflict, Busy, Error };
    Kind kind = Kind::Ok;
    QString text;       // what went wrong, for diagnostics
    int nativeCode = 0; // the database's own error code, when there is one

    bool ok() const { return kind == Kind::Ok; }
    explicit operator bool() const { return ok(); }
    static DbResult success() { return {}; }
    static DbResult error(const QString& text, int code = 0) { return {Kind::Error, text, code}; }
    static DbResult busy(const QString& text, int code = 5) { return {Kind::Busy, text, code}; }
    static DbResult conflict(const QString& text) { return {Kind::Conflict, text, 0}; }
};

} // namespace zev
