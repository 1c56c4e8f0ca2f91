#pragma once
// Keys of the index tags, computed the same way for storage, for seeks and for the rows in a buffer.
#include <QDateTime>
#include <QString>
#include <QStringList>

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

// The match keys of the duplicate finder. A text in upper case with its accents taken off and only its letters
// and digits kept ("D'ALÒ Nicolò" -> "DALONICOLO"); the name key is the surname's followed by the first name's.
QString matchText(const QString& text);
QString matchNameKey(const QString& cognome, const QString& nome);
// The first address of an e-mail field, upper-trimmed; empty for a text without '@'.
QString matchEmailKey(const QString& email);
// The digits of the first telephone number among the fields given, without the Italian country prefix; empty
// when none has six digits at least.
QString matchPhoneKey(const QStringList& numbers);

// Orders two text keys the way the database does (bytes of UTF-8).
int compareText(const QString& a, const QString& b);

} // namespace zev::keys
