#pragma once
// The door screen: an entrance of an event, driven by a barcode scanner. The first page chooses the event and
// the entrance's name; the door page has one scan field that always keeps the focus, the result large and
// coloured, the live counts and the last scans with their annulment, readable from a metre away.
#include "checkin/door_station.h"
#include "checkin/scan_reader.h"
#include "core/form_context.h"

#include <QDialog>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QTimer;

namespace zev {

class Clock;

// What the door reaches in other subsystems, wired by the shell: the name lookup, answering a card number
// (0 when none was chosen).
struct DoorHooks {
    std::function<qint64(QWidget* parent)> findByName;
};

class DoorScreen : public QDialog {
    Q_OBJECT
public:
    // `base` hands the information base, or null while it cannot be reached (see DoorStation).
    DoorScreen(FormContext context, const Clock& clock, DoorHooks hooks, int event,
               std::function<Database*()> base = {}, QWidget* parent = nullptr);
    ~DoorScreen() override;

    checkin::DoorStation& station() { return *m_station; }
    // Starts the door for the event and entrance chosen on the first page.
    void openDoor();
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QWidget* makeSetupPage();
    QWidget* makeDoorPage();
    void showResult(const checkin::DoorResult& result);
    void onScanned(const QString& code);
    void annulRow(const QString& scanId);
    void walkInByName();
    void walkInNewCard();
    void keepScanFocus();

    FormContext m_context;
    const Clock& m_clock;
    DoorHooks m_hooks;
    std::unique_ptr<checkin::DoorStation> m_station;
    checkin::ScanReader m_reader;
    QStackedWidget* m_pages = nullptr;
    QComboBox* m_event = nullptr;
    QLineEdit* m_entrance = nullptr;
    QLineEdit* m_scan = nullptr;
    QLabel* m_heading = nullptr;
    QLabel* m_result = nullptr;
    QLabel* m_detail = nullptr;
    QLabel* m_offline = nullptr;
    QLabel* m_invited = nullptr;
    QLabel* m_confirmed = nullptr;
    QLabel* m_present = nullptr;
    QTableWidget* m_recent = nullptr;
    QTimer* m_refresh = nullptr;
    bool m_inDialog = false;
    QString m_recentShown; // the scans the table of the last ones shows
};

// Opens the door screen of event 1..10 (0: the first page chooses it) modally over `parent`.
void runDoorScreen(QWidget* parent, FormContext context, const Clock& clock, DoorHooks hooks, int event);

} // namespace zev
