// The data-protection commands of zev-admin, run as their own processes on both stores: a card's history, a
// person's data read back by programs we did not write, and an erasure that leaves no trace of the person in the
// base, in this workstation's work files or in the next verified copy.
#include "access/password_store.h"
#include "infobase/connection/paths.h"
#include "infobase/tables/schema.h"
#include "support/admitted_session.h"
#include "support/workplace.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace zev;

namespace {

// The adjacent literals are joined at compile time, so ZEV_BINARY_DIR has to expand to a quoted
// string literal.
const QString kAdmin = QStringLiteral(ZEV_BINARY_DIR "/app/zev-admin");
// The needle of the searches below. The erasure test asks for zero hits, so no other card, user or
// setting in the fixture may contain this word.
const QString kSurname = QStringLiteral("Quaglierini");

// What is left of a finished process. An exitCode of -1 means it did not start, ran past the time
// limit or crashed, so a comparison with 0 or 1 fails in each of these cases.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs a program to its end and blocks meanwhile. The input goes to its standard input as one
// line; with no input an empty line is still sent, so a program asking for a password reads an
// empty answer instead of waiting.
Run runProgram(const QString& program, const QStringList& args, const QString& input = {},
               const QString& programFolder = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Set only for zev-admin runs, which pass the workplace's folder; sqlite3, pdftotext and
    // python3 get no such variable from here.
    if (!programFolder.isEmpty()) env.insert(QStringLiteral("ZEV_PROGRAM_FOLDER"), programFolder);
    // Lets a Qt program that creates a GUI application start on a machine without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(program, args);
    Run run;
    if (!p.waitForStarted(10000)) return run;
    p.write((input + QLatin1Char('\n')).toUtf8());
    // Gives the child an end of input after its one line; without it a program that reads until
    // the end would hang until the time limit.
    p.closeWriteChannel();
    // Five minutes. A process still running then is killed and waited for, so that QProcess is not
    // destroyed with a live child, and its output is dropped with exitCode left at -1.
    if (!p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished();
        return run;
    }
    // After a crash exitCode() has no valid meaning, so the exit status is looked at first; the
    // output read so far is still returned to help the failure message.
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
}

// Appends one user and commits it. It has to return void, because QVERIFY leaves a failing
// function with a bare return.
void addUser(Table& users, const QString& code, const QString& role, const QString& rights, const QString& password) {
    users.append();
    users.setValue(QStringLiteral("uname"), code);
    users.setValue(QStringLiteral("uprofile"), role);
    users.setValue(QStringLiteral("urights"), rights);
    users.setValue(QStringLiteral("vdal"), QDate(2020, 1, 1));
    users.setValue(QStringLiteral("val"), QDate(2099, 12, 31));
    // The column holds a hash, never the password itself; if hashing yields nothing, an empty text
    // is stored.
    users.setValue(QStringLiteral("upass"), hashPassword(password).value_or(QString()));
    QVERIFY(users.commit());
}

// Every text column of every table of the base, searched for `needle` whatever its case.
QStringList tablesHolding(Database& db, const QString& needle) {
    // The tables come from the schema definitions and not from the base's own catalogue, so a
    // table has to be in one of these two lists to be searched.
    QList<const TableDef*> tables = schema::sharedTables();
    tables << schema::companionTables();
    QStringList found;
    for (const TableDef* t : tables) {
        // A table defined but not created in this base would make the SELECT fail, so it is passed
        // over.
        if (!db.tableExists(t->name)) continue;
        const QStringList columns = db.columnsOf(t->name);
        QStringList texts;
        // Casting lets numbers and dates be searched as text too. Names are quoted because some of
        // them, such as the "when" of cagenda, are SQL keywords.
        for (const QString& c : columns) texts << QStringLiteral("CAST(%1 AS TEXT)").arg(db.dialect().quote(c));
        bool hit = false;
        db.select(QStringLiteral("SELECT %1 FROM %2").arg(texts.join(QStringLiteral(", ")), db.dialect().quote(t->name)), {},
                  [&](const Database::RowReader& row) {
                      // The comparison is made here and not in SQL, so letter case is treated
                      // alike whichever store answers. One match marks the table, whichever column
                      // or row it is in.
                      for (int i = 0; i < columns.size(); ++i)
                          if (row.text(i).contains(needle, Qt::CaseInsensitive)) hit = true;
                  });
        if (hit) found << t->name;
    }
    return found;
}

// The files under `folder` whose bytes hold the needle, as written or upper-case; for SQLite files the sqlite3
// program's dump too.
QStringList filesHolding(const QString& folder, const QString& needle) {
    QStringList found;
    // Hidden files and subfolders are included, so a leftover in a dot file or a nested folder
    // counts as well.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QByteArray bytes = f.readAll();
        // Raw bytes also show text lying in free pages, which no query returns. Two spellings are
        // tried, Quaglierini and QUAGLIERINI; other mixtures of case are left to the dump.
        if (bytes.contains(needle.toUtf8()) || bytes.contains(needle.toUpper().toUtf8())) found << path;
        else if (bytes.startsWith("SQLite format 3")) {
            // Reached when the raw search found nothing. A long value can be split over several
            // SQLite pages, where its bytes are not contiguous; the dump puts it together again.
            // Opening with -readonly keeps the search from changing the file it examines.
            const Run dump = runProgram(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), path, QStringLiteral(".dump")});
            // A dump that fails is reported as a hit, so a damaged file or a machine without
            // sqlite3 fails the test instead of passing for an empty result.
            if (dump.exitCode != 0 || dump.out.contains(needle, Qt::CaseInsensitive)) found << path + QStringLiteral(" (dump)");
        }
    }
    return found;
}

// A workstation whose settings name its base, with an administrator, a user who may only print, the card of
// the person (changed twice, with two calls and notes) and another card.
struct Office {
    test::Workplace w;
    // It has to stay outside w.root(): the erasure test searches that whole tree for the surname,
    // and the list printed here still carries it.
    QTemporaryDir outside; // files written for the person, apart from the workstation's
    qint64 person = 0;
    qint64 other = 0;

    // Builds the data and closes the base, returning false at the first step that reports failure.
    // The tests quote its texts and numbers literally, so a change here has to be followed in
    // their expected values.
    bool prepare() {
        if (!w.open() || !outside.isValid()) return false;
        Table& users = w.table(QStringLiteral("users"));
        addUser(users, QStringLiteral("ADMIN"), QStringLiteral("AMMINISTRATORE"), QStringLiteral("111111"), QStringLiteral("ADMINPW"));
        addUser(users, QStringLiteral("STAMPA"), QStringLiteral("UTENTE OPERATIVO"), QStringLiteral("000100"), QStringLiteral("STAMPAPW"));
        // Has to come before the first card, since the history test expects ADMIN as the author of
        // the changes.
        w.infoBase().setChangeUser(QStringLiteral("ADMIN"));
        // The three fields ending in 03 become "invitato, confermato, 2 persone" in the person's
        // file: e03 the invitation, ce03 the confirmation, np03 the number of persons.
        person = w.addCard({{QStringLiteral("cognome"), kSurname},
                            {QStringLiteral("nome"), QStringLiteral("Ottavia")},
                            {QStringLiteral("email"), QStringLiteral("ottavia@example.org")},
                            {QStringLiteral("e03"), true},
                            {QStringLiteral("ce03"), true},
                            {QStringLiteral("np03"), 2}});
        // No seek follows addCard, so the edits below rely on the cards table still standing on
        // the new row.
        Table& cards = w.cards();
        cards.setValue(QStringLiteral("citta"), QStringLiteral("Lucca"));
        cards.setValue(QStringLiteral("note"), QStringLiteral("Preferisce essere chiamata al mattino."));
        if (!cards.commit()) return false;
        // A commit of its own, so the history gets a step from Lucca to Pisa. Set together with
        // the first city, only Pisa would be recorded. It is also the person's last change, which
        // the history test looks for.
        cards.setValue(QStringLiteral("citta"), QStringLiteral("Pisa"));
        if (!cards.commit()) return false;
        Table& calls = w.table(QStringLiteral("cagenda"));
        // The order matters: the JSON check expects the parking request as the second call, and
        // both calls have the same time.
        for (const QString& what : {QStringLiteral("Conferma invito"), QStringLiteral("Richiesta parcheggio")}) {
            calls.append();
            calls.setValue(QStringLiteral("when"), QDateTime(QDate(2024, 5, 6), QTime(9, 30)));
            calls.setValue(QStringLiteral("cnt_rif"), person);
            // The surname is copied into the call, so it is stored outside the card as well and
            // the erasure has to reach it there.
            calls.setValue(QStringLiteral("cognome"), kSurname);
            calls.setValue(QStringLiteral("forwhat"), what);
            if (!calls.commit()) return false;
        }
        Table* gmemory = w.infoBase().table(QStringLiteral("gmemory"));
        if (!gmemory || !gmemory->first()) return false;
        // The title of event 03, which the person's file shows as "Evento 03 (Concerto di
        // Natale)".
        gmemory->setValue(QStringLiteral("de03"), QStringLiteral("Concerto di Natale"));
        if (!gmemory->commit()) return false;
        // Added after the edits above, because a new card moves the cards table off the person's
        // row.
        other = w.addCard(QStringLiteral("Bianchi"), QStringLiteral("Anna"));
        Table* memory = w.infoBase().memory();
        memory->setValue(QStringLiteral("ibpath"), w.infoFolder());
        if (!memory->commit()) return false;
        test::copyShippedLayouts(w.programFolder());
        // Closed before any command runs, so the separate processes work on committed data and do
        // not share the base with an open connection of the test.
        w.close();
        return true;
    }
    // The password travels over standard input, not on the command line. The program folder leads
    // the command to the settings, whose ibpath was set in prepare.
    Run admin(const QStringList& args, const QString& password = {}) {
        return runProgram(kAdmin, args, password, w.programFolder());
    }
    QString outsideFile(const QString& name) const { return QDir(outside.path()).filePath(name); }
};

} // namespace

// Each case prepares an Office of its own, so the cases share no data and can run singly or in any
// order.
class TestPrivacyCommands : public QObject {
    Q_OBJECT

private slots:
    void historyOfACard() {
        Office o;
        QVERIFY(o.prepare());
        const Run h = o.admin({QStringLiteral("history"), QStringLiteral("--card"), QString::number(o.person),
                               QStringLiteral("--user"), QStringLiteral("STAMPA")},
                              QStringLiteral("STAMPAPW"));
        QVERIFY2(h.exitCode == 0, qPrintable(h.err));
        const QStringList lines = h.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Creating the card sets six fields, the first edit two (city and note) and the second
        // one, 6 + 2 + 1 = 9. More lines are allowed, as the creation may record further fields.
        QVERIFY2(lines.size() >= 9, qPrintable(h.out));
        // The newest change comes last. Its six tab-separated columns have the user at index 1
        // and, from index 3, the field's label, the old value and the new one.
        const QStringList last = lines.last().split(QLatin1Char('\t'));
        QCOMPARE(last.size(), 6);
        QCOMPARE(last[1], QStringLiteral("ADMIN"));
        QCOMPARE(last.mid(3), (QStringList{QStringLiteral("Citta"), QStringLiteral("Lucca"), QStringLiteral("Pisa")}));
        QVERIFY(h.out.contains(QStringLiteral("Evento 03: confermato\tno\tsì")));

        const Run missing = o.admin({QStringLiteral("history"), QStringLiteral("--card"), QStringLiteral("999"),
                                     QStringLiteral("--user"), QStringLiteral("STAMPA")},
                                    QStringLiteral("STAMPAPW"));
        QCOMPARE(missing.exitCode, 1);
        QVERIFY(missing.err.contains(QStringLiteral("999")));
        // Without --user there is nobody to check, so the command has to fail and must not print
        // any of the history first.
        const Run nobody = o.admin({QStringLiteral("history"), QStringLiteral("--card"), QString::number(o.person)});
        QCOMPARE(nobody.exitCode, 1);
        QVERIFY(nobody.out.isEmpty());
    }

    // The person's file, read back with pdftotext and a JSON parser; only the administrator may have it.
    void aPersonsDataReadBack() {
        Office o;
        QVERIFY(o.prepare());
        const QString pdf = o.outsideFile(QStringLiteral("persona.pdf"));
        // The list ends with --user, so each run below only adds the name: the same request is
        // made first by STAMPA and then by ADMIN.
        const QStringList args{QStringLiteral("person"), QStringLiteral("--card"), QString::number(o.person), QStringLiteral("--out"), pdf,
                               QStringLiteral("--user")};
        const Run refused = o.admin(args + QStringList{QStringLiteral("STAMPA")}, QStringLiteral("STAMPAPW"));
        QCOMPARE(refused.exitCode, 1);
        // The refusal has to come before the output is written; a file left behind would hand over
        // the data in spite of the exit code.
        QVERIFY(!QFile::exists(pdf));
        const Run made = o.admin(args + QStringList{QStringLiteral("ADMIN")}, QStringLiteral("ADMINPW"));
        QVERIFY2(made.exitCode == 0, qPrintable(made.err));

        // The final "-" sends the text to standard output, where runProgram collects it.
        const Run text = runProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QCOMPARE(text.exitCode, 0);
        for (const QString& expected :
             {kSurname, QStringLiteral("Scheda N. %1").arg(o.person), QStringLiteral("ottavia@example.org"),
              QStringLiteral("Evento 03 (Concerto di Natale)"), QStringLiteral("invitato, confermato, 2 persone"),
              QStringLiteral("Telefonate"), QStringLiteral("Richiesta parcheggio"), QStringLiteral("Preferisce essere chiamata"),
              QStringLiteral("Storia"), QStringLiteral("«Lucca» → «Pisa»")})
            QVERIFY2(text.out.contains(expected), qPrintable(expected + QStringLiteral(" not in:\n") + text.out));
        // The other card is in the same base, so its surname here would mean that the file was not
        // limited to one person.
        QVERIFY(!text.out.contains(QStringLiteral("Bianchi")));

        // Python's own parser reads the JSON beside it.
        const QString json = o.outsideFile(QStringLiteral("persona.json"));
        // The indexes count from zero: events[2] is event 03 and calls[1] the second call. Python
        // prints a JSON true as True, and the cities come out as ['Lucca', 'Pisa'], oldest change
        // first.
        const Run parsed = runProgram(
            QStringLiteral("python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import json,sys; d=json.load(open(sys.argv[1], encoding='utf-8')); c=d['cards'][0]; "
                            "print(d['card_number'], c['cognome'], c['notes'], len(d['calls']), d['calls'][1]['forwhat'], "
                            "c['events'][2]['ce'], c['events'][2]['np'], c['events_in_words'][0], "
                            "[h['to'] for h in d['history'] if h['field']=='citta'], "
                            "all(h['change_set'] for h in d['history']))"),
             json});
        QVERIFY2(parsed.exitCode == 0, qPrintable(parsed.err));
        QCOMPARE(parsed.out.trimmed(),
                 QStringLiteral("%1 %2 Preferisce essere chiamata al mattino. 2 Richiesta parcheggio True 2 "
                                "Evento 03 (Concerto di Natale): invitato, confermato, 2 persone ['Lucca', 'Pisa'] True")
                     .arg(o.person)
                     .arg(kSurname));
    }

    // The history keeps its rows until the rebuild finds them older than the years the settings say; the
    // default keeps them for ever.
    void retentionAtTheRebuild() {
        Office o;
        QVERIFY(o.prepare());
        const QStringList rebuild{QStringLiteral("rebuild"), QStringLiteral("--user"), QStringLiteral("ADMIN")};
        const QStringList retention{QStringLiteral("retention"), QStringLiteral("--user"), QStringLiteral("ADMIN")};
        qint64 all = 0;
        {
            QVERIFY(o.w.open());
            Database& db = *o.w.infoBase().container();
            // Counts the rows of both cards, before any date is moved; the later counts are
            // measured against it.
            all = db.scalar(QStringLiteral("SELECT count(*) FROM history")).toLongLong();
            // The rows of the person's card seem written long ago, one of them just within three years.
            QVERIFY(db.exec(QStringLiteral("UPDATE history SET hwhen = '2001-01-01T00:00:00' WHERE hcard = ?"), {o.person}));
            // The newest row is set two days inside the three-year limit, so a slow run or a
            // midnight passing during the test cannot make it expire.
            QVERIFY(db.exec(QStringLiteral("UPDATE history SET hwhen = ? WHERE rid = (SELECT max(rid) FROM history WHERE hcard = ?)"),
                            {QDateTime::currentDateTime().addYears(-3).addDays(2).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")),
                             o.person}));
            o.w.close();
        }
        // Opens and closes the base at each call, so no connection is held while the next command
        // runs. It returns -1 if the base does not open, which equals no real count.
        const auto rows = [&o] {
            if (!o.w.open()) return qint64(-1);
            const qint64 n = o.w.infoBase().container()->scalar(QStringLiteral("SELECT count(*) FROM history")).toLongLong();
            o.w.close();
            return n;
        };
        Run r = o.admin(retention, QStringLiteral("ADMINPW"));
        QCOMPARE(r.out.trimmed(), QStringLiteral("la storia delle modifiche è conservata senza limite"));
        r = o.admin(rebuild, QStringLiteral("ADMINPW"));
        QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
        // Even the rows dated 2001 outlive a rebuild while no limit is set.
        QCOMPARE(rows(), all);

        // Neither a text that is no number nor a user without the right may change the setting;
        // both attempts come before the valid one.
        r = o.admin(retention + QStringList{QStringLiteral("--years"), QStringLiteral("x")}, QStringLiteral("ADMINPW"));
        QCOMPARE(r.exitCode, 1);
        r = o.admin({QStringLiteral("retention"), QStringLiteral("--years"), QStringLiteral("3"), QStringLiteral("--user"),
                     QStringLiteral("STAMPA")},
                    QStringLiteral("STAMPAPW"));
        QCOMPARE(r.exitCode, 1);
        r = o.admin(retention + QStringList{QStringLiteral("--years"), QStringLiteral("3")}, QStringLiteral("ADMINPW"));
        QCOMPARE(r.out.trimmed(), QStringLiteral("la storia delle modifiche è conservata 3 anni"));
        qint64 old = 0;
        {
            QVERIFY(o.w.open());
            // The rows of the person's card, of which the next rebuild may keep just the recent
            // one. With 9 rows it reports 8 removed and leaves all - 8, the other card's fresh
            // rows included.
            old = o.w.infoBase().container()->scalar(QStringLiteral("SELECT count(*) FROM history WHERE hcard = ?"), {o.person}).toLongLong();
            o.w.close();
        }
        r = o.admin(rebuild, QStringLiteral("ADMINPW"));
        QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
        QVERIFY2(r.out.contains(QStringLiteral("righe di storia scadute eliminate: %1").arg(old - 1)), qPrintable(r.out));
        QCOMPARE(rows(), all - (old - 1));
    }

    // The erasure: refused to anyone but the administrator and for a number no card has; then nothing of the
    // person is left in any table, in the work files of the last print or in the verified copy the rebuild makes,
    // and the register says only when, by whom and which number. The other card and its history stay.
    void erasureLeavesNoTrace() {
        Office o;
        QVERIFY(o.prepare());
        // A print leaves the cards in this workstation's work file.
        const Run printed = o.admin({QStringLiteral("report"), QStringLiteral("contacts"), QStringLiteral("--out"),
                                     o.outsideFile(QStringLiteral("lista.pdf")), QStringLiteral("--user"), QStringLiteral("ADMIN")},
                                    QStringLiteral("ADMINPW"));
        QVERIFY2(printed.exitCode == 0, qPrintable(printed.err));
        // Shows that the work file really holds the surname at this point; otherwise finding
        // nothing after the erasure would prove nothing. The path is joined without a separator,
        // so programFolder() has to end with one.
        QVERIFY(!filesHolding(o.w.programFolder() + QStringLiteral("cache"), kSurname).isEmpty());

        const QStringList erase{QStringLiteral("erase"), QStringLiteral("--card"), QString::number(o.person), QStringLiteral("--user")};
        const Run refused = o.admin(erase + QStringList{QStringLiteral("STAMPA")}, QStringLiteral("STAMPAPW"));
        QCOMPARE(refused.exitCode, 1);
        const Run none = o.admin({QStringLiteral("erase"), QStringLiteral("--card"), QStringLiteral("4242"), QStringLiteral("--user"),
                                  QStringLiteral("ADMIN")},
                                 QStringLiteral("ADMINPW"));
        QCOMPARE(none.exitCode, 1);
        QVERIFY2(none.err.contains(QStringLiteral("nessuna scheda ha il numero 4242")), qPrintable(none.err));
        QVERIFY(o.w.open());
        QVERIFY(o.w.cards().seek(o.person));
        // Refused attempts leave the register empty, so the single row expected at the end belongs
        // to the erasure that succeeded.
        QCOMPARE(o.w.infoBase().container()->scalar(QStringLiteral("SELECT count(*) FROM erasures")).toInt(), 0);
        // The person came in at the door of an event: the log names the card too.
        QVERIFY(o.w.infoBase().container()->exec(
            QStringLiteral("INSERT INTO checkin (cnt_ide, slot, station, scanid, kind, round, persons, entrance, uname) "
                           "VALUES (?, 1, 1, 'scan-of-the-person', 'E', 0, 1, 'INGRESSO A', 'ADMIN')"),
            {o.person}));
        // The check-in row is in the base and the connection closed before the erasing process
        // starts.
        o.w.close();

        const Run erased = o.admin(erase + QStringList{QStringLiteral("ADMIN")}, QStringLiteral("ADMINPW"));
        QVERIFY2(erased.exitCode == 0, qPrintable(erased.err));
        QVERIFY(erased.out.contains(QStringLiteral("Scheda numero %1 cancellata per sempre").arg(o.person)));
        // Nothing is left in the files at once, before any rebuild compacts them: not in the free pages of the
        // base, nor in an index page, nor in the work file of the print.
        QCOMPARE(filesHolding(o.w.root(), kSurname), QStringList());
        const Run rebuilt = o.admin({QStringLiteral("rebuild"), QStringLiteral("--user"), QStringLiteral("ADMIN")}, QStringLiteral("ADMINPW"));
        QVERIFY2(rebuilt.exitCode == 0, qPrintable(rebuilt.out + rebuilt.err));

        QVERIFY(o.w.open());
        Database& db = *o.w.infoBase().container();
        QCOMPARE(tablesHolding(db, kSurname), QStringList());
        // This word comes from the second call and not from the surname, so it shows that the
        // call's own text went, wherever it had been copied.
        QCOMPARE(tablesHolding(db, QStringLiteral("parcheggio")), QStringList());
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM contatto WHERE cnt_ide = ?"), {o.person}).toInt(), 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM cagenda WHERE cnt_rif = ?"), {o.person}).toInt(), 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM history WHERE hcard = ?"), {o.person}).toInt(), 0);
        // The log names the person by card number, which the search for the surname cannot find,
        // so its rows are counted directly.
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM checkin WHERE cnt_ide = ?"), {o.person}).toInt(), 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM erasures")).toInt(), 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT ecard FROM erasures")).toLongLong(), o.person);
        QCOMPARE(db.scalar(QStringLiteral("SELECT euser FROM erasures")).toString(), QStringLiteral("ADMIN"));
        QVERIFY(o.w.cards().seek(o.other));
        QVERIFY(db.scalar(QStringLiteral("SELECT count(*) FROM history WHERE hcard = ?"), {o.other}).toInt() > 0);
        o.w.close();

        // The files of the workstation and of the base: the work file, the verified copy the rebuild made, the base.
        QStringList copies;
        // The copy is looked for by its file name. Without it the search that follows would pass
        // without having examined any copy.
        QDirIterator it(o.w.root(), {QStringLiteral("IBBK*")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) copies << it.next();
        QVERIFY2(!copies.isEmpty(), "the rebuild made no verified copy");
        QCOMPARE(filesHolding(o.w.root(), kSurname), QStringList());
    }
};

// The test itself needs no windows; the programs it starts get their offscreen platform from
// runProgram.
QTEST_GUILESS_MAIN(TestPrivacyCommands)
#include "test_privacy_commands.moc"
