/*
 * Seeds one base of generated cards, keeps it on disk between runs, and hands out copies to
 * benchmarks that write. The card count is part of the default folder name and of the marker text,
 * and the marker decides whether a folder is reused or wiped and seeded again. A raw SQLite
 * connection and the process's memory figures give the benchmarks something to compare with.
 * Failed seeding or a raw statement that does not compile ends the process.
 */
#include "bench_fixture.h"

#include "infobase/infobase.h"
#include "infobase/connection/paths.h"
#include "seed/seed_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdio>
#include <cstdlib>

namespace zev::bench {

long long benchCards() {
    static const long long cards = [] {
        bool ok = false;
        // Unset or non-numeric text leaves ok false, and zero or less is refused as well, so "0"
        // and "1e6" both give 100,000.
        const long long n = qEnvironmentVariable("ZEV_BENCH_CARDS").toLongLong(&ok);
        return ok && n > 0 ? n : 100000LL;
    }();
    return cards;
}

namespace {
// The marker holds the number of cards and the generation of the generated data, so that a folder seeded for
// another size, or by an older generator (2: two calls a card), is made again.
QByteArray markerText(long long cards) { return QByteArray::number(cards) + " calls2"; }
bool seededWith(const QString& marker, long long cards) {
    QFile m(marker);
    return m.open(QIODevice::ReadOnly) && m.readAll().trimmed() == markerText(cards);
}
} // namespace

const QString& seededFolder() {
    static const QString folder = [] {
        const long long kCards = benchCards();
        QString f = qEnvironmentVariable("ZEV_BENCH_FOLDER");
        if (f.isEmpty()) f = QDir::tempPath() + QStringLiteral("/zev-bench-%1").arg(kCards);
        f = paths::folder(f);
        const QString marker = f + QStringLiteral("SEEDED");
        if (!seededWith(marker, kCards)) {
            // Everything in the folder goes, also when ZEV_BENCH_FOLDER names it, so that variable
            // must point at a folder kept for this alone.
            QDir(f).removeRecursively();
            QDir().mkpath(f);
            DataSession session;
            InfoBase ib(session);
            if (!ib.openProgramFolder(f) || !ib.openContainer(f, InfoBase::Opening::Create)) {
                std::fprintf(stderr, "cannot create the benchmark base in %s\n", qPrintable(f));
                std::exit(1);
            }
            std::fprintf(stderr, "seeding %lld cards in %s ...\n", kCards, qPrintable(f));
            const auto report = seed::seedInformationBase(ib, kCards, 2026);
            if (!report.error.isEmpty()) {
                std::fprintf(stderr, "seeding failed: %s\n", qPrintable(report.error));
                std::exit(1);
            }
            // Written last: a run stopped during the seeding leaves no marker, and the next one
            // starts over.
            QFile m(marker);
            m.open(QIODevice::WriteOnly);
            m.write(markerText(kCards));
        }
        return f;
    }();
    return folder;
}

QString freshCopy(const QString& name) {
    const QString target = paths::folder(QDir::tempPath() + QStringLiteral("/zev-bench-") + name);
    // QFile::copy does not overwrite, so a copy left by an earlier run has to go first.
    QDir(target).removeRecursively();
    QDir().mkpath(target);
    QFile::copy(paths::infoBaseFile(seededFolder()), paths::infoBaseFile(target));
    QFile::copy(paths::memoryFile(seededFolder()), paths::memoryFile(target));
    return target;
}

static double statusField(const char* field) {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    double kb = 0;
    const size_t n = std::strlen(field);
    // For "VmRSS:   204800 kB" the number is read after the name and its colon, atof stops at the
    // unit, and the result is 200 MB.
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0) kb = std::atof(line + n + 1);
    std::fclose(f);
    return kb / 1024.0;
}

double residentMegabytes() { return statusField("VmRSS"); }
double peakResidentMegabytes() { return statusField("VmHWM"); }

void resetPeakResident() {
    // Linux starts the high-water mark over when "5" is written here.
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

// Without the create flag a wrong path makes no empty file; the first prepare then fails and ends
// the run.
RawDb::RawDb(const QString& file) { sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr); }
RawDb::~RawDb() { sqlite3_close_v2(db); }

// The caller finalizes the statement.
sqlite3_stmt* RawDb::prepare(const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "raw prepare failed: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    return s;
}

void RawDb::exec(const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

} // namespace zev::bench
