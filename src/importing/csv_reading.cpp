// CSV as spreadsheets and address books write it: fields parted by ';', ',' or tab, a field in double quotes
// when it holds the separator, a quote (doubled) or a line break.
#include "importing/import_source.h"
#include "importing/text_encoding.h"

#include <array>

namespace zev::importing {

namespace {

struct Record {
    int line = 0;
    QStringList fields;
};

// Splits the whole text into records, keeping the line each one begins on.
QList<Record> records(const QString& text, QChar separator) {
    QList<Record> out;
    Record current{1, {}};
    QString field;
    bool quoted = false, fieldStarted = false;
    int line = 1;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == QLatin1Char('\n')) ++line;
                field += c;
            }
            continue;
        }
        if (c == QLatin1Char('"') && field.trimmed().isEmpty()) {
            field.clear();
            quoted = fieldStarted = true;
        } else if (c == separator) {
            current.fields << field;
            field.clear();
            fieldStarted = true;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n')) ++i;
            if (fieldStarted || !field.isEmpty() || !current.fields.isEmpty()) {
                current.fields << field;
                out << current;
            }
            ++line;
            current = Record{line, {}};
            field.clear();
            fieldStarted = false;
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    if (fieldStarted || !field.isEmpty() || !current.fields.isEmpty()) {
        current.fields << field;
        out << current;
    }
    return out;
}

// The separator that parts the first lines into the same number of fields, more than one; the most frequent
// one when none does so on every line.
QChar detectSeparator(const QString& text) {
    const std::array<QChar, 3> candidates{QLatin1Char(';'), QLatin1Char(','), QLatin1Char('\t')};
    QStringList lines;
    bool quoted = false;
    QString line;
    for (const QChar c : text) {
        if (c == QLatin1Char('"')) quoted = !quoted;
        if (!quoted && (c == QLatin1Char('\n') || c == QLatin1Char('\r'))) {
            if (!line.trimmed().isEmpty()) lines << line;
            line.clear();
            if (lines.size() >= 20) break;
            continue;
        }
        line += c;
    }
    if (!line.trimmed().isEmpty() && lines.size() < 20) lines << line;
    QChar best = candidates[0];
    int bestScore = -1;
    for (const QChar sep : candidates) {
        int first = -1, total = 0;
        bool steady = true;
        for (const QString& l : std::as_const(lines)) {
            int count = 0;
            bool inQuotes = false;
            for (const QChar c : l) {
                if (c == QLatin1Char('"')) inQuotes = !inQuotes;
                else if (c == sep && !inQuotes) ++count;
            }
            if (first < 0) first = count;
            else if (count != first) steady = false;
            total += count;
        }
        // A steady count of fields weighs more than any number of separators.
        const int score = (steady && first > 0 ? 1000000 : 0) + total;
        if (score > bestScore) {
            bestScore = score;
            best = sep;
        }
    }
    return best;
}

} // namespace

ImportSource readCsv(const QByteArray& bytes) {
    ImportSource source;
    source.kind = SourceKind::Csv;
    const DecodedText decoded = decodeText(bytes);
    source.encoding = decoded.encoding;
    source.separator = detectSeparator(decoded.text);
    QList<Record> all = records(decoded.text, source.separator);
    if (all.isEmpty()) {
        source.error = QStringLiteral("Il file non contiene righe da importare.");
        return source;
    }
    source.headings = all.takeFirst().fields;
    for (QString& h : source.headings) h = h.trimmed();
    for (Record& r : all) source.rows.append({r.line, std::move(r.fields)});
    return source;
}

} // namespace zev::importing
