// The end of a session: the mirror folder, the copies of the tables read back by the sqlite3 program, the switch
// that turns the copy off, earlier copies that survive a failed one, and the transactions ended before the copy.
#include "shell/environment.h"
#include "infobase/connection/paths.h"
#include "shell/end_of_session.h"
#include "core/session.h"
#include "shell/ui/endwork_dialog.h"
#include "support/workplace.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>

using namespace zev;

namespace {

// Kept in the order in which a full copy reports its tables: one test compares report.copied with
// this list as a whole, so a reordering here fails even when all six files are written.
const QStringList kSixTables = {"users", "gmemory", "category", "classify", "contatto", "cagenda"};

// Asks the sqlite3 command-line program, which we did not write, what a copy holds.
QString sqlite3(const QString& file, const QString& sql) {
    QProcess p;
    // With -bail the program stops at the first error in the statement instead of going on.
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), file, sql});
    // waitForFinished also returns false when the program cannot be started or runs past 30
    // seconds, so a missing sqlite3 ends in the marker text below. That text equals no expected
    // value, and the failed comparison then prints the error output.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("<sqlite3 failed: %1>").arg(QString::fromUtf8(p.readAllStandardError()).trimmed());
    // Trimming drops the line end after the last row but keeps those between rows, which is why
    // two names come back as "ROSSI\nVERDI".
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// The folder and the file name are joined as they are, so the folder must already end with a
// separator, as duplex() and mirror() do.
QString countIn(const QString& folder, const QString& table) {
    return sqlite3(folder + mirrorFileName(table), QStringLiteral("select count(*) from %1").arg(table));
}

// Keeps shows and hides in one list, so a test can check their order and number as well as the
// text. The indicator is passed by pointer and must outlive the endSession call.
class RecordingWait final : public WaitIndicator {
public:
    void showWait(const QString& text) override { log << QStringLiteral("show ") + text; }
    void hideWait() override { log << QStringLiteral("hide"); }
    QStringList log;
};

// A workstation with three cards, one of them deleted, and its mirror folder in MEMORY.
struct Fixture {
    test::Workplace place;

    // Stores the backup folder first, then adds the three cards and marks the middle one deleted.
    // BIANCHI stays in the table as a marked row, so a copy that took marked rows too would count
    // 3 cards instead of 2. A false result means the workplace is only partly prepared, so callers
    // check it before going on.
    bool open(const QString& ibbackup = {}) {
        if (!place.open()) return false;
        Table& memory = *place.infoBase().memory();
        memory.setValue(QStringLiteral("ibbackup"), ibbackup);
        if (!memory.commit()) return false;
        place.addCard(QStringLiteral("ROSSI"), QStringLiteral("MARIO"));
        const qint64 gone = place.addCard(QStringLiteral("BIANCHI"), QStringLiteral("ANNA"));
        place.addCard(QStringLiteral("VERDI"), QStringLiteral("LUCA"));
        Table& cards = place.cards();
        cards.setOrder(QStringLiteral("v0"));
        // The chain stops at the first failure, so no row is marked unless the seek has found
        // BIANCHI's number.
        return cards.seek(gone) && cards.markDeleted() && bool(cards.commit());
    }
    // The folder used when ibbackup is empty, as it is after open() without an argument.
    QString duplex() const { return QDir::toNativeSeparators(place.programFolder() + QStringLiteral("DATADUPLEX/")); }
    QString mirror() const { return QDir::toNativeSeparators(place.root() + QStringLiteral("mirror/")); }
};

} // namespace

// Each test builds its own Fixture, so tables, folders and open transactions do not pass from one
// test or data row to the next.
class TestEndOfSession : public QObject {
    Q_OBJECT
private slots:
    void mirrorFolder_data() {
        QTest::addColumn<QString>("ibbackup");
        QTest::addColumn<QString>("expected");
        const QString program = QDir::toNativeSeparators(QStringLiteral("/opt/@Brisa/"));
        QTest::newRow("empty") << QString() << QDir::toNativeSeparators(QStringLiteral("/opt/@Brisa/DATADUPLEX/"));
        // Blanks count as no folder at all: the result is the default under the program folder,
        // not a path made of spaces.
        QTest::newRow("blanks only") << QStringLiteral("   ")
                                     << QDir::toNativeSeparators(QStringLiteral("/opt/@Brisa/DATADUPLEX/"));
        // Both repairs show in one row: " /srv/copia " loses its outer blanks and gains the
        // closing separator that later joins with file names rely on.
        QTest::newRow("a folder") << QStringLiteral(" /srv/copia ")
                                  << QDir::toNativeSeparators(QStringLiteral("/srv/copia/"));
    }
    void mirrorFolder() {
        QFETCH(QString, ibbackup);
        QFETCH(QString, expected);
        QCOMPARE(mirrorFolderOf(ibbackup, QDir::toNativeSeparators(QStringLiteral("/opt/@Brisa/"))), expected);
    }

    void switchOfferedOnlyForCentralBase_data() {
        QTest::addColumn<QString>("ibtype");
        QTest::addColumn<bool>("offered");
        QTest::newRow("the start value") << "Base Informativa CENTRALE" << true;
        // The kind of base is matched without regard to case or outer blanks, so a value typed by
        // hand still offers the switch.
        QTest::newRow("case and blanks") << "  base informativa centrale " << true;
        QTest::newRow("another kind") << "Base Informativa LOCALE" << false;
        QTest::newRow("empty") << "" << false;
    }
    void switchOfferedOnlyForCentralBase() {
        QFETCH(QString, ibtype);
        QFETCH(bool, offered);
        QCOMPARE(mirrorSwitchOffered(ibtype), offered);
    }

    void copiesEveryOpenTableWithoutDeletedRows() {
        Fixture f;
        QVERIFY(f.open());
        // The folder must be absent beforehand, otherwise finding copies in it later would not
        // show that the end of the session creates it.
        QVERIFY(!QFileInfo::exists(f.duplex()));
        RecordingWait wait;
        const MirrorReport report = endSession(f.place.infoBase(), false, &wait);
        QVERIFY2(report.ok, qPrintable(report.error));
        QCOMPARE(report.copied, kSixTables);
        // One show and one hide, in that order, for the whole run of six tables, not a pair per
        // table.
        QCOMPARE(wait.log, QStringList({"show Duplica su " + f.duplex() + " in corso ...", "hide"}));

        // Three cards were added and one marked deleted, so 2 remain.
        QCOMPARE(countIn(f.duplex(), "contatto"), QStringLiteral("2"));
        QCOMPARE(sqlite3(f.duplex() + "contatto.db", "select cognome from contatto order by cnt_ide"),
                 QStringLiteral("ROSSI\nVERDI"));
        QCOMPARE(countIn(f.duplex(), "gmemory"), QStringLiteral("1"));
        for (const QString& table : kSixTables) {
            const QString file = f.duplex() + mirrorFileName(table);
            QCOMPARE(sqlite3(file, "pragma integrity_check"), QStringLiteral("ok"));
            // The fields only: no row marks, no index tags.
            QCOMPARE(sqlite3(file, "select count(*) from sqlite_master where type = 'index'"), QStringLiteral("0"));
            QCOMPARE(sqlite3(file, QStringLiteral("select count(*) from pragma_table_info('%1') where name in "
                                                  "('rid', 'ver', 'deleted')")
                                       .arg(table)),
                     QStringLiteral("0"));
        }
        // Nothing but the six copies is left in the folder.
        QCOMPARE(QDir(f.duplex()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 6);
    }

    void tableNotOpenIsSkipped() {
        Fixture f;
        // The setting has a leading blank and no closing separator, yet the files are looked for
        // under mirror(), so the stored value has to go through the same tidying as in the
        // mirrorFolder rows.
        QVERIFY(f.open(QDir::toNativeSeparators(QStringLiteral(" ") + f.place.root() + QStringLiteral("mirror"))));
        f.place.infoBase().closeTable(QStringLiteral("classify"));
        const MirrorReport report = endSession(f.place.infoBase(), false);
        QVERIFY2(report.ok, qPrintable(report.error));
        QVERIFY(!report.copied.contains(QStringLiteral("classify")));
        // The mirror folder is new in this fixture, so a classify.db found here could come only
        // from this run.
        QVERIFY(!QFileInfo::exists(f.mirror() + "classify.db"));
        QCOMPARE(countIn(f.mirror(), "contatto"), QStringLiteral("2"));
    }

    void laterCopyReplacesEarlier() {
        Fixture f;
        QVERIFY(f.open(f.mirror()));
        QVERIFY(PH_InfoBaseMirroring(f.place.infoBase(), f.mirror()).ok);
        QCOMPARE(countIn(f.mirror(), "contatto"), QStringLiteral("2"));
        f.place.addCard(QStringLiteral("NERI"), QStringLiteral("ADA"));
        QVERIFY(PH_InfoBaseMirroring(f.place.infoBase(), f.mirror()).ok);
        // The count tells the outcomes apart: 3 means the file was replaced, 2 that the old copy
        // stayed, and 5 that the new rows were added to the old ones.
        QCOMPARE(countIn(f.mirror(), "contatto"), QStringLiteral("3"));
    }

    // Running as root, permissions stop nothing: a file stands where the copy needs a folder or a file.
    void failedCopyKeepsEarlierCopy_data() {
        QTest::addColumn<QString>("blocker");
        QTest::newRow("the place of the new copies is a file") << ".zev-mirror-new";
        // cagenda is the last of the six tables. A copy that replaced the files one by one in that
        // order would already have put the new contatto in place before failing here, and the
        // count of 2 below would catch it.
        QTest::newRow("a copy's place is a folder") << "cagenda.db";
    }
    void failedCopyKeepsEarlierCopy() {
        QFETCH(QString, blocker);
        Fixture f;
        QVERIFY(f.open(f.mirror()));
        // A good first copy is needed, both as the thing to be preserved and to put cagenda.db on
        // disk as a file for the second row to replace.
        QVERIFY(PH_InfoBaseMirroring(f.place.infoBase(), f.mirror()).ok);
        f.place.addCard(QStringLiteral("NERI"), QStringLiteral("ADA"));

        const QString path = f.mirror() + blocker;
        // The disk decides the kind of obstacle: cagenda.db is a file by now and becomes a folder,
        // while ".zev-mirror-new" is not there and becomes a file.
        if (QFileInfo(path).isFile()) {
            QVERIFY(QFile::remove(path));
            // The inner folder keeps the obstacle from being empty, so it cannot be cleared away
            // by a plain removal of an empty folder.
            QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
        } else {
            // The QFile is local to this branch, so its destructor writes out and closes the file
            // before endSession runs.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a folder");
        }
        const MirrorReport report = endSession(f.place.infoBase(), false);
        // attempted together with a false ok marks a copy that was tried and failed, as opposed to
        // one that was switched off.
        QVERIFY(report.attempted);
        QVERIFY(!report.ok);
        QVERIFY(report.copied.isEmpty());
        // Every earlier copy is whole and as it was: the new card is in none of them.
        QCOMPARE(countIn(f.mirror(), "contatto"), QStringLiteral("2"));
        // The blocked name is skipped because a folder stands there now. In the first row no table
        // has the blocker's name, so all six files are checked.
        for (const QString& table : kSixTables)
            if (mirrorFileName(table) != blocker)
                QCOMPARE(sqlite3(f.mirror() + mirrorFileName(table), "pragma integrity_check"), QStringLiteral("ok"));
    }

    void mirrorFolderThatIsAFile() {
        Fixture f;
        const QString path = QDir::toNativeSeparators(f.place.root() + QStringLiteral("notafolder"));
        QVERIFY(f.open(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep me");
        // Closing writes the text to disk before the copy is tried, and lets the same object be
        // opened again for reading.
        file.close();
        RecordingWait wait;
        const MirrorReport report = endSession(f.place.infoBase(), false, &wait);
        QVERIFY(!report.ok);
        QVERIFY(QFileInfo(path).isFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("keep me"));
        // Two entries, the show and the hide: the wait message is also taken down when the copy
        // fails.
        QCOMPARE(wait.log.size(), 2);
    }

    void dialogShowsItsTexts() {
        Fixture f;
        QVERIFY(f.place.open());
        Session session;
        EndworkDialog dialog(session, f.place.infoBase());
        QVERIFY(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(dialog.findChild<QLabel*>("heading")->text(), QStringLiteral("Termina Attivita'"));
        QCOMPARE(dialog.findChild<QLabel*>("product")->text(), QStringLiteral("ZEV"));
        // The texts are compared to the letter, including the leading blank here and the double
        // blank in "Rientra in  ZEV".
        QCOMPARE(dialog.findChild<QCheckBox*>("disableCopy")->text(), QStringLiteral(" DISABILITA LA COPIA"));
        QCOMPARE(dialog.findChild<QPushButton*>("endSession")->text(), QStringLiteral("Fine Sessione di Lavoro"));
        QCOMPARE(dialog.findChild<QPushButton*>("backToWork")->text(), QStringLiteral("Rientra in  ZEV"));
    }

    void endingTheSession_data() {
        QTest::addColumn<QString>("ibtype");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<bool>("switchShown");
        QTest::addColumn<bool>("copied");
        QTest::newRow("central base, copy on") << "Base Informativa CENTRALE" << false << true << true;
        QTest::newRow("central base, copy switched off") << "Base Informativa CENTRALE" << true << true << false;
        // For another kind of base the switch is hidden and already ticked, so no copy is made
        // although the user never touched it.
        QTest::newRow("another kind of base") << "Base Informativa LOCALE" << false << false << false;
    }
    void endingTheSession() {
        QFETCH(QString, ibtype);
        QFETCH(bool, tick);
        QFETCH(bool, switchShown);
        QFETCH(bool, copied);
        Fixture f;
        QVERIFY(f.open());
        Session session;
        // Set before the dialog is built, so that the dialog finds the kind of base in the session
        // it is given.
        session.gs_ibtype = ibtype;
        // Two transactions left open, with a card stored inside them.
        DataSession& data = f.place.session();
        // Two levels, because ending just one transaction would leave the depth at 1 and fail the
        // check for 0 below.
        data.begin();
        data.begin();
        f.place.addCard(QStringLiteral("NERI"), QStringLiteral("ADA"));

        EndworkDialog dialog(session, f.place.infoBase());
        // show() returns at once, unlike exec(), so the test itself can click and then look at the
        // closed dialog.
        dialog.show();
        QVERIFY(dialog.isVisible());
        auto* disable = dialog.findChild<QCheckBox*>("disableCopy");
        QCOMPARE(disable->isVisible(), switchShown);
        QCOMPARE(disable->isChecked(), !switchShown);
        if (tick) QTest::mouseClick(disable, Qt::LeftButton);
        QTest::mouseClick(dialog.findChild<QPushButton*>("endSession"), Qt::LeftButton);

        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.answer(), endwork_result::EndSession);
        // Ended, not rolled back: the card stays stored, and it is in the copy.
        QCOMPARE(data.depth(), 0);
        // ROSSI, VERDI and NERI; the card marked deleted is not counted.
        QCOMPARE(f.place.cards().count(), 3);
        QCOMPARE(QFileInfo::exists(f.duplex()), copied);
        if (copied) QCOMPARE(countIn(f.duplex(), "contatto"), QStringLiteral("3"));
        // No message window may be left on the screen once the dialog has closed, whether or not a
        // copy was made.
        for (QWidget* window : QApplication::topLevelWidgets())
            QVERIFY(!(window->objectName() == QLatin1String("infomsg") && window->isVisible()));
    }

    void backToWork_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("its button") << false;
        QTest::newRow("Esc") << true;
    }
    void backToWork() {
        QFETCH(bool, escape);
        Fixture f;
        QVERIFY(f.open());
        f.place.session().begin();
        Session session;
        EndworkDialog dialog(session, f.place.infoBase());
        dialog.show();
        QVERIFY(dialog.isVisible());
        if (escape)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            QTest::mouseClick(dialog.findChild<QPushButton*>("backToWork"), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.answer(), endwork_result::BackToWork);
        // Going back must leave the open transaction alone: the depth is still the 1 set by
        // begin() above, and no copy folder has appeared.
        QCOMPARE(f.place.session().depth(), 1);
        QVERIFY(!QFileInfo::exists(f.duplex()));
    }
};

// Supplies main() with the application object that the widgets need. The moc file is included
// below because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestEndOfSession)
#include "test_end_of_session.moc"
