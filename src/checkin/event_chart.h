#pragma once
// The chart of an event: the funnel from the invitations to the persons present, and the arrivals per ten
// minutes from the check-in log. Drawn with QPainter on any device: a widget, a printer's page, a PNG.
#include "infobase/result.h"
#include "platform/paged_document.h"

#include <QDateTime>
#include <QList>
#include <QString>

class QPainter;
class QRectF;

namespace zev {

class Database;

namespace checkin {

struct EventChartData {
    QString title;
    qint64 invited = 0;
    qint64 answered = 0;
    qint64 confirmedPersons = 0;
    qint64 presentPersons = 0;
    // The persons entered in each ten minutes, from the first arrival's ten minutes to the last one's.
    QList<QPair<QDateTime, int>> arrivals;
};

EventChartData readEventChart(Database& db, int slot, const QString& eventName, DbResult* result = nullptr);
// Groups entry moments (with their persons) into ten-minute steps, empty steps included.
QList<QPair<QDateTime, int>> arrivalsPerTenMinutes(const QList<QPair<QDateTime, int>>& entries);

void drawEventChart(QPainter& painter, const QRectF& area, const EventChartData& data);
// Writes the chart as a PNG of `width` x `height` pixels; false when the file cannot be written.
bool saveEventChartPng(const EventChartData& data, const QString& file, int width = 1200, int height = 800);

// The chart as one printed page (landscape A4), for the preview and the printer.
class EventChartDocument final : public PagedDocument {
public:
    explicit EventChartDocument(EventChartData data) : m_data(std::move(data)) {}
    QString title() const override;
    QPageLayout pageLayout() const override;
    int pageCount() override { return 1; }
    bool paintPage(int index, QPainter& painter, double dotsPerMm) override;
    bool print(QPagedPaintDevice& device, int first = 0, int last = -1) override;
    QString error() const override { return m_error; }

private:
    EventChartData m_data;
    QString m_error;
};

} // namespace checkin
} // namespace zev
