#include "utilities/ui/date_picker.h"

#include <QAction>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace zev {

namespace {
constexpr int weekColumns = 7;

QToolButton* pictureButton(QWidget* parent, const QString& name, QStyle::StandardPixmap picture) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(parent->style()->standardIcon(picture, nullptr, parent));
    button->setAutoRaise(true);
    return button;
}
} // namespace

DatePicker::DatePicker(QWidget* parent, const QDate& start, const Clock& clock)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_month(CalendarMonth::opening(start, clock.today())), m_start(start), m_chosen(m_month.currentDate()) {
    setObjectName(QStringLiteral("cal"));
    setWindowTitle(QStringLiteral(" CALENDARIO"));
    setModal(true);

    auto* previous = pictureButton(this, QStringLiteral("MP"), QStyle::SP_ArrowLeft);
    auto* next = pictureButton(this, QStringLiteral("MS"), QStyle::SP_ArrowRight);
    auto* closing = pictureButton(this, QStringLiteral("Closing"), QStyle::SP_DialogCloseButton);
    // The close buttons of the system answer Alt+X, which the F12 hot key sends. A button's own shortcut
    // would only animate a click and close a moment later; the action closes at once.
    auto* closeKey = new QAction(this);
    closeKey->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));
    addAction(closeKey);
    connect(closeKey, &QAction::triggered, closing, &QToolButton::click);

    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("Mese"));
    m_heading->setAlignment(Qt::AlignCenter);
    m_dateLabel = new QLabel(this);
    m_dateLabel->setObjectName(QStringLiteral("LCurrentDate"));

    auto* headingRow = new QHBoxLayout;
    headingRow->addWidget(previous);
    headingRow->addWidget(m_heading, 1);
    headingRow->addWidget(next);

    // Day N always stands on button N, whatever the week day of the first: the panel is a plain run of 31.
    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    for (int day = 1; day <= CalendarMonth::dayButtons; ++day) {
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("D%1").arg(day, 2, 10, QLatin1Char('0')));
        button->setAutoDefault(false);
        button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12);
        grid->addWidget(button, (day - 1) / weekColumns, (day - 1) % weekColumns);
        connect(button, &QPushButton::clicked, this, [this, day] { chooseDay(day); });
        m_days[day - 1] = button;
    }

    auto* footer = new QHBoxLayout;
    footer->addWidget(m_dateLabel, 1);
    footer->addWidget(closing);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(headingRow);
    layout->addLayout(grid);
    layout->addLayout(footer);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(previous, &QToolButton::clicked, this, [this] {
        m_month.previousMonth();
        showMonth();
    });
    connect(next, &QToolButton::clicked, this, [this] {
        m_month.nextMonth();
        showMonth();
    });
    connect(closing, &QToolButton::clicked, this, &DatePicker::closeWithCurrentDate);

    showMonth();
}

void DatePicker::showMonth() {
    m_heading->setText(m_month.monthHeading());
    m_dateLabel->setText(m_month.dateLabel());
    // A button past the month's last day is blank and cannot be chosen: choosing it would hand the caller an
    // empty date and wipe the field the picker was opened for.
    for (int day = 1; day <= CalendarMonth::dayButtons; ++day) {
        m_days[day - 1]->setText(m_month.dayCaption(day));
        m_days[day - 1]->setEnabled(m_month.hasDay(day));
    }
}

void DatePicker::chooseDay(int day) {
    const QDate date = m_month.dateOfDay(day);
    if (!date.isValid()) return;
    m_chosen = date;
    accept();
}

void DatePicker::closeWithCurrentDate() {
    m_chosen = m_month.currentDate();
    accept();
}

// Escape, or a close from the window manager, changes nothing: the caller gets its own date back.
void DatePicker::reject() {
    m_chosen = m_start;
    QDialog::reject();
}

void DatePicker::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen) move(screen->availableGeometry().center() - rect().center());
}

QDate runDatePicker(QWidget* parent, const QDate& start, const Clock& clock) {
    DatePicker picker(parent, start, clock);
    picker.exec();
    return picker.chosenDate();
}

QDate runDatePicker(QWidget* parent, const QDate& start) {
    const SystemClock clock;
    return runDatePicker(parent, start, clock);
}

} // namespace zev
