#pragma once
// The encoding of a text file from outside: UTF-8 (with or without its byte-order mark) when the bytes are
// valid UTF-8, Windows-1252 otherwise, the encoding of the office programs that wrote most such lists.
#include <QByteArray>
#include <QString>

namespace zev::importing {

struct DecodedText {
    QString text;
    QString encoding; // "UTF-8 con BOM", "UTF-8" or "Windows-1252"
};

DecodedText decodeText(const QByteArray& bytes);
bool isValidUtf8(const QByteArray& bytes);
QString fromWindows1252(const QByteArray& bytes);
// The bytes in a named character set as vCard 2.1 names them (UTF-8, ISO-8859-1, WINDOWS-1252, ...); an
// unknown or missing name is taken as UTF-8 when the bytes are valid UTF-8, else as Windows-1252.
QString decodeCharset(const QByteArray& bytes, const QString& charset);

} // namespace zev::importing
