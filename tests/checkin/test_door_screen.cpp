// The door screen through its widgets, fed as a USB scanner types: digits 5 ms apart, with Enter, with Tab or
// with nothing after them; the focus taken by a click or a dialog and given back; annulment; walk-ins; an
// offline station whose scans are merged, twice, when the base is back; a code read by zbarimg from the
// invitation labels' PDF; and the door opened from the event status summary of the real main window.
#include "checkin/ui/door_screen.h"
#include "checkin/walk_in.h"
#include "infobase/connection/database.h"
#include "infobase/infobase.h"
#include "infobase/queries/checkin_log.h"
#include "printing/printing_fixture.h"
#include "shell/ui/main_window.h"
#include "shell/ui/session_runner.h"
#include "shell/ui/wiring.h"
#include "support/admitted_session.h"
#include "support/fakes.h"
#include "support/test_prompter.h"
#include "support/workplace.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace zev;

namespace {

const QDateTime kEvening(QDate(2026, 12, 18), QTime(19, 42));

void whenModal(const QString& name, std::function<void(QWidget*)> act) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, [timer, name, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != name) return;
        timer->stop();
        timer->deleteLater();
        act(modal);
    });
    timer->start();
}

// A scanner: the digits as key presses 5 ms apart, then the key it ends with (none for a scanner without one).
void scanKeys(QWidget* field, const QString& digits, Qt::Key end = Qt::Key_Return) {
    for (const QChar c : digits) {
        QTest::keyClick(field, c.toLatin1());
        QTest::qWait(5);
    }
    if (end != Qt::Key_unknown) QTest::keyClick(field, end);
}

struct Door {
    test::Workplace place;
    Session session;
    TestPrompter prompter;
    FakeClock clock{kEvening};
    std::unique_ptr<DoorScreen> screen;
    bool reachable = true;
    qint64 rossi = 0, bianchi = 0;
    qint64 foundByName = 0;

    bool open() {
        if (!place.open()) return false;
        session.gs_username = QStringLiteral("PORTA");
        rossi = place.addCard({{"cognome", "Rossi"}, {"nome", "Lia"}, {"titolo", "Prof."}, {"ente", "Prefettura"},
                               {"e03", 1}, {"ce03", 1}, {"np03", 2}});
        bianchi = place.addCard({{"cognome", "Bianchi"}, {"nome", "Ugo"}});
        DoorHooks hooks;
        hooks.findByName = [this](QWidget*) { return foundByName; };
        screen = std::make_unique<DoorScreen>(FormContext{session, place.infoBase(), prompter}, clock, hooks, 3,
                                              [this]() -> Database* {
                                                  return reachable ? place.infoBase().container() : nullptr;
                                              });
        screen->findChild<QLineEdit*>(QStringLiteral("DoorEntrance"))->setText(QStringLiteral("B"));
        screen->show();
        if (!QTest::qWaitForWindowActive(screen.get())) return false;
        press(QStringLiteral("DoorOpen"));
        return scan()->hasFocus() || QTest::qWaitFor([this] { return scan()->hasFocus(); });
    }
    ~Door() { screen.reset(); }
    QLineEdit* scan() const { return screen->findChild<QLineEdit*>(QStringLiteral("DoorScan")); }
    QString label(const char* name) const {
        auto* l = screen->findChild<QLabel*>(QString::fromLatin1(name));
        return l ? l->text() : QStringLiteral("<none>");
    }
    void press(const QString& name) {
        auto* b = screen->findChild<QAbstractButton*>(name);
        QVERIFY2(b, qPrintable(name));
        b->click();
    }
    Database& db() { return *place.infoBase().container(); }
    int presentMark(qint64 card) {
        return db().scalar(QStringLiteral("SELECT pr03 FROM contatto WHERE cnt_ide = ? AND deleted = 0"), {card}).toInt();
    }
    qint64 rows(const QString& kind) {
        return db().scalar(QStringLiteral("SELECT count(*) FROM checkin WHERE kind = ?"), {kind}).toLongLong();
    }
};

} // namespace

class TestDoorScreen : public QObject {
    Q_OBJECT

private slots:
    void scannerEndings_data() {
        QTest::addColumn<int>("end");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Tab") << int(Qt::Key_Tab);
        QTest::newRow("no ending, a pause") << int(Qt::Key_unknown);
    }
    void scannerEndings() {
        QFETCH(int, end);
        Door d;
        QVERIFY(d.open());
        scanKeys(d.scan(), QString::number(d.rossi), Qt::Key(end));
        QTRY_COMPARE(d.label("DoorResult"), QStringLiteral("Benvenuto"));
        QCOMPARE(d.label("DoorDetail"), QStringLiteral("Prof. Lia Rossi – Prefettura – 2 persone"));
        QVERIFY(d.scan()->text().isEmpty());
        QVERIFY(d.scan()->hasFocus());
        QCOMPARE(d.label("DoorPresent"), QStringLiteral("Presenti\n1 (2 persone)"));
        QCOMPARE(d.label("DoorInvited"), QStringLiteral("Invitati\n1"));
        QCOMPARE(d.presentMark(d.rossi), 1);

        // The same card again: the repeat names the first entry's time and entrance; nothing is counted twice.
        d.clock.setNow(kEvening.addSecs(300));
        scanKeys(d.scan(), QString::number(d.rossi), Qt::Key(end));
        QTRY_COMPARE(d.label("DoorResult"), QStringLiteral("Già presente dalle 19:42, ingresso B"));
        QCOMPARE(d.label("DoorPresent"), QStringLiteral("Presenti\n1 (2 persone)"));
        QCOMPARE(d.rows(QStringLiteral("E")), 1);
    }

    // Validity first, then garbage: each refusal in red, none recorded as an entry.
    void refusals_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("headline");
        QTest::newRow("20 digits of garbage") << "12345678901234567890" << "Codice non valido";
        QTest::newRow("letters") << "AB12" << "Codice non valido";
        QTest::newRow("no such card") << "777777" << "Scheda non trovata";
        QTest::newRow("not invited") << "BIANCHI" << "Non invitato";
    }
    void refusals() {
        QFETCH(QString, code);
        QFETCH(QString, headline);
        Door d;
        QVERIFY(d.open());
        if (code == QLatin1String("BIANCHI")) code = QString::number(d.bianchi);
        scanKeys(d.scan(), code);
        QTRY_COMPARE(d.label("DoorResult"), headline);
        QCOMPARE(d.screen->findChild<QLabel*>(QStringLiteral("DoorResult"))->property("tone").toInt(),
                 int(checkin::DoorResult::Tone::Refusal));
        QCOMPARE(d.rows(QStringLiteral("E")), 0);
    }

    // A session that may not change cards does not open the door.
    void doorNeedsTheChangeRight() {
        test::Workplace place;
        QVERIFY(place.open());
        Session session;
        session.gs_modify = false;
        TestPrompter prompter;
        FakeClock clock{kEvening};
        DoorScreen screen(FormContext{session, place.infoBase(), prompter}, clock, {}, 3);
        prompter.expect(PromptIcon::Exclamation, QStringLiteral("Messaggio per l'Utente"),
                        QStringLiteral("Gli ingressi richiedono il diritto \"Variazione Dati\"."));
        screen.openDoor();
        QVERIFY(prompter.verifyDone());
        QVERIFY(!screen.findChild<QLineEdit*>(QStringLiteral("DoorScan"))->isVisibleTo(&screen));
    }

    // Whatever is clicked, and a dialog opened over the door, the scan field has the focus again.
    void focusComesBack() {
        Door d;
        QVERIFY(d.open());
        QTest::mouseClick(d.screen->findChild<QLabel*>(QStringLiteral("DoorResult")), Qt::LeftButton);
        QTest::mouseClick(d.screen->findChild<QTableWidget*>(QStringLiteral("DoorRecent"))->viewport(), Qt::LeftButton);
        QTRY_VERIFY(d.scan()->hasFocus());
        // A widget that does take the focus, given it by a click, hands it back.
        auto* table = d.screen->findChild<QTableWidget*>(QStringLiteral("DoorRecent"));
        table->setFocusPolicy(Qt::StrongFocus);
        table->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(d.scan()->hasFocus());
        {
            QDialog other(d.screen.get());
            other.setObjectName(QStringLiteral("other"));
            auto* edit = new QLineEdit(&other);
            whenModal(QStringLiteral("other"), [edit](QWidget* dialog) {
                edit->setFocus();
                QTest::keyClicks(edit, QStringLiteral("99"));
                static_cast<QDialog*>(dialog)->accept();
            });
            other.exec();
        }
        // The window manager hands the activation back to the door once the dialog is gone.
        d.screen->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d.screen.get()));
        QTRY_VERIFY(d.scan()->hasFocus());
        scanKeys(d.scan(), QString::number(d.rossi));
        QTRY_COMPARE(d.label("DoorResult"), QStringLiteral("Benvenuto"));
    }

    // "Annulla ingresso" writes an annulment row; the entry stays in the log; the card may then enter again.
    void annulment() {
        Door d;
        QVERIFY(d.open());
        scanKeys(d.scan(), QString::number(d.rossi));
        QTRY_COMPARE(d.label("DoorResult"), QStringLiteral("Benvenuto"));
        d.prompter.expect(PromptIcon::Question, QStringLiteral("Annulla ingresso"),
                          QStringLiteral("Annullare questo ingresso? La scheda tornerà non presente."),
                          PromptAnswer::Yes);
        d.press(QStringLiteral("DoorAnnul"));
        QVERIFY(d.prompter.verifyDone());
        QCOMPARE(d.label("DoorResult"), QStringLiteral("Ingresso annullato"));
        QCOMPARE(d.label("DoorPresent"), QStringLiteral("Presenti\n0 (0 persone)"));
        QCOMPARE(d.presentMark(d.rossi), 0);
        QCOMPARE(d.rows(QStringLiteral("A")), 1);
        QCOMPARE(d.rows(QStringLiteral("E")), 1);
        auto* table = d.screen->findChild<QTableWidget*>(QStringLiteral("DoorRecent"));
        QCOMPARE(table->item(0, 3)->text(), QStringLiteral("Annullato"));
        QVERIFY(!table->cellWidget(0, 4));
        QTRY_VERIFY(d.scan()->hasFocus());
        scanKeys(d.scan(), QString::number(d.rossi));
        QTRY_COMPARE(d.label("DoorResult"), QStringLiteral("Benvenuto"));
        QCOMPARE(d.presentMark(d.rossi), 1);
    }

    // A walk-in found by name enters though not invited; one without a card gets a new card and enters.
    void walkIns() {
        Door d;
        QVERIFY(d.open());
        d.foundByName = d.bianchi;
        d.press(QStringLiteral("DoorFindByName"));
        QCOMPARE(d.label("DoorResult"), QStringLiteral("Benvenuto"));
        QCOMPARE(d.presentMark(d.bianchi), 1);
        whenModal(QStringLiteral("WalkInDialog"), [](QWidget* dialog) {
            QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("WalkInCognome")), QStringLiteral("Neri"));
            QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("WalkInEnte")), QStringLiteral("Questura"));
            dialog->findChild<QAbstractButton*>(QStringLiteral("WalkInOk"))->click();
        });
        d.press(QStringLiteral("DoorNewGuest"));
        QCOMPARE(d.label("DoorResult"), QStringLiteral("Benvenuto"));
        QCOMPARE(d.label("DoorDetail"), QStringLiteral("Neri – Questura – 1 persona"));
        QCOMPARE(d.db().scalar(QStringLiteral("SELECT count(*) FROM contatto WHERE cognome = 'Neri' AND categoria = ? "
                                              "AND pr03 = 1"),
                               {QString::fromUtf8(checkin::kWalkInCategory)})
                     .toInt(),
                 1);
        QCOMPARE(d.label("DoorPresent"), QStringLiteral("Presenti\n2 (2 persone)"));
        d.screen->activateWindow();
        QTRY_VERIFY(d.scan()->hasFocus());
    }

    // Without the base the scans are kept in the workstation's file and the screen says so; when the base is
    // back they are merged; a card that entered meanwhile at another entrance keeps that first entry; merging
    // the same file again changes nothing.
    void offlineStation() {
        Door d;
        QVERIFY(d.open());
        const qint64 verdi = d.place.addCard({{"cognome", "Verdi"}, {"nome", "Pia"}, {"e03", 1}, {"np03", 1}});
        d.reachable = false;
        scanKeys(d.scan(), QString::number(d.rossi));
        QTRY_COMPARE(d.label("DoorResult"), QStringLiteral("NON COLLEGATO – gli ingressi sono conservati"));
        QVERIFY(d.screen->findChild<QLabel*>(QStringLiteral("DoorOffline"))->isVisible());
        d.clock.setNow(kEvening.addSecs(60));
        scanKeys(d.scan(), QString::number(verdi));
        QTRY_COMPARE(d.screen->station().keptScans(), 2);
        QCOMPARE(d.rows(QStringLiteral("E")), 0);
        const QString kept = d.place.programFolder() + QStringLiteral("ingressi_non_collegati.jsonl");
        QVERIFY(QFile::exists(kept));
        QFile::copy(kept, d.place.root() + QStringLiteral("copia.jsonl"));

        // Meanwhile Verdi entered at entrance A.
        ScanRecord other;
        other.card = verdi;
        other.slot = 3;
        other.station = 2;
        other.scanId = newScanId();
        other.when = kEvening.addSecs(30);
        other.entrance = QStringLiteral("A");
        QCOMPARE(recordScan(d.db(), other).verdict, ScanOutcome::Verdict::Entered);

        d.reachable = true;
        QTRY_VERIFY(!d.screen->findChild<QLabel*>(QStringLiteral("DoorOffline"))->isVisible());
        QCOMPARE(d.screen->station().keptScans(), 0);
        QCOMPARE(d.rows(QStringLiteral("E")), 2);
        QCOMPARE(d.rows(QStringLiteral("R")), 1);
        QCOMPARE(d.db().scalar(QStringLiteral("SELECT entrance FROM checkin WHERE kind = 'E' AND cnt_ide = ?"), {verdi})
                     .toString(),
                 QStringLiteral("A"));
        QCOMPARE(d.db().scalar(QStringLiteral("SELECT stamp FROM checkin WHERE kind = 'E' AND cnt_ide = ?"), {d.rossi})
                     .toString(),
                 QStringLiteral("2026-12-18T19:42:00"));
        // The same scans merged a second time are known by their ids.
        checkin::OfflineScans again(d.place.root() + QStringLiteral("copia.jsonl"));
        QCOMPARE(again.pending().size(), 2);
        const checkin::OfflineScans::Merged second = again.merge(d.db());
        QVERIFY(second.result);
        QCOMPARE(second.known, 2);
        QCOMPARE(d.rows(QStringLiteral("E")), 2);
        QCOMPARE(d.rows(QStringLiteral("R")), 1);
        QCOMPARE(d.presentMark(d.rossi), 1);
        QCOMPARE(d.presentMark(verdi), 1);
    }

    // A base held for writing by another workstation longer than a guest should wait: the scan is kept and
    // recorded at the next refresh once the base is free, and the screen does not call it a lost connection.
    void busyBaseKeepsTheScan() {
        Door d;
        QVERIFY(d.open());
        {
            test::WriteLock lock(d.place.infoFolder());
            QVERIFY(lock.held());
            scanKeys(d.scan(), QString::number(d.rossi));
            QTRY_COMPARE_WITH_TIMEOUT(d.label("DoorResult"),
                                      QStringLiteral("Ingresso conservato: sarà registrato tra un istante"), 20000);
            QVERIFY(!d.screen->findChild<QLabel*>(QStringLiteral("DoorOffline"))->isVisible());
            QCOMPARE(d.screen->station().keptScans(), 1);
        }
        QTRY_COMPARE_WITH_TIMEOUT(d.screen->station().keptScans(), 0, 20000);
        QCOMPARE(d.rows(QStringLiteral("E")), 1);
        QCOMPARE(d.presentMark(d.rossi), 1);
    }

    // The invitation labels' PDF, its barcode read by zbarimg, fed to the door as the scanner would.
    void barcodeFromTheInvitationLabels() {
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("inviti.pdf"));
        const bool printed = [&pdf] {
            test::Workplace w;
            if (!w.open()) return false;
            if (!w.addCard({{"cognome", "Gialli"}, {"nome", "Eva"}, {"e03", 1}, {"np03", 1}})) return false;
            Table* memory = w.infoBase().memory();
            memory->setValue(QStringLiteral("ibpath"), w.infoFolder());
            if (!memory->commit()) return false;
            test::copyShippedLayouts(w.programFolder());
            w.close();
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("ZEV_PROGRAM_FOLDER"), w.programFolder());
            p.setProcessEnvironment(env);
            p.start(QStringLiteral(ZEV_BINARY_DIR "/app/zev-admin"), {"report", "invitations", "--out", pdf});
            return p.waitForFinished(120000) && p.exitCode() == 0;
        }();
        QVERIFY(printed);
        const QStringList codes = zev::testing::decodedBarcodes(pdf, folder.path());
        QCOMPARE(codes.size(), 1);

        Door d;
        QVERIFY(d.open());
        // The label's base had one card, so its number is the first a base gives: Rossi's here.
        QCOMPARE(codes.first(), QString::number(d.rossi));
        scanKeys(d.scan(), codes.first(), Qt::Key_unknown);
        QTRY_COMPARE(d.label("DoorResult"), QStringLiteral("Benvenuto"));
    }

    // The real main window: the card form's event status button, the summary's "Ingressi ...", the door.
    // "Ingressi all'Evento ..." in MANAGER >> opens the door for a user who may change cards.
    void openedFromTheMenuBar() {
        test::Workplace place;
        test::AdmittedSession dialogs;
        TestPrompter prompter;
        FakeClock clock{kEvening};
        QVERIFY(place.openAsWorkstationOf(QStringLiteral("ROSSI")));
        const qint64 card = place.addCard({{"cognome", "AMATO"}, {"nome", "Lia"}, {"e02", 1}, {"np02", 2}});
        QVERIFY(card);
        place.close();
        auto runner = std::make_unique<SessionRunner>(dialogs, prompter, clock);
        Wiring wiring = wireSubsystems(*runner);
        QCOMPARE(runner->start(place.programFolder()), SessionRunner::Start::Running);
        runner->window()->show();
        QAction* bar = test::menuCommand(*runner, QStringLiteral("usm_door"));
        QVERIFY(bar);
        QCOMPARE(bar->text().remove(QLatin1Char('&')), QStringLiteral("Ingressi all'Evento ..."));
        bool opened = false;
        whenModal(QStringLiteral("DoorScreen"), [&](QWidget* door) {
            opened = true;
            auto* event = door->findChild<QComboBox*>(QStringLiteral("DoorEvent"));
            QVERIFY(event);
            event->setCurrentIndex(1);
            door->findChild<QLineEdit*>(QStringLiteral("DoorEntrance"))->setText(QStringLiteral("Sud"));
            door->findChild<QAbstractButton*>(QStringLiteral("DoorOpen"))->click();
            scanKeys(door->findChild<QLineEdit*>(QStringLiteral("DoorScan")), QString::number(card));
            (void)QTest::qWaitFor([door] {
                return door->findChild<QLabel*>(QStringLiteral("DoorResult"))->text() == QLatin1String("Benvenuto");
            });
            door->findChild<QAbstractButton*>(QStringLiteral("DoorClose"))->click();
        });
        bar->trigger();
        QVERIFY(opened);
        QVERIFY(prompter.verifyDone());
        Database& db = *runner->infoBase().container();
        QCOMPARE(db.scalar(QStringLiteral("SELECT slot FROM checkin WHERE cnt_ide = ? AND kind = 'E'"), {card}).toInt(), 2);
        runner.reset();
    }

    void openedFromTheEventStatusSummary() {
        test::Workplace place;
        test::AdmittedSession dialogs;
        TestPrompter prompter;
        FakeClock clock{kEvening};
        QVERIFY(place.openAsWorkstationOf(QStringLiteral("ROSSI")));
        const qint64 card = place.addCard({{"cognome", "AMATO"}, {"nome", "Lia"}, {"e03", 1}, {"np03", 3}});
        QVERIFY(card);
        place.close();
        auto runner = std::make_unique<SessionRunner>(dialogs, prompter, clock);
        Wiring wiring = wireSubsystems(*runner);
        QCOMPARE(runner->start(place.programFolder()), SessionRunner::Start::Running);
        runner->window()->show();
        QWidget* form = runner->window()->managerForm();
        QVERIFY(form);
        QString shown;
        whenModal(QStringLiteral("usm_get_event_status"), [&](QWidget* summary) {
            whenModal(QStringLiteral("DoorScreen"), [&](QWidget* door) {
                door->findChild<QLineEdit*>(QStringLiteral("DoorEntrance"))->setText(QStringLiteral("Nord"));
                door->findChild<QAbstractButton*>(QStringLiteral("DoorOpen"))->click();
                scanKeys(door->findChild<QLineEdit*>(QStringLiteral("DoorScan")), QString::number(card));
                (void)QTest::qWaitFor([door] {
                    return door->findChild<QLabel*>(QStringLiteral("DoorResult"))->text() == QLatin1String("Benvenuto");
                });
                shown = door->findChild<QLabel*>(QStringLiteral("DoorDetail"))->text();
                door->findChild<QAbstractButton*>(QStringLiteral("DoorClose"))->click();
            });
            QVERIFY(summary->findChild<QWidget*>(QStringLiteral("EventChartPanel")));
            auto* open = summary->findChild<QAbstractButton*>(QStringLiteral("door"));
            QVERIFY(open);
            open->click();
        });
        auto* es = form->findChild<QAbstractButton*>(QStringLiteral("es03"));
        QVERIFY(es);
        es->click();
        QCOMPARE(shown, QStringLiteral("Lia AMATO – 3 persone"));
        QVERIFY(prompter.verifyDone());
        Database& db = *runner->infoBase().container();
        QCOMPARE(db.scalar(QStringLiteral("SELECT entrance FROM checkin WHERE cnt_ide = ?"), {card}).toString(),
                 QStringLiteral("Nord"));
        runner.reset();
    }
};

QTEST_MAIN(TestDoorScreen)
#include "test_door_screen.moc"
