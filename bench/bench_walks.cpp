// The yardstick of a walk through every card: one raw statement reading the same columns in storage order, the
// whole card file in one scan (BrowseAllCards walks it with Next).
#include "bench_fixture.h"
#include "bench_station.h"

#include "infobase/connection/paths.h"

#include <benchmark/benchmark.h>
#include <string>

using namespace zev;
using namespace zev::bench;

namespace {

void Raw_BrowseAllCards(benchmark::State& state) {
    RawDb raw(paths::infoBaseFile(seededFolder()));
    const std::string sql = "SELECT " + cardColumns() + " FROM contatto WHERE deleted = 0 ORDER BY rid";
    sqlite3_stmt* s = raw.prepare(sql.c_str());
    for (auto _ : state) {
        long long n = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            const int columns = sqlite3_column_count(s);
            for (int i = 0; i < columns; ++i) {
                if (sqlite3_column_type(s, i) == SQLITE_INTEGER) benchmark::DoNotOptimize(sqlite3_column_int64(s, i));
                else benchmark::DoNotOptimize(sqlite3_column_text(s, i));
            }
            ++n;
        }
        sqlite3_reset(s);
        state.counters["cards"] = double(n);
    }
    sqlite3_finalize(s);
}
BENCHMARK(Raw_BrowseAllCards)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
