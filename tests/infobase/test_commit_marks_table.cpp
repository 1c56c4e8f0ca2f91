// The table of change-set marks on both stores: a base written before it existed gets it when opened, with its
// rows as they were, and is no damage to the verification; on a server every change set stored leaves its mark.
#include "infobase/connection/database.h"
#include "infobase/error_monitor.h"
#include "infobase/safety/verification.h"
#include "shell/environment.h"
#include "infobase/tables/schema.h"
#include "support/workplace.h"

#include <QTest>

using namespace zev;

class TestCommitMarksTable : public QObject {
    Q_OBJECT
private slots:
    void previousVersionIsBroughtUpToDate() {
        test::Workplace w;
        QVERIFY(w.open());
        QVERIFY(w.addCard(QStringLiteral("Dellò"), QStringLiteral("Anna")) > 0);
        Database* db = w.infoBase().container();
        QVERIFY(db->exec(QStringLiteral("DROP TABLE commitmark")));
        QVERIFY(db->setSchemaVersion(4));
        w.close();
        {
            DataSession data;
            InfoBase ib(data);
            QVERIFY(ib.openProgramFolder(w.programFolder()));
            ErrorMonitor monitor;
            const VerifyReport report = verifyInformationBase(ib, w.location(), monitor);
            QVERIFY2(report.outcome == VerifyReport::Outcome::Sound, qPrintable(report.message));
        }
        QVERIFY(w.open());
        db = w.infoBase().container();
        QCOMPARE(db->schemaVersion(), schema::kSchemaVersion);
        QVERIFY(db->tableExists(schema::commitMarks().name));
        QCOMPARE(w.cards().count(), 1);
        const qint64 marksBefore = db->scalar(QStringLiteral("SELECT count(*) FROM commitmark")).toLongLong();
        QVERIFY(w.addCard(QStringLiteral("Verdi"), QStringLiteral("Rosa")) > 0);
        QCOMPARE(w.cards().count(), 2);
        // A file's commit cannot lose its answer: only a server's sets are marked.
        const qint64 marks = db->scalar(QStringLiteral("SELECT count(*) FROM commitmark")).toLongLong();
        QCOMPARE(marks - marksBefore, w.onServer() ? 1 : 0);
    }
};

QTEST_MAIN(TestCommitMarksTable)
#include "test_commit_marks_table.moc"
