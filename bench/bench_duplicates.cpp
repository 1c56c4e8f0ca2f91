// The duplicate finder over the benchmark base (ZEV_BENCH_CARDS cards, 100,000 by default): the pairs from the
// indexed match keys, weighed and sorted, as the "Schede Doppie" window asks for them; beside it the raw SQL that
// reads the cards sharing a name key, the largest of the three key reads.
#include "bench_fixture.h"
#include "importing/duplicate_finder.h"
#include "infobase/connection/paths.h"
#include "infobase/infobase.h"

#include <benchmark/benchmark.h>

using namespace zev;
using namespace zev::bench;

namespace {

void FindDuplicates(benchmark::State& state) {
    const QString folder = seededFolder();
    DataSession data;
    InfoBase ib(data);
    ib.openProgramFolder(folder);
    ib.openContainer(folder);
    qint64 pairs = 0;
    for (auto _ : state) {
        const importing::DuplicateList list = importing::findDuplicates(ib);
        if (!list.result) state.SkipWithError(qPrintable(list.result.text));
        pairs = list.pairs.size();
        state.counters["large_groups"] = list.tooLargeGroups;
    }
    state.counters["pairs"] = double(pairs);
    state.counters["cards"] = double(benchCards());
    state.counters["peak_MB"] = peakResidentMegabytes();
}
BENCHMARK(FindDuplicates)->Unit(benchmark::kMillisecond);

// The store's part alone: the three reads of the cards that share a key.
void MatchKeyReads(benchmark::State& state) {
    const QString folder = seededFolder();
    DataSession data;
    InfoBase ib(data);
    ib.openProgramFolder(folder);
    ib.openContainer(folder);
    for (auto _ : state) {
        const MatchGroups groups = cardsSharingMatchKeys(*ib.container(), importing::kLargestKeyGroup);
        state.counters["groups"] = double(groups.groups.size());
    }
}
BENCHMARK(MatchKeyReads)->Unit(benchmark::kMillisecond);

void Raw_CardsSharingNameKey(benchmark::State& state) {
    RawDb raw(paths::infoBaseFile(seededFolder()));
    for (auto _ : state) {
        sqlite3_stmt* s = raw.prepare(
            "SELECT rid, cnt_ide, cognome, nome, k_mname FROM contatto WHERE deleted = 0 AND k_mname IN "
            "(SELECT k_mname FROM contatto WHERE deleted = 0 AND k_mname <> '' GROUP BY k_mname HAVING count(*) > 1) "
            "ORDER BY k_mname, rid");
        long long rows = 0;
        while (sqlite3_step(s) == SQLITE_ROW) ++rows;
        sqlite3_finalize(s);
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(Raw_CardsSharingNameKey)->Unit(benchmark::kMillisecond);

} // namespace
