/*
 * Drives a real menu bar in a shown window and checks both what it displays and what its actions
 * set off. init() gives every test a fresh session, command registry, recording control and
 * window, then builds the full bar through DBMCT(). Tests find an action by its pad and command
 * id, trigger it, and compare the shared log, into which the control, the fallback and the
 * registered handlers all write. Since the log keeps the order of the steps, comparing it whole
 * also proves that nothing else was recorded. A changed session shows only after another DBMCT()
 * call, which rebuilds the bar.
 */
#include "shell/ui/menu_bar.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace zev;

namespace {

// Writes every step into one log, so that a test sees the order of closing, switching and running.
class RecordingControl final : public ManagerControl {
public:
    explicit RecordingControl(QStringList& log) : m_log(log) {}
    void switchContext(const QString& context) override { m_log << QStringLiteral("switch ") + context; }
    void closeManagerForm() override { m_log << QStringLiteral("close"); }

private:
    // A reference to the fixture's log, which therefore has to outlive the control; entries land
    // between those of the command handlers.
    QStringList& m_log;
};

// The texts keep their ampersands, so comparing them checks the access key marks as well as the
// captions and their order.
QStringList barTexts(QMenuBar* bar) {
    QStringList texts;
    for (QAction* action : bar->actions())
        texts << action->text();
    return texts;
}

} // namespace

class TestMenuBar : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void buildsTheBarOfTheContext();
    void unknownContextKeepsTheBar();
    void registeredCommandRuns();
    void missingCommandRunsTheFallbackOnly_data();
    void missingCommandRunsTheFallbackOnly();
    void contextSwitch_data();
    void contextSwitch();
    void closeThenOpenHidesOtherWindows();
    void commandMayReplaceTheBar();
    void talvoOpensWithAltP();
    void standardEditOnFocusedText();
    void pictures();

private:
    // The command id is the action's object name. findChild() searches recursively, so entries of
    // a sub-menu, such as print02_lista_evento, are found from their pad too. Null means that the
    // pad or the entry is not on the current bar.
    QAction* action(const char* padId, const char* commandId) const {
        QMenu* pad = m_menus->pad(QLatin1String(padId));
        return pad ? pad->findChild<QAction*>(QLatin1String(commandId)) : nullptr;
    }

    // The menu bar works on this very session: tests change its fields after init() and see the
    // effect at the next DBMCT().
    Session m_session;
    QStringList m_log;
    CommandRegistry m_registry;
    std::unique_ptr<RecordingControl> m_control;
    std::unique_ptr<QMainWindow> m_window;
    MenuBar* m_menus = nullptr;
};

void TestMenuBar::init() {
    m_session = Session();
    m_session.gs_ruolo = QStringLiteral("AMMINISTRATORE");
    m_log.clear();
    // A new registry drops the handlers of the test before, some of which capture that test's
    // local variables by reference.
    m_registry = CommandRegistry();
    m_registry.setFallback([this](const QString& id) { m_log << QStringLiteral("fallback ") + id; });
    m_control = std::make_unique<RecordingControl>(m_log);
    m_window = std::make_unique<QMainWindow>();
    // The line edit gives the standard edit commands a text to work on.
    m_window->setCentralWidget(new QLineEdit(m_window.get()));
    // The control has to exist by now because it is passed by reference.
    m_menus = new MenuBar(m_window.get(), m_session, m_registry, *m_control);
    m_window->show();
    // Shortcuts reach only the active window; offscreen nothing activates it by itself.
    QApplication::setActiveWindow(m_window.get());
    m_menus->DBMCT(QLatin1String(menu_context::BASE_CONTEXT));
}

void TestMenuBar::cleanup() {
    m_window.reset();
    // No event loop runs between tests, so objects waiting in deleteLater() have to be flushed
    // here or they would live on into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestMenuBar::buildsTheBarOfTheContext() {
    // "Talvo" carries no ampersand because its access key, P, does not occur in the caption.
    QCOMPARE(barTexts(m_menus->menuBar()),
             (QStringList{"Talvo", "&Modifica", "&Archivi di Base", "&Stampa", "MANA&GER >>"}));
    QVERIFY(action("talvo", "users"));
    QCOMPARE(action("talvo", "users")->text(), QStringLiteral("Sicurezza e Privatezza ..."));
    QCOMPARE(action("manager", "manager_ucm_zev")->text(), QStringLiteral("&1  >> Schedario ..."));
    QCOMPARE(action("stampa", "print02_lista_evento")->text(), QStringLiteral("Dettagliata ..."));

    QAction* cut = action("modifica", "cut");
    // Qt shows the text after the tab in the shortcut column. It is only a label, so the working
    // shortcut is checked separately.
    QCOMPARE(cut->text(), QStringLiteral("Taglia\tCTRL+X"));
    QCOMPARE(cut->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));
    QCOMPARE(action("modifica", "paste")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_V));

    m_menus->DBMCT(QLatin1String(menu_context::BASE_BASE));
    QCOMPARE(barTexts(m_menus->menuBar()), (QStringList{"Talvo", "&Modifica"}));
    QCOMPARE(action("talvo", "users")->text(), QStringLiteral("Sicurezza/Privatezza ..."));
    QVERIFY(!m_menus->pad(QStringLiteral("stampa")));

    m_menus->DBMCT(QLatin1String(menu_context::NULL_CONTEXT));
    QCOMPARE(barTexts(m_menus->menuBar()), QStringList{"&Caricamento/Editing Pratica"});

    // The role is read when the bar is built: a non-administrator never gets the user administration.
    m_session.gs_ruolo = QStringLiteral("SUPER UTENTE");
    m_menus->DBMCT(QLatin1String(menu_context::BASE_CONTEXT));
    // The role removes an entry, not a pad: all five pads stay.
    QCOMPARE(barTexts(m_menus->menuBar()).size(), 5);
    QVERIFY(!action("talvo", "users"));
    QVERIFY(action("talvo", "sets"));
}

void TestMenuBar::unknownContextKeepsTheBar() {
    // Starting from the two-pad bar makes the check telling, since a fall back to the five pads of
    // init() would show.
    m_menus->DBMCT(QLatin1String(menu_context::BASE_BASE));
    m_menus->DBMCT(QStringLiteral("UCM_ZEV"));
    QCOMPARE(barTexts(m_menus->menuBar()), (QStringList{"Talvo", "&Modifica"}));
    QVERIFY(action("talvo", "sigillum"));
}

void TestMenuBar::registeredCommandRuns() {
    m_registry.set(QLatin1String(command_id::sigillum), [this] { m_log << QStringLiteral("sigillum"); });
    m_registry.set(QLatin1String(command_id::print02_lista_evento_semplice),
                   [this] { m_log << QStringLiteral("semplice"); });
    action("talvo", "sigillum")->trigger();
    // This entry sits in a sub-menu and hides the other windows while it runs, hence the check
    // that the window is visible again.
    action("stampa", "print02_lista_evento_semplice")->trigger();
    QCOMPARE(m_log, (QStringList{"sigillum", "semplice"}));
    QVERIFY(m_window->isVisible());
}

// The rows cover a plain command, one that hides the other windows and one that closes the manager
// form first.
void TestMenuBar::missingCommandRunsTheFallbackOnly_data() {
    QTest::addColumn<QByteArray>("pad");
    QTest::addColumn<QByteArray>("id");
    QTest::newRow("plain") << QByteArray("talvo") << QByteArray("endwork");
    QTest::newRow("hiding") << QByteArray("stampa") << QByteArray("print03_lista_etichette");
    // The manager form is not closed for a function that is not there yet.
    QTest::newRow("closing first") << QByteArray("archivi") << QByteArray("usm_classify");
}

void TestMenuBar::missingCommandRunsTheFallbackOnly() {
    QFETCH(QByteArray, pad);
    QFETCH(QByteArray, id);
    QAction* bar = action(pad.constData(), id.constData());
    QVERIFY(bar);
    // A command without a handler is still offered in the menu.
    QVERIFY(bar->isVisible());
    bar->trigger();
    // The log must hold this one line; for usm_classify a "close" before it would fail the
    // comparison.
    QCOMPARE(m_log, QStringList{QStringLiteral("fallback ") + QString::fromLatin1(id)});
    QVERIFY(m_window->isVisible());
}

void TestMenuBar::contextSwitch_data() {
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<QString>("context");
    QTest::newRow("card file") << QByteArray("manager_ucm_zev") << "UCM_ZEV";
    QTest::newRow("call register") << QByteArray("manager_ucm_agenda") << "UCM_AGENDA";
}

void TestMenuBar::contextSwitch() {
    QFETCH(QByteArray, id);
    QFETCH(QString, context);
    action("manager", id.constData())->trigger();
    // The context is switched before the form is closed, and neither the fallback nor a registered
    // handler is needed.
    QCOMPARE(m_log, (QStringList{QStringLiteral("switch ") + context, QStringLiteral("close")}));
}

void TestMenuBar::closeThenOpenHidesOtherWindows() {
    // A second top-level window shows that hiding reaches beyond the window that owns the bar.
    QMainWindow other;
    other.show();
    m_registry.set(QLatin1String(command_id::usm_category), [&] {
        m_log << QStringLiteral("usm_category");
        // A failing QVERIFY in here leaves only the lambda, but the failure is still recorded for
        // the test.
        QVERIFY(!m_window->isVisible());
        QVERIFY(!other.isVisible());
        // The dialog closing while every other window is hidden must not end the program.
        QVERIFY(!QApplication::quitOnLastWindowClosed());
    });
    // Establishes the starting value, so that the same check at the end proves that the flag was
    // restored.
    QVERIFY(QApplication::quitOnLastWindowClosed());
    action("archivi", "usm_category")->trigger();
    QCOMPARE(m_log, (QStringList{"close", "usm_category"}));
    QVERIFY(m_window->isVisible());
    QVERIFY(other.isVisible());
    QVERIFY(QApplication::quitOnLastWindowClosed());

    // Not every command hides: the workstation settings open over the main window.
    m_registry.set(QLatin1String(command_id::sets), [&] {
        m_log << (m_window->isVisible() ? QStringLiteral("sets shown") : QStringLiteral("sets hidden"));
    });
    action("talvo", "sets")->trigger();
    QCOMPARE(m_log.last(), QStringLiteral("sets shown"));
}

void TestMenuBar::commandMayReplaceTheBar() {
    // A command that switches to the editing bar while its own menu is still on the way out.
    m_registry.set(QLatin1String(command_id::gsets), [this] {
        m_menus->DBMCT(QLatin1String(menu_context::BASE_BASE));
        m_log << QStringLiteral("gsets");
    });
    // The QPointer turns null when the menu is destroyed, which tells a deferred deletion from an
    // immediate one.
    QPointer<QMenu> oldPad = m_menus->pad(QStringLiteral("talvo"));
    action("talvo", "gsets")->trigger();
    QCOMPARE(m_log, QStringList{"gsets"});
    QCOMPARE(barTexts(m_menus->menuBar()), (QStringList{"Talvo", "&Modifica"}));
    // The old pad must survive its own action's trigger(), which is still running when DBMCT()
    // replaces the bar; deleting it there would destroy the object that is emitting the signal.
    QVERIFY(oldPad);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!oldPad);
    QVERIFY(m_menus->pad(QStringLiteral("talvo")));
}

void TestMenuBar::talvoOpensWithAltP() {
    // A new bar lays itself out in the event loop; a key comes in only after that.
    QCoreApplication::sendPostedEvents();
    QMenu* talvo = m_menus->pad(QStringLiteral("talvo"));
    QTest::keyClick(m_window.get(), Qt::Key_P, Qt::AltModifier);
    QCOMPARE(m_menus->menuBar()->activeAction(), talvo->menuAction());
    QVERIFY(talvo->isVisible());
    // An open popup takes the keyboard input in Qt, so it is closed before the next key.
    talvo->hide();

    // After the bar is rebuilt the key reaches the new pad, even before the old one is deleted.
    m_menus->DBMCT(QLatin1String(menu_context::BASE_BASE));
    QCoreApplication::sendPostedEvents();
    QMenu* rebuilt = m_menus->pad(QStringLiteral("talvo"));
    // The old pad is still allocated, because sendPostedEvents() without a type leaves its
    // deferred deletion pending here. The two addresses are therefore sure to differ if the pad
    // was rebuilt.
    QVERIFY(rebuilt != talvo);
    QTest::keyClick(m_window.get(), Qt::Key_P, Qt::AltModifier);
    QCOMPARE(m_menus->menuBar()->activeAction(), rebuilt->menuAction());
    QVERIFY(rebuilt->isVisible());
    rebuilt->hide();
}

void TestMenuBar::standardEditOnFocusedText() {
    auto* edit = qobject_cast<QLineEdit*>(m_window->centralWidget());
    edit->setText(QStringLiteral("Zevaria"));
    edit->setFocus();
    // The edit commands act on the widget that has the focus, so this has to hold before they are
    // triggered.
    QCOMPARE(QApplication::focusWidget(), edit);
    // Selects "Zev" out of "Zevaria": cutting leaves "aria", and pasting at position 4, its end,
    // gives "ariaZev".
    edit->setSelection(0, 3);
    action("modifica", "cut")->trigger();
    QCOMPARE(edit->text(), QStringLiteral("aria"));
    edit->setCursorPosition(4);
    action("modifica", "paste")->trigger();
    QCOMPARE(edit->text(), QStringLiteral("ariaZev"));
    edit->selectAll();
    action("modifica", "copy")->trigger();
    // Moving the cursor drops the selection, so the paste inserts a second "ariaZev" in front
    // instead of replacing the first.
    edit->setCursorPosition(0);
    action("modifica", "paste")->trigger();
    QCOMPARE(edit->text(), QStringLiteral("ariaZevariaZev"));
    // Cut, copy and paste go neither through the control nor to the fallback, although no handler
    // is registered for them.
    QVERIFY(m_log.isEmpty());
}

void TestMenuBar::pictures() {
    QTemporaryDir imago;
    QVERIFY(imago.isValid());
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QVERIFY(picture.save(imago.filePath(QStringLiteral("leaf.bmp")), "BMP"));
    // The folder ends in a slash here, and the bar is rebuilt afterwards because the icons are set
    // while it is being built.
    m_session.gs_imago = imago.path() + QLatin1Char('/');
    m_menus->DBMCT(QLatin1String(menu_context::BASE_CONTEXT));
    QVERIFY(!action("archivi", "usm_classify")->icon().isNull());
    // A picture that is missing leaves the bar without one.
    QVERIFY(action("archivi", "usm_category")->icon().isNull());
}

QTEST_MAIN(TestMenuBar)
#include "test_menu_bar.moc"
