#pragma once
// The information base every benchmark runs on: generated cards, 100,000 unless ZEV_BENCH_CARDS asks for
// another number (1000000 shows what grows with the base), made once and kept in a folder (ZEV_BENCH_FOLDER,
// or zev-bench-<cards> in the temporary directory) so that later runs start at once.
#include <QString>
#include <sqlite3.h>

namespace zev::bench {

// The number of cards of the benchmark base.
long long benchCards();

// The folder of the seeded information base, made on first use.
const QString& seededFolder();
// A fresh copy of it, for benchmarks that change the base (the rebuild).
QString freshCopy(const QString& name);
// The resident memory of this process, in megabytes.
double residentMegabytes();
double peakResidentMegabytes();
// Starts the peak over from the present resident memory, so that the next step's own peak can be read.
void resetPeakResident();

// A raw connection through the sqlite3 C API, the yardstick for every figure.
struct RawDb {
    sqlite3* db = nullptr;
    explicit RawDb(const QString& file);
    ~RawDb();
    sqlite3_stmt* prepare(const char* sql);
    void exec(const char* sql);
};

} // namespace zev::bench
