// The change history as users wait for it: a card stored with its history row beside the same store on a base
// that keeps none, and the "Storia" window of a card with 1,000 changes, from the read to the painted table.
#include "bench_fixture.h"
#include "infobase/connection/database.h"
#include "infobase/connection/paths.h"
#include "infobase/tables/schema.h"
#include "infobase/tables/table.h"
#include "infobase/transactions/data_session.h"
#include "privacy/history_lines.h"
#include "privacy/ui/history_dialog.h"

#include <QApplication>
#include <QDateTime>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <memory>

using namespace zev;
using namespace zev::bench;

namespace {

// A connection and the card file's cursor on a fresh copy of the base, as the store opens it; `history` false
// takes the history table away first, as on a base that keeps none.
struct Store {
    DataSession session;
    std::unique_ptr<Database> db;
    std::unique_ptr<Table> cards;

    Store(const QString& name, bool history) {
        const QString file = paths::infoBaseFile(freshCopy(name));
        DbResult r;
        db = Database::openSqlite(file, {}, &r);
        if (!history) db->exec(QStringLiteral("DROP TABLE IF EXISTS history"));
        db->setChangeAuthor({QStringLiteral("BENCH"), QStringLiteral("1 bench")});
        cards = std::make_unique<Table>(session, *db, schema::contatto());
        cards->setOrder(QStringLiteral("v1"));
    }
};

void storeChanged(benchmark::State& state, bool history) {
    Store s(history ? QStringLiteral("history-on") : QStringLiteral("history-off"), history);
    if (!s.db->keepsHistory() != !history) state.SkipWithError("the base is not as the benchmark needs it");
    s.cards->seek(QStringLiteral("R"), Table::Match::Prefix, true);
    int i = 0;
    for (auto _ : state) {
        s.cards->setValue(QStringLiteral("note"), QStringLiteral("nota %1").arg(i++));
        s.cards->setValue(QStringLiteral("modify"), QDateTime::currentDateTime());
        if (!s.cards->commit()) state.SkipWithError("commit failed");
    }
}

void StoreChangedCard_WithHistory(benchmark::State& state) { storeChanged(state, true); }
BENCHMARK(StoreChangedCard_WithHistory)->Unit(benchmark::kMillisecond);

void StoreChangedCard_WithoutHistory(benchmark::State& state) { storeChanged(state, false); }
BENCHMARK(StoreChangedCard_WithoutHistory)->Unit(benchmark::kMillisecond);

// A card whose history holds 1,000 changes, written by the store one commit each (what the office's work makes).
struct ChangedCard {
    Store store{QStringLiteral("history-1000"), true};
    qint64 rid = 0;

    ChangedCard() {
        // Each commit is flushed to disk as always; 1,000 of them take a few seconds once.
        Table& cards = *store.cards;
        cards.seek(QStringLiteral("M"), Table::Match::Prefix, true);
        rid = cards.rid();
        for (int i = 0; i < 1000; ++i) {
            cards.setValue(QStringLiteral("citta"), QStringLiteral("Città %1").arg(i));
            cards.commit();
        }
    }
};

void CardHistory_1000Changes_Shown(benchmark::State& state) {
    Q_ASSERT(qobject_cast<QApplication*>(QCoreApplication::instance()));
    ChangedCard card;
    for (auto _ : state) {
        std::vector<HistoryLine> lines;
        if (!cardHistoryLines(*card.store.db, card.rid, &lines) || lines.size() < 1000) state.SkipWithError("history not read");
        HistoryDialog dialog(QStringLiteral("Storia"), std::move(lines), {}, {}, nullptr);
        dialog.show();
        dialog.view()->repaint();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(dialog.view()->model()->rowCount());
    }
}
BENCHMARK(CardHistory_1000Changes_Shown)->Unit(benchmark::kMillisecond);

// The same rows read by raw SQL on the same file, the yardstick of the read.
void Raw_CardHistory_1000Changes(benchmark::State& state) {
    ChangedCard card;
    RawDb raw(card.store.db->path());
    sqlite3_stmt* q = raw.prepare("SELECT htable, hrid, hcard, hfield, hold, hnew, huser, hws, hwhen, hset FROM history "
                                  "WHERE deleted = 0 AND htable = 'contatto' AND hrid = ? ORDER BY hwhen, rid");
    for (auto _ : state) {
        sqlite3_bind_int64(q, 1, card.rid);
        int rows = 0;
        while (sqlite3_step(q) == SQLITE_ROW) {
            for (int c = 0; c < 10; ++c) benchmark::DoNotOptimize(sqlite3_column_text(q, c));
            ++rows;
        }
        sqlite3_reset(q);
        benchmark::DoNotOptimize(rows);
    }
    sqlite3_finalize(q);
}
BENCHMARK(Raw_CardHistory_1000Changes)->Unit(benchmark::kMillisecond);

} // namespace
