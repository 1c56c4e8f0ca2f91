// The search key by its index on the benchmark base (100,000 cards, or ZEV_BENCH_CARDS): the store's search beside
// the scan of the key that it replaced and beside the same index read through the sqlite3 C API; the size of the
// index beside the base's; what the index adds to the raw store of a new card.
#include "bench_fixture.h"
#include "bench_station.h"

#include "infobase/connection/paths.h"
#include "infobase/queries/call_queries.h"
#include "infobase/queries/card_queries.h"

#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <string>

using namespace zev;
using namespace zev::bench;

namespace {

// Megabytes of the pages of the tables whose names begin with `prefix` (dbstat), or of the whole file.
double megabytesOf(RawDb& raw, const char* prefix) {
    const std::string sql = prefix ? std::string("SELECT sum(pgsize) FROM dbstat WHERE name LIKE '") + prefix + "%'"
                                   : std::string("SELECT page_count * page_size FROM pragma_page_count, pragma_page_size");
    sqlite3_stmt* s = raw.prepare(sql.c_str());
    double bytes = 0;
    if (s && sqlite3_step(s) == SQLITE_ROW) bytes = double(sqlite3_column_int64(s, 0));
    sqlite3_finalize(s);
    return bytes / (1024.0 * 1024.0);
}

void SearchIndex_Cards(benchmark::State& state, const char* key) {
    Station s(seededFolder());
    qint64 found = 0;
    for (auto _ : state) {
        const CardRids r = cardsContaining(*s.infoBase.container(), QString::fromUtf8(key));
        if (!r.result) state.SkipWithError("search failed");
        found = r.rids.size();
    }
    state.counters["found"] = double(found);
    RawDb raw(paths::infoBaseFile(seededFolder()));
    state.counters["index_MB"] = megabytesOf(raw, "contatto_search");
    state.counters["base_MB"] = megabytesOf(raw, nullptr);
}
void SearchIndex_Digits(benchmark::State& state) { SearchIndex_Cards(state, "3456"); }
void SearchIndex_Letters(benchmark::State& state) { SearchIndex_Cards(state, "ROSS"); }
BENCHMARK(SearchIndex_Digits)->Unit(benchmark::kMillisecond);
BENCHMARK(SearchIndex_Letters)->Unit(benchmark::kMillisecond);

// The yardstick the index replaced: one raw statement over the key of every card.
void Raw_SearchScan(benchmark::State& state, const char* key) {
    RawDb raw(paths::infoBaseFile(seededFolder()));
    sqlite3_stmt* s = raw.prepare("SELECT rid FROM contatto WHERE deleted = 0 AND instr(k_search, ?1) > 0 ORDER BY rid");
    long long found = 0;
    for (auto _ : state) {
        sqlite3_bind_text(s, 1, key, -1, SQLITE_STATIC);
        found = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_int64(s, 0));
            ++found;
        }
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    state.counters["found"] = double(found);
}
void Raw_SearchScan_Digits(benchmark::State& state) { Raw_SearchScan(state, "3456"); }
void Raw_SearchScan_Letters(benchmark::State& state) { Raw_SearchScan(state, "ROSS"); }
BENCHMARK(Raw_SearchScan_Digits)->Unit(benchmark::kMillisecond);
BENCHMARK(Raw_SearchScan_Letters)->Unit(benchmark::kMillisecond);

// The yardstick of the index itself: its trigrams matched, the cards read by row id and checked, in one statement.
void Raw_SearchIndex(benchmark::State& state, const char* match, const char* key) {
    RawDb raw(paths::infoBaseFile(seededFolder()));
    sqlite3_stmt* s = raw.prepare("SELECT c.rid FROM contatto_search CROSS JOIN contatto AS c ON c.rid = "
                                  "contatto_search.rowid WHERE contatto_search MATCH ?1 AND c.deleted = 0 AND "
                                  "instr(c.k_search, ?2) > 0 ORDER BY contatto_search.rowid");
    long long found = 0;
    for (auto _ : state) {
        sqlite3_bind_text(s, 1, match, -1, SQLITE_STATIC);
        sqlite3_bind_text(s, 2, key, -1, SQLITE_STATIC);
        found = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_int64(s, 0));
            ++found;
        }
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    state.counters["found"] = double(found);
}
void Raw_SearchIndex_Digits(benchmark::State& state) { Raw_SearchIndex(state, "\"345\" \"456\"", "3456"); }
void Raw_SearchIndex_Letters(benchmark::State& state) { Raw_SearchIndex(state, "\"ROS\" \"OSS\"", "ROSS"); }
BENCHMARK(Raw_SearchIndex_Digits)->Unit(benchmark::kMillisecond);
BENCHMARK(Raw_SearchIndex_Letters)->Unit(benchmark::kMillisecond);

// "Nuovo Contatto" with names that no card holds, which the scan read every card for.
void SearchIndex_NewContactDuplicate(benchmark::State& state) {
    Station s(seededFolder());
    for (auto _ : state) {
        const CardMatch found =
            cardWithNameParts(*s.infoBase.container(), QStringLiteral("NESSUNOCOSI"), QStringLiteral("MAI"));
        benchmark::DoNotOptimize(found.rid);
    }
}
BENCHMARK(SearchIndex_NewContactDuplicate)->Unit(benchmark::kMillisecond);

// What the triggers add to a new card's store: the raw insert of one card in its own commit, on a copy of the
// base with the index and on one without it.
void Raw_StoreCard(benchmark::State& state, bool withIndex) {
    RawDb raw(paths::infoBaseFile(freshCopy(withIndex ? QStringLiteral("rawindexed") : QStringLiteral("rawplain"))));
    if (!withIndex)
        raw.exec("DROP TRIGGER contatto_search_ai; DROP TRIGGER contatto_search_ad; DROP TRIGGER contatto_search_au; "
                 "DROP TABLE contatto_search");
    raw.exec("PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL");
    sqlite3_stmt* ins = raw.prepare(
        "INSERT INTO contatto (cnt_ide, cognome, nome, citta, created, k_v1, k_search) VALUES ((SELECT "
        "COALESCE(MAX(cnt_ide), 0) + 1 FROM contatto WHERE deleted = 0), 'NUOVO', 'Contatto', 'ROMA', "
        "'2026-12-22T10:00:00', 'NUOVOCONTATTO', 'NUOVO\x01" "CONTATTO\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01')");
    for (auto _ : state) {
        raw.exec("BEGIN IMMEDIATE");
        sqlite3_step(ins);
        sqlite3_reset(ins);
        raw.exec("COMMIT");
    }
    sqlite3_finalize(ins);
}
void Raw_StoreCard_WithSearchIndex(benchmark::State& state) { Raw_StoreCard(state, true); }
void Raw_StoreCard_WithoutSearchIndex(benchmark::State& state) { Raw_StoreCard(state, false); }
BENCHMARK(Raw_StoreCard_WithSearchIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(Raw_StoreCard_WithoutSearchIndex)->Unit(benchmark::kMillisecond);

// The store's own commit of a new card, with the index kept in step and, on another copy, with its triggers
// dropped behind the open workstation's back: what the index adds to a card's store.
void StoreCard(benchmark::State& state, bool withIndex) {
    const QString folder = freshCopy(withIndex ? QStringLiteral("storeindexed") : QStringLiteral("storeplain"));
    Station s(folder);
    if (!withIndex) {
        RawDb raw(paths::infoBaseFile(folder));
        raw.exec("DROP TRIGGER contatto_search_ai; DROP TRIGGER contatto_search_ad; DROP TRIGGER contatto_search_au");
    }
    for (auto _ : state) {
        s.cards->append();
        s.cards->setValue(QStringLiteral("cognome"), QStringLiteral("NUOVO"));
        s.cards->setValue(QStringLiteral("nome"), QStringLiteral("Contatto"));
        s.cards->setValue(QStringLiteral("citta"), QStringLiteral("ROMA"));
        if (!s.cards->commit()) state.SkipWithError("commit failed");
    }
}
void StoreNewCard_WithSearchIndex(benchmark::State& state) { StoreCard(state, true); }
void StoreNewCard_WithoutSearchIndex(benchmark::State& state) { StoreCard(state, false); }
BENCHMARK(StoreNewCard_WithSearchIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(StoreNewCard_WithoutSearchIndex)->Unit(benchmark::kMillisecond);

} // namespace
