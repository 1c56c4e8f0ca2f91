/*
 * Turns bytes of uncertain encoding into text, trying UTF-8 strictly before falling back to
 * Windows-1252. The fallback maps any byte to a character, so it has to come last.
 */
#include "importing/text_encoding.h"

#include <QStringDecoder>

namespace zev::importing {

namespace {
// Windows-1252 differs from Latin-1 in 0x80..0x9F only; the five codes it leaves unused stay as they are.
constexpr char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
} // namespace

// The decoded text is dropped; only the error flag matters. Stateless makes a sequence cut off at
// the end count as an error instead of waiting for more bytes.
bool isValidUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

QString fromWindows1252(const QByteArray& bytes) {
    QString out;
    out.resize(bytes.size());
    QChar* to = out.data();
    // One byte gives one character, hence the size set beforehand. The unsigned cast matters where
    // char is signed: 0xE8 would be negative there. Byte 0x85 takes entry 5 of the table.
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *to++ = QChar(b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char16_t(b));
    }
    return out;
}

DecodedText decodeText(const QByteArray& bytes) {
    // Tested first because a text with the mark is valid UTF-8 too; its 3 bytes are left out of
    // the text.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return {QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3), QStringLiteral("UTF-8 con BOM")};
    if (isValidUtf8(bytes)) return {QString::fromUtf8(bytes), QStringLiteral("UTF-8")};
    return {fromWindows1252(bytes), QStringLiteral("Windows-1252")};
}

// A recognised name is followed without checking the bytes; other names, and an empty one, reach
// the guess on the last line.
QString decodeCharset(const QByteArray& bytes, const QString& charset) {
    const QString name = charset.trimmed().toUpper();
    if (name == QLatin1String("UTF-8") || name == QLatin1String("UTF8")) return QString::fromUtf8(bytes);
    if (name == QLatin1String("ISO-8859-1") || name == QLatin1String("LATIN1")) return QString::fromLatin1(bytes);
    if (name == QLatin1String("WINDOWS-1252") || name == QLatin1String("CP1252") || name == QLatin1String("ANSI"))
        return fromWindows1252(bytes);
    return isValidUtf8(bytes) ? QString::fromUtf8(bytes) : fromWindows1252(bytes);
}

} // namespace zev::importing
