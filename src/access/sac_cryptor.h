#pragma once
// The legacy password digest: a small decimal number made from the first ten characters of the password
// and the day and moment at which it was set. Kept so that the users of older information bases can still
// log in once; new passwords are stored as Argon2id strings (password_store.h).
#include <QByteArray>
#include <QDate>
#include <QString>

namespace zev {

// The code of a character in the program's single-byte character set, Windows-1252: U+0000..U+007F and
// U+00A0..U+00FF keep their Latin-1 code, the 1252 characters at codes 128 to 159 (euro sign, curly quotes, OE
// ligature...) take their 1252 code, and every other character becomes 63, the code of "?".
int windows1252Code(char32_t character);

// The ten single-byte codes the digest is made from: the password without surrounding blanks, its first ten
// characters in Windows-1252 (see windows1252Code), padded with blanks (32) to ten. Two passwords with the same
// codes always have the same digest.
QByteArray legacyDigestCodes(const QString& password);

// The digest of `password` set on `date` at `timeText` ("hh:mm:ss"), as a decimal text without leading zeros.
// Letter case is kept: the callers raise the letters, as the password fields do. Only the day and month of
// the date count; an invalid date counts as day 0 of month 0. A part of the time text that cannot be read
// (missing, or with no digits) counts as 0.
QString SAC_CRYPTOR(const QString& password, const QDate& date, const QString& timeText);

} // namespace zev
