// Several workstations on one information base, each a process of its own.
#include "support/workplace.h"
#include "infobase/safety/verification.h"
#include "infobase/connection/paths.h"

#include <QSet>
#include <QTest>
#include <csignal>

using namespace zev;

class TestWorkstations : public QObject {
    Q_OBJECT
private slots:
    // Both change the same card: the second commit fails and overwrites nothing.
    void secondCommitOnTheSameCardFails() {
        test::Workplace w;
        QVERIFY(w.open());
        const qint64 n = w.addCard(QStringLiteral("ROSSI"), QStringLiteral("MARIO"));
        Table& t = w.cards();
        t.setOrder(QStringLiteral("v0"));
        QVERIFY(t.seek(n));

        test::Worker other({QStringLiteral("modify"), w.infoFolder(), QString::number(n), QStringLiteral("citta"),
                            QStringLiteral("MILANO"), QStringLiteral("wait")});
        QCOMPARE(other.readLine(), QStringLiteral("READY"));
        t.setValue(QStringLiteral("citta"), QStringLiteral("ROMA"));
        QVERIFY(t.commit());
        // The other workstation read the card before this one stored it.
        other.send(QStringLiteral("GO"));
        QCOMPARE(other.readLine(), QStringLiteral("CONFLICT"));
        other.finish();
        QVERIFY(t.refresh());
        QCOMPARE(t.text(QStringLiteral("citta")), QStringLiteral("ROMA"));

        // And the other way round: this one read first, the other stored, this commit fails.
        QStringList out = test::runWorker({QStringLiteral("modify"), w.infoFolder(), QString::number(n),
                                           QStringLiteral("cap"), QStringLiteral("20100")});
        QCOMPARE(out, QStringList{QStringLiteral("STORED")});
        t.setValue(QStringLiteral("cap"), QStringLiteral("00100"));
        const DbResult r = t.commit();
        QVERIFY(!r);
        QCOMPARE(r.kind, DbResult::Kind::Conflict);
        // The change typed here is still in the buffer, and storage holds the other's.
        QCOMPARE(t.text(QStringLiteral("cap")), QStringLiteral("00100"));
        test::Station reader(w.infoFolder());
        QCOMPARE(reader.storedCard(n, QStringLiteral("cap")).toString(), QStringLiteral("20100"));
        QCOMPARE(reader.storedCard(n, QStringLiteral("citta")).toString(), QStringLiteral("ROMA"));
    }

    // Four workstations adding at the same moment never store the same number twice.
    void fourStationsAddingAtOnce() {
        test::Workplace w;
        QVERIFY(w.open());
        std::vector<std::unique_ptr<test::Worker>> workers;
        for (int i = 0; i < 4; ++i)
            workers.push_back(std::make_unique<test::Worker>(
                QStringList{QStringLiteral("add"), w.infoFolder(), QStringLiteral("200"), QStringLiteral("W%1").arg(i)}));
        QSet<qint64> numbers;
        int reported = 0;
        for (auto& worker : workers) {
            const int code = worker->finish(180000);
            const QString said = QString::fromUtf8(worker->process().readAllStandardOutput());
            QVERIFY2(code == 0, qPrintable(said.right(400)));
            const QStringList lines = said.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            QCOMPARE(lines.last(), QStringLiteral("DONE"));
            for (const QString& line : lines)
                if (line.startsWith(QLatin1String("NUMBER "))) {
                    numbers.insert(line.mid(7).toLongLong());
                    ++reported;
                }
        }
        QCOMPARE(reported, 800);
        QCOMPARE(numbers.size(), 800);
        Table& t = w.cards();
        QCOMPARE(t.count(), 800);
        t.setOrder(QStringLiteral("v0"));
        QVERIFY(t.first());
        QCOMPARE(t.integer(QStringLiteral("cnt_ide")), 1);
        QVERIFY(t.last());
        QCOMPARE(t.integer(QStringLiteral("cnt_ide")), 800);
    }

    // A workstation killed in the middle of its commits leaves a sound file with every acknowledged card.
    void killedWhileCommitting() {
        test::Workplace w;
        QVERIFY(w.open());
        w.close();
        test::Worker worker({QStringLiteral("commitloop"), w.infoFolder()});
        QList<qint64> acknowledged;
        while (acknowledged.size() < 150) {
            const QString line = worker.readLine();
            QVERIFY2(line.startsWith(QLatin1String("ACK ")), qPrintable(line));
            acknowledged << line.mid(4).toLongLong();
        }
        ::kill(pid_t(worker.process().processId()), SIGKILL);
        worker.process().waitForFinished(10000);
        // Lines printed between the last read and the kill were acknowledged too.
        for (const QString& line : QString::fromUtf8(worker.process().readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (line.startsWith(QLatin1String("ACK "))) acknowledged << line.mid(4).toLongLong();

        const FileCheck check = checkInfoBase(w.location(), {});
        // A journal left behind is played back when the file is opened, as on any crash.
        QVERIFY(check.opened);
        QVERIFY2(check.sound, qPrintable(check.problems.join(QLatin1String("; "))));
        QVERIFY(w.open());
        Table& t = w.cards();
        t.setOrder(QStringLiteral("v0"));
        for (qint64 n : acknowledged) QVERIFY2(t.seek(n), qPrintable(QString::number(n)));
        QVERIFY(t.count() >= acknowledged.size());
    }
};

QTEST_GUILESS_MAIN(TestWorkstations)
#include "test_workstations.moc"
