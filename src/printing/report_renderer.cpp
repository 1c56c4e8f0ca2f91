#include "printing/report_renderer.h"

#include "printing/barcode.h"
#include "printing/text_fit.h"
#include "utilities/dates.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QLocale>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <kainjow/mustache.hpp>

namespace zev::printing {

namespace {

using Data = kainjow::mustache::data;

// Wider bars than this only make a short number's barcode heavy; readers want about a third of a millimetre.
constexpr double kMaxModuleMm = 0.5;

const QLocale& italian() {
    static const QLocale locale = [] {
        QLocale l(QLocale::Italian, QLocale::Italy);
        l.setNumberOptions(QLocale::OmitGroupSeparator);
        return l;
    }();
    return locale;
}

// A blank text is false for a section, so that {{#ente}}...{{/ente}} leaves out what a card does not have.
Data textData(const QString& text) {
    if (text.trimmed().isEmpty()) return Data(false);
    return Data(text.toStdString());
}

class Run {
public:
    Run(const Layout& layout, RowSource& rows, const ReportVariables& variables, const RenderOptions& options)
        : m_layout(layout), m_rows(rows), m_options(options) {
        const QDate today = options.today.isValid() ? options.today : QDate::currentDate();
        for (auto it = variables.begin(); it != variables.end(); ++it)
            m_base.set(it.key().toStdString(), textData(it.value()));
        m_base.set("Today", dateText(today).toStdString());
        m_base.set("TodayLong", longItalianDate(today).toStdString());
        m_base.set("RowCount", QString::number(rows.count()).toStdString());
        QSet<QString> names;
        for (const TextTemplate* t : layout.templates())
            names.unite(t->names());
        const QStringList fields = rows.fields();
        for (int i = 0; i < fields.size(); ++i)
            if (names.contains(fields.at(i))) m_usedFields.append({i, fields.at(i).toStdString()});
        m_usesPageCount = names.contains(QStringLiteral("PageCount"));
    }

    // Checks what can be checked before a page is drawn: the pictures exist and can be read.
    bool prepare(QString* error) {
        const QList<const Band*> bands = allBands();
        for (const Band* band : bands) {
            for (const Item& item : band->items) {
                if (item.kind != Item::Kind::Picture || m_pictures.contains(item.picture)) continue;
                const QString path = QDir(m_options.programFolder).filePath(item.picture);
                QImage image(path);
                if (image.isNull()) {
                    *error = QStringLiteral("l'immagine \"%1\" non si trova o non si può leggere")
                                 .arg(QDir::toNativeSeparators(path));
                    return false;
                }
                m_pictures.insert(item.picture, image);
            }
        }
        return true;
    }

    bool usesPageCount() const { return m_usesPageCount; }

    // One pass over the rows. Without a canvas it only counts the pages.
    RenderResult pass(PageCanvas* canvas, int pageCount) {
        RenderResult result;
        m_canvas = canvas;
        m_dpm = canvas ? canvas->dotsPerMm() : 1;
        m_page = 0;
        m_painter = nullptr;
        m_pageOpen = false;
        m_base.set("PageCount", QString::number(pageCount).toStdString());
        const qint64 total = m_rows.count();
        // Counting a list whose pages all hold the same number of rows is a division.
        if (!canvas) {
            if (const qint64 perPage = rowsPerPage(); perPage > 0) {
                result.ok = true;
                result.rows = total;
                const qint64 used = total + leadingLabels();
                result.pages = total == 0 ? 1 : int((used + perPage - 1) / perPage);
                return result;
            }
        }
        const bool needRows = canvas || !m_layout.groups.isEmpty();
        if (needRows && !m_rows.rewind()) {
            result.error = QStringLiteral("le righe della stampa non si possono rileggere");
            return result;
        }
        QVariantList values;
        QStringList previousKeys;
        QList<qint64> groupRows(m_layout.groups.size(), 0);
        Data previous;
        qint64 done = 0;
        // Without groups every page holds the same number of rows, so a canvas that wants a later page first (a
        // preview showing page k, a print of a range) gets there by skipping rows instead of placing them.
        if (canvas && canvas->firstPage() > 0) {
            const qint64 skipped = qint64(canvas->firstPage()) * rowsPerPage() - leadingLabels();
            if (skipped > 0 && skipped < total) {
                if (!m_rows.skip(skipped)) {
                    result.error = QStringLiteral("le righe della stampa non si possono rileggere");
                    return result;
                }
                done = skipped;
                m_page = canvas->firstPage();
            }
        }
        for (;;) {
            // The page being filled is not wanted, nor any after it: the rest would be read for nothing.
            if (canvas && m_page > 0 && !canvas->wants(m_page - 1)) {
                result.ok = true;
                result.partial = true;
                result.rows = done;
                result.pages = pageCount > 0 ? pageCount : m_page - 1;
                if (m_pageOpen) {
                    if (m_canvas) m_canvas->endPage();
                    m_pageOpen = false;
                }
                return result;
            }
            if (needRows) {
                if (!m_rows.next(values)) break;
            } else if (done >= total) {
                break;
            }
            ++done;
            Data row = rowData(values, needRows);
            row.set("RowNumber", QString::number(done).toStdString());
            if (m_layout.kind == Layout::Kind::Labels) {
                placeLabel(row, done - 1 + leadingLabels(), result);
            } else {
                QStringList keys;
                for (const Group& g : m_layout.groups)
                    keys.append(g.key.render(row));
                int changed = done == 1 ? 0 : int(keys.size());
                for (int i = 0; i < keys.size() && changed == keys.size(); ++i)
                    if (keys.at(i) != previousKeys.at(i)) changed = i;
                if (done > 1)
                    for (int i = int(keys.size()) - 1; i >= changed; --i)
                        groupFooter(i, previous, groupRows.at(i), result);
                for (int i = changed; i < keys.size(); ++i) {
                    groupRows[i] = 0;
                    groupHeader(i, row, result);
                }
                for (qint64& n : groupRows)
                    ++n;
                if (!groupRows.isEmpty()) row.set("GroupRowNumber", QString::number(groupRows.last()).toStdString());
                place(m_layout.detail, row, result);
                previousKeys = keys;
                previous = Data(row);
            }
            if (m_options.progress && done % 500 == 0 && canvas && !m_options.progress(done, total)) {
                result.stopped = true;
                result.error = QStringLiteral("stampa interrotta");
                return result;
            }
        }
        if (needRows && !m_rows.error().isEmpty()) {
            result.error = QStringLiteral("lettura delle righe interrotta: %1").arg(m_rows.error());
            return result;
        }
        if (m_layout.kind == Layout::Kind::Report) {
            if (done > 0)
                for (int i = int(m_layout.groups.size()) - 1; i >= 0; --i)
                    groupFooter(i, previous, groupRows.at(i), result);
            if (!m_pageOpen) startPage(done > 0 ? previous : m_base);
            endPage(done > 0 ? previous : m_base);
        } else {
            if (!m_pageOpen) startPage(m_base);
            endPage(m_base);
        }
        if (m_options.progress && canvas) m_options.progress(done, total);
        result.ok = true;
        result.rows = done;
        result.pages = m_page;
        return result;
    }

private:
    // The rows every page holds when that does not depend on the rows (no groups); 0 when it does.
    qint64 rowsPerPage() const {
        if (!m_layout.groups.isEmpty()) return 0;
        if (m_layout.kind == Layout::Kind::Labels) return m_layout.labels.perPage();
        const double height = m_layout.detail.height;
        if (height <= 0) return 0;
        return qint64(std::floor((contentBottom() - contentTop() + 1e-6) / height));
    }

    // The labels of the first sheet left blank before the first row's.
    qint64 leadingLabels() const {
        if (m_layout.kind != Layout::Kind::Labels) return 0;
        return std::clamp<qint64>(m_options.firstLabel, 0, m_layout.labels.perPage() - 1);
    }

    QList<const Band*> allBands() const {
        QList<const Band*> bands{&m_layout.pageHeader, &m_layout.detail, &m_layout.pageFooter};
        for (const Group& g : m_layout.groups)
            bands << &g.header << &g.footer;
        return bands;
    }

    Data rowData(const QVariantList& values, bool haveRow) const {
        Data d = m_base;
        if (!haveRow) return d;
        for (const auto& [index, name] : m_usedFields) {
            const QVariant& v = index < values.size() ? values.at(index) : QVariant();
            // A flag that is set reads "Sì" and opens its section; one that is not set is empty and false.
            if (v.typeId() == QMetaType::Bool)
                d.set(name, v.toBool() ? Data(std::string("Sì")) : Data(false));
            else
                d.set(name, textData(valueText(v)));
        }
        return d;
    }

    double contentTop() const { return m_layout.margins.top() + m_layout.pageHeader.height; }
    double contentBottom() const {
        return m_layout.pageSizeMm().height() - m_layout.margins.bottom() - m_layout.pageFooter.height;
    }

    void startPage(const Data& row) {
        m_painter = m_canvas ? m_canvas->beginPage(m_page) : nullptr;
        ++m_page;
        m_pageOpen = true;
        m_y = contentTop();
        if (m_layout.pageHeader.present()) {
            Data d = row;
            d.set("PageNumber", QString::number(m_page).toStdString());
            drawBand(m_layout.pageHeader, m_layout.margins.left(), m_layout.margins.top(), d);
        }
    }

    void endPage(const Data& row) {
        if (m_layout.pageFooter.present()) {
            Data d = row;
            d.set("PageNumber", QString::number(m_page).toStdString());
            drawBand(m_layout.pageFooter, m_layout.margins.left(), contentBottom(), d);
        }
        if (m_canvas) m_canvas->endPage();
        m_painter = nullptr;
        m_pageOpen = false;
    }

    // Makes room for `height` on the page, starting a new page when the band would cross the page footer.
    void room(double height, const Data& row) {
        if (!m_pageOpen) {
            startPage(row);
            return;
        }
        if (m_y + height > contentBottom() + 1e-6) {
            endPage(m_last);
            startPage(row);
        }
    }

    void place(const Band& band, const Data& row, RenderResult& result) {
        if (!band.present()) return;
        room(band.height, row);
        Data d = row;
        d.set("PageNumber", QString::number(m_page).toStdString());
        result.barcodesNotDrawn += drawBand(band, m_layout.margins.left(), m_y, d);
        m_y += band.height;
        m_last = Data(row);
    }

    void groupHeader(int level, const Data& row, RenderResult& result) {
        const Band& header = m_layout.groups.at(level).header;
        if (!header.present()) return;
        // A group header never stands alone at the foot of a page.
        room(header.height + m_layout.detail.height, row);
        place(header, row, result);
    }

    void groupFooter(int level, const Data& last, qint64 rows, RenderResult& result) {
        Data d = last;
        d.set("GroupRowCount", QString::number(rows).toStdString());
        place(m_layout.groups.at(level).footer, d, result);
    }

    void placeLabel(const Data& row, qint64 index, RenderResult& result) {
        const LabelGrid& g = m_layout.labels;
        const int slot = int(index % g.perPage());
        if (slot == 0 || !m_pageOpen) {
            if (m_pageOpen) endPage(m_base);
            startPage(m_base);
        }
        const double x = g.left + (slot % g.columns) * (g.width + g.columnGap) + m_options.labelOffsetMm.x();
        const double y = g.top + double(slot / g.columns) * (g.height + g.rowGap) + m_options.labelOffsetMm.y();
        if (m_painter) {
            m_painter->save();
            m_painter->setClipRect(QRectF(x * m_dpm, y * m_dpm, g.width * m_dpm, g.height * m_dpm));
        }
        Data d = row;
        d.set("PageNumber", QString::number(m_page).toStdString());
        result.barcodesNotDrawn += drawBand(m_layout.detail, x, y, d);
        if (m_painter) m_painter->restore();
    }

    QRectF dots(double originX, double originY, const QRectF& mm) const {
        return QRectF((originX + mm.x()) * m_dpm, (originY + mm.y()) * m_dpm, mm.width() * m_dpm, mm.height() * m_dpm);
    }

    // Draws the band's items with its top left corner at (x, y) mm; returns the barcodes it could not draw.
    int drawBand(const Band& band, double x, double y, const Data& data) {
        if (!m_painter) return 0;
        QPainter& p = *m_painter;
        int notDrawn = 0;
        for (const Item& item : band.items) {
            switch (item.kind) {
            case Item::Kind::Text: {
                QRectF box = dots(x, y, item.rect);
                // Turned half a turn about the box's centre: the box stays where it is, its text reads from the
                // other side.
                const bool turned = item.upsideDown;
                if (turned) {
                    p.save();
                    p.translate(box.center());
                    p.rotate(180);
                    box.moveCenter(QPointF(0, 0));
                }
                if (item.text.isConstant()) {
                    auto cached = m_constantTexts.find(&item);
                    if (cached == m_constantTexts.end())
                        cached = m_constantTexts.insert(&item, fitText(item.text.source(), item.font, item.fit,
                                                                       item.dropBlankLines, box.size(), p.device()));
                    p.setPen(item.color);
                    drawFitted(p, *cached, box, item.align);
                } else {
                    const FittedText fitted = fitText(item.text.render(data), item.font, item.fit, item.dropBlankLines,
                                                      box.size(), p.device());
                    p.setPen(item.color);
                    drawFitted(p, fitted, box, item.align);
                }
                if (turned) p.restore();
                break;
            }
            case Item::Kind::Line: {
                p.setPen(QPen(item.color, item.penWidth * m_dpm, Qt::SolidLine, Qt::FlatCap));
                p.drawLine(QPointF((x + item.line.x1()) * m_dpm, (y + item.line.y1()) * m_dpm),
                           QPointF((x + item.line.x2()) * m_dpm, (y + item.line.y2()) * m_dpm));
                break;
            }
            case Item::Kind::Box: {
                p.setPen(item.penWidth > 0 ? QPen(item.color, item.penWidth * m_dpm) : QPen(Qt::NoPen));
                p.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
                p.drawRect(dots(x, y, item.rect));
                p.setBrush(Qt::NoBrush);
                break;
            }
            case Item::Kind::Picture: {
                const QImage& image = m_pictures[item.picture];
                const QRectF box = dots(x, y, item.rect);
                QSizeF size = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio);
                p.drawImage(QRectF(box.center() - QPointF(size.width() / 2, size.height() / 2), size), image);
                break;
            }
            case Item::Kind::Barcode: {
                const QString text = item.text.render(data).trimmed();
                if (text.isEmpty()) break;
                if (!drawBarcode(p, encodeCode128(text), dots(x, y, item.rect), kMaxModuleMm * m_dpm)) ++notDrawn;
                break;
            }
            }
        }
        return notDrawn;
    }

    const Layout& m_layout;
    RowSource& m_rows;
    const RenderOptions& m_options;
    Data m_base;
    Data m_last;
    QList<std::pair<int, std::string>> m_usedFields;
    bool m_usesPageCount = false;
    QHash<QString, QImage> m_pictures;
    QHash<const Item*, FittedText> m_constantTexts;
    PageCanvas* m_canvas = nullptr;
    QPainter* m_painter = nullptr;
    double m_dpm = 1;
    int m_page = 0;
    bool m_pageOpen = false;
    double m_y = 0;
};

} // namespace

QString valueText(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return dateText(value.toDate());
    case QMetaType::QDateTime:
        return dateTimeText(value.toDateTime());
    case QMetaType::Double:
    case QMetaType::Float:
        return italian().toString(value.toDouble(), 'g', 15);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("Sì") : QStringLiteral("No");
    default:
        return value.toString();
    }
}

QString longItalianDate(const QDate& date) {
    return date.isValid() ? italian().toString(date, QStringLiteral("dddd d MMMM yyyy")) : QString();
}

RenderResult renderReport(const Layout& layout, RowSource& rows, const ReportVariables& variables, PageCanvas& canvas,
                          const RenderOptions& options) {
    RenderResult failed;
    const auto fail = [&failed, &layout](const QString& what) {
        failed.error = QStringLiteral("Stampa con il layout \"%1\" non riuscita: %2.").arg(layout.name, what);
        return failed;
    };
    Run run(layout, rows, variables, options);
    QString error;
    if (!run.prepare(&error)) return fail(error);
    int pageCount = options.knownPageCount;
    if (pageCount <= 0 && run.usesPageCount()) {
        const RenderResult counted = run.pass(nullptr, 0);
        if (!counted.ok) return fail(counted.error);
        pageCount = counted.pages;
    }
    if (!canvas.begin(layout, &error)) return fail(error);
    RenderResult result = run.pass(&canvas, pageCount);
    const bool finished = canvas.finish(&error);
    if (!result.ok) {
        const RenderResult r = fail(result.error);
        result.ok = false;
        result.error = r.error;
        return result;
    }
    if (!finished) return fail(error);
    return result;
}

RenderResult countPages(const Layout& layout, RowSource& rows, const ReportVariables& variables,
                        const RenderOptions& options) {
    Run run(layout, rows, variables, options);
    RenderResult counted = run.pass(nullptr, 0);
    if (!counted.ok)
        counted.error = QStringLiteral("Stampa con il layout \"%1\" non riuscita: %2.").arg(layout.name, counted.error);
    return counted;
}

} // namespace zev::printing
