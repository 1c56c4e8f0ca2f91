// The second workstation of the tests that cross processes. Each command opens the information base of the
// folder it is given, does its work as a workstation would, and prints what happened, a line per event.
#include "cards/card_editing.h"
#include "infobase/transactions/data_session.h"
#include "infobase/infobase.h"
#include "infobase/transactions/card_erasure.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "core/session.h"
#include "worker_lists.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSocketNotifier>
#include <QTextStream>
#include <QThread>
#include <cstdio>

using namespace zev;

namespace zev {
int runCallCommand(const QString& command, const QStringList& args, DataSession& data, InfoBase& infoBase);
int runCarryOnCommand(const QString& command, InfoBase& infoBase);
}

namespace {

void say(const QString& line) {
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

QString waitForLine() {
    QTextStream in(stdin);
    return in.readLine();
}

// Like a user who presses Confirm again after "try later": the commit is retried until it goes through.
QString kindName(const DbResult& r);

bool commitPatiently(Table& t) {
    for (int attempt = 0; attempt < 400; ++attempt) {
        DbResult r = t.commit();
        if (r) return true;
        if (r.kind != DbResult::Kind::Busy) {
            say(QStringLiteral("ERROR %1 (%2, commit)").arg(r.text, kindName(r)));
            return false;
        }
        QThread::msleep(QRandomGenerator::global()->bounded(1, 30));
    }
    say(QStringLiteral("ERROR busy for ever"));
    return false;
}

QString kindName(const DbResult& r) {
    switch (r.kind) {
    case DbResult::Kind::Ok: return QStringLiteral("Ok");
    case DbResult::Kind::Conflict: return QStringLiteral("Conflict");
    case DbResult::Kind::Busy: return QStringLiteral("Busy");
    case DbResult::Kind::ReadOnly: return QStringLiteral("ReadOnly");
    case DbResult::Kind::DiskFull: return QStringLiteral("DiskFull");
    case DbResult::Kind::Damaged: return QStringLiteral("Damaged");
    case DbResult::Kind::CannotOpen: return QStringLiteral("CannotOpen");
    case DbResult::Kind::Refused: return QStringLiteral("Refused ") + r.field;
    case DbResult::Kind::Unique: return QStringLiteral("Unique");
    case DbResult::Kind::Error: break;
    }
    return QStringLiteral("Error ") + r.text;
}

// The messages a workstation's user would see, printed as "PROMPT <title>|<text>" lines instead.
class PrintingPrompter final : public Prompter {
public:
    PromptAnswer message(PromptIcon, const QString& title, const QString& text, PromptButtons) override {
        say(QStringLiteral("PROMPT %1|%2").arg(title, QString(text).replace(QLatin1Char('\r'), QLatin1Char('/'))));
        return PromptAnswer::Ok;
    }
    void notice(const QString&, const QString& text, int) override { say(QStringLiteral("NOTICE %1").arg(text)); }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    QString chooseOpenFile(const QString&, const QString&, const QString&) override { return {}; }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        say(QStringLiteral("usage: zev-testworker COMMAND INFOFOLDER ..."));
        return 2;
    }
    const QString command = args[0];
    DataSession session;
    InfoBase infoBase(session);
    DbResult r = infoBase.openContainer(
        args[1], command == QLatin1String("storeone") ? InfoBase::Opening::Existing : InfoBase::Opening::Create);
    // A workstation that joins while others commit may find the file locked for a moment: the adding workstations
    // of the tests open as patiently as they commit, since what they test is the numbers, not the opening.
    for (int attempt = 0; !r && command == QLatin1String("add") && attempt < 200; ++attempt) {
        QThread::msleep(QRandomGenerator::global()->bounded(5, 30));
        r = infoBase.openContainer(args[1], InfoBase::Opening::Create);
    }
    if (!r && command == QLatin1String("storeone")) {
        // storeone FOLDER: how one workstation's opening and one commit end, by the kind of their result.
        say(QStringLiteral("OPEN %1").arg(kindName(r)));
        return 1;
    }
    if (!r) {
        say(QStringLiteral("ERROR %1").arg(r.text));
        return 1;
    }
    Table* cards = infoBase.open(QStringLiteral("contatto"));
    if (!cards) {
        say(QStringLiteral("ERROR no contatto"));
        return 1;
    }
    cards->setOrder(QStringLiteral("v0"));

    if (int exitCode = 0; runListCommand(command, args, infoBase, exitCode)) return exitCode;
    if (command == QLatin1String("hold")) {
        // Keeps the base open, as a workstation in the middle of its day, until told to stop.
        say(QStringLiteral("READY"));
        waitForLine();
        return 0;
    }
    if (command == QLatin1String("idle")) {
        // Keeps the base open and does nothing, as a workstation left on its main window: only its event loop runs,
        // until a line comes.
        QSocketNotifier input(0, QSocketNotifier::Read);
        QObject::connect(&input, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
        say(QStringLiteral("READY"));
        return app.exec();
    }
    if (command == QLatin1String("alone")) {
        // Holds the base for this workstation alone, as a rebuild does, until told to stop.
        if (!infoBase.presence()->lockExclusive()) {
            say(QStringLiteral("ERROR %1").arg(infoBase.presence()->errorText()));
            return 1;
        }
        say(QStringLiteral("READY"));
        waitForLine();
        return 0;
    }
    if (command == QLatin1String("modify") && args.size() >= 5) {
        // modify FOLDER NUMBER FIELD VALUE [wait]: with "wait", reads the card, says READY and waits for GO.
        if (!cards->seek(args[2].toLongLong())) {
            say(QStringLiteral("NOCARD"));
            return 1;
        }
        if (args.value(5) == QLatin1String("wait")) {
            say(QStringLiteral("READY"));
            waitForLine();
        }
        cards->setValue(args[3], args[4]);
        r = cards->commit();
        say(r ? QStringLiteral("STORED") : (r.kind == DbResult::Kind::Conflict ? QStringLiteral("CONFLICT") : QStringLiteral("FAIL ") + r.text));
        return r ? 0 : 3;
    }
    if (command == QLatin1String("cardedit") && args.size() >= 5) {
        // cardedit FOLDER NUMBER FIELD VALUE [wait]: the card form's Modify, one field changed, Confirm, as the
        // user of a second workstation does it. With "wait" it says READY after Modify and waits for GO. A failed
        // Confirm is followed by Cancel, and the value stored then is printed.
        Session user;
        user.gs_username = QStringLiteral("SECONDA");
        PrintingPrompter prompter;
        SystemClock clock;
        CardEditing editing(*cards, session, prompter, clock, user, {});
        if (!cards->seek(args[2].toLongLong())) {
            say(QStringLiteral("NOCARD"));
            return 1;
        }
        cards->setOrder(QStringLiteral("v1"));
        if (!editing.beginModify()) {
            say(QStringLiteral("NOEDIT"));
            return 1;
        }
        cards->setValue(args[3], args[4]);
        if (args.value(5) == QLatin1String("wait")) {
            say(QStringLiteral("READY"));
            waitForLine();
        }
        const CardEditing::Confirmed outcome = editing.confirm();
        if (outcome == CardEditing::Confirmed::Stored) {
            say(QStringLiteral("STORED"));
            return 0;
        }
        say(outcome == CardEditing::Confirmed::Failed ? QStringLiteral("FAILED") : QStringLiteral("REFUSED"));
        editing.cancel();
        say(QStringLiteral("NOW %1").arg(cards->text(args[3])));
        return 3;
    }
    if (command == QLatin1String("add") && args.size() >= 4) {
        // add FOLDER COUNT LABEL: stores COUNT new cards one by one and prints each number.
        const int count = args[2].toInt();
        for (int i = 0; i < count; ++i) {
            cards->append();
            cards->setValue(QStringLiteral("cognome"), args[3]);
            cards->setValue(QStringLiteral("nome"), QString::number(i));
            if (!commitPatiently(*cards)) return 1;
            say(QStringLiteral("NUMBER %1").arg(cards->integer(QStringLiteral("cnt_ide"))));
        }
        say(QStringLiteral("DONE"));
        return 0;
    }
    if (command == QLatin1String("gmemory") && args.size() >= 4) {
        // gmemory FOLDER FIELD VALUE: stores one field of the global settings row, as another workstation's gsets.
        Table* settings = infoBase.open(QStringLiteral("gmemory"));
        if (!settings || !settings->first()) {
            say(QStringLiteral("ERROR no gmemory row"));
            return 1;
        }
        settings->setValue(args[2], args[3]);
        r = settings->commit();
        say(r ? QStringLiteral("STORED") : (r.kind == DbResult::Kind::Conflict ? QStringLiteral("CONFLICT") : QStringLiteral("FAIL ") + r.text));
        return r ? 0 : 3;
    }
    if (command == QLatin1String("storeone")) {
        cards->append();
        cards->setValue(QStringLiteral("cognome"), QStringLiteral("UNA"));
        r = cards->commit();
        say(QStringLiteral("COMMIT %1").arg(kindName(r)));
        return r ? 0 : 3;
    }
    if (command == QLatin1String("midcommit")) {
        // Writes a large change with a cache so small that its pages reach the file before the commit, says
        // WRITING and waits, to be killed: the file is then whole only through its journal.
        Database& db = *infoBase.container();
        db.exec(QStringLiteral("PRAGMA cache_size=10"));
        r = db.beginWrite();
        for (int i = 0; r && i < 2000; ++i)
            r = db.exec(QStringLiteral("INSERT INTO contatto (cognome, note) VALUES ('MEZZO', ?)"), {QString(500, QLatin1Char('m'))});
        if (!r) {
            say(QStringLiteral("ERROR %1").arg(r.text));
            return 1;
        }
        say(QStringLiteral("WRITING"));
        waitForLine();
        return 0;
    }
    if (command == QLatin1String("midcount")) {
        // As midcommit, inside the short write that counts refused logins: many rows, WRITING, then wait to be killed.
        Database& db = *infoBase.container();
        db.exec(QStringLiteral("PRAGMA cache_size=10"));
        r = db.beginWrite();
        for (int i = 0; r && i < 2000; ++i)
            r = db.exec(QStringLiteral("INSERT INTO loginfail (uname, failures, k_uname) VALUES (?, 1, ?)"),
                        {QString(500, QLatin1Char('m')), QStringLiteral("MEZZO%1").arg(i)});
        if (r) r = db.exec(QStringLiteral("UPDATE loginfail SET failures = failures + 1 WHERE k_uname = 'ROSSI'"));
        if (!r) {
            say(QStringLiteral("ERROR %1").arg(r.text));
            return 1;
        }
        say(QStringLiteral("WRITING"));
        waitForLine();
        return 0;
    }
    if (command == QLatin1String("midscan") && args.size() >= 3) {
        // midscan FOLDER CARD: as midcount, inside the write of door scans: many log rows and the card's present
        // mark of event 3, WRITING, then wait to be killed.
        Database& db = *infoBase.container();
        db.exec(QStringLiteral("PRAGMA cache_size=10"));
        r = db.beginWrite();
        for (int i = 0; r && i < 2000; ++i)
            r = db.exec(QStringLiteral("INSERT INTO checkin (cnt_ide, slot, station, scanid, kind, round, entrance) "
                                       "VALUES (?, 3, 9, ?, 'R', 0, ?)"),
                        {args[2].toLongLong(), QStringLiteral("mezzo-%1").arg(i), QString(20, QLatin1Char('m'))});
        if (r) r = db.exec(QStringLiteral("UPDATE contatto SET pr03 = 1 WHERE cnt_ide = ?"), {args[2].toLongLong()});
        if (!r) {
            say(QStringLiteral("ERROR %1").arg(r.text));
            return 1;
        }
        say(QStringLiteral("WRITING"));
        waitForLine();
        return 0;
    }
    if (command == QLatin1String("show") && args.size() >= 4) {
        // show FOLDER NUMBER FIELD: the stored value of one field of a card, as this workstation reads it.
        if (!cards->seek(args[2].toLongLong())) {
            say(QStringLiteral("NOCARD"));
            return 1;
        }
        say(QStringLiteral("VALUE %1").arg(cards->text(args[3])));
        return 0;
    }
    if (command == QLatin1String("txnedit") && args.size() >= 6) {
        // txnedit FOLDER NUMBER FIELD VALUE COUNT: inside a transaction, changes one field of a card and adds COUNT
        // cards, each committed; says READY and waits. "END" ends the transaction, anything else leaves it open.
        session.begin();
        if (!cards->seek(args[2].toLongLong())) {
            say(QStringLiteral("NOCARD"));
            return 1;
        }
        cards->setValue(args[3], args[4]);
        if (!commitPatiently(*cards)) return 1;
        for (int i = 0; i < args[5].toInt(); ++i) {
            cards->append();
            cards->setValue(QStringLiteral("cognome"), QStringLiteral("TXN"));
            if (!commitPatiently(*cards)) return 1;
        }
        say(QStringLiteral("READY"));
        if (waitForLine() != QLatin1String("END")) return 0;
        r = session.end();
        say(r ? QStringLiteral("ENDED") : QStringLiteral("FAIL ") + r.text);
        return r ? 0 : 3;
    }
    if (command == QLatin1String("txnadd") && args.size() >= 4) {
        // txnadd FOLDER COUNT LABEL: adds COUNT cards inside one transaction, says READY, waits for GO, ends it
        // (again while the base is busy, as a user confirming again), then prints the numbers the cards got.
        session.begin();
        for (int i = 0; i < args[2].toInt(); ++i) {
            cards->append();
            cards->setValue(QStringLiteral("cognome"), args[3]);
            cards->setValue(QStringLiteral("nome"), QString::number(i));
            if (!commitPatiently(*cards)) return 1;
        }
        say(QStringLiteral("READY"));
        waitForLine();
        for (int attempt = 0; (r = session.end()).kind == DbResult::Kind::Busy && attempt < 400; ++attempt)
            QThread::msleep(QRandomGenerator::global()->bounded(1, 30));
        if (!r) {
            say(QStringLiteral("FAIL ") + r.text);
            return 3;
        }
        say(QStringLiteral("ENDED"));
        cards->setFilter(Filter::sameText(QStringLiteral("cognome"), args[3]));
        for (bool on = cards->first(); on; on = cards->next())
            say(QStringLiteral("NUMBER %1").arg(cards->integer(QStringLiteral("cnt_ide"))));
        say(QStringLiteral("DONE"));
        return 0;
    }
    if (command == QLatin1String("commitloop")) {
        // Stores cards until killed; a number is printed only after its commit was acknowledged.
        for (int i = 0;; ++i) {
            cards->append();
            cards->setValue(QStringLiteral("cognome"), QStringLiteral("LOOP"));
            cards->setValue(QStringLiteral("note"), QString(200, QLatin1Char('x')));
            if (!commitPatiently(*cards)) return 1;
            say(QStringLiteral("ACK %1").arg(cards->integer(QStringLiteral("cnt_ide"))));
        }
    }
    if (command == QLatin1String("eraseloop") && args.size() >= 4) {
        // eraseloop FOLDER FIRST LAST: erases the cards numbered FIRST to LAST one by one until killed; a number is
        // printed only after its erasure was acknowledged.
        for (qint64 n = args[2].toLongLong(); n <= args[3].toLongLong(); ++n) {
            DbResult erased = eraseCard(*infoBase.container(), n);
            for (int attempt = 0; !erased && erased.kind == DbResult::Kind::Busy && attempt < 50; ++attempt)
                erased = eraseCard(*infoBase.container(), n);
            if (!erased) {
                say(QStringLiteral("FAIL %1").arg(erased.text));
                return 3;
            }
            say(QStringLiteral("ACK %1").arg(n));
        }
        say(QStringLiteral("DONE"));
        return 0;
    }
    if (const int calls = runCallCommand(command, args, session, infoBase); calls >= 0) return calls;
    if (const int carried = runCarryOnCommand(command, infoBase); carried >= 0) return carried;
    say(QStringLiteral("ERROR unknown command %1").arg(command));
    return 2;
}
