#include "printing/report_renderer.h"

#include <atomic>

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
#include <optional>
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
        if (names.contains(foreignCountryName())) m_countryIndex = int(fields.indexOf(countryField()));
        m_homeCountry = options.homeCountry.trimmed().toUpper();
        m_usesPageCount = names.contains(QStringLiteral("PageCount"));
        if (layout.kind == Layout::Kind::Report)
            for (const Band* band : allBands())
                for (const Item& item : band->items)
                    if (item.kind == Item::Kind::Text && item.fit == TextFit::Column)
                        m_columnSize.insert(&item, item.font.size);
    }

    // One type size for each column over the whole run: the largest, down to the floor, at which every row's value
    // fits its lines. Reads the rows once when some column may be smaller than its size.
    // The columns that may still get smaller than their size, with their floor; empty when the sizes are known.
    QList<std::pair<const Item*, double>> openColumns() {
        QList<std::pair<const Item*, double>> open;
        if (m_options.memo && m_options.memo->sized) {
            m_columnSize = m_options.memo->columnSizes;
            return open;
        }
        for (auto it = m_columnSize.begin(); it != m_columnSize.end(); ++it) {
            const FontSpec& f = it.key()->font;
            const double floor = std::min(f.size, std::max(kColumnFloor, f.minSize));
            if (floor < f.size) open.append({it.key(), floor});
        }
        return open;
    }

    void keepSizes() {
        if (!m_options.memo) return;
        m_options.memo->columnSizes = m_columnSize;
        m_options.memo->sized = true;
    }

    // The pass that counts the pages sizes the columns as it goes: when no column got smaller on the way, its count
    // holds and the rows are read once; else they are counted again at the sizes found.
    RenderResult countAndSize() {
        m_sizing = openColumns();
        m_sizeChanged = false;
        RenderResult counted = pass(nullptr, 0);
        const bool again = !m_sizing.isEmpty() && m_sizeChanged;
        m_sizing.clear();
        if (!counted.ok) return counted;
        keepSizes();
        return again ? pass(nullptr, 0) : counted;
    }

    // A row read while the columns are sized: each open column gets as small as this row's value needs.
    void sizeFor(const Data& row) {
        for (const auto& [item, floor] : m_sizing) {
            double& size = m_columnSize[item];
            if (size <= floor + 1e-6) continue;
            const QString text = item->text.isConstant() ? item->text.source() : item->text.render(m_base, row);
            if (text.isEmpty()) continue;
            const double smaller = columnSizeFor(text, *item, size, floor);
            if (smaller < size) {
                size = smaller;
                m_sizeChanged = true;
            }
        }
    }

    bool sizeColumns(QString* error) {
        const QList<std::pair<const Item*, double>> open = openColumns();
        if (open.isEmpty()) return true;
        if (!m_rows.rewind()) {
            *error = QStringLiteral("le righe della stampa non si possono rileggere");
            return false;
        }
        QVariantList values;
        while (m_rows.next(values)) {
            const Data row = rowData(values, true);
            for (const auto& [item, floor] : open) {
                double& size = m_columnSize[item];
                if (size <= floor + 1e-6) continue;
                const QString text = item->text.isConstant() ? item->text.source() : item->text.render(m_base, row);
                if (text.isEmpty()) continue;
                size = columnSizeFor(text, *item, size, floor);
            }
        }
        if (!m_rows.error().isEmpty()) {
            *error = QStringLiteral("lettura delle righe interrotta: %1").arg(m_rows.error());
            return false;
        }
        keepSizes();
        return true;
    }

    // Whether a page's first row tells all a pass needs to start there: no group is open across pages and no total
    // sums the rows before it.
    bool pagesStartAfresh() const {
        return m_layout.kind == Layout::Kind::Report && m_layout.groups.isEmpty() && m_layout.totals.isEmpty();
    }

    // Checks what can be checked before a page is drawn: the pictures exist and can be read.
    bool prepare(QString* error) {
        const QList<const Band*> bands = allBands();
        for (const Band* band : bands) {
            for (const Item& item : band->items) {
                // Each picture is loaded once, however many bands show it. drawBand takes it from
                // m_pictures without a check, so this must succeed before a drawing pass.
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
        m_rowsBefore = 0;
        m_painter = nullptr;
        m_pageOpen = false;
        m_base.set("PageCount",
                   (pageCount < 0 ? kPendingPageCount : QString::number(pageCount)).toStdString());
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
        const bool needRows = canvas || !m_layout.groups.isEmpty() || !m_columnSize.isEmpty();
        if (needRows && !m_rows.rewind()) {
            result.error = QStringLiteral("le righe della stampa non si possono rileggere");
            return result;
        }
        QVariantList values;
        QStringList previousKeys;
        QList<qint64> groupRows(m_layout.groups.size(), 0);
        m_open = QList<std::optional<Data>>(m_layout.groups.size());
        m_runTotals = QList<double>(m_layout.totals.size(), 0);
        m_groupTotals = QList<QList<double>>(m_layout.groups.size(), m_runTotals);
        Data previous;
        qint64 done = 0;
        // Without groups every page holds the same number of rows, so a canvas that wants a later page first (a
        // preview showing page k, a print of a range) gets there by skipping rows instead of placing them.
        const bool recordStarts = !canvas && m_options.memo && pagesStartAfresh();
        if (recordStarts) m_options.memo->pageStarts.clear();
        m_pageStarts = recordStarts ? &m_options.memo->pageStarts : nullptr;
        if (canvas && canvas->firstPage() > 0 && rowsPerPage() == 0 && m_options.memo && pagesStartAfresh() &&
            canvas->firstPage() < m_options.memo->pageStarts.size()) {
            // Rows of varying height: the counting pass noted where each page starts.
            const qint64 skipped = m_options.memo->pageStarts.at(canvas->firstPage());
            if (skipped > 0 && skipped < total) {
                if (!m_rows.skip(skipped)) {
                    result.error = QStringLiteral("le righe della stampa non si possono rileggere");
                    return result;
                }
                done = skipped;
                m_page = canvas->firstPage();
            }
        } else if (canvas && canvas->firstPage() > 0) {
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
            m_rowsBefore = done;
            ++done;
            Data row = rowData(values, needRows);
            row.set("RowNumber", QString::number(done).toStdString());
            if (!m_sizing.isEmpty()) sizeFor(row);
            if (m_layout.kind == Layout::Kind::Labels) {
                placeLabel(row, done - 1 + leadingLabels(), result);
            } else {
                QStringList keys;
                for (const Group& g : m_layout.groups)
                    keys.append(g.key.render(m_base, row));
                int changed = done == 1 ? 0 : int(keys.size());
                for (int i = 0; i < keys.size() && changed == keys.size(); ++i)
                    if (keys.at(i) != previousKeys.at(i)) changed = i;
                if (done > 1)
                    for (int i = int(keys.size()) - 1; i >= changed; --i)
                        groupFooter(i, previousKeys.at(i), previous, groupRows.at(i), result);
                for (int i = changed; i < keys.size(); ++i)
                    m_open[i].reset();
                for (int i = changed; i < keys.size(); ++i) {
                    groupRows[i] = 0;
                    m_groupTotals[i].fill(0);
                    groupHeader(i, keys.at(i), row, result);
                }
                for (qint64& n : groupRows)
                    ++n;
                addTotals(row);
                if (!groupRows.isEmpty()) row.set("GroupRowNumber", QString::number(groupRows.last()).toStdString());
                place(m_layout.detail, row, result);
                previousKeys = keys;
                previous = std::move(row);
            }
            if (done % 500 == 0 && ((m_options.progress && canvas && !m_options.progress(done, total)) ||
                                    (m_options.stop && m_options.stop->load(std::memory_order_relaxed)))) {
                result.stopped = true;
                result.error = QStringLiteral("stampa interrotta");
                return result;
            }
        }
        if (needRows && !m_rows.error().isEmpty()) {
            result.error = QStringLiteral("lettura delle righe interrotta: %1").arg(m_rows.error());
            return result;
        }
        m_rowsBefore = done;
        if (m_layout.kind == Layout::Kind::Report) {
            if (done > 0)
                for (int i = int(m_layout.groups.size()) - 1; i >= 0; --i)
                    groupFooter(i, previousKeys.at(i), previous, groupRows.at(i), result);
            if (m_layout.summary.present()) {
                Data d = done > 0 ? previous : m_base;
                setTotals(d, m_runTotals);
                place(m_layout.summary, d, result);
            }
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
        if (!m_layout.groups.isEmpty() || !m_columnSize.isEmpty() || m_layout.summary.present()) return 0;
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
        QList<const Band*> bands{&m_layout.pageHeader, &m_layout.detail, &m_layout.summary, &m_layout.pageFooter};
        for (const Group& g : m_layout.groups)
            bands << &g.header << &g.footer;
        return bands;
    }

    // The row's own values; the report variables stay in m_base, under them when a text is rendered.
    Data rowData(const QVariantList& values, bool haveRow) const {
        Data d;
        if (!haveRow) return d;
        for (const auto& [index, name] : m_usedFields) {
            const QVariant& v = index < values.size() ? values.at(index) : QVariant();
            // A flag that is set reads "Sì" and opens its section; one that is not set is empty and false.
            if (v.typeId() == QMetaType::Bool)
                d.set(name, v.toBool() ? Data(std::string("Sì")) : Data(false));
            else
                d.set(name, textData(valueText(v)));
        }
        if (m_countryIndex >= 0) {
            const QString country = m_countryIndex < values.size() ? values.at(m_countryIndex).toString() : QString();
            d.set(foreignCountryName().toStdString(),
                  textData(country.trimmed().toUpper() == m_homeCountry ? QString() : country));
        }
        return d;
    }

    double contentTop() const { return m_layout.margins.top() + m_layout.pageHeader.height; }
    double contentBottom() const {
        return m_layout.pageSizeMm().height() - m_layout.margins.bottom() - m_layout.pageFooter.height;
    }

    void startPage(const Data& row) {
        if (m_pageStarts) m_pageStarts->append(m_rowsBefore);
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
            repeatGroupHeaders();
        }
    }

    // A page that goes on with open groups starts with their headers again, marked "(segue)": the headers that
    // print it.
    void repeatGroupHeaders() {
        const auto lines = std::move(m_columnLines);
        const auto shift = std::move(m_shift);
        for (int i = 0; i < m_open.size(); ++i) {
            const Band& header = m_layout.groups.at(i).header;
            if (!m_open.at(i) || !header.present() || !readsSegue(header)) continue;
            Data d = *m_open.at(i);
            d.set("Segue", std::string("(segue)"));
            d.set("PageNumber", QString::number(m_page).toStdString());
            const double growth = layColumns(header, d);
            drawBand(header, m_layout.margins.left(), m_y, d, growth);
            m_y += header.height + growth;
        }
        m_columnLines = lines;
        m_shift = shift;
    }

    static bool readsSegue(const Band& band) {
        for (const Item& item : band.items)
            if (item.text.names().contains(QStringLiteral("Segue"))) return true;
        return false;
    }

    // What a row adds to the totals of the run and of every group it is in.
    void addTotals(const Data& row) {
        for (int t = 0; t < m_layout.totals.size(); ++t) {
            const Total& total = m_layout.totals.at(t);
            const QString text = total.value.render(m_base, row).trimmed();
            double v = 0;
            if (total.kind == Total::Kind::Count) {
                v = text.isEmpty() ? 0 : 1;
            } else if (!text.isEmpty()) {
                bool ok = false;
                v = italian().toDouble(text, &ok);
                if (!ok) v = text.toDouble(&ok);
                if (!ok) v = 0;
            }
            m_runTotals[t] += v;
            for (QList<double>& g : m_groupTotals)
                g[t] += v;
        }
    }

    void setTotals(Data& d, const QList<double>& values) const {
        for (int t = 0; t < m_layout.totals.size(); ++t) {
            const double v = values.value(t);
            const QString text = std::abs(v - std::round(v)) < 1e-9 ? QString::number(qint64(std::llround(v)))
                                                                     : italian().toString(v, 'g', 15);
            d.set(m_layout.totals.at(t).name.toStdString(), text.toStdString());
        }
    }

    static QRectF extent(const Item& item) {
        return item.kind == Item::Kind::Line ? QRectF(item.line.p1(), item.line.p2()).normalized() : item.rect;
    }

    // The columns of a band laid out for one row, and what the band grows by for their second lines. What stands
    // under a column that took two lines moves down with it, so that stacked lines of a row never overlap.
    double layColumns(const Band& band, const Data& row) {
        m_columnLines.clear();
        m_shift.clear();
        if (m_columnSize.isEmpty()) return 0;
        QList<std::pair<const Item*, double>> grown; // the columns that took more than one line, with their growth
        for (const Item& item : band.items) {
            if (item.kind != Item::Kind::Text || item.fit != TextFit::Column) continue;
            const QString text = item.text.isConstant() ? item.text.source() : item.text.render(m_base, row);
            const double size = m_columnSize.value(&item, item.font.size);
            ColumnLines lines = columnLines(text, item, size);
            if (lines.lines.size() > 1) grown.append({&item, (lines.lines.size() - 1) * lines.lineSpacingMm});
            m_columnLines.insert(&item, std::move(lines));
        }
        if (grown.isEmpty()) return 0;
        // Top to bottom, so that a column's own shift is known before what stands under it.
        QList<const Item*> items;
        for (const Item& item : band.items)
            items.append(&item);
        std::stable_sort(items.begin(), items.end(),
                         [](const Item* a, const Item* b) { return extent(*a).top() < extent(*b).top(); });
        double bottom = 0, grownBottom = 0;
        for (const Item* item : items) {
            const QRectF r = extent(*item);
            double shift = 0;
            for (const auto& [column, growth] : grown) {
                const QRectF c = column->rect;
                if (column != item && c.bottom() <= r.top() + 0.01 && c.left() < r.right() && r.left() < c.right())
                    shift = std::max(shift, m_shift.value(column) + growth);
            }
            if (shift > 0) m_shift.insert(item, shift);
            double own = 0;
            for (const auto& [column, growth] : grown)
                if (column == item) own = growth;
            bottom = std::max(bottom, r.bottom());
            grownBottom = std::max(grownBottom, r.bottom() + shift + own);
        }
        return std::max(0.0, grownBottom - bottom);
    }

    void place(const Band& band, const Data& row, RenderResult& result) {
        if (!band.present()) return;
        const double growth = layColumns(band, row);
        room(band.height + growth, row);
        // A pass that only counts the pages draws nothing: no copy of the row for the drawing.
        if (m_painter) {
            Data d = row;
            d.set("PageNumber", QString::number(m_page).toStdString());
            result.barcodesNotDrawn += drawBand(band, m_layout.margins.left(), m_y, d, growth);
        }
        m_y += band.height + growth;
        if (m_canvas) m_last = Data(row);
    }

    void groupHeader(int level, const QString& key, const Data& row, RenderResult& result) {
        const Band& header = m_layout.groups.at(level).header;
        if (key.isEmpty()) return;
        if (header.present()) {
            // A group header never stands alone at the foot of a page: at least two of its rows go with it.
            room(header.height + 2 * m_layout.detail.height, row);
            place(header, row, result);
        }
        m_open[level] = row;
    }

    void groupFooter(int level, const QString& key, const Data& last, qint64 rows, RenderResult& result) {
        if (key.isEmpty()) return;
        Data d = last;
        d.set("GroupRowCount", QString::number(rows).toStdString());
        setTotals(d, m_groupTotals.at(level));
        place(m_layout.groups.at(level).footer, d, result);
        m_open[level].reset();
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

    // Draws the band's items with its top left corner at (x, y) mm; returns the barcodes it could not draw. A band
    // grown by `growth` mm for its columns' second lines keeps the rules and boxes along its foot at its foot.
    int drawBand(const Band& band, double x, double y, const Data& data, double growth = 0) {
        if (!m_painter) return 0;
        QPainter& p = *m_painter;
        int notDrawn = 0;
        const double foot = band.height - 0.5;
        const double top = y;
        for (const Item& item : band.items) {
            y = top + m_shift.value(&item);
            switch (item.kind) {
            case Item::Kind::Text: {
                if (item.fit == TextFit::Column && m_layout.kind == Layout::Kind::Report) {
                    auto laid = m_columnLines.constFind(&item);
                    // The page header and footer are laid out as they are drawn.
                    const ColumnLines lines =
                        laid != m_columnLines.constEnd()
                            ? *laid
                            : columnLines(item.text.isConstant() ? item.text.source() : item.text.render(m_base, data),
                                          item, m_columnSize.value(&item, item.font.size));
                    if (lines.lines.isEmpty()) break;
                    QRectF rect = item.rect;
                    rect.setHeight(rect.height() + (lines.lines.size() - 1) * lines.lineSpacingMm);
                    const FittedText fitted = fittedLines(lines.lines, item.font,
                                                          m_columnSize.value(&item, item.font.size), p.device());
                    p.setPen(item.color);
                    drawFitted(p, fitted, dots(x, y, rect), item.align);
                    break;
                }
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
                    const FittedText fitted = fitText(item.text.render(m_base, data), item.font, item.fit, item.dropBlankLines,
                                                      box.size(), p.device());
                    p.setPen(item.color);
                    drawFitted(p, fitted, box, item.align);
                }
                if (turned) p.restore();
                break;
            }
            case Item::Kind::Line: {
                p.setPen(QPen(item.color, item.penWidth * m_dpm, Qt::SolidLine, Qt::FlatCap));
                QLineF line = item.line;
                if (growth > 0 && line.y1() >= foot && line.y2() >= foot) line.translate(0, top + growth - y);
                p.drawLine(QPointF((x + line.x1()) * m_dpm, (y + line.y1()) * m_dpm),
                           QPointF((x + line.x2()) * m_dpm, (y + line.y2()) * m_dpm));
                break;
            }
            case Item::Kind::Box: {
                p.setPen(item.penWidth > 0 ? QPen(item.color, item.penWidth * m_dpm) : QPen(Qt::NoPen));
                p.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
                QRectF rect = item.rect;
                if (growth > 0 && rect.bottom() >= foot) rect.setBottom(rect.bottom() + top + growth - y);
                p.drawRect(dots(x, y, rect));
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
                const QString text = item.text.render(m_base, data).trimmed();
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
    int m_countryIndex = -1; // of the card's country, when the layout asks whether it is foreign
    QString m_homeCountry;
    QHash<QString, QImage> m_pictures;
    QHash<const Item*, FittedText> m_constantTexts;
    QHash<const Item*, double> m_columnSize;         // the type size of each column for this run
    QHash<const Item*, ColumnLines> m_columnLines; // the columns of the band being placed
    QHash<const Item*, double> m_shift;
    QList<std::pair<const Item*, double>> m_sizing; // the columns sized while the pass that counts reads the rows
    bool m_sizeChanged = false;
    QList<qint64>* m_pageStarts = nullptr; // noting where each page starts, in the counting pass
    qint64 m_rowsBefore = 0;
    QList<std::optional<Data>> m_open; // each group level's first row while the group is open
    QList<double> m_runTotals;
    QList<QList<double>> m_groupTotals;             // how far its items move down under the columns above them
    PageCanvas* m_canvas = nullptr;
    QPainter* m_painter = nullptr;
    double m_dpm = 1;
    // Pages started so far: the index of the next page and the number of the current one.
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
        // Fifteen digits hide binary noise: 0.1 + 0.2 prints as "0,3".
        return italian().toString(value.toDouble(), 'g', 15);
    case QMetaType::Bool:
        // rowData handles flags itself, so a printed page shows a blank and not "No" for one that
        // is not set.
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
    if (options.countPending && pageCount <= 0) {
        run.openColumns(); // the sizes learnt so far, if any; nothing is read to find them
        pageCount = -1;
    } else if (pageCount <= 0 && run.usesPageCount()) {
        const RenderResult counted = run.countAndSize();
        if (!counted.ok) return fail(counted.error);
        pageCount = counted.pages;
    } else if (!run.sizeColumns(&error)) {
        return fail(error);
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
    RenderResult counted = run.countAndSize();
    if (!counted.ok)
        counted.error = QStringLiteral("Stampa con il layout \"%1\" non riuscita: %2.").arg(layout.name, counted.error);
    return counted;
}

} // namespace zev::printing
