/*
 * Shows the chart of one event in a widget and lets the user print it or save it as a PNG. The
 * constructor reads the data into m_data, and the view, printChart and savePng all work from it
 * without reading the store again, so a later change to the cards appears only in a new panel.
 */
#include "checkin/ui/event_chart_panel.h"

#include "events/global_settings.h"
#include "infobase/infobase.h"
#include "platform/prompter.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace zev {

namespace {

class ChartView : public QWidget {
public:
    ChartView(const checkin::EventChartData& chart, QWidget* parent) : QWidget(parent), m_data(chart) {
        setObjectName(QStringLiteral("EventChart"));
        setAccessibleName(QStringLiteral("Grafico dell'evento"));
        setMinimumSize(520, 340);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        checkin::drawEventChart(painter, QRectF(rect()), m_data);
    }

private:
    // A reference to the panel's own m_data, not a copy. The panel's members are destroyed before
    // QWidget deletes its children, so a destructor added here must not touch it.
    const checkin::EventChartData& m_data;
};

} // namespace

EventChartPanel::EventChartPanel(FormContext context, int event, QWidget* parent)
    : QWidget(parent), m_context(context) {
    setObjectName(QStringLiteral("EventChartPanel"));
    const Table* gmemory = refreshGlobalSettings(m_context.infoBase);
    const QString name = gmemory ? eventName(*gmemory, event) : QString();
    // Without an open information base m_data keeps its default value and the panel is still
    // built. The name passed on is empty when the settings cannot be opened or the event is
    // outside 1..10.
    if (Database* db = m_context.infoBase.container()) m_data = checkin::readEventChart(*db, event, name);
    auto* view = new ChartView(m_data, this);
    auto* print = new QPushButton(QStringLiteral("Stampa &grafico ..."), this);
    print->setObjectName(QStringLiteral("ChartPrint"));
    print->setAccessibleName(QStringLiteral("Stampa grafico"));
    connect(print, &QPushButton::clicked, this, &EventChartPanel::printChart);
    auto* png = new QPushButton(QStringLiteral("Salva come &PNG ..."), this);
    png->setObjectName(QStringLiteral("ChartPng"));
    png->setAccessibleName(QStringLiteral("Salva come PNG"));
    connect(png, &QPushButton::clicked, this, &EventChartPanel::savePng);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(print);
    buttons->addWidget(png);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    // The stretch of 1 gives spare height to the chart, while the button row keeps its own.
    v->addWidget(view, 1);
    v->addLayout(buttons);
}

void EventChartPanel::printChart() {
    // The document lives on the stack, so it exists only until this method returns.
    checkin::EventChartDocument document(m_data);
    m_context.prompter.previewDocument(document);
}

void EventChartPanel::savePng() {
    const QString file = m_context.prompter.chooseSaveFile(QStringLiteral("Salva il grafico"),
                                                           m_context.session.gs_lrp + QStringLiteral("grafico.png"),
                                                           QStringLiteral("Immagini PNG (*.png)"));
    // An empty file name ends the save without writing or telling anything.
    if (file.isEmpty()) return;
    if (!checkin::saveEventChartPng(m_data, file))
        m_context.prompter.message(PromptIcon::Exclamation, QStringLiteral("Messaggio per l'Utente"),
                                   QStringLiteral("Impossibile scrivere il file %1.").arg(file));
}

} // namespace zev
