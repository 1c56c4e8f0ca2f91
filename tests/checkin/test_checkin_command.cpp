// zev-admin checkin and checkin-export, run as their own processes on a base with users: the result and exit
// code of every kind of scan, the user and right each asks for, two entrances scanning the same cards at the
// same moment (one entry each, the other a repeat), and the log read back by Python's csv module.
#include "access/password_store.h"
#include "infobase/connection/database.h"
#include "infobase/tables/schema.h"
#include "support/workplace.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <memory>
#include <vector>

using namespace zev;

namespace {

// The build passes the folder in as a string literal, which the compiler joins to the rest of the
// path. The program must be built before this test runs.
const QString kAdmin = QStringLiteral(ZEV_BINARY_DIR "/app/zev-admin");

// An exitCode of -1 means that the process did not start, did not finish in time or crashed. No
// case expects it, so such a run cannot pass for a result.
struct AdminRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts the command and returns while it is still running, which lets twoEntrancesAtOnce have two
// of them alive together. The caller must pass the process to finish before letting go of it.
std::unique_ptr<QProcess> startAdmin(const QString& programFolder, const QStringList& args, const QString& password) {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The program folder travels in the environment, so the child works on the test's temporary
    // workplace. The offscreen platform lets it run without a display.
    env.insert(QStringLiteral("ZEV_PROGRAM_FOLDER"), programFolder);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p->setProcessEnvironment(env);
    p->start(kAdmin, args);
    if (p->waitForStarted(10000)) {
        // The password goes in as one line on standard input. Closing the channel then gives the
        // child an end of file, so a further read cannot leave it waiting.
        p->write((password + QLatin1Char('\n')).toUtf8());
        p->closeWriteChannel();
    }
    return p;
}

// Waits up to two minutes, then collects both outputs. A process that failed to start also lands
// in the first branch, because waitForFinished returns false when nothing is running.
AdminRun finish(QProcess& p) {
    AdminRun run;
    if (!p.waitForFinished(120000)) {
        p.kill();
        // The second wait lets the killed process end before its QProcess is destroyed.
        p.waitForFinished();
        run.err = QStringLiteral("zev-admin did not finish");
        return run;
    }
    // After a crash exitCode() has no meaning, so -1 takes its place.
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
}

// Appends one user and commits at once. The code must have at least two characters to give a full
// sigla.
void addUser(Table& users, const QString& code, const QString& rights, const QString& password) {
    users.append();
    users.setValue(QStringLiteral("uname"), code);
    users.setValue(QStringLiteral("uprofile"), QStringLiteral("UTENTE OPERATIVO"));
    users.setValue(QStringLiteral("urights"), rights);
    users.setValue(QStringLiteral("sigla"), code.left(2));
    users.setValue(QStringLiteral("vdal"), QDate(2020, 1, 1));
    users.setValue(QStringLiteral("val"), QDate(2099, 12, 31));
    // The table holds the hash; the plain password is what run() later sends to the child.
    users.setValue(QStringLiteral("upass"), hashPassword(password).value_or(QString()));
    QVERIFY(users.commit());
}

// A workstation whose settings name its base: a door user, a print-only user, and cards of event 2.
struct DoorPlace {
    test::Workplace w;
    qint64 invited = 0, uninvited = 0, deleted = 0;
    QList<qint64> guests;

    // Fills the base, points the workstation's settings at it and closes it, in that order, so
    // that the child processes find everything committed. extraCards adds that many invited
    // guests, whose numbers are collected in guests.
    bool prepare(int extraCards = 0) {
        if (!w.open()) return false;
        Table& users = w.table(QStringLiteral("users"));
        addUser(users, QStringLiteral("PORTA"), QStringLiteral("110100"), QStringLiteral("PORTAPW"));
        // The two rights strings differ so that userAndRight can tell the commands apart: STAMPA
        // may export the log but may not check in.
        addUser(users, QStringLiteral("STAMPA"), QStringLiteral("000100"), QStringLiteral("STAMPAPW"));
        invited = card(QStringLiteral("Rossi"), true, 2);
        uninvited = card(QStringLiteral("Bianchi"), false, 1);
        deleted = card(QStringLiteral("Verdi"), true, 1);
        Table& cards = w.cards();
        // seek looks its value up in the current order, so the order is chosen first.
        cards.setOrder(QStringLiteral("v0"));
        if (!cards.seek(deleted) || !cards.markDeleted() || !cards.commit()) return false;
        for (int i = 0; i < extraCards; ++i) guests << card(QStringLiteral("Ospite %1").arg(i), true, 1);
        Table* memory = w.infoBase().memory();
        // ibpath tells the child which base to open. The 7 is the station that a scan is logged
        // under when no --station is given.
        memory->setValue(QStringLiteral("ibpath"), w.infoFolder());
        memory->setValue(QStringLiteral("wsname"), 7);
        if (!memory->commit()) return false;
        w.close();
        return true;
    }
    // First name, title and office are the same on each card, so the detail line of a scan differs
    // by surname and number of persons alone. An uninvited card still carries its np02.
    qint64 card(const QString& name, bool invite, int persons) {
        return w.addCard({{QStringLiteral("cognome"), name},
                          {QStringLiteral("nome"), QStringLiteral("Lia")},
                          {QStringLiteral("titolo"), QStringLiteral("Prof.")},
                          {QStringLiteral("ente"), QStringLiteral("Prefettura")},
                          {QStringLiteral("e02"), invite ? 1 : 0},
                          {QStringLiteral("np02"), persons}});
    }
    // One complete run, from start to collected output. The password defaults to PORTA's, so a
    // call for another user has to pass its own.
    AdminRun run(const QStringList& args, const QString& password = QStringLiteral("PORTAPW")) {
        auto p = startAdmin(w.programFolder(), args, password);
        return finish(*p);
    }
    // Scans for event 2 as PORTA; further options are put at the end, for example {"--entrance",
    // "Sud"}.
    AdminRun scan(const QString& code, const QStringList& more = {}) {
        return run(QStringList{"checkin", "--event", "2", "--code", code, "--user", "PORTA"} + more);
    }
};

// Opens the base for one query and closes it again, so the answer reflects what the child
// processes committed and nothing stays open between runs. A failed open gives -1, which matches
// no expected count.
qint64 scalarOf(test::Workplace& w, const QString& sqlText) {
    if (!w.open()) return -1;
    const qint64 v = w.infoBase().container()->scalar(sqlText).toLongLong();
    w.close();
    return v;
}

} // namespace

class TestCheckinCommand : public QObject {
    Q_OBJECT

private slots:
    // The cases share one base and their order matters: the first scan of Rossi enters with code
    // 0, and the second is a repeat with code 3 because of it. The refusals end with code 4.
    void resultsAndExitCodes() {
        DoorPlace place;
        QVERIFY(place.prepare());
        struct Case {
            QString code;
            int exitCode;
            QString headline;
            QString detail;
        };
        const QString who = QStringLiteral("Prof. Lia Rossi – Prefettura – 2 persone");
        // The code of twenty digits exceeds the largest qint64, 9223372036854775807, so it is
        // refused as invalid. 424242 is well formed and is refused for having no card.
        const QList<Case> cases{
            {QString::number(place.invited), 0, QStringLiteral("Benvenuto"), who},
            {QString::number(place.invited), 3, QStringLiteral("Già presente dalle %1, ingresso Sud"), who},
            {QString::number(place.uninvited), 4, QStringLiteral("Non invitato"), {}},
            {QString::number(place.deleted), 4, QStringLiteral("Scheda eliminata"), {}},
            {QStringLiteral("424242"), 4, QStringLiteral("Scheda non trovata"), {}},
            {QStringLiteral("12345678901234567890"), 4, QStringLiteral("Codice non valido"), {}},
            {QStringLiteral("12A4"), 4, QStringLiteral("Codice non valido"), {}},
        };
        for (const Case& c : cases) {
            const AdminRun run = place.scan(c.code, {"--entrance", "Sud"});
            QVERIFY2(run.exitCode == c.exitCode, qPrintable(c.code + QLatin1Char(' ') + run.out + run.err));
            const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            QVERIFY(!lines.isEmpty());
            // The child uses its own clock, so the time of the first entry cannot be known here. A
            // headline holding %1 is therefore matched by pattern, any two digits, a colon and two
            // digits, and the others by equality.
            if (c.headline.contains(QLatin1String("%1")))
                QVERIFY2(QRegularExpression(QStringLiteral("^Già presente dalle \\d\\d:\\d\\d, ingresso Sud$"))
                             .match(lines.first())
                             .hasMatch(),
                         qPrintable(lines.first()));
            else
                QCOMPARE(lines.first(), c.headline);
            if (!c.detail.isEmpty()) QCOMPARE(lines.value(1), c.detail);
        }
        // The station is the workstation's number unless given.
        QCOMPARE(scalarOf(place.w, QStringLiteral("SELECT count(*) FROM checkin WHERE station = 7")), 2);
        QCOMPARE(scalarOf(place.w, QStringLiteral("SELECT pr02 FROM contatto WHERE deleted = 0 AND cnt_ide = %1")
                                       .arg(place.invited)),
                 1);
    }

    // Failures of user, right or option give exit code 1, apart from the 0, 3 and 4 of a scan that
    // was judged. The card is a valid one throughout, so the refusals cannot come from it.
    void userAndRight() {
        DoorPlace place;
        QVERIFY(place.prepare());
        const QString code = QString::number(place.invited);
        AdminRun run = place.run({"checkin", "--event", "2", "--code", code});
        QCOMPARE(run.exitCode, 1);
        run = place.run({"checkin", "--event", "2", "--code", code, "--user", "STAMPA"}, QStringLiteral("STAMPAPW"));
        QCOMPARE(run.exitCode, 1);
        // The password is the right one, and the run is still refused because it stands among the
        // arguments.
        run = place.run({"checkin", "--event", "2", "--code", code, "--user", "PORTA", "--password", "PORTAPW"});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QLatin1String("never taken from the command line")), qPrintable(run.err));
        // Event slots go from 1 to 10, so 11 is the first number past the end.
        run = place.run({"checkin", "--event", "11", "--code", code, "--user", "PORTA"});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QLatin1String("--event")), qPrintable(run.err));
        // After four refused attempts on an invited card the log must be empty, which shows that
        // the user and the options are judged before anything is recorded.
        QCOMPARE(scalarOf(place.w, QStringLiteral("SELECT count(*) FROM checkin")), 0);
        // The export needs a user as well; the same command succeeds below once STAMPA is named.
        run = place.run({"checkin-export", "--event", "2", "--out", place.w.root() + "log.csv"});
        QCOMPARE(run.exitCode, 1);
        run = place.run({"checkin-export", "--event", "2", "--out", place.w.root() + "log.csv", "--user", "STAMPA"},
                        QStringLiteral("STAMPAPW"));
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    }

    // Two entrances as two processes, started together on the same cards: each card one entry and one repeat.
    void twoEntrancesAtOnce() {
        DoorPlace place;
        // Five guests and Rossi make six cards, the source of the three counts of 6 at the end.
        QVERIFY(place.prepare(5));
        const QList<qint64> cards = QList<qint64>{place.invited} + place.guests;
        for (const qint64 card : cards) {
            // Both processes are started before either is waited for. Calling finish inside the
            // first loop would run them one after the other and the test would lose its point.
            std::vector<std::unique_ptr<QProcess>> doors;
            for (const QString station : {QStringLiteral("1"), QStringLiteral("2")})
                doors.push_back(startAdmin(place.w.programFolder(),
                                           {"checkin", "--event", "2", "--code", QString::number(card), "--station",
                                            station, "--user", "PORTA"},
                                           QStringLiteral("PORTAPW")));
            QList<int> codes;
            for (auto& d : doors) {
                const AdminRun run = finish(*d);
                QVERIFY2(run.exitCode == 0 || run.exitCode == 3, qPrintable(run.out + run.err));
                codes << run.exitCode;
            }
            // Either entrance may win, so the codes are sorted: {3, 0} and {0, 3} both become {0,
            // 3}, while two entries or two repeats for one card fail.
            std::sort(codes.begin(), codes.end());
            QCOMPARE(codes, (QList<int>{0, 3}));
        }
        QCOMPARE(scalarOf(place.w, QStringLiteral("SELECT count(*) FROM checkin WHERE kind = 'E'")), 6);
        QCOMPARE(scalarOf(place.w, QStringLiteral("SELECT count(*) FROM checkin WHERE kind = 'R'")), 6);
        // The mark on the card must agree with the log: one for each of the six cards, whichever
        // process set it.
        QCOMPARE(scalarOf(place.w, QStringLiteral("SELECT count(*) FROM contatto WHERE deleted = 0 AND pr02 = 1")), 6);
    }

    void exportReadByPython() {
        DoorPlace place;
        QVERIFY(place.prepare());
        // One entry and one repeat, which with the heading line make the three lines expected from
        // the export.
        QCOMPARE(place.scan(QString::number(place.invited)).exitCode, 0);
        QCOMPARE(place.scan(QString::number(place.invited)).exitCode, 3);
        // The semicolon in the name is also the separator inside the file; here it must pass
        // through the command line as an ordinary character.
        const QString file = place.w.root() + QStringLiteral("ingressi;sera.csv");
        const AdminRun run = place.run({"checkin-export", "--event", "2", "--out", file, "--user", "PORTA"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QFile raw(file);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        // The file must open with the UTF-8 byte order mark. Python's utf-8-sig drops it on
        // reading, so the first heading comes out as plain "Data e ora".
        QVERIFY(raw.read(3) == QByteArray("\xEF\xBB\xBF"));
        QProcess py;
        // Python splits the rows by its own csv rules and prints them joined by a vertical bar,
        // which the checks below split again. This relies on no field containing a bar. python3
        // must be on the path.
        py.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv,sys\n"
                                 "rows=list(csv.reader(open(sys.argv[1],encoding='utf-8-sig',newline=''),delimiter=';'))\n"
                                 "for r in rows: print('|'.join(r))\n"),
                  file});
        QVERIFY(py.waitForFinished(30000));
        QCOMPARE(py.exitCode(), 0);
        const QStringList lines = QString::fromUtf8(py.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines[0].startsWith(QLatin1String("Data e ora|Tipo|Scheda|Cognome|Nome|Persone|Ingresso")),
                 qPrintable(lines[0]));
        // Fields are picked by position, so a column inserted into the export shifts these
        // indexes. value() gives an empty string for a missing field, which then fails the
        // comparison instead of stopping the program.
        const QStringList entry = lines[1].split(QLatin1Char('|'));
        QCOMPARE(entry.value(1), QStringLiteral("Ingresso"));
        QCOMPARE(entry.value(2), QString::number(place.invited));
        QCOMPARE(entry.value(3), QStringLiteral("Rossi"));
        QCOMPARE(entry.value(5), QStringLiteral("2"));
        QCOMPARE(entry.value(9), QStringLiteral("no"));
        QCOMPARE(lines[2].split(QLatin1Char('|')).value(1), QStringLiteral("Ripetuto"));
        // Field 11 of the repeat equals field 10 of the entry, which ties the repeat to the entry
        // it follows.
        QCOMPARE(lines[2].split(QLatin1Char('|')).value(11), entry.value(10));
    }
};

// The guiless main creates a QCoreApplication, enough for processes and the event loop; a widget
// could not be created in this test.
QTEST_GUILESS_MAIN(TestCheckinCommand)
#include "test_checkin_command.moc"
