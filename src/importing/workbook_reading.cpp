// The first sheet of a workbook: .xlsx through libgsf's zip reader and the sheet's XML, .xls (Excel 5.0 to
// 2003) through libfreexl. The first row gives the headings; a cell's text is what the sheet shows as its value.
#include "importing/import_source.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include <freexl.h>
#include <gsf/gsf-infile-zip.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-utils.h>

#include <cmath>

namespace zev::importing {

namespace {

// The %1 is filled with the path by both readers, for every failure to open or read the file.
const QString kUnreadable = QStringLiteral("Il file %1 non è una cartella di lavoro leggibile.");

// A number as a sheet shows it: whole numbers without decimals (a telephone or a postal code).
QString numberText(double value) {
    // The bound comes before the cast: below 1e15 a whole double is exact and fits a qint64, while
    // infinities and NaN never reach the conversion. 3331234567.0 gives "3331234567", with no
    // exponent.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    // Fifteen significant digits hide the binary rounding of a double: 0.30000000000000004 comes
    // out as "0.3".
    return QString::number(value, 'g', 15);
}

// Both readers pass their rows here in sheet order. Trailing empty cells are dropped first, so
// cells that are only formatted do not widen a row. The first row that still holds something
// becomes the headings, and later ones are data.
void addRow(ImportSource& source, int line, QStringList values) {
    while (!values.isEmpty() && values.last().isEmpty()) values.removeLast();
    if (source.headings.isEmpty() && line >= 1 && source.rows.isEmpty() && values.isEmpty()) return;
    if (source.headings.isEmpty()) {
        for (QString& v : values) v = v.trimmed();
        source.headings = values;
        return;
    }
    if (values.isEmpty()) return;
    source.rows.append({line, std::move(values)});
}

// A member of the zip, whole; empty when it is not there.
QByteArray member(GsfInfile* zip, const char* folder, const char* name) {
    // Either call hands back a reference of our own, given up below once the bytes are copied.
    GsfInput* in = folder ? gsf_infile_child_by_vname(zip, folder, name, nullptr)
                          : gsf_infile_child_by_name(zip, name);
    if (!in) return {};
    QByteArray out;
    const gsf_off_t size = gsf_input_size(in);
    // An empty member and one of 2 GiB or more both give the same empty result as a missing one.
    if (size > 0 && size < (gsf_off_t(1) << 31)) {
        out.resize(qsizetype(size));
        if (!gsf_input_read(in, size_t(size), reinterpret_cast<guint8*>(out.data()))) out.clear();
    }
    g_object_unref(in);
    return out;
}

// "BC12" -> column 54 (from 0).
int columnOf(QStringView reference) {
    int column = 0;
    for (const QChar c : reference) {
        if (c < QLatin1Char('A') || c > QLatin1Char('Z')) break;
        // The letters are digits from 1 to 26, not from 0: B gives 2, then C gives 2 * 26 + 3 =
        // 55, and the final minus one makes it 54. The row digits end the loop.
        column = column * 26 + (c.unicode() - 'A' + 1);
    }
    return column - 1;
}

// Cells of type "s" hold an index into this list, so its order must be that of the si elements. A
// workbook without the member gives an empty list.
QStringList sharedStrings(const QByteArray& xml) {
    QStringList out;
    QXmlStreamReader r(xml);
    QString current;
    bool inItem = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("si")) {
            inItem = true;
            current.clear();
        } else if (r.isEndElement() && r.name() == QLatin1String("si")) {
            // An item without text is added too; leaving it out would shift the index of every
            // string after it.
            out << current;
            inItem = false;
        } else if (inItem && r.isStartElement() && r.name() == QLatin1String("t")) {
            // Formatted text is split into several t pieces within one item, so they are joined
            // rather than replaced.
            current += r.readElementText();
        } else if (inItem && r.isStartElement() && r.name() == QLatin1String("rPh")) {
            r.skipCurrentElement(); // phonetic guides are no part of the text
        }
    }
    return out;
}

// The path inside the zip of the workbook's first sheet, from the workbook and its relations.
QString firstSheetPath(const QByteArray& workbook, const QByteArray& relations) {
    QString relation;
    QXmlStreamReader w(workbook);
    // Stops at the first sheet element, so the workbook's own order decides, not the numbers in
    // the member names. The attribute is compared without its prefix, which is how r:id is found
    // as "id"; sheetId does not match.
    while (!w.atEnd() && relation.isEmpty()) {
        w.readNext();
        if (w.isStartElement() && w.name() == QLatin1String("sheet"))
            for (const auto& a : w.attributes())
                if (a.name() == QLatin1String("id")) relation = a.value().toString();
    }
    QXmlStreamReader rels(relations);
    while (!rels.atEnd()) {
        rels.readNext();
        if (rels.isStartElement() && rels.name() == QLatin1String("Relationship") &&
            rels.attributes().value(QStringLiteral("Id")) == relation) {
            QString target = rels.attributes().value(QStringLiteral("Target")).toString();
            // Targets come in two forms: "/xl/worksheets/sheet1.xml" counts from the root of the
            // zip and only loses its slash, while "worksheets/sheet1.xml" is relative to xl.
            if (target.startsWith(QLatin1Char('/'))) return target.mid(1);
            return QStringLiteral("xl/") + target;
        }
    }
    // The usual name is tried when no relation matches; if it is not there either, the caller
    // finds an empty sheet and reports the file.
    return QStringLiteral("xl/worksheets/sheet1.xml");
}

// Walks the path one folder at a time: for "xl/worksheets/sheet1.xml" it opens xl, then worksheets
// inside it, and reads the last part with member(). A missing folder gives an empty result.
QByteArray memberAt(GsfInfile* zip, const QString& path) {
    QList<QByteArray> parts = path.toUtf8().split('/');
    GsfInfile* folder = zip;
    // The folders opened on the way stay referenced until the member is read. The zip itself is
    // not among them and remains the caller's.
    QList<GsfInput*> opened;
    QByteArray out;
    for (int i = 0; i + 1 < parts.size() && folder; ++i) {
        GsfInput* child = gsf_infile_child_by_name(folder, parts[i].constData());
        if (!child || !GSF_IS_INFILE(child)) {
            if (child) g_object_unref(child);
            folder = nullptr;
            break;
        }
        opened << child;
        folder = GSF_INFILE(child);
    }
    if (folder) out = member(folder, nullptr, parts.last().constData());
    for (GsfInput* o : opened) g_object_unref(o);
    return out;
}

} // namespace

ImportSource readXlsx(const QString& path) {
    ImportSource source;
    source.kind = SourceKind::Spreadsheet;
    GError* error = nullptr;
    GsfInput* input = gsf_input_stdio_new(QFile::encodeName(path).constData(), &error);
    // The second call runs only when the first succeeded, so the error pointer is still null when
    // it is passed on.
    GsfInfile* zip = input ? gsf_infile_zip_new(input, &error) : nullptr;
    // The zip reader keeps its own hold on the input, so ours can go at once.
    if (input) g_object_unref(input);
    if (error) g_error_free(error);
    if (!zip) {
        source.error = kUnreadable.arg(path);
        return source;
    }
    // Everything needed is copied out of the zip before it is released; the parsing below works on
    // those bytes alone.
    const QStringList strings = sharedStrings(member(zip, "xl", "sharedStrings.xml"));
    const QString sheetPath = firstSheetPath(member(zip, "xl", "workbook.xml"), memberAt(zip, QStringLiteral("xl/_rels/workbook.xml.rels")));
    const QByteArray sheet = memberAt(zip, sheetPath);
    g_object_unref(zip);
    if (sheet.isEmpty()) {
        source.error = kUnreadable.arg(path);
        return source;
    }
    QXmlStreamReader r(sheet);
    QStringList values;
    int line = 0, column = 0;
    QString type;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (r.name() == QLatin1String("row")) {
                values.clear();
                line = r.attributes().value(QStringLiteral("r")).toInt();
                column = 0;
            } else if (r.name() == QLatin1String("c")) {
                const auto ref = r.attributes().value(QStringLiteral("r"));
                // Sheets leave blank cells out, so the reference places the cell: after A2, a cell
                // D2 moves from column 0 to 3 and the gap is padded with empty texts. Without a
                // reference the running count stands.
                if (!ref.isEmpty()) column = columnOf(ref);
                type = r.attributes().value(QStringLiteral("t")).toString();
            } else if (r.name() == QLatin1String("v") || r.name() == QLatin1String("t")) {
                QString text = r.readElementText();
                // An index beyond the list gives an empty text.
                if (type == QLatin1String("s")) text = strings.value(text.toInt());
                else if (type == QLatin1String("b")) text = text == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
                else if (type.isEmpty() || type == QLatin1String("n")) {
                    // Text that does not parse as a number is kept as it was read.
                    bool ok = false;
                    const double d = text.toDouble(&ok);
                    if (ok) text = numberText(d);
                }
                while (values.size() <= column) values << QString();
                // Appended, because an inline string may arrive in several t pieces for the same
                // cell.
                values[column] += text;
            }
        } else if (r.isEndElement()) {
            // Counts cells without a value as well, so a following cell without a reference lands
            // in the right column.
            if (r.name() == QLatin1String("c")) ++column;
            else if (r.name() == QLatin1String("row")) addRow(source, line, values);
        }
    }
    // Rows gathered before the XML broke stay in the source; the error text is what marks the
    // reading as failed.
    if (r.hasError()) source.error = kUnreadable.arg(path);
    else if (source.headings.isEmpty()) source.error = QStringLiteral("Il file non contiene righe da importare.");
    return source;
}

ImportSource readXls(const QString& path) {
    ImportSource source;
    source.kind = SourceKind::Spreadsheet;
    const void* handle = nullptr;
    if (freexl_open(QFile::encodeName(path).constData(), &handle) != FREEXL_OK) {
        // A failed open can still leave a handle behind, which has to be closed too.
        if (handle) freexl_close(handle);
        source.error = kUnreadable.arg(path);
        return source;
    }
    unsigned int rows = 0;
    unsigned short columns = 0;
    // The sheet must be selected first: the dimensions and the cell reads below refer to the
    // active one.
    if (freexl_select_active_worksheet(handle, 0) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK) {
        freexl_close(handle);
        source.error = kUnreadable.arg(path);
        return source;
    }
    for (unsigned int row = 0; row < rows; ++row) {
        QStringList values;
        for (unsigned short column = 0; column < columns; ++column) {
            FreeXL_CellValue cell;
            QString text;
            if (freexl_get_cell_value(handle, row, column, &cell) == FREEXL_OK) {
                switch (cell.type) {
                case FREEXL_CELL_INT: text = QString::number(cell.value.int_value); break;
                case FREEXL_CELL_DOUBLE: text = numberText(cell.value.double_value); break;
                case FREEXL_CELL_NULL: break;
                // The remaining types, dates and times among them, carry their value as text.
                default: text = QString::fromUtf8(cell.value.text_value); break;
                }
            }
            // Added even when the cell is blank or was not read, so that a value's place in the
            // list stays its column.
            values << text;
        }
        // FreeXL counts rows from 0, the source's lines from 1 as in the .xlsx row numbers.
        addRow(source, int(row) + 1, values);
    }
    // The texts were copied into QStrings, so nothing refers to the handle's memory any more.
    freexl_close(handle);
    if (source.headings.isEmpty()) source.error = QStringLiteral("Il file non contiene righe da importare.");
    return source;
}

} // namespace zev::importing
