#pragma once
// The event block of the card form: one row per event slot with the invitation captioned with the event's name,
// the two confirmations, the persons, the date with its picker button, the note, the presence, and the buttons
// of the event's status summary and mail list. The grid shows a row and reports each change the user makes.
#include "core/event_count.h"

#include <QDate>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <array>

class QGridLayout;
class QLineEdit;
class QToolButton;

namespace zev {

class ReadOnlyCheckBox;
class Row;

class SlotGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSlots = kEventCount;

    explicit SlotGrid(const QString& imagoFolder, QWidget* parent = nullptr);

    // The captions of the ten invitation boxes: the event names, trimmed (an empty name gives no caption).
    void setEventNames(const QStringList& names);
    void load(const Row& card);
    void setEditable(bool editable);
    void setStatusButtonsShown(bool shown);
    void setDateButtonsShown(bool shown);
    // Redraws the date box of event 1..10 (after the date picker).
    void showDate(int event, const QDate& date);
    // The first event (1..10) whose date box holds a text that is no date; 0 when every box is empty or a date.
    int firstInvalidDate() const;

signals:
    void fieldEdited(const QString& field, const QVariant& value);
    void dateRequested(int event);
    void statusRequested(int event);
    void mailListRequested(int event);

private:
    struct SlotRow {
        ReadOnlyCheckBox* invited = nullptr;
        ReadOnlyCheckBox* yes = nullptr;
        ReadOnlyCheckBox* no = nullptr;
        QLineEdit* persons = nullptr;
        QLineEdit* date = nullptr;
        QToolButton* pickDate = nullptr;
        QLineEdit* note = nullptr;
        ReadOnlyCheckBox* present = nullptr;
        QToolButton* status = nullptr;
        QToolButton* mailList = nullptr;
        bool dateInvalid = false;
    };
    ReadOnlyCheckBox* addFlag(ReadOnlyCheckBox* box, const QString& field);
    void buildRow(int event, QGridLayout* grid, const QString& imagoFolder);

    std::array<SlotRow, kSlots> m_rows;
    bool m_loading = false;
};

} // namespace zev
