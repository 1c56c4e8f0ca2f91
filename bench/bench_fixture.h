#pragma once
// The information base every benchmark runs on: 100,000 generated cards, made once and kept in a folder
// (ZEV_BENCH_FOLDER, or a folder in the temporary directory) so that later runs start at once.
#include <QString>
#include <sqlite3.h>

namespace zev::bench {

constexpr long long kCards = 100000;

// The folder of the seeded information base, made on first use.
const QString& seededFolder();
// A fresh copy of it, for benchmarks that change the base (the rebuild).
QString freshCopy(const QString& name);
// The resident memory of this process, in megabytes.
double residentMegabytes();
double peakResidentMegabytes();

// A raw connection through the sqlite3 C API, the yardstick for every figure.
struct RawDb {
    sqlite3* db = nullptr;
    explicit RawDb(const QString& file);
    ~RawDb();
    sqlite3_stmt* prepare(const char* sql);
    void exec(const char* sql);
};

} // namespace zev::bench
