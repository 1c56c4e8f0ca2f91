// Through the real main window: "Importazione Schede ..." in "Archivi di Base" opens the wizard for a user who may
// add and change cards; a CSV chosen through the file dialog is previewed and mapped by its headings, the dry run
// names the refused row, the import stores the rest after the question, the card form comes back with the new
// cards, and the import is undone from the same wizard; "Schede Doppie ..." shows a pair side by side, merges it
// and undoes the merge. A user without the rights is offered neither.
#include "importing/ui/import_dialog.h"
#include "infobase/infobase.h"
#include "infobase/tables/schema.h"
#include "shell/ui/main_window.h"
#include "shell/ui/session_runner.h"
#include "shell/ui/wiring.h"
#include "support/admitted_session.h"
#include "support/fakes.h"
#include "support/test_prompter.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace zev;

namespace {

// Leaves a program folder with a new information base and the one user whom Desk signs in as. The
// session here is local, so it is gone before the runner opens the same folder. A failed QVERIFY
// returns from this helper alone: the failure is recorded, but the caller carries on.
void prepareFolder(const QString& folder) {
    DataSession data;
    InfoBase ib(data);
    QVERIFY(ib.openProgramFolder(folder));
    QVERIFY(ib.memory()->commit());
    test::copyShippedLayouts(folder);
    // The path is read from the memory table, so the program folder has to be open first; Create,
    // because the temporary folder holds no base yet.
    QVERIFY(ib.openContainer(ib.infoPathFromMemory(), InfoBase::Opening::Create));
    Table* users = ib.open(QStringLiteral("users"));
    users->append();
    users->setValue(QStringLiteral("uname"), QStringLiteral("CAPO"));
    users->setValue(QStringLiteral("uprofile"), QStringLiteral("AMMINISTRATORE"));
    QVERIFY(users->commit());
}

// click() runs the button's handler before it returns, so answers for the prompter must be queued
// before the press, and results can be read right after it. A missing or disabled button is
// reported by name and not clicked.
void press(QWidget* window, const char* name) {
    auto* b = window->findChild<QAbstractButton*>(QString::fromLatin1(name));
    QVERIFY2(b && b->isEnabled(), name);
    b->click();
}

// Members are destroyed from the last to the first: the runner goes before the clock, prompter and
// dialogs it was built on, and the folder is removed last of all.
struct Desk {
    QTemporaryDir dir;
    test::AdmittedSession dialogs;
    TestPrompter prompter;
    FakeClock clock{QDateTime(QDate(2018, 12, 19), QTime(9, 0))};
    std::unique_ptr<SessionRunner> runner;
    Wiring wiring;
    // The role stays the same for every test, so what the menu offers differs between them by
    // `rights` alone.
    bool start(const QString& rights) {
        dialogs.userCode = QStringLiteral("CAPO");
        dialogs.role = QStringLiteral("AMMINISTRATORE");
        dialogs.rights = rights;
        prepareFolder(dir.path());
        runner = std::make_unique<SessionRunner>(dialogs, prompter, clock);
        wiring = wireSubsystems(*runner);
        return runner->start(dir.path()) == SessionRunner::Start::Running;
    }
    // Read from the running session's own table; the tests rely on the count falling when a merge
    // or an undo takes a card away.
    qint64 cards() { return runner->infoBase().table(tables::contatto)->count(); }
};

} // namespace

// Each test builds its own Desk, with a fresh folder and base, so the card counts start from zero.
class TestImportWindow : public QObject {
    Q_OBJECT
private slots:
    void importAndUndoThroughTheWizard() {
        Desk d;
        QVERIFY(d.start(QStringLiteral("111111")));
        const QString file = d.dir.filePath(QStringLiteral("sindaci.csv"));
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The literal is split after the byte order mark because a hex escape takes in every
            // hex digit that follows: the C of "Cognome" would become part of \xBF. The second
            // surname has 43 characters, over the 35 the field takes, so one of the three rows
            // must be refused.
            f.write("\xEF\xBB\xBF" "Cognome;Nome;Ente\n"
                    "d'alò;Nicolò;Comune di Forlì\n"
                    "Sindaco con un cognome davvero troppo lungo;X;Y\n"
                    "Bianchi;Anna;Comune di Bari\n");
        }
        QAction* bar = test::menuCommand(*d.runner, QStringLiteral("usm_import"));
        QVERIFY(bar);
        // The ampersand only marks the keyboard mnemonic in the menu text.
        QCOMPARE(bar->text().remove(QLatin1Char('&')), QStringLiteral("Importazione Schede ..."));
        QString seen, dryRun, afterImport, afterUndo;
        QStringList previewed;
        QString mappedSurname;
        // Queued before the trigger, because trigger() returns only when the wizard is closed; the
        // timer fires inside the wizard's own event loop. The findings go into locals and are
        // compared after the wizard has gone. Were no wizard to open, they would stay empty and
        // the comparisons fail.
        QTimer::singleShot(0, qApp, [&] {
            QWidget* wizard = QApplication::activeModalWidget();
            if (!wizard) return;
            seen = wizard->objectName();
            d.prompter.queueFile(file);
            press(wizard, "ChooseImportFile");
            auto* preview = wizard->findChild<QTableWidget*>(QStringLiteral("ImportPreview"));
            // The preview lists the rows as the file has them, the one to be refused included.
            for (int r = 0; r < preview->rowCount(); ++r) previewed << preview->item(r, 0)->text();
            mappedSurname = wizard->findChild<QComboBox*>(QStringLiteral("ColumnField1"))->currentText();
            press(wizard, "DryRun");
            auto* report = wizard->findChild<QPlainTextEdit*>(QStringLiteral("ImportReport"));
            dryRun = report->toPlainText();
            // Three data rows make 2 new cards and 1 refused; the question must repeat the counts
            // of the dry run word for word.
            d.prompter.expect(PromptIcon::Question, QStringLiteral("Importazione Schede"),
                              QStringLiteral("Si creerebbero 2 schede nuove, si aggiornerebbero 0 schede esistenti, 1 "
                                             "righe scartate.\n\nConfermi l'importazione ?"),
                              PromptAnswer::Yes);
            // A second prompt follows the answered question; its text is not checked here.
            d.prompter.expectAny();
            press(wizard, "RunImport");
            afterImport = report->toPlainText();
            d.prompter.expectAny(PromptAnswer::Yes);
            d.prompter.expectAny();
            press(wizard, "UndoImport");
            afterUndo = wizard->findChild<QTableWidget*>(QStringLiteral("ImportHistory"))->item(0, 3)->text();
            press(wizard, "CloseImport");
        });
        bar->trigger();
        QCOMPARE(seen, QStringLiteral("usm_import"));
        QCOMPARE(previewed, (QStringList{"d'alò", "Sindaco con un cognome davvero troppo lungo", "Bianchi"}));
        QCOMPARE(mappedSurname, QStringLiteral("Cognome"));
        QCOMPARE(dryRun, QStringLiteral("Si creerebbero 2 schede nuove, si aggiornerebbero 0 schede esistenti, 1 righe "
                                        "scartate.\nriga 3: Cognome ammette al massimo 35 caratteri, il valore ne ha 43."));
        QVERIFY2(afterImport.startsWith(QStringLiteral("Create 2 schede nuove")), qPrintable(afterImport));
        QCOMPARE(afterUndo, QStringLiteral("2 nuove, 0 aggiornate (annullata)"));
        QVERIFY(d.prompter.verifyDone());
        // The card form may come back only after further events, so this check is retried while
        // events are processed.
        QTRY_VERIFY(d.runner->window()->findChild<QWidget*>(QStringLiteral("ucm_zev")));
        QCOMPARE(d.cards(), 0);
    }

    void importedCardsAreShownByTheCardFile() {
        Desk d;
        QVERIFY(d.start(QStringLiteral("111111")));
        const QString file = d.dir.filePath(QStringLiteral("rubrica.vcf"));
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // =C3=B2 is the UTF-8 form of ò in quoted-printable, and the surname comes before the
            // semicolon in N.
            f.write("BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Dell=C3=B2;Anna\r\nEND:VCARD\r\n");
        }
        QTimer::singleShot(0, qApp, [&] {
            QWidget* wizard = QApplication::activeModalWidget();
            if (!wizard) return;
            d.prompter.queueFile(file);
            press(wizard, "ChooseImportFile");
            d.prompter.expectAny(PromptAnswer::Yes);
            d.prompter.expectAny();
            press(wizard, "RunImport");
            press(wizard, "CloseImport");
        });
        test::menuCommand(*d.runner, QStringLiteral("usm_import"))->trigger();
        QVERIFY(d.prompter.verifyDone());
        QTRY_VERIFY(d.runner->window()->findChild<QWidget*>(QStringLiteral("ucm_zev")));
        QCOMPARE(d.cards(), 1);
        Table* cards = d.runner->infoBase().table(tables::contatto);
        QVERIFY(cards->first());
        // "Dellò" in the file is stored in capitals, accent kept, and the card is marked with the
        // code of the signed-in user.
        QCOMPARE(cards->text(fields::contatto::cognome), QStringLiteral("DELLÒ"));
        QCOMPARE(cards->text(fields::contatto::createdby), QStringLiteral("CAPO"));
    }

    void duplicatesMergedAndUndoneThroughTheWindow() {
        Desk d;
        QVERIFY(d.start(QStringLiteral("111111")));
        Table* cards = d.runner->infoBase().table(tables::contatto);
        // The surnames differ only by apostrophe and accent; name and city are equal, so the two
        // cards should make exactly one pair.
        for (const char* surname : {"D'ALÒ", "DALO"}) {
            cards->append();
            cards->setValue(fields::contatto::cognome, QString::fromUtf8(surname));
            cards->setValue(fields::contatto::nome, QStringLiteral("Nicolò"));
            cards->setValue(fields::contatto::citta, QStringLiteral("Forlì"));
            // True for "DALO" alone, as the other surname has an apostrophe in second place. Only
            // the second card gets an e-mail address.
            if (surname[0] == 'D' && surname[1] == 'A') cards->setValue(fields::contatto::email, QStringLiteral("n@example.it"));
            QVERIFY(cards->commit());
        }
        QAction* bar = test::menuCommand(*d.runner, QStringLiteral("usm_duplicates"));
        QVERIFY(bar);
        QString pairShown, emailKept;
        qint64 afterMerge = -1, afterUndo = -1;
        QTimer::singleShot(0, qApp, [&] {
            QWidget* window = QApplication::activeModalWidget();
            if (!window) return;
            auto* pairs = window->findChild<QTableWidget*>(QStringLiteral("DuplicatePairs"));
            if (pairs->rowCount() != 1) return;
            pairShown = pairs->item(0, 2)->text() + QLatin1Char('|') + pairs->item(0, 4)->text();
            auto* keep = window->findChild<QComboBox*>(QStringLiteral("Keep_email"));
            // Without a choice for the e-mail the text stays empty and the comparison below fails.
            emailKept = keep ? keep->currentText() : QString();
            d.prompter.expect(PromptIcon::Question, QStringLiteral("Schede Doppie"),
                              QStringLiteral("Conferma l'unione della scheda 2 nella scheda 1 ?\nLa scheda 2 sarà eliminata."),
                              PromptAnswer::Yes);
            d.prompter.expectAny();
            press(window, "MergePair");
            afterMerge = d.cards();
            d.prompter.expectAny(PromptAnswer::Yes);
            d.prompter.expectAny();
            press(window, "UndoMerge");
            afterUndo = d.cards();
            press(window, "CloseDuplicates");
        });
        bar->trigger();
        QCOMPARE(pairShown, QStringLiteral("D'ALÒ Nicolò|DALO Nicolò"));
        // Nobody touched the choice: the window itself proposes the second card's address, the
        // first card having none.
        QCOMPARE(emailKept, QStringLiteral("della seconda"));
        QCOMPARE(afterMerge, 1);
        QCOMPARE(afterUndo, 2);
        QVERIFY(d.prompter.verifyDone());
    }

    // The category command must be there under the same rights, which shows that the menu was
    // built and that the two others are missing because of the rights.
    void notOfferedWithoutTheRights() {
        Desk d;
        QVERIFY(d.start(QStringLiteral("000100")));
        QVERIFY(!test::menuCommand(*d.runner, QStringLiteral("usm_import")));
        QVERIFY(!test::menuCommand(*d.runner, QStringLiteral("usm_duplicates")));
        QVERIFY(test::menuCommand(*d.runner, QStringLiteral("usm_category")));
        QVERIFY(d.prompter.verifyDone());
    }
};

QTEST_MAIN(TestImportWindow)
#include "test_import_window.moc"
