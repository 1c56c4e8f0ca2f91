/*
 * Streams a result into an .xlsx file: begin() creates the workbook and its first sheet, addRow()
 * appends rows in order, and finish() closes the file. The first failure is kept in m_error, after
 * which addRow() refuses further rows and finish() reports false even when the closing itself
 * succeeds.
 */
#include "printing/xlsx_writer.h"

#include "printing/workbook_cell.h"


#include <QDir>
#include <QFile>
#include <xlsxwriter.h>

namespace zev::printing {

XlsxWriter::~XlsxWriter() {
    // An unfinished workbook is closed so that libxlsxwriter frees it; its file is removed by the caller.
    if (m_book) workbook_close(m_book);
}

bool XlsxWriter::check(int code) {
    if (code == LXW_NO_ERROR) return true;
    // Only the first error is kept, since later ones may merely follow from it.
    if (m_error.isEmpty())
        m_error = QStringLiteral("scrittura non riuscita (%1)").arg(QString::fromUtf8(lxw_strerror(lxw_error(code))));
    return false;
}

bool XlsxWriter::begin(const QString& path, const QStringList& fields) {
    m_fields = fields;
    m_cut = 0;
    m_sheets = 0;
    m_error.clear();
    // Kept in a member because the options hold a bare pointer to these bytes.
    m_tmpdir = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options options{};
    // In this mode a row is flushed once a later one is begun, so cells must be written in row
    // order and an earlier row cannot be changed.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = m_tmpdir.data();
    m_book = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    if (!m_book) {
        m_error = QStringLiteral("il file non si può creare");
        return false;
    }
    m_bold = workbook_add_format(m_book);
    format_set_bold(m_bold);
    return startSheet();
}

bool XlsxWriter::startSheet() {
    const QByteArray name = QStringLiteral("Foglio%1").arg(++m_sheets).toUtf8();
    m_sheet = workbook_add_worksheet(m_book, name.constData());
    if (!m_sheet) {
        m_error = QStringLiteral("il foglio %1 non si può aggiungere").arg(QString::fromUtf8(name));
        return false;
    }
    m_row = 0;
    // The header is repeated on each sheet and takes row 0, which leaves 1,048,575 rows for data.
    for (int c = 0; c < m_fields.size(); ++c)
        if (!check(worksheet_write_string(m_sheet, 0, lxw_col_t(c), m_fields.at(c).toUtf8().constData(), m_bold)))
            return false;
    m_row = 1;
    return true;
}

bool XlsxWriter::addRow(const QVariantList& values) {
    if (!m_error.isEmpty()) return false;
    // m_row is the zero-based index of the next row: 1048575 is still written on this sheet,
    // 1048576 starts a new one.
    if (m_row >= kRowsPerSheet && !startSheet()) return false;
    // Values beyond the header's fields are not written; a shorter row leaves its last columns
    // blank.
    const int n = std::min(int(values.size()), int(m_fields.size()));
    for (int c = 0; c < n; ++c) {
        const WorkbookCell cell = workbookCell(values.at(c));
        // Skipping the write keeps the column position, because c advances all the same.
        if (cell.kind == WorkbookCell::Kind::Empty) continue;
        if (cell.kind == WorkbookCell::Kind::Number) {
            if (!check(worksheet_write_number(m_sheet, lxw_row_t(m_row), lxw_col_t(c), cell.number, nullptr)))
                return false;
            continue;
        }
        QString text = cell.text;
        if (text.size() > kMaxText) {
            text.truncate(kMaxText);
            ++m_cut;
        }
        if (!check(worksheet_write_string(m_sheet, lxw_row_t(m_row), lxw_col_t(c), text.toUtf8().constData(), nullptr)))
            return false;
    }
    ++m_row;
    return true;
}

bool XlsxWriter::finish() {
    if (!m_book) return false;
    const lxw_error rc = workbook_close(m_book);
    // Closing frees the workbook whatever it returns, so the pointer is cleared to keep the
    // destructor from closing it twice.
    m_book = nullptr;
    if (!m_error.isEmpty()) return false;
    return check(rc);
}

} // namespace zev::printing
