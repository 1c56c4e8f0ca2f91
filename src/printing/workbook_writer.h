#pragma once
// A spreadsheet file written one row at a time: a header row of field names, then the rows of a result.
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace zev::printing {

class WorkbookWriter {
public:
    virtual ~WorkbookWriter() = default;
    // Creates the file at `path` with the header row; false with error() set when it cannot.
    virtual bool begin(const QString& path, const QStringList& fields) = 0;
    virtual bool addRow(const QVariantList& values) = 0;
    // Completes the file; false with error() set when it could not be completed.
    virtual bool finish() = 0;
    virtual QString error() const = 0;
    // Text cells that had to be cut to the cell limit of the format.
    virtual int cutCells() const = 0;
    virtual int sheets() const = 0;
};

} // namespace zev::printing
