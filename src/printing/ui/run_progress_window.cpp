/*
 * Shows how far a run has come and records the wish to stop it. The button only sets a flag; the
 * code that drives the run feeds setProgress() and polls stopRequested(), so the run ends at its
 * next poll and not at the click.
 */
#include "printing/ui/run_progress_window.h"

#include "platform/ui/placement.h"

#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace zev {

// Customised hints with a title but no close button leave "Interrompi" as the control offered for
// ending the run.
RunProgressWindow::RunProgressWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("runProgress"));
    setWindowTitle(QStringLiteral("Operazioni in corso ..."));
    setWindowModality(Qt::ApplicationModal);
    auto* heading = new QLabel(QStringLiteral("Operazioni in corso ..."), this);
    heading->setObjectName(QStringLiteral("heading"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    m_rows = new QLabel(this);
    m_rows->setObjectName(QStringLiteral("rows"));
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("progress"));
    m_bar->setRange(0, 1000);
    auto* stop = new QPushButton(QStringLiteral("&Interrompi"), this);
    stop->setObjectName(QStringLiteral("stop"));
    stop->setToolTip(QStringLiteral("Interrompe la stampa o l'esportazione"));
    connect(stop, &QPushButton::clicked, this, [this, stop] {
        m_stop = true;
        // One click is enough, and the disabled button shows that it was taken while the run is
        // still on its way to the next poll.
        stop->setEnabled(false);
        m_rows->setText(QStringLiteral("Interruzione in corso ..."));
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(m_rows);
    layout->addWidget(m_bar);
    layout->addWidget(stop, 0, Qt::AlignRight);
    setMinimumWidth(360);
    adjustSize();
    centreOver(this, nullptr);
}

void RunProgressWindow::setProgress(qint64 done, qint64 total) {
    // A report arriving after the click would otherwise replace the "Interruzione in corso" text
    // with row counts.
    if (m_stop) return;
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    m_rows->setText(QStringLiteral("%1 righe di %2").arg(italian.toString(done), italian.toString(total)));
    // The bar counts in thousandths: 250 rows of 2000 give 125. A total of zero gives 0 instead of
    // a division by zero, and a count above the total stays at 1000.
    m_bar->setValue(total > 0 ? int(std::min<qint64>(1000, done * 1000 / total)) : 0);
}

} // namespace zev
