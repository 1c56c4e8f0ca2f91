// The mirror's snapshots: a copy of the whole container at one moment, and from it a plain file of one table's
// live rows, written into folders whose names the workstation's settings give (bound, never part of a statement).
#include "infobase/tables/schema.h"
#include "infobase/safety/snapshot.h"
#include "support/workplace.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace zev;

namespace {

QVariant valueIn(const QString& file, const QString& sqlText) {
    DbResult r;
    Database::Options options;
    options.create = false;
    auto db = Database::openSqlite(file, options, &r);
    return db ? db->scalar(sqlText) : QVariant();
}

} // namespace

class TestSnapshot : public QObject {
    Q_OBJECT
private slots:
    void liveRowsOfOneMoment_data() {
        QTest::addColumn<QString>("folder");
        QTest::newRow("plain") << "mirror";
        QTest::newRow("quotes and a statement in the name") << "it's \"ours\"; DROP TABLE contatto; --";
        QTest::newRow("letters outside ASCII") << "Città è più";
    }
    void liveRowsOfOneMoment() {
        QFETCH(QString, folder);
        test::Workplace place;
        QVERIFY(place.open());
        QVERIFY(place.addCard({{"cognome", "ROSSI"}, {"nome", "Mario"}}) > 0);
        QVERIFY(place.addCard({{"cognome", "CANCELLATO"}}) > 0);
        QVERIFY(place.cards().markDeleted());
        QVERIFY(place.cards().commit());
        QVERIFY(place.addCard({{"cognome", "BIANCHI"}}) > 0);
        const QString dir = place.root() + folder + QLatin1Char('/');
        QVERIFY(QDir().mkpath(dir));

        QVERIFY(writeSnapshot(*place.infoBase().container(), dir + "snapshot.db"));
        // What is stored after the snapshot is not in it.
        QVERIFY(place.addCard({{"cognome", "DOPO"}}) > 0);
        DbResult r;
        auto snapshot = openSnapshot(dir + "snapshot.db", &r);
        QVERIFY2(snapshot, qPrintable(r.text));
        QVERIFY(writeLiveRows(*snapshot, schema::contatto(), dir + "contatto.db"));
        snapshot.reset();

        const QString copy = dir + "contatto.db";
        QCOMPARE(valueIn(copy, "SELECT group_concat(cognome, ',') FROM contatto").toString(),
                 QStringLiteral("ROSSI,BIANCHI"));
        QCOMPARE(valueIn(copy, "SELECT count(*) FROM pragma_table_info('contatto') WHERE name IN ('rid', 'deleted')")
                     .toInt(),
                 0);
        QCOMPARE(valueIn(copy, "SELECT count(*) FROM pragma_table_info('contatto')").toInt(),
                 schema::contatto().fields.size());
        // The container is as it was, with its four cards.
        QCOMPARE(place.infoBase().container()->scalar("SELECT count(*) FROM contatto").toInt(), 4);
    }

    // A snapshot never writes over a file that stands in its place.
    void existingFileIsLeftAlone() {
        test::Workplace place;
        QVERIFY(place.open());
        QVERIFY(place.addCard({{"cognome", "ROSSI"}}) > 0);
        const QString file = place.root() + "snapshot.db";
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.write("earlier contents") > 0);
        }
        QVERIFY(!writeSnapshot(*place.infoBase().container(), file));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("earlier contents"));
    }
};

QTEST_MAIN(TestSnapshot)
#include "test_snapshot.moc"
