/*
 * Shows the counts of one event in a modal window. The constructor builds the widgets and reads
 * the event once into m_status; showEvent copies those numbers into the read-only fields, so the
 * window never reads again. Two buttons close it: the exit button runs the closing check first,
 * while the door button sets a flag and accepts. runEventStatus runs the dialog and looks at that
 * flag after exec has returned, so the door opens once the summary is closed.
 */
#include "events/ui/event_status_dialog.h"

#include "platform/prompter.h"
#include "platform/ui/key_buttons.h"
#include "platform/ui/pictures.h"
#include "platform/ui/placement.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zev {

// The event is read last, after the widgets exist, so the message about a failed read appears from
// the constructor, before the window itself is on screen.
EventStatusDialog::EventStatusDialog(InfoBase& infoBase, Prompter& prompter, int event, const QString& imagoFolder,
                                     std::function<void()> closingCheck, QWidget* parent,
                                     const EventStatusExtras& extras)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_closingCheck(std::move(closingCheck)) {
    setObjectName(QStringLiteral("usm_get_event_status"));
    setWindowTitle(QStringLiteral("Situazione Evento"));
    setModal(true);

    m_heading = new QLabel(QStringLiteral("Evento"), this);
    m_heading->setObjectName(QStringLiteral("heading"));
    QFont bold = m_heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    m_heading->setFont(bold);
    m_heading->setAlignment(Qt::AlignCenter);
    m_heading->setWordWrap(true);

    auto* grid = new QGridLayout;
    m_invited = addValue(grid, 0, QStringLiteral("Inviti"), QStringLiteral("Inviti"));
    m_positive = addValue(grid, 1, QStringLiteral("Conferme Positive"), QStringLiteral("ConfermePositive"));
    m_negative = addValue(grid, 2, QStringLiteral("Conferme Negative"), QStringLiteral("ConfermeNegative"));
    m_participants = addValue(grid, 3, QStringLiteral("Partecipanti"), QStringLiteral("Partecipanti"));

    // The ampersand makes X the button's mnemonic, which is what lets Alt+X press it.
    auto* exit = new QPushButton(imagoIcon(imagoFolder, QStringLiteral("a_exit1.bmp")), QStringLiteral("Alt+&X"), this);
    exit->setObjectName(QStringLiteral("exit"));
    sayInWords(exit, QStringLiteral("Chiude"));
    connect(exit, &QPushButton::clicked, this, &EventStatusDialog::closeWithButton);

    auto* version = new QLabel(QString::fromLatin1(kEventStatusVersion), this);
    version->setObjectName(QStringLiteral("version"));
    QFont small = version->font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    version->setFont(small);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(version, 0, Qt::AlignBottom);
    bottom->addStretch();
    // Without a handler there is no button, so m_doorAsked stays false. The click sets the flag
    // before accept ends the modal loop, and it does not go through closeWithButton, so the
    // closing check is not run on this way out.
    if (extras.openDoor) {
        auto* door = new QPushButton(QStringLiteral("&Ingressi ..."), this);
        door->setObjectName(QStringLiteral("door"));
        door->setAccessibleName(QStringLiteral("Ingressi"));
        connect(door, &QPushButton::clicked, this, [this] {
            m_doorAsked = true;
            accept();
        });
        bottom->addWidget(door);
    }
    bottom->addWidget(exit);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addLayout(grid);
    // The factory may answer null, and then the layout has no chart row. The stretch of 1 gives
    // the chart the spare height when the window grows.
    if (extras.chart)
        if (QWidget* chart = extras.chart(this, event)) layout->addWidget(chart, 1);
    layout->addLayout(bottom);

    DbResult r;
    m_status = readEventStatus(infoBase, event, &r);
    m_readOk = r.ok();
    if (!m_readOk)
        prompter.exclamation(
            QStringLiteral("Messaggio per l'Utente"),
            QStringLiteral("Lettura delle schede momentaneamente non possibile.\rRiprovare più tardi ..."));
    setMinimumWidth(320);
}

// Adds one caption and value pair to the grid and returns the value field for showEvent to fill.
// The width is capped at twelve digits of the field's own font, so it follows the font size.
QLineEdit* EventStatusDialog::addValue(QGridLayout* grid, int row, const QString& caption, const QString& name) {
    auto* label = new QLabel(caption, this);
    label->setObjectName(QStringLiteral("label_") + name);
    auto* value = new QLineEdit(this);
    value->setObjectName(name);
    value->setReadOnly(true);
    value->setAlignment(Qt::AlignRight);
    value->setMaximumWidth(value->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 12);
    label->setBuddy(value);
    grid->addWidget(label, row, 0);
    grid->addWidget(value, row, 1);
    return value;
}

void EventStatusDialog::showEvent(QShowEvent* event) {
    // The values were counted when the window opened; a failed read leaves the fields empty, never a false 0.
    m_heading->setText(m_status.name);
    if (m_readOk) {
        m_invited->setText(QString::number(m_status.invited));
        m_positive->setText(QString::number(m_status.positive));
        m_negative->setText(QString::number(m_status.negative));
        m_participants->setText(QString::number(m_status.participants));
    }
    QDialog::showEvent(event);
}

// The check runs while the window is still open, and an empty function has to be skipped because
// calling it would throw. Closing from the title bar does not pass through here.
void EventStatusDialog::closeWithButton() {
    if (m_closingCheck) m_closingCheck();
    accept();
}

void runEventStatus(QWidget* parent, InfoBase& infoBase, Prompter& prompter, int event, const QString& imagoFolder,
                    const std::function<void()>& closingCheck, const EventStatusExtras& extras) {
    EventStatusDialog dialog(infoBase, prompter, event, imagoFolder, closingCheck, parent, extras);
    // The size has to be settled before centring, otherwise the position would be worked out from
    // a size the window does not keep.
    dialog.adjustSize();
    centreOver(&dialog, parent);
    dialog.exec();
    // The door gets `parent` and not the dialog, which is already closed and is destroyed when
    // this function returns.
    if (dialog.doorAsked() && extras.openDoor) extras.openDoor(parent, event);
}

} // namespace zev
