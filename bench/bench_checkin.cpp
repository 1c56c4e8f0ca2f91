// The door: one scan from the code to the result, on the benchmark base (1,000,000 cards with
// ZEV_BENCH_CARDS=1000000), beside the raw SQL of the same look-up and write; and four entrances, each a
// connection of its own in a thread of its own, scanning the same 500 cards at once as fast as they can: every
// scan recorded (those the base could not take at once kept in the station's file and merged, as the door
// screen does), no card entered twice, and the per-scan latency's median and 99th percentile.
#include "bench_fixture.h"
#include "checkin/door_scan.h"
#include "checkin/door_station.h"
#include "platform/clock.h"
#include "infobase/connection/database.h"
#include "infobase/connection/paths.h"
#include "infobase/infobase.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <atomic>
#include <benchmark/benchmark.h>
#include <thread>
#include <vector>

using namespace zev;
using namespace zev::bench;

namespace {

// A copy of the benchmark base brought to this schema, with every card invited to event 7 and no scan yet.
const QString& doorBase() {
    static const QString folder = [] {
        const QString target = freshCopy(QStringLiteral("door"));
        DataSession session;
        InfoBase infoBase(session);
        infoBase.openContainer(target);
        Database& db = *infoBase.container();
        db.exec(QStringLiteral("UPDATE contatto SET e07 = 1, np07 = 2"));
        return target;
    }();
    return folder;
}

std::unique_ptr<Database> openDoorBase() {
    DbResult r;
    return Database::openSqlite(paths::infoBaseFile(doorBase()), {}, &r);
}

void DoorScanToResult(benchmark::State& state) {
    auto db = openDoorBase();
    const qint64 cards = benchCards();
    checkin::DoorPlace place{7, 1, QStringLiteral("A"), QStringLiteral("PORTA")};
    qint64 entered = 0, card = QRandomGenerator::global()->bounded(cards / 2) + 1;
    for (auto _ : state) {
        // Each scan a card not scanned before, so every one is an entry with its write.
        card = card % cards + 1;
        const checkin::DoorResult r = checkin::scanAtDoor(*db, place, QString::number(card), QDateTime::currentDateTime());
        entered += r.tone == checkin::DoorResult::Tone::Welcome;
    }
    state.counters["entered"] = double(entered);
}
BENCHMARK(DoorScanToResult)->Unit(benchmark::kMillisecond);

// The same look-up of the card and insert of the log row with the mark, by raw SQL in one write.
void Raw_DoorScanToResult(benchmark::State& state) {
    RawDb raw(paths::infoBaseFile(doorBase()));
    sqlite3_stmt* card = raw.prepare("SELECT deleted, e07, np07, titolo, cognome, nome, ente FROM contatto WHERE "
                                     "cnt_ide = ? ORDER BY deleted LIMIT 1");
    sqlite3_stmt* insert = raw.prepare("INSERT INTO checkin (cnt_ide, slot, station, scanid, stamp, kind, round, "
                                       "persons, entrance) VALUES (?, 7, 9, ?, '2026-12-18T19:42:00', 'R', 0, 1, 'X')");
    sqlite3_stmt* mark = raw.prepare("UPDATE contatto SET pr07 = 1 WHERE cnt_ide = ? AND deleted = 0");
    const qint64 cards = benchCards();
    qint64 n = QRandomGenerator::global()->bounded(cards) + 1;
    for (auto _ : state) {
        n = n % cards + 1;
        raw.exec("BEGIN IMMEDIATE");
        sqlite3_bind_int64(card, 1, n);
        while (sqlite3_step(card) == SQLITE_ROW) {}
        sqlite3_reset(card);
        const std::string id = QStringLiteral("raw-%1-%2").arg(n).arg(QDateTime::currentMSecsSinceEpoch()).toStdString();
        sqlite3_bind_int64(insert, 1, n);
        sqlite3_bind_text(insert, 2, id.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
        sqlite3_bind_int64(mark, 1, n);
        sqlite3_step(mark);
        sqlite3_reset(mark);
        raw.exec("COMMIT");
    }
    raw.exec("DELETE FROM checkin WHERE station = 9");
    sqlite3_finalize(card);
    sqlite3_finalize(insert);
    sqlite3_finalize(mark);
}
BENCHMARK(Raw_DoorScanToResult)->Unit(benchmark::kMillisecond);

// Four entrances scan the same 500 cards at the same time, each in its own order.
void DoorFourStations(benchmark::State& state) {
    constexpr int kStations = 4, kScans = 500;
    for (auto _ : state) {
        state.PauseTiming();
        // Cards from the end of the base, which the scan benchmark above does not reach first.
        const qint64 firstCard = benchCards() - kScans - QRandomGenerator::global()->bounded(benchCards() / 2);
        std::vector<std::vector<double>> latencies(kStations);
        std::atomic<int> failed{0}, entries{0}, repeats{0};
        state.ResumeTiming();
        std::atomic<int> keptAside{0};
        std::vector<std::thread> stations;
        for (int s = 0; s < kStations; ++s)
            stations.emplace_back([&, s] {
                auto db = openDoorBase();
                SystemClock clock;
                // As the door screen does: a scan the base cannot take at once is kept in the station's file and
                // merged as soon as the base takes writes again.
                const QString kept = doorBase() + QStringLiteral("station-%1.jsonl").arg(s + 1);
                QFile::remove(kept);
                checkin::DoorStation station([&db] { return db.get(); }, clock, kept);
                station.setPlace({7, s + 1, QStringLiteral("%1").arg(QChar(u'A' + s)), QStringLiteral("PORTA")});
                std::vector<qint64> order(kScans);
                for (int i = 0; i < kScans; ++i) order[i] = firstCard + i;
                std::shuffle(order.begin(), order.end(), std::mt19937(unsigned(s + 1)));
                for (const qint64 card : order) {
                    QElapsedTimer t;
                    t.start();
                    const checkin::DoorResult r = station.scan(QString::number(card));
                    latencies[s].push_back(t.nsecsElapsed() / 1e6);
                    if (r.tone == checkin::DoorResult::Tone::Welcome) ++entries;
                    else if (r.tone == checkin::DoorResult::Tone::Repeat) ++repeats;
                    else if (r.tone == checkin::DoorResult::Tone::Stored) ++keptAside;
                    else ++failed;
                }
                while (station.keptScans() > 0 && !station.tryReconnect()) QThread::msleep(20);
            });
        for (auto& t : stations) t.join();
        state.PauseTiming();
        std::vector<double> all;
        for (const auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
        std::sort(all.begin(), all.end());
        auto db = openDoorBase();
        const qint64 logged = db->scalar(QStringLiteral("SELECT count(*) FROM checkin WHERE cnt_ide BETWEEN ? AND ?"),
                                         {firstCard, firstCard + kScans - 1})
                                  .toLongLong();
        const qint64 entered = db->scalar(QStringLiteral("SELECT count(*) FROM checkin WHERE kind = 'E' AND cnt_ide "
                                                         "BETWEEN ? AND ?"),
                                          {firstCard, firstCard + kScans - 1})
                                   .toLongLong();
        state.counters["lost"] = double(kStations * kScans - logged);
        state.counters["doubled"] = double(entered - kScans);
        state.counters["failed"] = double(failed.load());
        state.counters["entries"] = double(entries.load());
        state.counters["repeats"] = double(repeats.load());
        state.counters["kept_then_merged"] = double(keptAside.load());
        state.counters["median_ms"] = all[all.size() / 2];
        state.counters["p99_ms"] = all[size_t(double(all.size()) * 0.99)];
        db->exec(QStringLiteral("DELETE FROM checkin WHERE cnt_ide BETWEEN ? AND ?"), {firstCard, firstCard + kScans - 1});
        db->exec(QStringLiteral("UPDATE contatto SET pr07 = 0 WHERE cnt_ide BETWEEN ? AND ?"),
                 {firstCard, firstCard + kScans - 1});
        state.ResumeTiming();
    }
}
BENCHMARK(DoorFourStations)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
