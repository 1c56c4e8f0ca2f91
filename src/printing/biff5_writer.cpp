#include "printing/biff5_writer.h"

#include "printing/cp1252.h"
#include "printing/workbook_cell.h"

#include <QDir>
#include <QtEndian>
#include <cstdio>
#include <cstring>

// GLib names a structure member "signals", which Qt defines as a keyword.
#undef signals
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>

namespace zev::printing {

namespace {

enum : quint16 {
    kBof = 0x0809,
    kEof = 0x000A,
    kCodepage = 0x0042,
    kWindow1 = 0x003D,
    kFont = 0x0031,
    kXf = 0x00E0,
    kStyle = 0x0293,
    kBoundsheet = 0x0085,
    kDimensions = 0x0200,
    kWindow2 = 0x023E,
    kLabel = 0x0204,
    kNumber = 0x0203,
};

// Both numbers are positions among the XF records that globals() writes: fifteen styles take 0 to
// 14, so these two follow at 15 and 16. The order there and the numbers here must change together.
constexpr quint16 kCellXf = 15;   // the default cell format
constexpr quint16 kHeaderXf = 16; // bold, for the field names

// The low byte goes first whatever the machine's own order: 0x0809 becomes 09 08.
void put16(QByteArray& b, quint16 v) {
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}
void put32(QByteArray& b, quint32 v) {
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}
void putDouble(QByteArray& b, double v) {
    quint64 bits;
    std::memcpy(&bits, &v, 8);
    char c[8];
    qToLittleEndian(bits, c);
    b.append(c, 8);
}
// Type and length take 4 bytes, and the length counts the payload alone. globals() and finish()
// rely on these 4 bytes when they go back to fill in a field. The length has 16 bits, so a payload
// must stay below 65,536 bytes.
void record(QByteArray& b, quint16 type, const QByteArray& payload) {
    put16(b, type);
    put16(b, quint16(payload.size()));
    b.append(payload);
}

QByteArray bof(quint16 kind) {
    QByteArray p;
    put16(p, 0x0500); // BIFF5
    put16(p, kind);   // 0x0005 workbook globals, 0x0010 worksheet
    put16(p, 0x096C); // build and year of Excel 5.0, which readers take to mean BIFF5 rather than BIFF7
    put16(p, 0x07C9);
    return p;
}

QByteArray font(bool bold) {
    QByteArray p;
    put16(p, 200); // 10 points, in twentieths
    put16(p, 0);
    put16(p, 0x7FFF); // automatic colour
    put16(p, bold ? 700 : 400);
    put16(p, 0);
    p.append(char(0)); // no underline
    p.append(char(2)); // swiss family
    p.append(char(0)); // ANSI character set
    p.append(char(0));
    const QByteArray name("Arial");
    p.append(char(name.size()));
    p.append(name);
    return p;
}

// fontIndex counts the FONT records in the order globals() writes them, from 0.
QByteArray xf(quint16 fontIndex, bool style, quint8 used) {
    QByteArray p;
    put16(p, fontIndex);
    put16(p, 0);                       // General number format
    put16(p, style ? 0xFFF5 : 0x0001); // locked; a style has no parent, a cell format has style 0
    p.append(char(0x20));              // bottom aligned, general
    p.append(char(used));
    put32(p, 0x000020C0); // pattern colours: window text on window background, no pattern
    put32(p, 0);          // no borders
    return p;
}

QByteArray sheetName(int index) {
    return toCp1252(QStringLiteral("Foglio%1").arg(index + 1));
}

} // namespace

Biff5Writer::Biff5Writer() = default;
Biff5Writer::~Biff5Writer() = default;

// Must succeed before addRow or finish can work, as it makes the work file and the first sheet.
// The column count is checked first, so that a result too wide creates no file.
bool Biff5Writer::begin(const QString& path, const QStringList& fields) {
    m_path = path;
    m_fields = fields;
    m_sheets.clear();
    m_cut = 0;
    m_error.clear();
    if (fields.size() > kMaxColumns) {
        m_error = QStringLiteral("il formato Excel 5.0 ha al massimo %1 colonne, il risultato ne ha %2")
                      .arg(kMaxColumns)
                      .arg(fields.size());
        return false;
    }
    m_data = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("zev-biff5-XXXXXX")));
    if (!m_data->open()) {
        m_error = QStringLiteral("non si può creare un file di lavoro (%1)").arg(m_data->errorString());
        return false;
    }
    return startSheet();
}

bool Biff5Writer::startSheet() {
    if (!m_sheets.isEmpty()) closeSheet();
    Sheet sheet;
    // What is still in the buffer counts too: with 4,096 bytes written and 300 waiting, the sheet
    // starts at 4,396. This holds because the work file is only appended to until finish().
    sheet.start = m_data->pos() + m_buffer.size();
    record(m_buffer, kBof, bof(0x0010));
    sheet.dimensions = m_data->pos() + m_buffer.size();
    QByteArray dims;
    put16(dims, 0);
    // The end row, left at 0 until finish() knows the count.
    put16(dims, 0);
    put16(dims, 0);
    put16(dims, quint16(m_fields.size()));
    put16(dims, 0);
    record(m_buffer, kDimensions, dims);
    QByteArray window;
    put16(window, m_sheets.isEmpty() ? 0x06B6 : 0x00B6); // the first sheet is the one shown
    put16(window, 0);
    put16(window, 0);
    put32(window, 0);
    record(m_buffer, kWindow2, window);
    // Appended after the window record, which knows the first sheet by the list still being empty.
    m_sheets.append(sheet);
    for (int c = 0; c < m_fields.size(); ++c)
        cell(0, c, m_fields.at(c), kHeaderXf);
    m_sheets.last().rows = 1;
    return flush();
}

// A failed write is not returned here but stays in m_error, which finish() tests right after this
// call.
void Biff5Writer::closeSheet() {
    record(m_buffer, kEof, {});
    flush();
}

void Biff5Writer::cell(int row, int column, const QVariant& value, quint16 xfIndex) {
    const WorkbookCell c = workbookCell(value);
    // An empty value writes no record at all; the cell is simply absent from the sheet.
    if (c.kind == WorkbookCell::Kind::Empty) return;
    QByteArray p;
    put16(p, quint16(row));
    put16(p, quint16(column));
    put16(p, xfIndex);
    if (c.kind == WorkbookCell::Kind::Number) {
        putDouble(p, c.number);
        record(m_buffer, kNumber, p);
        return;
    }
    // Cut after the conversion, which gives one byte per UTF-16 unit, so the limit counts bytes as
    // the file does. Field names pass through here too, so one that is too long adds to m_cut
    // again on each sheet.
    QByteArray bytes = toCp1252(c.text);
    if (bytes.size() > kMaxText) {
        bytes.truncate(kMaxText);
        ++m_cut;
    }
    put16(p, quint16(bytes.size()));
    p.append(bytes);
    record(m_buffer, kLabel, p);
}

bool Biff5Writer::flush() {
    if (m_buffer.isEmpty()) return true;
    if (m_data->write(m_buffer) != m_buffer.size()) {
        m_error = QStringLiteral("scrittura del file di lavoro non riuscita (%1)").arg(m_data->errorString());
        m_buffer.clear();
        return false;
    }
    m_buffer.clear();
    return true;
}

bool Biff5Writer::addRow(const QVariantList& values) {
    if (!m_error.isEmpty()) return false;
    // The header is row 0 and counts towards the limit, which leaves 16,383 rows of data a sheet:
    // of 20,000 rows the second sheet gets 3,617.
    if (m_sheets.last().rows >= kRowsPerSheet && !startSheet()) return false;
    // Taken after startSheet(), whose append may move the sheets in memory.
    Sheet& sheet = m_sheets.last();
    // Surplus values are ignored, and missing ones leave their cells blank.
    const int n = std::min(int(values.size()), int(m_fields.size()));
    for (int c = 0; c < n; ++c)
        cell(sheet.rows, c, values.at(c), kCellXf);
    ++sheet.rows;
    // Rows collect in memory up to about 1 MiB before they go to the work file.
    return m_buffer.size() < (1 << 20) || flush();
}

QByteArray Biff5Writer::globals() const {
    QByteArray g;
    record(g, kBof, bof(0x0005));
    QByteArray codepage;
    put16(codepage, 1252);
    record(g, kCodepage, codepage);
    QByteArray window;
    for (quint16 v : {0, 0, 0x3A5C, 0x2328, 0x0038, 0, 0, 1, 0x0258})
        put16(window, v);
    record(g, kWindow1, window);
    // Font 4 does not exist in BIFF: four fonts are 0 to 3; the header row uses the bold one, 1.
    record(g, kFont, font(false));
    record(g, kFont, font(true));
    record(g, kFont, font(false));
    record(g, kFont, font(false));
    for (int i = 0; i < 15; ++i)
        record(g, kXf, xf(0, true, i == 0 ? 0x00 : 0xF4));
    record(g, kXf, xf(0, false, 0x00));
    record(g, kXf, xf(1, false, 0x08));
    QByteArray style;
    put16(style, 0x8000);  // built-in style on XF 0
    style.append(char(0)); // Normal
    style.append(char(0xFF));
    record(g, kStyle, style);
    // Places of the offset fields in g, filled in once g has its final size. If the globals take
    // 1,000 bytes, a sheet that starts at 5,000 in the work file gets 6,000.
    QList<qsizetype> offsets;
    for (int i = 0; i < m_sheets.size(); ++i) {
        offsets.append(g.size() + 4);
        QByteArray sheet;
        put32(sheet, 0); // filled in below, once the size of the globals is known
        put16(sheet, 0); // visible worksheet
        const QByteArray name = sheetName(i);
        sheet.append(char(name.size()));
        sheet.append(name);
        record(g, kBoundsheet, sheet);
    }
    record(g, kEof, {});
    // Every BOUNDSHEET names where its sheet's BOF stands in the stream: after these globals.
    for (int i = 0; i < m_sheets.size(); ++i)
        qToLittleEndian(quint32(g.size() + m_sheets.at(i).start), g.data() + offsets.at(i));
    return g;
}

bool Biff5Writer::finish() {
    if (!m_error.isEmpty()) return false;
    closeSheet();
    if (!m_error.isEmpty()) return false;
    // The row counts are known now: each sheet's DIMENSIONS gets its last row.
    for (const Sheet& sheet : m_sheets) {
        char rows[2];
        qToLittleEndian(quint16(sheet.rows), rows);
        if (!m_data->seek(sheet.dimensions + 4 + 2) || m_data->write(rows, 2) != 2) {
            m_error = QStringLiteral("scrittura del file di lavoro non riuscita (%1)").arg(m_data->errorString());
            return false;
        }
    }
    if (!m_data->flush() || !m_data->seek(0)) {
        m_error = QStringLiteral("scrittura del file di lavoro non riuscita (%1)").arg(m_data->errorString());
        return false;
    }
    const QByteArray head = globals();

    // The file is written where it stands: given a name, libgsf would write a hidden file of its own beside it
    // and rename that over, which a killed run leaves behind and which takes the old file's mode.
    const QByteArray name = QFile::encodeName(m_path);
    FILE* file = std::fopen(name.constData(), "wb");
    if (!file) {
        m_error = QStringLiteral("il file non si può creare");
        return false;
    }
    GsfOutput* sink = gsf_output_stdio_new_FILE(name.constData(), file, FALSE);
    if (!sink) {
        std::fclose(file);
        m_error = QStringLiteral("il file non si può creare");
        return false;
    }
    GsfOutfile* ole = gsf_outfile_msole_new(sink);
    GsfOutput* book = gsf_outfile_new_child(ole, "Book", FALSE);
    bool ok = book && gsf_output_write(book, head.size(), reinterpret_cast<const guint8*>(head.constData()));
    QByteArray chunk;
    while (ok && !m_data->atEnd()) {
        chunk = m_data->read(1 << 20);
        if (chunk.isEmpty())
            ok = false;
        else
            ok = gsf_output_write(book, chunk.size(), reinterpret_cast<const guint8*>(chunk.constData()));
    }
    const GError* writeError = book ? gsf_output_error(book) : nullptr;
    const QString why = writeError ? QString::fromUtf8(writeError->message) : QStringLiteral("scrittura non riuscita");
    if (book) {
        ok = gsf_output_close(book) && ok;
        g_object_unref(book);
    }
    ok = gsf_output_close(GSF_OUTPUT(ole)) && ok;
    g_object_unref(ole);
    // Closing the compound file closes its sink too.
    if (!gsf_output_is_closed(sink)) ok = gsf_output_close(sink) && ok;
    g_object_unref(sink);
    m_data.reset();
    if (!ok) m_error = QStringLiteral("il file non si può scrivere (%1)").arg(why);
    return ok;
}

} // namespace zev::printing
