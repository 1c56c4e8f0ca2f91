// Every control a person reaches has a name a screen reader can say, and no two controls of one print dialog say
// the same. Through the real session driver and main window with every subsystem wired: the card file and the call
// register in their states, every command of the menu bar, every button of the manager forms, and each window any
// of them opens, walked through QAccessible. The walk is generic: a form added later is checked the day it can be
// reached from the main window.
#include "access/login_rules.h"
#include "access/ui/first_admin_dialog.h"
#include "access/ui/login_dialog.h"
#include "infobase/infobase.h"
#include "platform/paged_document.h"
#include "platform/prompter.h"
#include "platform/ui/preview_window.h"
#include "shell/ui/access_form.h"
#include "shell/ui/main_window.h"
#include "shell/ui/menu_bar.h"
#include "shell/ui/session_runner.h"
#include "shell/ui/wiring.h"
#include "support/accessible_walk.h"
#include "support/admitted_session.h"
#include "support/fakes.h"
#include "support/workplace.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QTimer>

using namespace zev;

namespace {

// A person who answers every box with its refusal, chooses no file and no printer, and looks at every preview.
class RefusingPrompter final : public Prompter {
public:
    PromptAnswer message(PromptIcon, const QString&, const QString&, PromptButtons buttons) override {
        switch (buttons) {
        case PromptButtons::Ok: return PromptAnswer::Ok;
        case PromptButtons::YesNo: return PromptAnswer::No;
        default: return PromptAnswer::Cancel;
        }
    }
    void notice(const QString&, const QString&, int) override {}
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    QString chooseOpenFile(const QString&, const QString&, const QString&) override { return {}; }
    void previewDocument(PagedDocument& document) override {
        if (document.pageCount() < 0) return;
        PreviewWindow window(document, *this);
        window.exec();
    }
};

// Looks at every window that comes on the screen besides the main window, walks it, and closes it the way a
// person would with Escape.
class WindowWatch : public QObject {
public:
    explicit WindowWatch(QWidget* mainWindow) : m_main(mainWindow) {
        connect(&m_timer, &QTimer::timeout, this, &WindowWatch::look);
        m_timer.start(5);
    }

    void stop() { m_timer.stop(); }

    void look() {
        for (auto it = m_shown.begin(); it != m_shown.end();)
            it = (!*it || !(*it)->isVisible()) ? m_shown.erase(it) : std::next(it);
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window == m_main || !window->isVisible() || qobject_cast<QMenu*>(window)) continue;
            if (window->windowType() == Qt::ToolTip || window->windowType() == Qt::Popup) continue;
            if (m_shown.contains(window)) {
                // A window under another's run (a print dialog under its preview) waits for it to end.
                if (QApplication::activeModalWidget() && QApplication::activeModalWidget() != window) continue;
                // A window that would not go by Escape (a decision must be answered) ends all the same.
                if (auto* dialog = qobject_cast<QDialog*>(window))
                    dialog->done(QDialog::Rejected);
                else
                    window->close();
                continue;
            }
            m_shown.insert(window, window);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            const QString name = window->objectName().isEmpty()
                                     ? QString::fromLatin1(window->metaObject()->className())
                                     : window->objectName();
            m_walked.insert(name);
            for (const QString& control : test::unnamedFocusableControls(window))
                m_unnamed.insert(control);
            if (name.startsWith(QLatin1String("print")))
                for (const QString& shared : test::sharedNames(window))
                    m_shared.insert(name + QStringLiteral(": ") + shared);
            // Once, a button of the window opens the window behind it, which the watch then walks as well: the
            // first print dialog's preview, the user administration's user editor.
            const QString opener = m_opensOnce.value(name.startsWith(QLatin1String("print")) ? QStringLiteral("print") : name);
            if (!opener.isEmpty())
                if (auto* button = window->findChild<QAbstractButton*>(opener)) {
                    m_opensOnce.remove(name.startsWith(QLatin1String("print")) ? QStringLiteral("print") : name);
                    QTimer::singleShot(0, button, [button] { button->click(); });
                    continue;
                }
            if (auto* dialog = qobject_cast<QDialog*>(window))
                dialog->reject();
            else
                window->close();
        }
    }

    // The main window in the state it is in now.
    void walkMain(const QString& state) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        m_walked.insert(state);
        // The same control unnamed in several states is said once, with the first state it was met in.
        for (const QString& control : test::unnamedFocusableControls(m_main))
            if (!m_unnamedMain.contains(control)) m_unnamedMain.insert(control, state);
    }

    bool quiet() const {
        if (QApplication::activeModalWidget()) return false;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window != m_main && window->isVisible() && !qobject_cast<QMenu*>(window) &&
                window->windowType() != Qt::ToolTip)
                return false;
        return true;
    }

    const QSet<QString>& walked() const { return m_walked; }
    QStringList unnamed() const {
        QStringList out(m_unnamed.begin(), m_unnamed.end());
        for (auto it = m_unnamedMain.begin(); it != m_unnamedMain.end(); ++it)
            out << it.value() + QStringLiteral(": ") + it.key();
        out.sort();
        return out;
    }
    // The names two controls of one print dialog share, with the dialog they were met in.
    QStringList shared() const {
        QStringList out(m_shared.begin(), m_shared.end());
        out.sort();
        return out;
    }

private:
    QWidget* m_main;
    QTimer m_timer;
    QMap<QWidget*, QPointer<QWidget>> m_shown;
    QSet<QString> m_walked;
    QSet<QString> m_unnamed;
    QMap<QString, QString> m_unnamedMain;
    QSet<QString> m_shared;
    QHash<QString, QString> m_opensOnce{{QStringLiteral("print"), QStringLiteral("PreviewInfo")},
                                        {QStringLiteral("users"), QStringLiteral("AddUser")}};
};

// The start-up's access form and login dialog are the real ones, shown and walked; the person is then admitted.
class LookingSessionDialogs : public test::AdmittedSession {
public:
    AccessChoice access(const Session& session) override {
        AccessForm form(session.gs_imago, installationOrganisation());
        form.exec();
        return AccessChoice::WorkSession;
    }
    QString login(const Session& session, InfoBase& infoBase, const QString& code,
                  const QString& lastRole) override {
        const LoginServices services{infoBase, prompter, clock, session.gs_imago};
        LoginDialog dialog(services, QStringLiteral("Digitare i codici di accesso riservati"), 1, kServerStation,
                           code, QString(), lastRole);
        dialog.exec();
        return test::AdmittedSession::login(session, infoBase, code, lastRole);
    }
    RefusingPrompter prompter;
    FakeClock clock{QDateTime(QDate(2026, 12, 22), QTime(9, 0))};
};

QStringList commandIds(SessionRunner& runner) {
    QStringList ids;
    for (QAction* a : runner.window()->menuBar()->findChildren<QAction*>()) {
        const QString id = a->objectName();
        if (id.isEmpty() || a->menu() || a->isSeparator() || id.startsWith(QLatin1String("manager_"))) continue;
        if (!ids.contains(id)) ids << id;
    }
    return ids;
}

bool toContext(SessionRunner& runner, const QString& context) {
    if (runner.currentContext() == context && runner.window()->managerForm() &&
        runner.window()->managerForm()->isVisible())
        return true;
    QAction* to = test::menuCommand(runner, QStringLiteral("manager_") + context.toLower());
    if (!to) return false;
    to->trigger();
    return QTest::qWaitFor([&] {
        return runner.currentContext() == context && runner.window()->managerForm() &&
               runner.window()->managerForm()->isVisible() && !QApplication::activeModalWidget();
    });
}

} // namespace

class TestAccessibleNames : public QObject {
    Q_OBJECT
private slots:
    void everyWindowOfTheSessionNamesItsControls();
    void firstAdministratorNamesItsControls();
};

void TestAccessibleNames::everyWindowOfTheSessionNamesItsControls() {
    test::Workplace place;
    QVERIFY(place.openAsWorkstationOf(QStringLiteral("ROSSI")));
    test::copyShippedLayouts(place.programFolder());
    QVERIFY(place.addCard({{QStringLiteral("cognome"), QStringLiteral("VERDI")},
                           {QStringLiteral("nome"), QStringLiteral("Lia")},
                           {QStringLiteral("e01"), 1}}));
    Table& calls = place.table(QStringLiteral("cagenda"));
    calls.append();
    calls.setValue(QStringLiteral("when"), QDateTime(QDate(2026, 12, 22), QTime(8, 30)));
    calls.setValue(QStringLiteral("cognome"), QStringLiteral("VERDI"));
    calls.setValue(QStringLiteral("forwhat"), QStringLiteral("Conferma invito"));
    QVERIFY(calls.commit());
    place.close();

    LookingSessionDialogs dialogs;
    dialogs.role = QStringLiteral("AMMINISTRATORE");
    dialogs.rights = QStringLiteral("111111");
    SessionRunner runner(dialogs, dialogs.prompter, dialogs.clock);
    FakeShell shell;
    const Wiring wiring = wireSubsystems(runner, &shell);
    // The start-up's windows come before the main window: the watch is there from the first.
    WindowWatch watch(nullptr);
    QCOMPARE(runner.start(place.programFolder()), SessionRunner::Start::Running);
    watch.stop();
    MainWindow* window = runner.window();
    QVERIFY(window);
    WindowWatch session(window);
    window->show();
    QApplication::setActiveWindow(window);

    for (const QString& context : {QStringLiteral("UCM_ZEV"), QStringLiteral("UCM_AGENDA")}) {
        QVERIFY2(toContext(runner, context), qPrintable(context));
        session.walkMain(context);
        for (const QString& id : commandIds(runner)) {
            QVERIFY2(toContext(runner, context), qPrintable(context + QStringLiteral(" before ") + id));
            QAction* command = test::menuCommand(runner, id);
            if (!command || !command->isEnabled() || !command->isVisible()) continue;
            command->trigger();
            QTRY_VERIFY2(session.quiet(), qPrintable(id));
        }
        // Every button of the form, in each state it leads to; the windows they open are walked by the watch.
        QVERIFY(toContext(runner, context));
        QStringList buttons;
        for (QAbstractButton* b : window->managerForm()->findChildren<QAbstractButton*>())
            if (!b->objectName().isEmpty() && !buttons.contains(b->objectName())) buttons << b->objectName();
        // The buttons that change the form's state or leave it come last, so that the others are met first.
        for (const char* last : {"Seeker", "CloneEntity", "ModifyEntity", "NewEntity"})
            if (buttons.removeAll(QString::fromLatin1(last))) buttons << QString::fromLatin1(last);
        for (const QString& what : buttons) {
            auto* b = window->managerForm()->findChild<QAbstractButton*>(what);
            if (!b || !b->isVisible() || !b->isEnabled()) continue;
            b->click();
            // A form that closed itself goes once its command has returned, as under the program's own loop; the
            // next pass of the manager loop (the card search) comes then.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QTRY_VERIFY2(session.quiet() && window->managerForm() && window->managerForm()->isVisible(),
                         qPrintable(what));
            if (runner.currentContext() != context || !window->managerForm())
                QVERIFY2(toContext(runner, context), qPrintable(what));
            session.walkMain(context + QLatin1Char(' ') + what);
        }
        // A new card left open is given up ("Annulla", where "Successiva" stands while browsing).
        if (!test::menuCommand(runner, QStringLiteral("manager_ucm_agenda")))
            if (auto* giveUp = window->managerForm()->findChild<QAbstractButton*>(QStringLiteral("NextEntity"))) {
                giveUp->click();
                QTRY_VERIFY(session.quiet());
            }
    }

    QStringList unnamed = watch.unnamed() + session.unnamed();
    // What the walk must have met, so that a change that hides a window from it does not pass unnoticed.
    QSet<QString> walked = watch.walked() + session.walked();
    for (const char* expected : {"access", "login", "UCM_ZEV", "UCM_AGENDA", "users", "sets", "gsets",
                                 "print03_lista_etichette", "print04_lista_contatti", "print05_lista_telefonate",
                                 "decision", "cal", "fis_anagrafico", "ucm_scheda_evento", "usm_zev_note",
                                 "usm_exchange_data", "usm_get_event_status", "preview", "logauth",
                                 "usm_ricercacard", "print06_schedacorrente"})
        QVERIFY2(walked.contains(QString::fromLatin1(expected)),
                 qPrintable(QStringLiteral("not reached: ") + QString::fromLatin1(expected) +
                            QStringLiteral("; reached: ") + QStringList(walked.begin(), walked.end()).join(u' ')));
    for (const QString& control : unnamed)
        qWarning("without a name: %s", qPrintable(control));
    QVERIFY2(unnamed.isEmpty(), qPrintable(QString::number(unnamed.size()) + QStringLiteral(" controls without a name")));
    // Nor do two controls of one print dialog answer the same name, which would leave a listing of it ambiguous.
    const QStringList shared = watch.shared() + session.shared();
    for (const QString& name : shared)
        qWarning("shared name: %s", qPrintable(name));
    QVERIFY2(shared.isEmpty(), qPrintable(QString::number(shared.size()) + QStringLiteral(" names shared by controls")));
}

void TestAccessibleNames::firstAdministratorNamesItsControls() {
    test::Workplace place;
    QVERIFY(place.open());
    RefusingPrompter prompter;
    FakeClock clock{QDateTime(QDate(2026, 12, 22), QTime(9, 0))};
    FirstAdminDialog dialog(place.infoBase(), prompter, clock, place.programFolder() + QStringLiteral("imago/"));
    dialog.show();
    const QStringList unnamed = test::unnamedFocusableControls(&dialog);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u'\n')));
    const QStringList shared = test::sharedNames(&dialog);
    QVERIFY2(shared.isEmpty(), qPrintable(shared.join(u'\n')));
}

QTEST_MAIN(TestAccessibleNames)
#include "test_accessible_names.moc"
