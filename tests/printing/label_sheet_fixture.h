#pragma once
// Where things landed on a printed label sheet, measured by programs we did not write: a page drawn at 300 dpi by
// pdftoppm (the outlines' edges), and the words' boxes that pdftotext -bbox gives.
#include "printing_fixture.h"

#include <QImage>
#include <QRectF>
#include <QRegularExpression>

namespace zev::testing {

inline constexpr double kSheetDpi = 300;
inline constexpr double kPxPerMm = kSheetDpi / 25.4;

// Page `page` (1-based) of a PDF as a grey picture at 300 dpi.
inline QImage sheetPicture(const QString& pdf, const QString& folder, int page = 1) {
    const QString prefix = QDir(folder).filePath(QStringLiteral("sheet%1").arg(page));
    runTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(kSheetDpi), QStringLiteral("-gray"), QStringLiteral("-png"),
             QStringLiteral("-singlefile"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
             QString::number(page), pdf, prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

inline bool dark(const QImage& image, int x, int y) {
    return x >= 0 && y >= 0 && x < image.width() && y < image.height() && qGray(image.pixel(x, y)) < 200;
}

// The first dark pixel met going along the line at `acrossMm` from `fromMm` towards `toMm` (along a row when
// `horizontal`, else down or up a column), in mm; -1 when none is met.
inline double firstDarkMm(const QImage& image, bool horizontal, double acrossMm, double fromMm, double toMm) {
    const int across = int(acrossMm * kPxPerMm);
    const int from = int(fromMm * kPxPerMm), to = int(toMm * kPxPerMm);
    const int step = to >= from ? 1 : -1;
    for (int i = from; i != to; i += step) {
        if (horizontal ? dark(image, i, across) : dark(image, across, i))
            return (i + (step > 0 ? 0.0 : 1.0)) / kPxPerMm; // the pixel's edge that faces the scan
    }
    return -1;
}

// Every word pdftotext finds on the pages, with its box in mm and its page (1-based).
struct PlacedWord {
    QString text;
    QRectF mm;
    int page = 0;
};
inline QList<PlacedWord> placedWords(const QString& pdf) {
    const QString html = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}).out;
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>|<page )re"));
    QList<PlacedWord> words;
    int page = 0;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        const double k = 25.4 / 72;
        words.append({m.captured(5),
                      QRectF(QPointF(m.captured(1).toDouble() * k, m.captured(2).toDouble() * k),
                             QPointF(m.captured(3).toDouble() * k, m.captured(4).toDouble() * k)),
                      page});
    }
    return words;
}

} // namespace zev::testing
