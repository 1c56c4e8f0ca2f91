#include "access/sac_cryptor.h"

#include <array>
#include <cstdlib>

namespace zev {

namespace {

constexpr int kDigestLength = 10;
constexpr int kUnknownCode = 63; // "?"

// Unicode code points of the Windows-1252 codes 128 to 159; 0 marks the five codes the set leaves unused.
constexpr std::array<char32_t, 32> kCodes128To159 = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Reads a part of the time text as the old runtime did: leading blanks skipped, then the digits up to the
// first other character; a part without digits is 0.
int timePart(const QString& timeText, int from, int length) {
    const QString part = timeText.mid(from, length);
    int value = 0;
    int i = 0;
    while (i < part.size() && part.at(i) == QLatin1Char(' '))
        ++i;
    for (; i < part.size(); ++i) {
        const char16_t c = part.at(i).unicode();
        if (c < u'0' || c > u'9') break;
        value = value * 10 + (c - u'0');
    }
    return value;
}

} // namespace

int windows1252Code(char32_t character) {
    if (character <= 0x7F || (character >= 0xA0 && character <= 0xFF)) return static_cast<int>(character);
    for (std::size_t i = 0; i < kCodes128To159.size(); ++i) {
        if (kCodes128To159[i] != 0 && kCodes128To159[i] == character) return static_cast<int>(0x80 + i);
    }
    return kUnknownCode;
}

QByteArray legacyDigestCodes(const QString& password) {
    // Characters are counted as code points, so that one character outside the 16-bit range is one "?".
    const QList<uint> characters = password.trimmed().toUcs4();
    QByteArray codes(kDigestLength, ' ');
    for (int i = 0; i < kDigestLength && i < characters.size(); ++i)
        codes[i] = static_cast<char>(windows1252Code(characters.at(i)));
    return codes;
}

QString SAC_CRYPTOR(const QString& password, const QDate& date, const QString& timeText) {
    const QByteArray codes = legacyDigestCodes(password);
    std::array<long long, kDigestLength + 1> p{}; // p[1]..p[10], as the procedure numbers them
    for (int i = 1; i <= kDigestLength; ++i)
        p[i] = static_cast<unsigned char>(codes.at(i - 1));

    // QDate gives 0 for the day and month of an invalid date, which is what an empty date always gave.
    const long long d = date.day();
    const long long m = date.month();
    const long long hh = timePart(timeText, 0, 2);
    const long long mi = timePart(timeText, 3, 2);
    const long long ss = timePart(timeText, 6, 2);

    const long long j1 = d + p[2] + p[7];
    const long long j2 = m * p[1];
    const long long j3 = hh * (p[10] + p[6]);
    const long long j4 = mi;
    const long long j5 = ss;
    const long long j6 = std::llabs(j1 - j2) + p[1];
    const long long j7 = std::llabs(j3 - j4) + p[1] + p[2] + p[3];
    const long long j8 = std::llabs(j4 - j5) + p[4] + p[5] + p[6];
    const long long j9 = std::llabs(j1 - j3) + p[7] + p[8] + p[9];
    const long long j10 = std::llabs(j2 - j5) + p[10];

    return QString::number(j1 + j2 + j3 + j4 + j5 + j6 + j7 + j8 + j9 + j10);
}

} // namespace zev
