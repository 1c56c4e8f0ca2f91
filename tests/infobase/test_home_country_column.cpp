// The office's own country in the global settings, on both stores: a base written before the setting existed gets
// it when opened, holding the country its prints always left out, with the rest of its settings as they were; a
// newer base is still refused and left as it is.
#include "infobase/connection/location.h"
#include "infobase/connection/paths.h"
#include "infobase/tables/schema.h"
#include "support/workplace.h"

#include <QTest>

using namespace zev;

namespace {

std::unique_ptr<Database> openBase(const QString& place) {
    DbResult r;
    if (InfoBaseLocation::parse(place).isPostgreSql()) return Database::openServer(place, {}, &r);
    Database::Options options;
    options.create = false;
    return Database::openSqlite(paths::infoBaseFile(place), options, &r);
}

bool hasCountry(Database& db) {
    for (const QString& c : db.columnsOf(QStringLiteral("gmemory")))
        if (c.compare(QLatin1String("hcountry"), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// The base as an older version wrote it: settings without the country, at schema `version`.
bool withoutCountry(test::Workplace& w, int version) {
    Table& g = w.table(QStringLiteral("gmemory"));
    if (!g.first()) return false;
    g.setValue(QStringLiteral("orga"), QStringLiteral("Prefettura di Bologna"));
    g.setValue(QStringLiteral("de03"), QStringLiteral("Festa della Repubblica"));
    if (!g.commit()) return false;
    Database* db = w.infoBase().container();
    if (!db || !db->exec(QStringLiteral("ALTER TABLE gmemory DROP COLUMN hcountry")) || !db->setSchemaVersion(version))
        return false;
    w.close();
    return true;
}

} // namespace

class TestHomeCountryColumn : public QObject {
    Q_OBJECT

private slots:
    void previousVersionGetsTheCountryItPrintedWithout() {
        test::Workplace w;
        QVERIFY(w.open());
        QVERIFY(withoutCountry(w, 4));
        {
            auto db = openBase(w.infoFolder());
            QVERIFY(db);
            QVERIFY(!hasCountry(*db));
        }
        QVERIFY(w.open());
        QCOMPARE(w.infoBase().container()->schemaVersion(), schema::kSchemaVersion);
        Table& g = w.table(QStringLiteral("gmemory"));
        QVERIFY(g.first());
        QCOMPARE(g.text(QStringLiteral("hcountry")), QStringLiteral("ITALIA"));
        QCOMPARE(g.text(QStringLiteral("orga")).trimmed(), QStringLiteral("Prefettura di Bologna"));
        QCOMPARE(g.text(QStringLiteral("de03")).trimmed(), QStringLiteral("Festa della Repubblica"));
        QCOMPARE(g.count(), 1);
        // And it keeps what the office sets in its place.
        g.setValue(QStringLiteral("hcountry"), QStringLiteral("SVIZZERA"));
        QVERIFY(g.commit());
        w.close();
        QVERIFY(w.open());
        QVERIFY(w.table(QStringLiteral("gmemory")).first());
        QCOMPARE(w.table(QStringLiteral("gmemory")).text(QStringLiteral("hcountry")), QStringLiteral("SVIZZERA"));
    }

    void newerBaseIsStillRefused() {
        test::Workplace w;
        QVERIFY(w.open());
        QVERIFY(withoutCountry(w, schema::kSchemaVersion + 1));
        QVERIFY(!w.open());
        auto db = openBase(w.infoFolder());
        QVERIFY(db);
        QCOMPARE(db->schemaVersion(), schema::kSchemaVersion + 1);
        QVERIFY(!hasCountry(*db));
    }
};

QTEST_MAIN(TestHomeCountryColumn)
#include "test_home_country_column.moc"
