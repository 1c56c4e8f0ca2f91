// vCards 2.1, 3.0 and 4.0 (RFC 6350): folded lines, quoted-printable values in the character set they name,
// backslash escapes, and the properties a card of the card file has a field for.
#include "importing/import_source.h"
#include "importing/text_encoding.h"
#include "infobase/tables/schema.h"

#include <QHash>

namespace zev::importing {

namespace {

namespace f = fields::contatto;

// The columns of a source read from vCards: the fields their properties fill, named as the fields are.
const QStringList& vcardColumns() {
    // This order is shared by the headings and by the values of each row; readVCards walks the
    // same list for both, so a field moved here moves in both.
    static const QStringList columns{f::cognome, f::nome,   f::titolo,  f::carica, f::ente,  f::ufficio,
                                     f::indirizzo, f::cap,  f::citta,   f::paese,  f::teluff, f::telcasa,
                                     f::cell,    f::fax,    f::email,   f::website, f::note};
    return columns;
}

// One logical line taken apart by parseProperty. A line without a colon gives an empty name, which
// matches no branch of readVCards and is passed over.
struct Property {
    QByteArray name;       // upper case, without its group
    QList<QByteArray> params; // upper case, as written ("TYPE=WORK,VOICE", "CELL", "CHARSET=UTF-8")
    QByteArray value;      // as written, unfolded
    bool quotedPrintable = false;
    QString charset;

    // Accepts the bare form "CELL" and the form "TYPE=WORK,VOICE", quoted or not. The type must be
    // given in upper case, since the parameters are stored that way.
    bool hasType(const char* type) const {
        for (const QByteArray& p : params) {
            QByteArray v = p;
            if (v.startsWith("TYPE=")) v = v.mid(5);
            v.replace('"', QByteArray());
            for (const QByteArray& t : v.split(','))
                if (t.trimmed() == type) return true;
        }
        return false;
    }
};

// Turns each "=XX" into one byte and leaves the character set to the caller: "=C3=A8" gives two
// bytes that become one letter once read as UTF-8. An '=' not followed by two hexadecimal digits
// is kept as text.
QByteArray decodeQuotedPrintable(const QByteArray& in) {
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char c = in.at(i);
        if (c == '=' && i + 2 < in.size()) {
            bool ok = false;
            const int byte = in.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out.append(char(byte));
                i += 2;
                continue;
            }
        }
        out.append(c);
    }
    return out;
}

// Splits a line at the first colon outside quotes, so a quoted parameter may contain one. What
// follows the colon stays raw bytes, to be decoded by textOf once the parameters are known.
Property parseProperty(const QByteArray& line) {
    Property p;
    qsizetype colon = -1;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line.at(i) == '"') quoted = !quoted;
        else if (line.at(i) == ':' && !quoted) {
            colon = i;
            break;
        }
    }
    if (colon < 0) return p;
    const QList<QByteArray> head = line.left(colon).split(';');
    QByteArray name = head.value(0).trimmed().toUpper();
    // A group prefix is dropped: "item1.TEL" is treated as "TEL".
    if (const qsizetype dot = name.lastIndexOf('.'); dot >= 0) name = name.mid(dot + 1);
    p.name = name;
    for (qsizetype i = 1; i < head.size(); ++i) {
        const QByteArray param = head.at(i).trimmed().toUpper();
        p.params << param;
        // The encoding may stand alone, as in vCard 2.1, or as the value of ENCODING.
        if (param == "QUOTED-PRINTABLE" || param == "ENCODING=QUOTED-PRINTABLE") p.quotedPrintable = true;
        if (param.startsWith("CHARSET=")) p.charset = QString::fromLatin1(param.mid(8)).remove(QLatin1Char('"'));
    }
    p.value = line.mid(colon + 1);
    return p;
}

// The parts of a structured value (N, ADR, ORG) parted by unescaped ';', each unescaped.
QStringList components(const QString& value) {
    QStringList out;
    QString part;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            // The escaped character is taken here and never reaches the ';' test, so
            // "Rossi\;Bianchi" stays one part. An escaped n or N becomes a line break.
            const QChar next = value.at(++i);
            part += (next == QLatin1Char('n') || next == QLatin1Char('N')) ? QChar(u'\n') : next;
        } else if (c == QLatin1Char(';')) {
            out << part;
            part.clear();
        } else {
            part += c;
        }
    }
    // The last part has no ';' after it; even an empty value therefore gives one part.
    out << part;
    return out;
}

// For values that are a single text: the escapes are those of components, but a plain ';' is kept.
QString unescaped(const QString& value) {
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar next = value.at(++i);
            out += (next == QLatin1Char('n') || next == QLatin1Char('N')) ? QChar(u'\n') : next;
        } else {
            out += c;
        }
    }
    return out;
}

// The order matters: quoted-printable stands for bytes, which must be restored before the
// character set can be applied to them.
QString textOf(const Property& p) {
    const QByteArray raw = p.quotedPrintable ? decodeQuotedPrintable(p.value) : p.value;
    return decodeCharset(raw, p.charset);
}

// Physical lines joined: a line that begins with a blank continues the one before (RFC 6350 folding), and a
// quoted-printable value that ends with '=' goes on in the next line (a soft line break of vCard 2.1).
struct LogicalLine {
    int line = 0;
    QByteArray text;
};
// Joins bytes, not decoded text, so a character of several bytes cut by a fold is whole again
// before decoding. Each result keeps the number, from 1, of its first physical line.
QList<LogicalLine> logicalLines(const QByteArray& bytes) {
    QList<QByteArray> physical = bytes.split('\n');
    QList<LogicalLine> out;
    bool softBreak = false;
    for (int i = 0; i < physical.size(); ++i) {
        QByteArray l = physical[i];
        if (l.endsWith('\r')) l.chop(1);
        // Tested before the folding rule: after a soft break a leading blank belongs to the text
        // and is kept, whereas a fold loses it ("NOTE:ab" and " cd" give "NOTE:abcd").
        if (softBreak && !out.isEmpty()) {
            out.last().text.chop(1); // the '=' of the soft break
            out.last().text += l;
        } else if ((l.startsWith(' ') || l.startsWith('\t')) && !out.isEmpty()) {
            out.last().text += l.mid(1);
        } else {
            if (l.trimmed().isEmpty()) {
                softBreak = false;
                continue;
            }
            out.append({i + 1, l});
        }
        // The encoding is looked for before the colon alone, so a plain URL ending in '=' does not
        // swallow the next line. It is tested again after each join, as a value may run over
        // several lines.
        const QByteArray upperHead = out.last().text.left(out.last().text.indexOf(':')).toUpper();
        softBreak = upperHead.contains("QUOTED-PRINTABLE") && out.last().text.endsWith('=');
    }
    return out;
}

// The first non-empty value wins: a second EMAIL does not replace the first, and a blank one does
// not take the place.
void put(QHash<QString, QString>& card, const QString& field, const QString& value) {
    if (!value.trimmed().isEmpty() && card.value(field).isEmpty()) card.insert(field, value.trimmed());
}

} // namespace

// Walks the logical lines and gathers the fields of one card between BEGIN and END, where the row
// is written. A card without END gives no row.
ImportSource readVCards(const QByteArray& input) {
    ImportSource source;
    source.kind = SourceKind::VCard;
    QByteArray bytes = input;
    // This is the name reported for the file; the values are decoded one by one in textOf.
    source.encoding = bytes.startsWith("\xEF\xBB\xBF") ? QStringLiteral("UTF-8 con BOM")
                      : isValidUtf8(bytes)              ? QStringLiteral("UTF-8")
                                                        : QStringLiteral("Windows-1252");
    // Left in place, the mark would stick to the first property name, BEGIN would not be
    // recognised and the first card would be lost.
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes = bytes.mid(3);
    source.headings = vcardColumns();
    QHash<QString, QString> card;
    QString fullName;
    bool inCard = false, telephonePut = false;
    int begin = 0;
    for (const LogicalLine& l : logicalLines(bytes)) {
        const Property p = parseProperty(l.text);
        if (p.name == "BEGIN" && p.value.trimmed().toUpper() == "VCARD") {
            inCard = true;
            begin = l.line;
            card.clear();
            fullName.clear();
            telephonePut = false;
            continue;
        }
        if (!inCard) continue;
        if (p.name == "END") {
            // The full name is a fallback put whole into cognome. It waits for END because N may
            // come after FN.
            if (card.value(f::cognome).isEmpty() && card.value(f::nome).isEmpty()) put(card, f::cognome, fullName);
            SourceRow row{begin, {}};
            for (const QString& column : vcardColumns()) row.values << card.value(column);
            source.rows << row;
            inCard = false;
            continue;
        }
        const QString value = textOf(p);
        if (p.name == "N") {
            const QStringList n = components(value);
            put(card, f::cognome, n.value(0));
            put(card, f::nome, n.value(1));
            // Part 2 is passed over: "Rossi;Mario;;Dott." fills cognome, nome and titolo from
            // parts 0, 1 and 3. value() gives an empty string for a part that is absent, which put
            // ignores.
            put(card, f::titolo, n.value(3));
        } else if (p.name == "FN") {
            fullName = unescaped(value);
        } else if (p.name == "ORG") {
            const QStringList o = components(value);
            put(card, f::ente, o.value(0));
            put(card, f::ufficio, o.value(1));
        } else if (p.name == "TITLE" || p.name == "ROLE") {
            put(card, f::carica, unescaped(value));
        } else if (p.name == "TEL") {
            QString number = unescaped(value).trimmed();
            if (number.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive)) number = number.mid(4);
            // The order decides for numbers of several types: "CELL,WORK" goes to cell. Of two
            // numbers without a type, the first fills teluff and the second telcasa, since
            // telephonePut is set by then.
            const QString field = p.hasType("CELL")   ? f::cell
                                  : p.hasType("FAX")  ? f::fax
                                  : p.hasType("HOME") ? f::telcasa
                                  : (telephonePut && p.hasType("WORK") == false) ? f::telcasa
                                                                                 : f::teluff;
            if (field == f::teluff) telephonePut = true;
            put(card, field, number);
        } else if (p.name == "EMAIL") {
            put(card, f::email, unescaped(value));
        } else if (p.name == "ADR") {
            const QStringList a = components(value);
            // Parts 2, 3, 5 and 6 are used: ";;Via Roma 1;Milano;MI;20100;Italia" gives the
            // street, Milano, 20100 and Italia, and leaves MI out.
            put(card, f::indirizzo, a.value(2));
            put(card, f::citta, a.value(3));
            put(card, f::cap, a.value(5));
            put(card, f::paese, a.value(6));
        } else if (p.name == "URL") {
            put(card, f::website, unescaped(value));
        } else if (p.name == "NOTE") {
            put(card, f::note, unescaped(value));
        }
    }
    if (source.rows.isEmpty()) source.error = QStringLiteral("Il file non contiene alcuna vCard.");
    return source;
}

} // namespace zev::importing
