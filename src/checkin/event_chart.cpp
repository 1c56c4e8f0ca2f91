/*
 * Gathers the figures of one event and draws them as a chart: four totals as centred bars above,
 * the arrivals in ten-minute steps below. readEventChart queries the database and fills an
 * EventChartData; drawEventChart works from that alone, so the PNG, the painted page and the print
 * show the same picture. Its measures derive from the area it is given, which lets it serve
 * devices of different resolution.
 */
#include "checkin/event_chart.h"

#include "infobase/queries/checkin_log.h"

#include <QImage>
#include <QPagedPaintDevice>
#include <QPageSize>
#include <QPainter>

#include <algorithm>

namespace zev::checkin {

namespace {

// Must agree with the 10 minutes in stepOf: the step numbers below are seconds divided by this.
constexpr qint64 kStepSeconds = 600;

QDateTime stepOf(const QDateTime& when) {
    const QTime t = when.time();
    // Rounds down to the step and drops the seconds: 19:47:30 gives 47 - 7 = 40, so 19:40.
    return QDateTime(when.date(), QTime(t.hour(), t.minute() - t.minute() % 10));
}

} // namespace

QList<QPair<QDateTime, int>> arrivalsPerTenMinutes(const QList<QPair<QDateTime, int>>& entries) {
    QList<QPair<QDateTime, int>> out;
    if (entries.isEmpty()) return out;
    // The entries may come in any order, so both ends are searched for.
    QDateTime first = stepOf(entries.first().first), last = first;
    for (const auto& e : entries) {
        first = std::min(first, stepOf(e.first));
        last = std::max(last, stepOf(e.first));
    }
    // An event is an evening: a log that spans more than a day would only be an unreadable chart.
    const qint64 steps = std::min<qint64>(first.secsTo(last) / kStepSeconds + 1, 24 * 6);
    // Steps without arrivals are kept at 0, so that the time axis stays even.
    for (qint64 i = 0; i < steps; ++i) out.append({first.addSecs(i * kStepSeconds), 0});
    for (const auto& e : entries) {
        const qint64 i = first.secsTo(stepOf(e.first)) / kStepSeconds;
        // Entries past the cap are left out, not added to the last bar. What is summed is persons,
        // not scans.
        if (i >= 0 && i < steps) out[i].second += e.second;
    }
    return out;
}

EventChartData readEventChart(Database& db, int slot, const QString& eventName, DbResult* result) {
    EventChartData data;
    data.title = eventName.isEmpty() ? QStringLiteral("Evento %1").arg(slot) : eventName;
    DbResult r;
    const DoorCounts counts = doorCounts(db, slot, &r);
    // If the counts cannot be read, the arrivals are not asked for and `r` keeps that failure;
    // otherwise `r` passes to the second query. The title is set in either case.
    if (r) {
        data.invited = counts.invited;
        data.answered = counts.answered;
        data.confirmedPersons = counts.confirmedPersons;
        data.presentPersons = counts.presentPersons;
        data.arrivals = arrivalsPerTenMinutes(liveEntryMoments(db, slot, &r));
    }
    if (result) *result = r;
    return data;
}

void drawEventChart(QPainter& painter, const QRectF& area, const EventChartData& data) {
    // Pairs with a restore on both ways out, so the caller's font and pen come back unchanged.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(area, Qt::white);
    // A fortieth of the shorter side is the measure for margins and fonts: an area of 1200 by 800
    // gives 20, and a title of 32 pixels. Fonts never go below 8 pixels.
    const double unit = std::min(area.width(), area.height()) / 40.0;
    QFont font = painter.font();
    font.setPixelSize(int(std::max(8.0, unit * 1.6)));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QRectF titleBox(area.left(), area.top(), area.width(), unit * 3);
    painter.drawText(titleBox, Qt::AlignCenter, data.title);

    // The funnel: one bar a stage, as wide as its share of the invitations.
    const QRectF funnel(area.left() + unit, titleBox.bottom() + unit, area.width() - 2 * unit, area.height() * 0.42);
    const struct {
        QString caption;
        qint64 value;
        QColor colour;
    } stages[] = {{QStringLiteral("Invitati"), data.invited, QColor(0x42, 0x65, 0x9e)},
                  {QStringLiteral("Risposte"), data.answered, QColor(0x2e, 0x86, 0xab)},
                  {QStringLiteral("Confermati (persone)"), data.confirmedPersons, QColor(0x43, 0xa0, 0x47)},
                  {QStringLiteral("Presenti (persone)"), data.presentPersons, QColor(0xf5, 0x9e, 0x0b)}};
    // The scale is the largest of the four figures, not the invitations, because the last two
    // count persons and can exceed them. The lower bound of 1 avoids a division by zero for an
    // event without figures.
    const qint64 widest = std::max<qint64>(1, std::max({data.invited, data.answered, data.confirmedPersons,
                                                        data.presentPersons}));
    const double rowHeight = funnel.height() / 4.0;
    font.setBold(false);
    font.setPixelSize(int(std::max(8.0, unit * 1.2)));
    painter.setFont(font);
    const double labelWidth = funnel.width() * 0.28;
    for (int i = 0; i < 4; ++i) {
        const double top = funnel.top() + i * rowHeight;
        // Six units at the right are left for the figure.
        const double barSpace = funnel.width() - labelWidth - unit * 6;
        // With 200 invited and 250 persons confirmed as the largest figure, the bar of the invited
        // takes 200 / 250 = 80% of the space.
        const double width = barSpace * double(stages[i].value) / double(widest);
        // Half of the unused space goes on each side, which centres the bars and gives the funnel
        // its shape.
        const QRectF bar(funnel.left() + labelWidth + (barSpace - width) / 2, top + rowHeight * 0.15, width,
                         rowHeight * 0.7);
        painter.fillRect(bar, stages[i].colour);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(funnel.left(), top, labelWidth, rowHeight), Qt::AlignVCenter | Qt::AlignLeft,
                         stages[i].caption);
        painter.drawText(QRectF(funnel.right() - unit * 6, top, unit * 6, rowHeight), Qt::AlignVCenter | Qt::AlignRight,
                         QString::number(stages[i].value));
    }

    // The arrivals per ten minutes.
    const QRectF plot(area.left() + unit * 4, funnel.bottom() + unit * 3, area.width() - unit * 6,
                      area.bottom() - funnel.bottom() - unit * 7);
    painter.drawText(QRectF(area.left(), funnel.bottom() + unit * 0.5, area.width(), unit * 2), Qt::AlignCenter,
                     QStringLiteral("Arrivi ogni 10 minuti (persone)"));
    painter.setPen(QPen(Qt::black, std::max(1.0, unit / 8)));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    // Returns before the plot width is divided by the number of steps, which would be zero here.
    if (data.arrivals.isEmpty()) {
        painter.drawText(plot, Qt::AlignCenter, QStringLiteral("Nessun ingresso registrato"));
        painter.restore();
        return;
    }
    // Starts at 1 so that steps holding no persons do not lead to a division by zero.
    int highest = 1;
    for (const auto& a : data.arrivals) highest = std::max(highest, a.second);
    const double step = plot.width() / double(data.arrivals.size());
    // Keeps the times from crowding: up to 23 steps are all labelled, 30 steps every second one,
    // and a full 144 every twelfth, which is every two hours.
    const int labelEvery = std::max<int>(1, int(data.arrivals.size() / 12));
    for (int i = 0; i < data.arrivals.size(); ++i) {
        // The tallest bar leaves room above it for its figure.
        const double h = plot.height() * 0.85 * double(data.arrivals[i].second) / double(highest);
        painter.fillRect(QRectF(plot.left() + i * step + step * 0.1, plot.bottom() - h, step * 0.8, h),
                         QColor(0xf5, 0x9e, 0x0b));
        if (data.arrivals[i].second > 0)
            painter.drawText(QRectF(plot.left() + i * step, plot.bottom() - h - unit * 1.8, step, unit * 1.6),
                             Qt::AlignCenter, QString::number(data.arrivals[i].second));
        if (i % labelEvery == 0)
            painter.drawText(QRectF(plot.left() + i * step - step, plot.bottom() + unit * 0.3, step * 3, unit * 1.6),
                             Qt::AlignCenter, data.arrivals[i].first.time().toString(QStringLiteral("HH:mm")));
    }
    painter.restore();
}

bool saveEventChartPng(const EventChartData& data, const QString& file, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is saved.
        QPainter painter(&image);
        drawEventChart(painter, QRectF(0, 0, width, height), data);
    }
    return image.save(file, "PNG");
}

QString EventChartDocument::title() const { return QStringLiteral("Grafico - %1").arg(m_data.title); }

QPageLayout EventChartDocument::pageLayout() const {
    // A4 landscape less 12 mm on each side leaves 273 by 186 mm for the chart. paintPage and print
    // both take their layout from here.
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(12, 12, 12, 12),
                       QPageLayout::Millimeter);
}

bool EventChartDocument::paintPage(int index, QPainter& painter, double dotsPerMm) {
    // The document has a single page, index 0.
    if (index != 0) return false;
    const QPageLayout layout = pageLayout();
    const QRectF paper = layout.fullRect(QPageLayout::Millimeter);
    const QMarginsF m = layout.margins(QPageLayout::Millimeter);
    // Here the origin is the corner of the paper, so the margins are added by hand: at 10 dots per
    // mm the chart starts at 120, 120 and measures 2730 by 1860.
    drawEventChart(painter,
                   QRectF(m.left() * dotsPerMm, m.top() * dotsPerMm, (paper.width() - m.left() - m.right()) * dotsPerMm,
                          (paper.height() - m.top() - m.bottom()) * dotsPerMm),
                   m_data);
    return true;
}

bool EventChartDocument::print(QPagedPaintDevice& device, int first, int last) {
    (void)first;
    (void)last;
    // Set before the painter begins, so that the viewport read below already has this layout. The
    // page range is ignored, as there is only one page.
    device.setPageLayout(pageLayout());
    QPainter painter;
    if (!painter.begin(&device)) {
        m_error = QStringLiteral("La stampa del grafico non può iniziare.");
        return false;
    }
    // The painter of a paged device starts at the printable area: the chart fills it.
    const QRect area = painter.viewport();
    drawEventChart(painter, QRectF(area), m_data);
    painter.end();
    return true;
}

} // namespace zev::checkin
