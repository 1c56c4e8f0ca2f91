#pragma once
// The printers' offsets of this workstation: each printer shifts the page a little, and the labels are moved back
// by the offset measured on its test page. They belong to the workstation, not to the stock nor to the shared
// base, and live in one small file of the program folder, written whole and renamed over the old one.
#include "printing/label_geometry.h"

#include <QMap>
#include <QString>

namespace zev::printing {

// An offset stays within two centimetres: more is a wrong sheet or a wrong printer, not a shift.
inline constexpr int kMaxOffsetTenths = 200;

// The name a PDF file is calibrated under: a PDF is drawn as if for no printer at all.
inline const QString kNoPrinter = QString();

class LabelCalibration {
public:
    // The file of the program folder.
    static QString fileIn(const QString& programFolder);

    // Reads the workstation's offsets; a missing file is no offset at all. False, with `error` set, for a file that
    // cannot be read (the offsets are then all zero, and saving will not overwrite the file).
    bool load(const QString& programFolder, QString* error = nullptr);
    // Writes every offset; false with `error` set when the file cannot be written (the old one is left as it was).
    bool save(const QString& programFolder, QString* error = nullptr) const;

    // The offset of a printer by its name (no offset when it has none).
    PrinterOffset offset(const QString& printer) const { return m_offsets.value(printer.trimmed()); }
    // Sets it; an offset of zero removes the printer. False for an offset beyond the limit.
    bool setOffset(const QString& printer, const PrinterOffset& offset);
    QMap<QString, PrinterOffset> offsets() const { return m_offsets; }

private:
    QMap<QString, PrinterOffset> m_offsets;
    bool m_unreadable = false;
};

// The offset a run uses for a printer, read from the program folder's file; no offset when it cannot be read.
PrinterOffset printerOffset(const QString& programFolder, const QString& printer);

} // namespace zev::printing
