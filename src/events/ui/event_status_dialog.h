#pragma once
// The event status summary `usm_get_event_status`: for one event, the invited cards and how the invitations
// stand, counted once when the window opens.
#include "events/event_status.h"

#include <QDialog>
#include <functional>

class QGridLayout;
class QLabel;
class QLineEdit;

namespace zev {

class InfoBase;
class Prompter;

// What the summary offers beyond its counts when the shell wires it: the door of the event, opened once the
// summary has closed, and the event's chart, a widget made for the summary.
struct EventStatusExtras {
    std::function<void(QWidget* parent, int event)> openDoor;
    std::function<QWidget*(QWidget* parent, int event)> chart;
};

class EventStatusDialog : public QDialog {
    Q_OBJECT
public:
    // `closingCheck` runs when the window is closed with its "Alt+X" button (the closing check of the
    // workstation settings); it may be empty.
    EventStatusDialog(InfoBase& infoBase, Prompter& prompter, int event, const QString& imagoFolder,
                      std::function<void()> closingCheck, QWidget* parent = nullptr, const EventStatusExtras& extras = {});

    const EventStatus& status() const { return m_status; }
    bool readOk() const { return m_readOk; }
    // Whether the summary was closed by its "Ingressi ..." button.
    bool doorAsked() const { return m_doorAsked; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* addValue(QGridLayout* grid, int row, const QString& caption, const QString& name);
    void closeWithButton();

    EventStatus m_status;
    bool m_readOk = false;
    bool m_doorAsked = false;
    std::function<void()> m_closingCheck;
    QLabel* m_heading = nullptr;
    QLineEdit* m_invited = nullptr;
    QLineEdit* m_positive = nullptr;
    QLineEdit* m_negative = nullptr;
    QLineEdit* m_participants = nullptr;
};

// Opens the summary of event 1..10 modally, centred over `parent`.
void runEventStatus(QWidget* parent, InfoBase& infoBase, Prompter& prompter, int event, const QString& imagoFolder,
                    const std::function<void()>& closingCheck, const EventStatusExtras& extras = {});

} // namespace zev
