#include "printing/text_fit.h"

#include <QFontMetricsF>
#include <cmath>

namespace zev::printing {

namespace {

const QChar kEllipsis(0x2026);

// Greedy word wrap of one paragraph; a word wider than the box is cut with an ellipsis.
void wrapParagraph(const QString& paragraph, const QFontMetricsF& fm, double width, QStringList& out, bool& cut) {
    const QStringList words = paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString line;
    for (const QString& word : words) {
        const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (fm.horizontalAdvance(candidate) <= width) {
            line = candidate;
            continue;
        }
        if (!line.isEmpty()) out.append(line);
        if (fm.horizontalAdvance(word) <= width) {
            line = word;
        } else {
            out.append(fm.elidedText(word, Qt::ElideRight, width));
            cut = true;
            line.clear();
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

} // namespace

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
    QStringList source = paragraphs(text, dropBlankLines);
    if (fit != TextFit::Wrap) source = QStringList{source.join(QLatin1Char(' ')).simplified()};
    const bool mayShrink = fit != TextFit::Ellipsis;
    double size = spec.size;
    for (;;) {
        const QFont font = makeFont(spec, size);
        const QFontMetricsF fm(font, device);
        QStringList lines;
        bool cut = false;
        if (fit == TextFit::Wrap) {
            for (const QString& p : source)
                wrapParagraph(p, fm, box.width(), lines, cut);
        } else {
            lines = source;
        }
        const double spacing = fm.lineSpacing();
        const double height = fm.height() + spacing * (lines.size() - 1);
        double widest = 0;
        for (const QString& l : lines)
            widest = std::max(widest, fm.horizontalAdvance(l));
        const bool fits = !cut && widest <= box.width() && height <= box.height() + 0.5;
        const bool atLeast = !mayShrink || size <= spec.minSize + 1e-6;
        if (fits || atLeast) {
            result.font = font;
            result.lineSpacing = spacing;
            result.ascent = fm.ascent();
            result.shrunk = size < spec.size;
            result.cut = cut;
            if (!fits) {
                // At the least size: keep the lines that fit and end the last one with an ellipsis.
                const int room = std::max(1, int(std::floor((box.height() + 0.5 - fm.height()) / spacing)) + 1);
                if (lines.size() > room) {
                    lines = lines.mid(0, room);
                    lines.last() += kEllipsis;
                    result.cut = true;
                }
                for (QString& l : lines) {
                    if (fm.horizontalAdvance(l) > box.width()) {
                        l = fm.elidedText(l, Qt::ElideRight, box.width());
                        result.cut = true;
                    }
                }
            }
            result.lines = lines;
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
    const QFontMetricsF fm(fitted.font, painter.device());
    const double block = fm.height() + fitted.lineSpacing * (fitted.lines.size() - 1);
    double top = box.top();
    if (align & Qt::AlignVCenter)
        top = box.top() + (box.height() - block) / 2;
    else if (align & Qt::AlignBottom)
        top = box.bottom() - block;
    for (int i = 0; i < fitted.lines.size(); ++i) {
        const QString& line = fitted.lines.at(i);
        if (line.isEmpty()) continue;
        const double width = fm.horizontalAdvance(line);
        double x = box.left();
        if (align & Qt::AlignHCenter)
            x = box.left() + (box.width() - width) / 2;
        else if (align & Qt::AlignRight)
            x = box.right() - width;
        painter.drawText(QPointF(x, top + fitted.ascent + i * fitted.lineSpacing), line);
    }
}

} // namespace zev::printing
