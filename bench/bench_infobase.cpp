// The table store on the benchmark base (100,000 cards, or ZEV_BENCH_CARDS), beside the same work through the sqlite3 C API on the same file.
#include "printing/default_layouts.h"
#include "bench_fixture.h"
#include "bench_station.h"

#include "infobase/infobase.h"
#include "infobase/connection/paths.h"
#include "infobase/safety/rebuild.h"

#include <QDateTime>
#include <benchmark/benchmark.h>
#include <string>

using namespace zev;
using namespace zev::bench;

namespace {

// Times opening, stepping, seeking, storing, browsing and rebuilding the card table, pairing most
// Station benchmarks with a Raw_ one that does comparable work through RawDb. Benchmarks that only
// read share seededFolder(); those that write take a folder from freshCopy(), so their changes
// stay out of the shared base. In the raw step, seek and store loops the statements are prepared
// once before the clock runs, and each pass only binds, steps and resets them. readRow fetches
// every column of a found row and passes it to DoNotOptimize, so the compiler cannot drop the
// reads.
void readRow(sqlite3_stmt* s) {
    const int n = sqlite3_column_count(s);
    for (int i = 0; i < n; ++i) {
        // The type is asked first because fetching an integer as text would make SQLite convert
        // it. NULL takes the text path too and gives a null pointer, which is only passed on and
        // not read.
        if (sqlite3_column_type(s, i) == SQLITE_INTEGER) benchmark::DoNotOptimize(sqlite3_column_int64(s, i));
        else benchmark::DoNotOptimize(sqlite3_column_text(s, i));
    }
}

void OpenAndCount(benchmark::State& state) {
    const QString folder = seededFolder();
    for (auto _ : state) {
        // The Station lives for one pass, so its construction and its destruction are both inside
        // the measured time.
        Station s(folder);
        benchmark::DoNotOptimize(s.cards->count());
    }
}
BENCHMARK(OpenAndCount)->Unit(benchmark::kMillisecond);

void Raw_OpenAndCount(benchmark::State& state) {
    const QString file = paths::infoBaseFile(seededFolder());
    for (auto _ : state) {
        RawDb raw(file);
        sqlite3_stmt* s = raw.prepare("SELECT count(*) FROM contatto WHERE deleted = 0");
        sqlite3_step(s);
        benchmark::DoNotOptimize(sqlite3_column_int64(s, 0));
        // The statement belongs to this pass's connection and has to be finalized before raw goes
        // out of scope.
        sqlite3_finalize(s);
    }
}
BENCHMARK(Raw_OpenAndCount)->Unit(benchmark::kMillisecond);

void NextAndPrevious(benchmark::State& state, bool forward) {
    Station s(seededFolder());
    stepThroughCards(state, s, forward);
}
void NextStep(benchmark::State& state) { NextAndPrevious(state, true); }
void PreviousStep(benchmark::State& state) { NextAndPrevious(state, false); }
BENCHMARK(NextStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(PreviousStep)->Unit(benchmark::kMicrosecond);

void RawStep(benchmark::State& state, bool forward) {
    RawDb raw(paths::infoBaseFile(seededFolder()));
    // Paging by key instead of OFFSET: the pair (k_v1, rid) is compared as a whole, so cards with
    // equal keys are still visited one by one. After ("ROSSI", 7) the forward step finds ("ROSSI",
    // 9) before ("ROSSO", 2). The backward form needs both columns DESC, or LIMIT 1 would return
    // the far end instead of the neighbour. k_v1 is added last so that it can be found at column
    // count - 1.
    const std::string sql = "SELECT " + cardColumns() + ", k_v1 FROM contatto WHERE deleted = 0 AND (k_v1, rid) " +
                            (forward ? "> (?, ?) ORDER BY k_v1, rid" : "< (?, ?) ORDER BY k_v1 DESC, rid DESC") +
                            " LIMIT 1";
    sqlite3_stmt* s = raw.prepare(sql.c_str());
    std::string key = "M";
    sqlite3_int64 rid = 0;
    for (auto _ : state) {
        // SQLITE_TRANSIENT makes SQLite copy the key, because key is overwritten further down
        // while the binding still exists.
        sqlite3_bind_text(s, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(s, 2, rid);
        if (sqlite3_step(s) == SQLITE_ROW) {
            readRow(s);
            // The found row becomes the starting point of the next pass. This relies on
            // cardColumns() naming rid first. The key is copied into the string before the reset,
            // which ends the life of SQLite's text pointer; that pointer is not null here, since a
            // NULL k_v1 cannot satisfy the comparison.
            rid = sqlite3_column_int64(s, 0);
            key = reinterpret_cast<const char*>(sqlite3_column_text(s, sqlite3_column_count(s) - 1));
        } else {
            // No row means the end of the order was reached. The position is moved to the opposite
            // end so that the next pass wraps round and the loop can run for any number of passes;
            // this one pass reads no card.
            key = forward ? "" : "\xF4\x8F\xBF\xBF";
            rid = forward ? 0 : INT64_MAX;
        }
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
}
void Raw_NextStep(benchmark::State& state) { RawStep(state, true); }
void Raw_PreviousStep(benchmark::State& state) { RawStep(state, false); }
BENCHMARK(Raw_NextStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(Raw_PreviousStep)->Unit(benchmark::kMicrosecond);


void PrefixSeek(benchmark::State& state) {
    Station s(seededFolder());
    seekPrefixes(state, s);
}
BENCHMARK(PrefixSeek)->Unit(benchmark::kMicrosecond);

void Raw_PrefixSeek(benchmark::State& state) {
    RawDb raw(paths::infoBaseFile(seededFolder()));
    // Finds the first card at or after the prefix and does not check that its key begins with it:
    // with no key starting "RO", the seek may return "RUSSO".
    const std::string sql = "SELECT " + cardColumns() + " FROM contatto WHERE deleted = 0 AND k_v1 >= ? ORDER BY k_v1, rid LIMIT 1";
    sqlite3_stmt* s = raw.prepare(sql.c_str());
    int i = 0;
    for (auto _ : state) {
        // The prefixes are taken in rotation, so kPrefixes must hold at least eight entries.
        const char* p = kPrefixes[i++ % 8];
        sqlite3_bind_text(s, 1, p, -1, SQLITE_STATIC);
        if (sqlite3_step(s) == SQLITE_ROW) readRow(s);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
}
BENCHMARK(Raw_PrefixSeek)->Unit(benchmark::kMicrosecond);

void StoreChangedCard(benchmark::State& state) {
    const QString folder = freshCopy(QStringLiteral("store"));
    Station s(folder);
    storeChangedCards(state, s);
}
BENCHMARK(StoreChangedCard)->Unit(benchmark::kMillisecond);

void Raw_StoreChangedCard(benchmark::State& state) {
    RawDb raw(paths::infoBaseFile(freshCopy(QStringLiteral("rawstore"))));
    // With a rollback journal and full synchronisation each COMMIT waits for the disk, and that
    // wait is part of the time measured.
    raw.exec("PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL");
    // The update matches only while the row still has the version bound to it, and raises that
    // version itself. The loop keeps pace with ver++: it binds 1 and the row becomes 2, then it
    // binds 2.
    sqlite3_stmt* u = raw.prepare("UPDATE contatto SET note = ?, modify = ?, ver = ver + 1 WHERE rid = 5000 AND ver = ?");
    sqlite3_int64 ver = 1;
    int i = 0;
    for (auto _ : state) {
        raw.exec("BEGIN IMMEDIATE");
        const std::string note = "nota " + std::to_string(i++);
        sqlite3_bind_text(u, 1, note.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(u, 2, "2026-12-22T10:00:00", -1, SQLITE_STATIC);
        sqlite3_bind_int64(u, 3, ver++);
        sqlite3_step(u);
        sqlite3_reset(u);
        raw.exec("COMMIT");
    }
    sqlite3_finalize(u);
}
BENCHMARK(Raw_StoreChangedCard)->Unit(benchmark::kMillisecond);

void StoreNewCard(benchmark::State& state) {
    const QString folder = freshCopy(QStringLiteral("new"));
    Station s(folder);
    for (auto _ : state) {
        s.cards->append();
        s.cards->setValue(QStringLiteral("cognome"), QStringLiteral("NUOVO"));
        s.cards->setValue(QStringLiteral("nome"), QStringLiteral("Contatto"));
        s.cards->setValue(QStringLiteral("citta"), QStringLiteral("ROMA"));
        s.cards->setValue(QStringLiteral("created"), QDateTime::currentDateTime());
        if (!s.cards->commit()) state.SkipWithError("commit failed");
    }
}
BENCHMARK(StoreNewCard)->Unit(benchmark::kMillisecond);

void Raw_StoreNewCard(benchmark::State& state) {
    RawDb raw(paths::infoBaseFile(freshCopy(QStringLiteral("rawnew"))));
    raw.exec("PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL");
    // COALESCE covers a table without live cards, where MAX is NULL and the first number becomes
    // 1. With 100000 as the highest number the next is 100001.
    sqlite3_stmt* n = raw.prepare("SELECT COALESCE(MAX(cnt_ide), 0) + 1 FROM contatto WHERE deleted = 0");
    // The raw insert has to supply the sort key k_v1 itself, here the surname and name joined.
    sqlite3_stmt* ins = raw.prepare("INSERT INTO contatto (cnt_ide, cognome, nome, citta, created, k_v1) VALUES (?, 'NUOVO', 'Contatto', 'ROMA', ?, 'NUOVOCONTATTO')");
    for (auto _ : state) {
        // IMMEDIATE takes the write lock before the highest number is read, so no other connection
        // can insert the same number between the SELECT and the INSERT.
        raw.exec("BEGIN IMMEDIATE");
        sqlite3_step(n);
        const sqlite3_int64 number = sqlite3_column_int64(n, 0);
        // Reset only after the number has been copied out, and before COMMIT, so that no open read
        // outlives the transaction. The next pass then runs the query afresh and sees the card
        // just added.
        sqlite3_reset(n);
        sqlite3_bind_int64(ins, 1, number);
        sqlite3_bind_text(ins, 2, "2026-12-22T10:00:00", -1, SQLITE_STATIC);
        sqlite3_step(ins);
        sqlite3_reset(ins);
        raw.exec("COMMIT");
    }
    sqlite3_finalize(n);
    sqlite3_finalize(ins);
}
BENCHMARK(Raw_StoreNewCard)->Unit(benchmark::kMillisecond);

void BrowseAllCards(benchmark::State& state) {
    const QString& folder = seededFolder(); // generated, when it is not there yet, before the clock runs
    for (auto _ : state) {
        Station s(folder);
        long long n = 0;
        for (bool on = s.cards->first(); on; on = s.cards->next()) ++n;
        state.counters["cards"] = double(n);
    }
    state.counters["resident_MB"] = residentMegabytes();
    state.counters["peak_resident_MB"] = peakResidentMegabytes();
}
BENCHMARK(BrowseAllCards)->Unit(benchmark::kMillisecond)->Iterations(1);

void Rebuild(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = freshCopy(QStringLiteral("rebuild"));
        {
            // A few hundred cards marked deleted, as a working day leaves them.
            Station s(folder);
            s.cards->setOrder(QStringLiteral("v0"));
            s.cards->first();
            // Marks a card and moves two on, at most 500 times, so the marked cards lie scattered
            // among kept ones. onRow() ends the loop early on a small table.
            for (int i = 0; i < 500 && s.cards->onRow(); ++i) {
                s.cards->markDeleted();
                s.cards->next();
                s.cards->next();
            }
            s.cards->commit();
        }
        // The Station above is closed by its scope before this second session opens the folder;
        // the check below demands that the rebuild had the base exclusively.
        DataSession session;
        InfoBase ib(session);
        ib.openProgramFolder(folder);
        printing::furnishLayouts(folder);
        ErrorMonitor monitor;
        // The peak is reset before the starting value is read, so the difference reported below
        // belongs to the rebuild: 80 MB before and a peak of 110 MB give 30 MB added.
        resetPeakResident();
        const double before = residentMegabytes();
        state.ResumeTiming();
        const RebuildReport r = SetInfoBase(ib, folder, false, true, monitor);
        state.PauseTiming();
        if (!r.copied || !r.exclusive || monitor.recorded) state.SkipWithError(qPrintable(monitor.em_msg));
        state.counters["removed"] = double(r.removed);
        // The rebuild's own peak: what it added to the memory the process had when it began.
        state.counters["resident_before_MB"] = before;
        state.counters["peak_resident_MB"] = peakResidentMegabytes();
        state.counters["peak_added_MB"] = peakResidentMegabytes() - before;
        // The clock must be running when a pass ends, because the next PauseTiming and the end of
        // the loop both stop it.
        state.ResumeTiming();
    }
}
// The count is fixed because the library would choose it from the timed part alone, while every
// pass also makes an untimed copy of the base.
BENCHMARK(Rebuild)->Unit(benchmark::kMillisecond)->Iterations(3);

void Raw_Rebuild(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = freshCopy(QStringLiteral("rawrebuild"));
        RawDb raw(paths::infoBaseFile(folder));
        // VACUUM INTO fails when its target exists and is not empty, so each pass depends on a
        // folder that holds no earlier backup file.
        const std::string copy = "VACUUM INTO '" + paths::backupFile(folder).toStdString() + "'";
        state.ResumeTiming();
        resetPeakResident();
        raw.exec(copy.c_str());
        // VACUUM cannot run inside a transaction and therefore follows the COMMIT. Coming after
        // the DELETE, it also gives back the space of the removed rows.
        raw.exec("BEGIN IMMEDIATE; DELETE FROM contatto WHERE deleted <> 0; REINDEX; COMMIT; VACUUM;");
        state.PauseTiming();
        state.counters["peak_resident_MB"] = peakResidentMegabytes();
        state.ResumeTiming();
    }
}
BENCHMARK(Raw_Rebuild)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same raw work with the search index made again too, as the rebuild makes it.
void Raw_RebuildWithSearchIndex(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = freshCopy(QStringLiteral("rawrebuild"));
        RawDb raw(paths::infoBaseFile(folder));
        const std::string copy = "VACUUM INTO '" + paths::backupFile(folder).toStdString() + "'";
        state.ResumeTiming();
        raw.exec(copy.c_str());
        // The INSERT names a column called like its table, which the full-text module takes as a
        // command: no row is added, the index is built again from its content.
        raw.exec("BEGIN IMMEDIATE; DELETE FROM contatto WHERE deleted <> 0; REINDEX; COMMIT; VACUUM; "
                 "INSERT INTO contatto_search (contatto_search) VALUES ('rebuild');");
    }
}
BENCHMARK(Raw_RebuildWithSearchIndex)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
