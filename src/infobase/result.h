#pragma once
// What a step of the store that may fail hands back: success, or what went wrong.
#include <QString>

namespace zev {

struct DbResult {
    // Why a step failed, so that the caller can tell the user more than "try later":
    // Conflict  another workstation stored the row after it was read;
    // Busy      another workstation holds the file for the moment;
    // ReadOnly  the file or its folder cannot be written;
    // DiskFull  the disk (or the database's size limit) is full;
    // Damaged   the file is not a sound database;
    // CannotOpen the file or its folder cannot be reached at all;
    // Error     anything else;
    // Refused   a value the store does not take (too long, a control character): `field` names it;
    // Unique    a row would break a unique rule of `table` (another row holds the same value).
    // Each backend sets the kind from its own codes; the user's words for each kind are chosen above the store.
    enum class Kind { Ok, Conflict, Busy, ReadOnly, DiskFull, Damaged, CannotOpen, Error, Refused, Unique };
    Kind kind = Kind::Ok;
    QString text;       // what went wrong, for diagnostics
    int nativeCode = 0; // the database's own error code, when there is one
    QString table;      // the table of a conflict or of a refused value, when known
    QString field;      // the field of a refused value
    QString detail;     // for a refused value, or a step that says it itself: why, in the user's words

    // The code a server's full disk carries, so that the user is told whose disk it is.
    static constexpr int kServerDiskFull = 53100;

    bool ok() const { return kind == Kind::Ok; }
    explicit operator bool() const { return ok(); }
    static DbResult success() { return {}; }
    static DbResult error(const QString& text, int code = 0) { return {Kind::Error, text, code}; }
    static DbResult busy(const QString& text, int code = 5) { return {Kind::Busy, text, code}; }
    static DbResult conflict(const QString& text) { return {Kind::Conflict, text, 0}; }
    static DbResult conflictIn(const QString& table, const QString& text) { return {Kind::Conflict, text, 0, table}; }
    // The same failure with its reason in the user's words, where the kind alone would say less.
    DbResult saying(const QString& reason) const {
        DbResult r = *this;
        r.detail = reason;
        return r;
    }
    // A failure whose reason the caller gives in the user's words (the kinds above choose their own).
    static DbResult withReason(const QString& reason) { return {Kind::Error, reason, 0, {}, {}, reason}; }
    static DbResult refused(const QString& table, const QString& field, const QString& detail, const QString& text) {
        return {Kind::Refused, text, 0, table, field, detail};
    }
    static DbResult readOnly(const QString& text, int code = 8) { return {Kind::ReadOnly, text, code}; }
    static DbResult diskFull(const QString& text, int code = 13) { return {Kind::DiskFull, text, code}; }
    static DbResult damaged(const QString& text, int code = 11) { return {Kind::Damaged, text, code}; }
    static DbResult cannotOpen(const QString& text, int code = 14) { return {Kind::CannotOpen, text, code}; }
    static DbResult unique(const QString& text, int code = 0) { return {Kind::Unique, text, code}; }
};

} // namespace zev
