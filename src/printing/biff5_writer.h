#pragma once
// Microsoft Excel 5.0 workbooks: BIFF5 records in the "Book" stream of an OLE2 compound file (libgsf). A sheet
// holds 16,384 rows, so a longer result goes on in "Foglio2", "Foglio3", ..., each with the header row again; a
// text cell holds 255 characters of code page 1252.
#include "printing/workbook_writer.h"

#include <QByteArray>
#include <QList>
#include <QTemporaryFile>
#include <memory>

namespace zev::printing {

class Biff5Writer final : public WorkbookWriter {
public:
    static constexpr int kRowsPerSheet = 16384;
    static constexpr int kMaxColumns = 256;
    static constexpr int kMaxText = 255;

    Biff5Writer();
    ~Biff5Writer() override;
    bool begin(const QString& path, const QStringList& fields) override;
    bool addRow(const QVariantList& values) override;
    bool finish() override;
    QString error() const override { return m_error; }
    int cutCells() const override { return m_cut; }
    int sheets() const override { return int(m_sheets.size()); }

private:
    struct Sheet {
        qint64 start = 0;      // offset of its BOF in the sheet data
        qint64 dimensions = 0; // offset of its DIMENSIONS record, filled in when the sheet is closed
        int rows = 0;
    };
    bool startSheet();
    void closeSheet();
    void cell(int row, int column, const QVariant& value, quint16 xf);
    bool flush();
    QByteArray globals() const;

    QString m_path;
    QStringList m_fields;
    std::unique_ptr<QTemporaryFile> m_data; // the sheets, until the globals before them can be written
    QByteArray m_buffer;
    QList<Sheet> m_sheets;
    QString m_error;
    int m_cut = 0;
};

} // namespace zev::printing
