// Through the real session driver and main window with every subsystem wired: "Categoria Contatto ..." and
// "Classe Contatto ..." close the card form, open their list, and the card form that comes back offers what was
// added; "Sicurezza e Privatezza ..." opens the user administration, whose editor stores a new user.
#include "access/login_rules.h"
#include "access/password_store.h"
#include "infobase/tables/filter.h"
#include "infobase/infobase.h"
#include "shell/ui/main_window.h"
#include "shell/ui/session_runner.h"
#include "shell/ui/wiring.h"
#include "support/admitted_session.h"
#include "support/fakes.h"
#include "support/key_buttons_check.h"
#include "support/test_prompter.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace zev;

namespace {

// Works in a fixed order: the container's path is read from MEMORY, so the program folder must be
// open first. A QVERIFY that fails here returns from this helper alone; the caller carries on with
// a half-built folder and the test is marked as failed.
void prepareFolder(const QString& folder) {
    DataSession data;
    // Declared after the data session it is built on, so it is destroyed first. Both are gone when
    // the helper returns, before the runner opens the same folder.
    InfoBase ib(data);
    QVERIFY(ib.openProgramFolder(folder));
    QVERIFY(ib.memory()->commit());
    test::copyShippedLayouts(folder);
    QVERIFY(ib.openContainer(ib.infoPathFromMemory(), InfoBase::Opening::Create));
    Table* users = ib.open(QStringLiteral("users"));
    users->append();
    users->setValue(QStringLiteral("uname"), QStringLiteral("CAPO"));
    users->setValue(QStringLiteral("uprofile"), QStringLiteral("AMMINISTRATORE"));
    QVERIFY(users->commit());
}

// Looked up by object name on each call and not kept, because closing the manager form destroys it
// and a new one takes its place. Null while no card form exists.
QWidget* cardForm(SessionRunner& runner) {
    return runner.window()->findChild<QWidget*>(QStringLiteral("ucm_zev"));
}

// Sends real key events, so whatever the field does with typed input takes part, which setText
// would bypass. The keys go to whatever text the field already holds.
void typeInto(QWidget* window, const char* name, const QString& text) {
    auto* edit = window->findChild<QLineEdit*>(QString::fromLatin1(name));
    QVERIFY2(edit, name);
    QTest::keyClicks(edit, text);
}

// The button must not be hidden within its window, though the window itself may be. click() does
// nothing on a disabled button, so that case shows only in the caller's later checks. When the
// button's slot opens a modal dialog, the call returns once that dialog has ended.
void press(QWidget* window, const char* name) {
    auto* b = window->findChild<QAbstractButton*>(QString::fromLatin1(name));
    QVERIFY2(b && b->isVisibleTo(window), name);
    b->click();
}

// Members are destroyed in reverse order: the wiring and the runner go before the clock, prompter
// and dialogs handed to the runner, and the temporary folder goes last. Keep the runner below what
// it is given.
struct Desk {
    QTemporaryDir dir;
    test::AdmittedSession dialogs;
    TestPrompter prompter;
    // Fixed at 19 December 2018, 9:00, so that a date filled in by default can be compared
    // exactly.
    FakeClock clock{QDateTime(QDate(2018, 12, 19), QTime(9, 0))};
    std::unique_ptr<SessionRunner> runner;
    Wiring wiring;
    // The login answers are set and the subsystems wired before the runner starts, since start()
    // already runs the login and builds the window. True only when the session is left running; a
    // cancelled start gives false.
    bool start(const QString& role = QStringLiteral("AMMINISTRATORE")) {
        dialogs.userCode = QStringLiteral("CAPO");
        dialogs.role = role;
        dialogs.rights = QStringLiteral("111111");
        prepareFolder(dir.path());
        runner = std::make_unique<SessionRunner>(dialogs, prompter, clock);
        wiring = wireSubsystems(*runner);
        return runner->start(dir.path()) == SessionRunner::Start::Running;
    }
};

} // namespace

// Each test builds its own Desk with its own temporary folder, so no test sees the rows another
// one stored.
class TestReferenceCommands : public QObject {
    Q_OBJECT
private slots:
    // The first column is the object name of the menu action and also of the dialog it opens; the
    // second is the name of the combo box on the card form that must offer the new entry.
    void listCommandsOpenTheirDialogs_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("list");
        QTest::newRow("Categoria Contatto ...") << "usm_category"
                                                << "categoria";
        QTest::newRow("Classe Contatto ...") << "usm_classify"
                                             << "classea";
    }

    void listCommandsOpenTheirDialogs() {
        QFETCH(QString, command);
        QFETCH(QString, list);
        Desk d;
        QVERIFY(d.start());
        // A QPointer turns null when the form is destroyed, which is how the end of the test tells
        // a rebuilt form from the old one shown again.
        const QPointer<QWidget> before = cardForm(*d.runner);
        QVERIFY(before);
        QAction* bar = test::menuCommand(*d.runner, command);
        QVERIFY(bar);
        QString seen;
        bool cardFormGone = false;
        bool stillOpenAfterPrint = false;
        QString asked;
        // Queued before the command is triggered: trigger() blocks in the dialog's own event loop,
        // and that loop is what runs this script. If no dialog comes up, the script returns early
        // and the empty name fails the comparison below.
        QTimer::singleShot(0, qApp, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            seen = modal->objectName();
            // At this moment a hidden form is enough, as its deletion may still be pending; that
            // it was really destroyed is checked after the command has ended.
            cardFormGone = !before || !before->isVisible();
            press(modal, "AddEntity");
            typeInto(modal, "Codice", QStringLiteral("nw"));
            typeInto(modal, "ALabel", QStringLiteral("nuova voce"));
            press(modal, "Confirm");
            // Deleting it asks first, saying how many cards carry it; declined here.
            QTimer::singleShot(0, qApp, [&] {
                QWidget* question = QApplication::activeModalWidget();
                // With another window on top the recorded text stays empty, and the comparison of
                // the question fails instead of a wrong button being pressed.
                if (!question || question->objectName() != QLatin1String("decision")) return;
                asked = question->findChild<QPlainTextEdit*>(QStringLiteral("question"))->toPlainText();
                // Refusing keeps the entry in the list, which the combo box check at the end
                // depends on.
                press(question, "refuse");
            });
            // This click blocks until the question is answered, so the answering timer has to be
            // queued before it.
            press(modal, "DeleteEntity");
            // The print runs through the report runner into the preview.
            modal->findChild<QCheckBox*>(QStringLiteral("PPreview"))->setChecked(true);
            // The preview has to be announced to the prompter before the print is started, as the
            // print asks for it at once.
            d.prompter.expectPreview();
            press(modal, "PrintCategoryList");
            // The run hid the windows while it lasted; back in the event loop, the list is open again, waiting.
            const QPointer<QWidget> shown = modal;
            // The dialog pointer is captured by copy because the enclosing script has returned by
            // the time this runs and its locals are gone. The other names refer to locals of the
            // test, which is still waiting inside trigger().
            QTimer::singleShot(0, qApp, [&, shown] {
                stillOpenAfterPrint = shown && shown->isVisible() && QApplication::activeModalWidget() == shown;
                // Closing the list ends its event loop and lets trigger() return.
                if (shown) press(shown, "Close_Select");
            });
        });
        bar->trigger();
        QCOMPARE(seen, command);
        QVERIFY(cardFormGone);
        // The code stays as typed, "nw", while the label typed as "nuova voce" is stored in
        // capitals. The last sentence is the wording for an entry that no card carries.
        QCOMPARE(asked, QStringLiteral(
                            "\nConferma l'eliminazione di \nnw - NUOVA VOCE ?\n\nNessuna scheda riporta questa voce."));
        QVERIFY(stillOpenAfterPrint);
        QCOMPARE(d.prompter.previews().size(), 1);
        // The card file is opened afresh, and its list offers the new description.
        QTRY_VERIFY(cardForm(*d.runner) && cardForm(*d.runner)->isVisible());
        // The visible form found just above is therefore a new object, whose lists were filled
        // after the entry was stored.
        QVERIFY(before.isNull());
        auto* choices = cardForm(*d.runner)->findChild<QComboBox*>(list);
        QVERIFY(choices);
        // findText matches the whole text with its case by default and gives -1 for no match, so
        // the capitals count.
        QVERIFY(choices->findText(QStringLiteral("NUOVA VOCE")) >= 0);
        QVERIFY(d.prompter.verifyDone());
    }

    void userAdministrationOnlyForTheAdministrator() {
        Desk d;
        QVERIFY(d.start(QStringLiteral("SUPER UTENTE")));
        QVERIFY(!test::menuCommand(*d.runner, QStringLiteral("users")));
        // Run by whatever way, the command opens nothing for another role.
        bool opened = false;
        // If a dialog does open, it is closed from inside its own loop, so the test fails on the
        // flag instead of hanging.
        QTimer::singleShot(0, qApp, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                opened = true;
                modal->close();
            }
        });
        // The command reports that it ran even though nothing opens, so its result alone does not
        // tell whether the role was refused.
        QVERIFY(d.runner->commands().run(QStringLiteral("users")));
        // With no dialog there was no nested event loop, and the timer is still waiting. It must
        // fire here: otherwise the flag would be false without anything having been looked at, and
        // the script would outlive the locals it refers to.
        QCoreApplication::processEvents();
        QVERIFY(!opened);
        QVERIFY(d.prompter.verifyDone());
    }

    void securityCommandOpensTheUserAdministration() {
        Desk d;
        QVERIFY(d.start());
        QAction* bar = test::menuCommand(*d.runner, QStringLiteral("users"));
        QVERIFY(bar);
        QString seen;
        QString editorCaption;
        bool stillOpenAfterPrint = false;
        // Two nested scripts: this one drives the form, and the one it queues drives the editor
        // opened by the form's add button.
        QTimer::singleShot(0, qApp, [&] {
            QWidget* form = QApplication::activeModalWidget();
            if (!form) return;
            seen = form->objectName();
            // The editor comes up over the form: it is filled in and confirmed.
            QTimer::singleShot(0, qApp, [&] {
                QWidget* editor = QApplication::activeModalWidget();
                if (!editor || editor->objectName() != QLatin1String("logauth")) return;
                editorCaption = editor->windowTitle();
                typeInto(editor, "ucode", QStringLiteral("bianchi"));
                typeInto(editor, "uname", QStringLiteral("gino bianchi"));
                typeInto(editor, "upass", QStringLiteral("chiave"));
                typeInto(editor, "upass2", QStringLiteral("chiave"));
                // Index 1 is the role stored as "UTENTE OPERATIVO", checked further down.
                editor->findChild<QComboBox*>(QStringLiteral("ruolo"))->setCurrentIndex(1);
                typeInto(editor, "sigla", QStringLiteral("gb"));
                // Dates are typed as bare digits, day, month, year: "31122030" in the end date is
                // read back as 31 December 2030.
                typeInto(editor, "vdal", QStringLiteral("01012018"));
                typeInto(editor, "val", QStringLiteral("31122030"));
                editor->findChild<QCheckBox*>(QStringLiteral("right1"))->setChecked(true);
                press(editor, "confirm");
            });
            // Returns only when the editor has closed, so the user is already stored when the list
            // is printed.
            press(form, "AddUser");
            // The user list goes through the report runner into its preview, and the form waits on.
            d.prompter.expectPreview();
            press(form, "PrintUsers");
            // Can be checked straight after the click, without another turn of the event loop. It
            // must come before the form is closed.
            stillOpenAfterPrint = form->isVisible() && QApplication::activeModalWidget() == form;
            press(form, "CloseUsers");
        });
        bar->trigger();
        QCOMPARE(seen, QStringLiteral("users"));
        QCOMPARE(editorCaption, QStringLiteral("Inserimento Nuovo Utente Autorizzato"));
        QCOMPARE(d.prompter.previews().size(), 1);
        QVERIFY(stillOpenAfterPrint);
        // A cursor owned by the test. Being declared after the desk, it is released before the
        // runner and its information base.
        std::unique_ptr<Table> users = d.runner->infoBase().openCursor(QStringLiteral("users"));
        bool found = false;
        // first() and next() give false when there is no further row. The seeded CAPO is passed
        // over; names are trimmed because stored text comes back padded with blanks.
        for (bool on = users->first(); on; on = users->next()) {
            if (users->text(QStringLiteral("uname")).trimmed() != QLatin1String("BIANCHI")) continue;
            found = true;
            QCOMPARE(users->text(QStringLiteral("uprofile")).trimmed(), QStringLiteral("UTENTE OPERATIVO"));
            // Compared untrimmed on purpose of showing the layout: one digit for each of six
            // rights, then four blanks. Ticking right1 alone sets the first digit.
            QCOMPARE(users->text(QStringLiteral("urights")), QStringLiteral("100000    "));
            QCOMPARE(users->date(QStringLiteral("val")), QDate(2030, 12, 31));
            // The typed password must not be in the table; the column holds an Argon2id digest of
            // it.
            QVERIFY(isArgon2idDigest(users->text(QStringLiteral("upass"))));
        }
        // Without this, a table lacking the new user would skip every comparison in the loop and
        // still pass.
        QVERIFY(found);
        QVERIFY(d.prompter.verifyDone());
    }

    void keyButtonsSayWhatTheyDo_data() {
        QTest::addColumn<QString>("command");
        for (const char* command :
             {"sigillum", "users", "sets", "gsets", "print03_lista_etichette", "print02_lista_evento_semplice",
              "print02_lista_evento", "print04_lista_contatti", "print05_lista_telefonate"})
            QTest::newRow(command) << QString::fromLatin1(command);
    }

    // Every button captioned only with its key, in every window the menus open, says in words what it does.
    void keyButtonsSayWhatTheyDo() {
        QFETCH(QString, command);
        Desk d;
        QVERIFY(d.start());
        QAction* bar = test::menuCommand(*d.runner, command);
        QVERIFY(bar);
        QStringList windows;
        QStringList silent;
        // Notes the window as visited and each failing button as "window.button", so that the
        // final comparison names the culprits.
        const auto look = [&](QWidget* window) {
            windows << window->objectName();
            for (const QString& name : test::keyButtonsWithoutWords(window))
                silent << window->objectName() + QLatin1Char('.') + name;
        };
        QTimer::singleShot(0, qApp, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            look(modal);
            if (modal->objectName() == QLatin1String("users")) {
                // The user editor, over the form.
                QTimer::singleShot(0, qApp, [&] {
                    QWidget* editor = QApplication::activeModalWidget();
                    if (!editor || editor->objectName() != QLatin1String("logauth")) return;
                    look(editor);
                    // Cancelling stores nothing and ends the editor's loop, so the click on the
                    // add button returns and the form can be closed.
                    press(editor, "cancel");
                });
                press(modal, "AddUser");
            }
            modal->close();
        });
        bar->trigger();
        // Proves that the script really looked: the user administration counts its form and its
        // editor, any other command one window. Had no dialog opened, the list of silent buttons
        // would be empty and pass.
        QCOMPARE(windows.size(), command == QLatin1String("users") ? 2 : 1);
        QCOMPARE(silent.join(QLatin1Char(' ')), QString());
        QVERIFY(d.prompter.verifyDone());
    }

    // A new user entered with the keyboard alone: the editor opens on its first field, Tab never leaves the
    // fields (a blank typed on a button would press it), Enter confirms; dates left empty still let the user in.
    void newUserByKeyboardAlone() {
        Desk d;
        QVERIFY(d.start());
        QAction* bar = test::menuCommand(*d.runner, QStringLiteral("users"));
        QVERIFY(bar);
        QString firstFocus;
        QStringList tabbedOnto;
        bool editorSurvived = false;
        QTimer::singleShot(0, qApp, [&] {
            QWidget* form = QApplication::activeModalWidget();
            if (!form) return;
            QTimer::singleShot(0, qApp, [&] {
                QWidget* editor = QApplication::activeModalWidget();
                if (!editor || editor->objectName() != QLatin1String("logauth")) return;
                editor->activateWindow();
                // QVERIFY leaves the function it stands in. Inside this small lambda a failure
                // ends only the lambda, and the script goes on to close the editor; otherwise the
                // nested loops would wait for ever.
                [&] { QVERIFY(QTest::qWaitForWindowActive(editor)); }();
                // Asked anew for each key, since every Tab moves the focus.
                const auto focus = [editor] { return editor->focusWidget(); };
                firstFocus = focus() ? focus()->objectName() : QString();
                const auto typeThenTab = [&](const QString& text) {
                    if (focus()) QTest::keyClicks(focus(), text);
                    if (focus()) QTest::keyClick(focus(), Qt::Key_Tab);
                };
                // The order follows the tab order: user code, full name, password twice, role,
                // initials. "U" typed on the role list picks "UTENTE OPERATIVO". The last Tab
                // lands past the initials, and both dates stay empty.
                for (const QString& text :
                     {QStringLiteral("bianchi"), QStringLiteral("Anna Bianchi"), QStringLiteral("chiave"),
                      QStringLiteral("chiave"), QStringLiteral("U"), QStringLiteral("ab")})
                    typeThenTab(text);
                // Round the whole form twice: every stop is one of its fields.
                for (int i = 0; i < 30 && focus(); ++i) {
                    // Caught here are push buttons and any stop outside the editor.
                    if (qobject_cast<QPushButton*>(focus()) || !editor->isAncestorOf(focus()))
                        tabbedOnto << focus()->objectName();
                    QTest::keyClick(focus(), Qt::Key_Tab);
                }
                // Must be read before Enter is sent, because confirming closes the editor.
                editorSurvived = editor->isVisible();
                if (focus()) QTest::keyClick(focus(), Qt::Key_Return);
                // If Enter did not confirm, the editor is closed by hand so the loops can end; the
                // missing row then fails the checks below.
                if (editor->isVisible()) editor->close();
            });
            press(form, "AddUser");
            press(form, "CloseUsers");
        });
        bar->trigger();
        QCOMPARE(firstFocus, QStringLiteral("ucode"));
        QCOMPARE(tabbedOnto, QStringList());
        QVERIFY(editorSurvived);
        std::unique_ptr<Table> users = d.runner->infoBase().openCursor(QStringLiteral("users"));
        QVERIFY(users);
        users->setFilter(Filter::sameText(QStringLiteral("uname"), QStringLiteral("BIANCHI")));
        QVERIFY(users->first());
        QCOMPARE(users->text(QStringLiteral("luname")).trimmed(), QStringLiteral("ANNA BIANCHI"));
        QCOMPARE(users->text(QStringLiteral("uprofile")).trimmed(), QStringLiteral("UTENTE OPERATIVO"));
        QCOMPARE(users->text(QStringLiteral("sigla")).trimmed(), QStringLiteral("AB"));
        // An empty start date is stored as the clock's today, 19 December 2018.
        QCOMPARE(users->date(QStringLiteral("vdal")), d.clock.today());
        // An empty end date is stored as the last day of the year 9999, so no separate case for
        // "no end" is needed in the row.
        QCOMPARE(users->date(QStringLiteral("val")), QDate(9999, 12, 31));
        // The code is given in lower case although it is stored as BIANCHI, as a person would type
        // it.
        LoginAttempt attempt;
        attempt.userCode = QStringLiteral("bianchi");
        attempt.password = QStringLiteral("chiave");
        // Decides on the row just stored with the same clock, so the login falls on the very day
        // the user's validity begins.
        const LoginDecision admitted =
            decideLogin(d.runner->infoBase().table(QStringLiteral("users")), attempt, d.clock);
        // Compared before the status, so that a refusal prints its reason.
        QCOMPARE(admitted.message, QString());
        QCOMPARE(admitted.record.status, DialogStatus::Confirmed);
        QVERIFY(d.prompter.verifyDone());
    }
};

QTEST_MAIN(TestReferenceCommands)
#include "test_reference_commands.moc"
