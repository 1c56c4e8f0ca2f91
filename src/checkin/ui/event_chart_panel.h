#pragma once
// The event's chart inside the event status summary, with its print and its PNG.
#include "checkin/event_chart.h"
#include "core/form_context.h"

#include <QWidget>

namespace zev {

class EventChartPanel : public QWidget {
public:
    EventChartPanel(FormContext context, int event, QWidget* parent = nullptr);
    const checkin::EventChartData& data() const { return m_data; }

private:
    void printChart();
    void savePng();

    FormContext m_context;
    checkin::EventChartData m_data;
};

} // namespace zev
