// Every statement a cursor steps with is an index walk, in every order, with and without a filter: no sort of the
// rows, no scan of the whole table where a position or a key is sought.
#include "infobase/connection/paths.h"
#include "support/workplace.h"

#include <QTest>

using namespace zev;

namespace {

// The plan lines of a statement, as SQLite explains it.
QStringList planOf(Database& db, const QString& sqlText) {
    QStringList lines;
    const DbResult r = db.select(QStringLiteral("EXPLAIN QUERY PLAN ") + sqlText, {},
                                 [&](const Database::RowReader& row) { lines << row.text(3); });
    if (!r) lines << QStringLiteral("ERROR ") + r.text;
    return lines;
}

// Walks the table every way a form does: both ends, steps both ways, a seek, a row by its id, the rows around.
void walkEveryWay(Table& t) {
    t.first();
    t.next();
    t.next();
    t.previous();
    t.last();
    t.previous();
    t.next();
    t.next();
    t.previous();
    t.window(5, true, true);
    t.window(5, false, false);
    t.first();
    const qint64 rid = t.rid();
    if (!t.order().isEmpty()) t.seek(QStringLiteral("M"), Table::Match::Prefix, true);
    t.gotoRid(rid);
}

} // namespace

class TestQueryPlans : public QObject {
    Q_OBJECT
private slots:
    void navigationIsAnIndexWalk_data() {
        QTest::addColumn<QString>("order");
        QTest::addColumn<bool>("filtered");
        QStringList orders{QString()};
        for (const TagDef& tag : schema::contatto().tags) orders << tag.name;
        for (const QString& order : orders) {
            const QString name = order.isEmpty() ? QStringLiteral("storage order") : order;
            QTest::newRow(qPrintable(name)) << order << false;
            QTest::newRow(qPrintable(name + QStringLiteral(", filtered"))) << order << true;
        }
    }
    void navigationIsAnIndexWalk() {
        QFETCH(QString, order);
        QFETCH(bool, filtered);
        test::Workplace w;
        QVERIFY(w.open());
        for (int i = 0; i < 40; ++i)
            w.addCard({{QStringLiteral("cognome"), QStringLiteral("C%1").arg(i)}, {QStringLiteral("nome"), QStringLiteral("N")},
                       {QStringLiteral("categoria"), i % 2 ? QStringLiteral("COMUNE") : QStringLiteral("PREFETTURA")}});
        // A connection of its own, so that only this cursor's statements are looked at; the planner decides by
        // the statistics of a base in use, not of an empty one.
        DbResult opened;
        auto db = Database::openSqlite(paths::infoBaseFile(w.infoFolder()), {false, false, 2}, &opened);
        QVERIFY2(db, qPrintable(opened.text));
        QVERIFY(db->exec(QStringLiteral("ANALYZE")));
        Table t(w.session(), *db, schema::contatto());
        QVERIFY(t.setOrder(order));
        if (filtered) t.setFilter(Filter::sameText(QStringLiteral("categoria"), QStringLiteral("COMUNE")));
        walkEveryWay(t);
        QVERIFY(!t.readFailed());

        int checked = 0;
        for (const QString& sqlText : db->selectTexts()) {
            if (!sqlText.startsWith(QLatin1String("SELECT")) || !sqlText.contains(QLatin1String("\"contatto\""))) continue;
            const QStringList plan = planOf(*db, sqlText);
            const QString shown = sqlText + QStringLiteral("\n  ") + plan.join(QStringLiteral("\n  "));
            QVERIFY2(!plan.join(QLatin1Char(' ')).contains(QLatin1String("TEMP B-TREE")), qPrintable(shown));
            QVERIFY2(!plan.join(QLatin1Char(' ')).contains(QLatin1String("ERROR")), qPrintable(shown));
            // A position, a key or a row id is sought; only a walk from either end of the storage order reads
            // the rows themselves from the start, stopping at the first that passes.
            const bool fromAnEnd = !sqlText.contains(QLatin1String("rid >")) && !sqlText.contains(QLatin1String("rid <")) &&
                                   !sqlText.contains(QLatin1String(">= ?")) && !sqlText.contains(QLatin1String("rid = ?"));
            const bool mayScan = order.isEmpty() && fromAnEnd;
            for (const QString& line : plan)
                QVERIFY2(mayScan || !line.startsWith(QLatin1String("SCAN")), qPrintable(shown));
            if (!order.isEmpty() && sqlText.contains(QLatin1String("ORDER BY")))
                QVERIFY2(plan.join(QLatin1Char(' ')).contains(QStringLiteral("USING INDEX contatto_") + order), qPrintable(shown));
            ++checked;
        }
        // Both ends, both directions, and the row by its id at least.
        QVERIFY2(checked >= 5, qPrintable(QString::number(checked)));
    }
};

QTEST_GUILESS_MAIN(TestQueryPlans)
#include "test_query_plans.moc"
