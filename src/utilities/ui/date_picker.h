#pragma once
// The date picker `cal`: a small modal panel of day buttons for one month at a time. It is opened with one date
// and gives one date back, which the caller stores.
#include "platform/clock.h"
#include "utilities/calendar_month.h"

#include <QDate>
#include <QDialog>
#include <array>

class QGridLayout;
class QLabel;
class QPushButton;
class QToolButton;

namespace zev {

class DatePicker : public QDialog {
    Q_OBJECT
public:
    // An empty `start` opens the panel on today's month with today as the current date.
    DatePicker(QWidget* parent, const QDate& start, const Clock& clock);

    // What the picker gives back: the chosen day, the current date when it was closed with `Closing`,
    // or the date passed in, unchanged, when it was dismissed with Escape.
    QDate chosenDate() const { return m_chosen; }
    const CalendarMonth& month() const { return m_month; }

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    // The arrows move the current date by a day or a week, Page Up and Page Down by a month, and Return chooses
    // it, wherever the focus stands in the panel.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool dayKey(int key);
    void moveDays(int days);
    void chooseDay(int day);
    void closeWithCurrentDate();
    void showMonth();

    const Clock& m_clock;
    CalendarMonth m_month;
    QDate m_start;
    QDate m_chosen;
    QLabel* m_heading = nullptr;
    QLabel* m_dateLabel = nullptr;
    QGridLayout* m_grid = nullptr;
    std::array<QPushButton*, CalendarMonth::dayButtons> m_days{};
};

// Opens the picker modally and returns the date it gives back.
QDate runDatePicker(QWidget* parent, const QDate& start, const Clock& clock);
QDate runDatePicker(QWidget* parent, const QDate& start);

} // namespace zev
