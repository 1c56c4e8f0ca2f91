#pragma once
// Excel 2007 workbooks (.xlsx) with libxlsxwriter, written row by row in its constant-memory mode. One sheet holds
// 1,048,576 rows and a cell 32,767 characters, so a result of the information base never needs a second sheet.
#include "printing/workbook_writer.h"

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace zev::printing {

class XlsxWriter final : public WorkbookWriter {
public:
    static constexpr int kRowsPerSheet = 1048576;
    static constexpr int kMaxText = 32767;

    ~XlsxWriter() override;
    bool begin(const QString& path, const QStringList& fields) override;
    bool addRow(const QVariantList& values) override;
    bool finish() override;
    QString error() const override { return m_error; }
    int cutCells() const override { return m_cut; }
    int sheets() const override { return m_sheets; }

private:
    bool startSheet();
    bool check(int code);

    QStringList m_fields;
    QByteArray m_tmpdir;
    lxw_workbook* m_book = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    lxw_format* m_bold = nullptr;
    int m_row = 0;
    int m_sheets = 0;
    int m_cut = 0;
    QString m_error;
};

} // namespace zev::printing
