/*
 * Keeps the label offsets of each printer in a map and moves them between memory and a JSON file.
 * A caller loads first, changes offsets with setOffset and then saves the whole map. load and save
 * share m_unreadable: a load that fails sets it, and save then refuses, so a damaged file is not
 * replaced by an empty one. Names are trimmed on the way in and on lookup, so blanks around them
 * do not matter.
 */
#include "printing/label_calibration.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <cmath>
#include <cstdlib>

namespace zev::printing {

namespace {

// The limit itself is allowed on both axes: 200 tenths (20 mm) passes, 201 does not.
bool withinLimit(const PrinterOffset& o) {
    return std::abs(o.x) <= kMaxOffsetTenths && std::abs(o.y) <= kMaxOffsetTenths;
}

} // namespace

QString LabelCalibration::fileIn(const QString& programFolder) {
    return QDir(programFolder).filePath(QStringLiteral("calibrazione_etichette.json"));
}

bool LabelCalibration::load(const QString& programFolder, QString* error) {
    m_offsets.clear();
    m_unreadable = false;
    QFile file(fileIn(programFolder));
    // A missing file leaves m_unreadable false, so the first save can create it.
    if (!file.exists()) return true;
    const auto fail = [&](const QString& why) {
        // Entries read before the bad one are dropped too: a file counts as a whole or not at all.
        m_offsets.clear();
        m_unreadable = true;
        if (error)
            *error = QStringLiteral("Il file della calibrazione %1 non si può leggere: %2")
                         .arg(QDir::toNativeSeparators(file.fileName()), why);
        return false;
    };
    if (!file.open(QIODevice::ReadOnly)) return fail(QStringLiteral("accesso negato."));
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    if (!doc.isObject()) return fail(QStringLiteral("non è un file JSON."));
    const QJsonArray printers = doc.object().value(QLatin1String("printers")).toArray();
    for (const QJsonValue& v : printers) {
        const QJsonObject o = v.toObject();
        const QJsonValue x = o.value(QLatin1String("x")), y = o.value(QLatin1String("y"));
        const PrinterOffset offset{x.toInt(), y.toInt()};
        // toInt gives 0 for a fraction such as 1.5, which would pass the limit, so the value is
        // also checked for being a whole number.
        if (!o.value(QLatin1String("printer")).isString() || !x.isDouble() || !y.isDouble() ||
            x.toDouble() != std::floor(x.toDouble()) || y.toDouble() != std::floor(y.toDouble()) ||
            !withinLimit(offset))
            return fail(QStringLiteral("una stampante ha uno spostamento non valido."));
        m_offsets.insert(o.value(QLatin1String("printer")).toString().trimmed(), offset);
    }
    return true;
}

bool LabelCalibration::save(const QString& programFolder, QString* error) const {
    const QString path = fileIn(programFolder);
    if (m_unreadable) {
        if (error)
            *error = QStringLiteral("Il file della calibrazione %1 non si può leggere: non viene sovrascritto.")
                         .arg(QDir::toNativeSeparators(path));
        return false;
    }
    QJsonArray printers;
    for (auto it = m_offsets.begin(); it != m_offsets.end(); ++it)
        printers.append(QJsonObject{{"printer", it.key()}, {"x", it->x}, {"y", it->y}});
    QSaveFile file(path);
    // The conditions run in order, open, write, commit, and the old file is replaced only by a
    // successful commit.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QJsonDocument(QJsonObject{{"printers", printers}}).toJson()) < 0 || !file.commit()) {
        if (error)
            *error = QStringLiteral("Il file della calibrazione %1 non si può scrivere.")
                         .arg(QDir::toNativeSeparators(path));
        return false;
    }
    return true;
}

bool LabelCalibration::setOffset(const QString& printer, const PrinterOffset& offset) {
    if (!withinLimit(offset)) return false;
    // Nothing is lost by removing a zero: offset() returns a zero offset for a printer that is not
    // in the map.
    if (offset == PrinterOffset{})
        m_offsets.remove(printer.trimmed());
    else
        m_offsets.insert(printer.trimmed(), offset);
    return true;
}

PrinterOffset printerOffset(const QString& programFolder, const QString& printer) {
    LabelCalibration calibration;
    // The result can be ignored because a failed load leaves the map empty, which gives a zero
    // offset.
    calibration.load(programFolder);
    return calibration.offset(printer);
}

} // namespace zev::printing
