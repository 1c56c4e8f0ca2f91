#include "printing/text_fit.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <map>
#include <tuple>
#include <cmath>
#include <memory>

namespace zev::printing {

namespace {

const QChar kEllipsis(0x2026);

// A font and its metrics on one device, made once: a long list asks for the same few hundreds of thousands of times.
// The glyphs of `text` and their advances; false when the font lacks a letter (another font would draw it).
bool glyphsOf(const QRawFont& raw, const QString& text, QList<quint32>& indexes, QList<QPointF>& advances) {
    if (!raw.isValid()) return false;
    indexes = raw.glyphIndexesForString(text);
    if (indexes.size() != text.size()) return false;
    for (quint32 g : indexes)
        if (g == 0) return false;
    advances = raw.advancesForGlyphIndexes(indexes);
    return true;
}

// The letters of a text drawn one by one from the font's own tables: with kerning and ligatures off (makeFont) that is
// what shaping would give for the scripts of the card file, at a small part of its cost on a long list.
struct Metrics {
    QFont font;
    QFontMetricsF fm;
    QRawFont raw;
    double spacing = 0; // the letter spacing of makeFont, in device dots

    double advance(const QString& text) const {
        QList<quint32> indexes;
        QList<QPointF> advances;
        if (!glyphsOf(raw, text, indexes, advances)) return fm.horizontalAdvance(text);
        double w = 0;
        for (const QPointF& a : advances) w += a.x() + spacing;
        return w;
    }
};

const Metrics& metricsFor(const FontSpec& spec, double size, const QPaintDevice* device) {
    using Key = std::tuple<QString, int, bool, bool, int, int>;
    thread_local std::map<Key, std::shared_ptr<Metrics>> cache;
    const Key key{spec.family, int(std::lround(size * 100)), spec.bold, spec.italic,
                  device ? device->logicalDpiX() : 0, device ? device->logicalDpiY() : 0};
    auto it = cache.find(key);
    if (it == cache.end()) {
        if (cache.size() > 512) cache.clear();
        const QFont font = makeFont(spec, size);
        auto m = std::make_shared<Metrics>(Metrics{font, QFontMetricsF(font, device), QRawFont::fromFont(font), 0});
        const double dpi = device ? device->logicalDpiY() : 72;
        if (m->raw.isValid()) m->raw.setPixelSize(size * dpi / 72.0);
        m->spacing = font.letterSpacing();
        it = cache.emplace(key, m).first;
    }
    return *it->second;
}


// Greedy word wrap of one paragraph; a word wider than the box is cut with an ellipsis. Each word is measured once:
// with kerning and ligatures off (makeFont) the advance of a line is the sum of its words' and its blanks'.
void wrapParagraph(const QString& paragraph, const Metrics& m, double width, QStringList& out, bool& cut) {
    const QFontMetricsF& fm = m.fm;
    const QStringList words = paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const double blank = m.advance(QStringLiteral(" "));
    QString line;
    double lineWidth = 0;
    for (const QString& word : words) {
        const double w = m.advance(word);
        const double candidate = line.isEmpty() ? w : lineWidth + blank + w;
        if (candidate <= width) {
            if (!line.isEmpty()) line += QLatin1Char(' ');
            line += word;
            lineWidth = candidate;
            continue;
        }
        if (!line.isEmpty()) out.append(line);
        if (w <= width) {
            line = word;
            lineWidth = w;
        } else {
            out.append(fm.elidedText(word, Qt::ElideRight, width));
            cut = true;
            line.clear();
            lineWidth = 0;
        }
    }
    if (!line.isEmpty() || words.isEmpty()) out.append(line);
}

QStringList paragraphs(const QString& text, bool dropBlankLines) {
    QStringList lines = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
    if (dropBlankLines) lines.removeIf([](const QString& l) { return l.trimmed().isEmpty(); });
    for (QString& l : lines)
        l = l.trimmed();
    return lines;
}

// The resolution columns are measured at: a fine one, so that what fits there fits on paper too.
constexpr double kReferenceDpi = 1200;

const QPaintDevice* referenceDevice() {
    thread_local const QImage image = [] {
        QImage i(1, 1, QImage::Format_Mono);
        const int dpm = int(std::lround(kReferenceDpi / 0.0254));
        i.setDotsPerMeterX(dpm);
        i.setDotsPerMeterY(dpm);
        return i;
    }();
    return &image;
}

} // namespace

ColumnLines columnLines(const QString& text, const Item& item, double size) {
    return columnLines(text, item.font, size, item.rect.width(), item.lines, item.lines > kColumnLines || item.dropBlankLines);
}

ColumnLines columnLines(const QString& text, const FontSpec& spec, double size, double widthMm, int maxLines,
                        bool paragraphs) {
    ColumnLines result;
    const Metrics& m = metricsFor(spec, size, referenceDevice());
    const double dotsPerMm = referenceDevice()->logicalDpiX() / 25.4;
    result.lineSpacingMm = m.fm.lineSpacing() / dotsPerMm;
    const QStringList values = paragraphs ? ::zev::printing::paragraphs(text, true)
                                          : QStringList{QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')).simplified()};
    const double width = widthMm * dotsPerMm;
    bool cut = false;
    QStringList lines;
    for (const QString& value : values) {
        if (value.isEmpty()) continue;
        // Most values fit one line: measured whole, without breaking them into words.
        if (m.advance(value) <= width)
            lines.append(value);
        else
            wrapParagraph(value, m, width, lines, cut);
    }
    if (lines.isEmpty()) return result;
    if (lines.size() > maxLines) {
        // The last line takes the rest of the words and ends where the column does.
        QString rest = lines.mid(maxLines - 1).join(QLatin1Char(' '));
        lines = lines.mid(0, maxLines - 1);
        QString last = m.fm.elidedText(rest + QString(kEllipsis), Qt::ElideRight, width);
        if (!last.endsWith(kEllipsis)) last = m.fm.elidedText(rest, Qt::ElideRight, width);
        lines.append(last);
        cut = true;
    }
    result.lines = lines;
    result.fits = !cut;
    return result;
}

double columnSizeFor(const QString& text, const Item& item, double from, double floor) {
    double size = from;
    while (size > floor + 1e-6 && !columnLines(text, item, size).fits)
        size = std::max(floor, size - 0.25);
    return size;
}

FittedText fittedLines(const QStringList& lines, const FontSpec& spec, double size, const QPaintDevice* device) {
    FittedText result;
    if (lines.isEmpty()) return result;
    const Metrics& m = metricsFor(spec, size, device);
    result.font = m.font;
    result.raw = m.raw;
    result.lines = lines;
    for (const QString& l : lines)
        result.widths.append(m.advance(l));
    result.lineSpacing = m.fm.lineSpacing();
    result.ascent = m.fm.ascent();
    result.height = m.fm.height();
    result.shrunk = size < spec.size;
    result.cut = !lines.isEmpty() && lines.last().endsWith(kEllipsis);
    return result;
}

QFont makeFont(const FontSpec& spec, double pointSize) {
    QFont f(spec.family);
    f.setPointSizeF(pointSize);
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    f.setKerning(false);
    // Any letter spacing turns ligatures off, so that "Ufficio" stays six letters that a search in the PDF finds.
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.02);
    return f;
}

FittedText fitText(const QString& text, const FontSpec& spec, TextFit fit, bool dropBlankLines, const QSizeF& box,
                   const QPaintDevice* device) {
    FittedText result;
    // Most fields of most cards are empty: nothing to measure.
    if (text.isEmpty()) return result;
    QStringList source = paragraphs(text, dropBlankLines);
    if (fit != TextFit::Wrap) source = QStringList{source.join(QLatin1Char(' ')).simplified()};
    const bool mayShrink = fit != TextFit::Ellipsis && fit != TextFit::Column;
    double size = spec.size;
    for (;;) {
        const Metrics& metrics = metricsFor(spec, size, device);
        const QFont& font = metrics.font;
        const QFontMetricsF& fm = metrics.fm;
        QStringList lines;
        bool cut = false;
        if (fit == TextFit::Wrap) {
            for (const QString& p : source)
                wrapParagraph(p, metrics, box.width(), lines, cut);
        } else {
            lines = source;
        }
        const double spacing = fm.lineSpacing();
        const double height = fm.height() + spacing * (lines.size() - 1);
        double widest = 0;
        QList<double> widths;
        widths.reserve(lines.size());
        for (const QString& l : lines) {
            widths.append(metrics.advance(l));
            widest = std::max(widest, widths.last());
        }
        const bool fits = !cut && widest <= box.width() && height <= box.height() + 0.5;
        const bool atLeast = !mayShrink || size <= spec.minSize + 1e-6;
        if (fits || atLeast) {
            result.font = font;
            result.raw = metrics.raw;
            result.lineSpacing = spacing;
            result.ascent = fm.ascent();
            result.height = fm.height();
            result.shrunk = size < spec.size;
            result.cut = cut;
            if (!fits) {
                // At the least size: keep the lines that fit and end the last one with an ellipsis.
                const int room = std::max(1, int(std::floor((box.height() + 0.5 - fm.height()) / spacing)) + 1);
                if (lines.size() > room) {
                    lines = lines.mid(0, room);
                    lines.last() += kEllipsis;
                    widths = widths.mid(0, room);
                    widths.last() = metrics.advance(lines.last());
                    result.cut = true;
                }
                for (int i = 0; i < lines.size(); ++i) {
                    if (widths.at(i) > box.width()) {
                        lines[i] = fm.elidedText(lines.at(i), Qt::ElideRight, box.width());
                        widths[i] = metrics.advance(lines.at(i));
                        result.cut = true;
                    }
                }
            }
            result.lines = lines;
            result.widths = widths;
            return result;
        }
        // The next size to try: in proportion to the overflow, never less than a quarter point smaller.
        double next = size - 0.25;
        if (widest > box.width() && fit != TextFit::Wrap) next = std::min(next, size * box.width() / widest);
        size = std::max(spec.minSize, std::floor(next * 4) / 4);
    }
}

void drawFitted(QPainter& painter, const FittedText& fitted, const QRectF& box, Qt::Alignment align) {
    if (fitted.lines.isEmpty()) return;
    painter.setFont(fitted.font);
    const double block = fitted.height + fitted.lineSpacing * (fitted.lines.size() - 1);
    double top = box.top();
    if (align & Qt::AlignVCenter)
        top = box.top() + (box.height() - block) / 2;
    else if (align & Qt::AlignBottom)
        top = box.bottom() - block;
    const double spacing = fitted.font.letterSpacing();
    for (int i = 0; i < fitted.lines.size(); ++i) {
        const QString& line = fitted.lines.at(i);
        if (line.isEmpty()) continue;
        const double width = fitted.widths.value(i);
        double x = box.left();
        if (align & Qt::AlignHCenter)
            x = box.left() + (box.width() - width) / 2;
        else if (align & Qt::AlignRight)
            x = box.right() - width;
        const QPointF baseline(x, top + fitted.ascent + i * fitted.lineSpacing);
        QList<quint32> indexes;
        QList<QPointF> advances;
        if (!glyphsOf(fitted.raw, line, indexes, advances)) {
            painter.drawText(baseline, line);
            continue;
        }
        QList<QPointF> positions;
        positions.reserve(indexes.size());
        double at = 0;
        for (const QPointF& a : advances) {
            positions.append(QPointF(at, 0));
            at += a.x() + spacing;
        }
        QGlyphRun run;
        run.setRawFont(fitted.raw);
        run.setGlyphIndexes(indexes);
        run.setPositions(positions);
        painter.drawGlyphRun(baseline, run);
    }
}

} // namespace zev::printing
