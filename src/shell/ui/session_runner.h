#pragma once
// The session driver: start-up, access form, login loop, environment set-up and the manager loop that
// hands the main window to the card file, the call register or the card search.
#include "infobase/transactions/data_session.h"
#include "infobase/error_monitor.h"
#include "infobase/infobase.h"
#include "shell/command_registry.h"
#include "shell/manager_control.h"
#include "core/form_context.h"
#include "core/session.h"
#include "shell/ui/access_form.h"
#include "shell/ui/manager_forms.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

namespace zev {

class Clock;
class HotKeys;
class MainWindow;
class MenuBar;
class Prompter;

// The dialogs of the start-up, behind one interface so that a test can play the person in front of them.
class SessionDialogs {
public:
    virtual ~SessionDialogs() = default;
    virtual AccessChoice access(const Session& session) = 0;
    // The workstation settings opened from the access form.
    virtual void settings(Session& session, InfoBase& infoBase) = 0;
    // Asked once when the information base has no user at all; false when the person gave up.
    virtual bool firstAdministrator(const Session& session, InfoBase& infoBase) = 0;
    virtual void showTopgate(const Session& session) = 0;
    virtual void hideTopgate() = 0;
    // The login dialog; answers its result record.
    virtual QString login(const Session& session, InfoBase& infoBase, const QString& userCode, const QString& lastRole) = 0;
};

class SessionRunner : public QObject, public ManagerControl {
    Q_OBJECT
public:
    SessionRunner(SessionDialogs& dialogs, Prompter& prompter, const Clock& clock);
    ~SessionRunner() override;

    enum class Start { Running, Ended, Failed };
    // Runs the start-up to the first pass of the manager loop. Ended: the person cancelled the login (or the
    // first administrator); Failed: the program folder or the information base could not be had.
    Start start(const QString& programFolder);

    Session& session() { return m_session; }
    InfoBase& infoBase() { return *m_infoBase; }
    DataSession& data() { return m_data; }
    ErrorMonitor& monitor() { return m_monitor; }
    CommandRegistry& commands() { return m_commands; }
    ManagerForms& forms() { return m_forms; }
    MainWindow* window() const { return m_window.get(); }
    MenuBar* menu() const { return m_menu.get(); }
    Prompter& prompter() { return m_prompter; }
    // What the forms work on: the session, its information base and its prompter.
    FormContext formContext() { return {m_session, *m_infoBase, m_prompter}; }
    const Clock& clock() const { return m_clock; }
    // The advanced search of the card file: answers the chosen card number, or 0.
    std::function<qint64()> getCard;
    // Called once the menu commands of the driver are registered, for the subsystems to add theirs.
    std::function<void()> onCommandsReady;
    // Lines that other subsystems add to the Ctrl+F5 listing.
    std::function<QStringList()> diagnosticLines;

    void switchContext(const QString& context) override;
    void closeManagerForm() override;
    // Rebuilds the menu bar for a menu context (the card form switches to the reduced one while editing).
    void setMenuContext(const QString& context);
    // Ends the session and the program.
    void endProgram();
    // How long the start-up waits for a base that another workstation holds alone; set before start().
    void setOpeningPatience(int ms) { m_openingPatienceMs = ms; }
    // The manager context the last pass opened.
    const QString& currentContext() const { return m_context; }

signals:
    void ended();

private:
    void registerCommands();
    void installHotKeys();
    void managerPass();
    // Opens the information base and its users; a base that cannot be had offers the workstation settings.
    bool openInformationBase(bool firstStart);
    // A damaged base at the opening: says so with its verified copy, and runs the verification for a person who
    // logs in against that copy; true when the base may be opened again.
    bool repairDamagedBase(const InfoBaseLocation& where, bool verifiedBefore);
    bool admitOnVerifiedCopy(const InfoBaseLocation& where);
    bool usersEmpty();
    Start fail(const QString& text);

    SessionDialogs& m_dialogs;
    Prompter& m_prompter;
    const Clock& m_clock;
    Session m_session;
    DataSession m_data;
    std::unique_ptr<InfoBase> m_infoBase;
    std::unique_ptr<OpeningWait> m_openingWait;
    int m_openingPatienceMs = InfoBase::kOpeningPatienceMs;
    ErrorMonitor m_monitor;
    CommandRegistry m_commands;
    ManagerForms m_forms;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<MenuBar> m_menu;
    std::unique_ptr<HotKeys> m_hotKeys;
    QPointer<QWidget> m_form;
    QString m_context;
    bool m_ending = false;
    QString m_admittedRecord; // the login record of a person admitted against the verified copy
};

} // namespace zev
