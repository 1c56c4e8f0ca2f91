#include "utilities/ui/date_picker.h"

#include <QAction>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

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
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_clock(clock),
      m_month(CalendarMonth::opening(start, clock.today())), m_start(start), m_chosen(m_month.currentDate()) {
    setObjectName(QStringLiteral("cal"));
    setWindowTitle(QStringLiteral(" CALENDARIO"));
    setModal(true);

    auto* previous = pictureButton(this, QStringLiteral("MP"), QStyle::SP_ArrowLeft);
    auto* next = pictureButton(this, QStringLiteral("MS"), QStyle::SP_ArrowRight);
    auto* closing = pictureButton(this, QStringLiteral("Closing"), QStyle::SP_DialogCloseButton);
    // Picture buttons: a screen reader says what they do.
    previous->setAccessibleName(QStringLiteral("Mese precedente"));
    next->setAccessibleName(QStringLiteral("Mese successivo"));
    closing->setAccessibleName(QStringLiteral("Chiude"));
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

    // Day N always stands on button N; the buttons stand under the heading of their week day, Monday first.
    m_grid = new QGridLayout;
    m_grid->setSpacing(2);
    for (int column = 0; column < weekColumns; ++column) {
        auto* heading = new QLabel(weekDayAbbreviation(column + 1), this);
        heading->setObjectName(QStringLiteral("W%1").arg(column + 1));
        heading->setAlignment(Qt::AlignCenter);
        m_grid->addWidget(heading, 0, column);
    }
    for (int day = 1; day <= CalendarMonth::dayButtons; ++day) {
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("D%1").arg(day, 2, 10, QLatin1Char('0')));
        button->setAutoDefault(false);
        button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12);
        button->installEventFilter(this);
        connect(button, &QPushButton::clicked, this, [this, day] { chooseDay(day); });
        m_days[day - 1] = button;
    }

    auto* footer = new QHBoxLayout;
    footer->addWidget(m_dateLabel, 1);
    footer->addWidget(closing);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(headingRow);
    layout->addLayout(m_grid);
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
    const QDate first(m_month.currentYear(), m_month.currentMonth(), 1);
    const int lead = first.dayOfWeek() - 1; // the days of the week before the first, Monday first
    const QDate today = m_clock.today();
    // A button past the month's last day is blank and cannot be chosen: choosing it would hand the caller an
    // empty date and wipe the field the picker was opened for.
    for (int day = 1; day <= CalendarMonth::dayButtons; ++day) {
        QPushButton* button = m_days[day - 1];
        const int place = lead + day - 1;
        m_grid->removeWidget(button);
        m_grid->addWidget(button, 1 + place / weekColumns, place % weekColumns);
        button->setText(m_month.dayCaption(day));
        button->setEnabled(m_month.hasDay(day));
        const bool isToday = m_month.dateOfDay(day) == today;
        button->setProperty("today", isToday);
        QFont font = button->font();
        font.setBold(isToday);
        font.setUnderline(isToday);
        button->setFont(font);
        button->setToolTip(isToday ? QStringLiteral("Oggi") : QString());
    }
    // The buttons stand in their new places at once, not at the next turn of the event loop.
    if (layout()) layout()->activate();
    // The current date is the button with the focus, where Return chooses and the arrows start from.
    if (isVisible()) m_days[m_month.currentDate().day() - 1]->setFocus(Qt::OtherFocusReason);
}

void DatePicker::moveDays(int days) {
    m_month = CalendarMonth(m_month.currentDate().addDays(days));
    showMonth();
}

bool DatePicker::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    // A day reached with Tab counts as the current one for the keys pressed on it.
    const auto at = std::find(m_days.begin(), m_days.end(), watched);
    const QDate focused = at == m_days.end() ? QDate() : m_month.dateOfDay(int(at - m_days.begin()) + 1);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const CalendarMonth before = m_month;
    if (focused.isValid()) m_month = CalendarMonth(focused);
    if (dayKey(key)) return true;
    m_month = before;
    return QDialog::eventFilter(watched, event);
}

void DatePicker::keyPressEvent(QKeyEvent* event) {
    if (!dayKey(event->key())) QDialog::keyPressEvent(event);
}

bool DatePicker::dayKey(int key) {
    switch (key) {
    case Qt::Key_Left:
        moveDays(-1);
        return true;
    case Qt::Key_Right:
        moveDays(1);
        return true;
    case Qt::Key_Up:
        moveDays(-weekColumns);
        return true;
    case Qt::Key_Down:
        moveDays(weekColumns);
        return true;
    case Qt::Key_PageUp:
        m_month.previousMonth();
        showMonth();
        return true;
    case Qt::Key_PageDown:
        m_month.nextMonth();
        showMonth();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        chooseDay(m_month.currentDate().day());
        return true;
    default:
        return false;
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
    m_days[m_month.currentDate().day() - 1]->setFocus(Qt::OtherFocusReason);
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
