#pragma once
// Keys of the index tags, computed the same way for storage, for seeks and for the rows in a buffer.
#include <QDateTime>
#include <QString>

namespace zev::keys {

// The text without surrounding blanks, in upper case (Unicode-aware).
QString upperTrimmed(const QString& text);
// Tag v1 of the card file: upper-trimmed surname followed at once by upper-trimmed first name.
QString nameKey(const QString& cognome, const QString& nome);
// "yyyyMMddHHmmss" and "yyyyMMdd" of a moment; the empty text for none.
QString momentKey(const QDateTime& moment);
QString dayKey(const QDateTime& moment);

// Equal, a prefix, a part: both sides compared by their upper-trimmed keys; an empty prefix or part matches all.
bool sameText(const QString& a, const QString& b);
bool startsWithText(const QString& text, const QString& prefix);
bool containsText(const QString& text, const QString& fragment);

// Orders two text keys the way the database does (bytes of UTF-8).
int compareText(const QString& a, const QString& b);

} // namespace zev::keys
