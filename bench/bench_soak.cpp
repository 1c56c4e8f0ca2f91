// Fifty workstations against one server for a while (ZEV_SOAK_SECONDS, 600 unless set; ZEV_SOAK_STATIONS, 50):
// each one a process of its own (this program started again with --soak-station), browsing, searching, changing
// cards and adding new ones in an office's mix, with a short pause between steps as a user makes. Reported:
// commits per second, p50/p99 of a step and of a store, lost updates (each change adds one to a counter kept on
// one of 200 shared cards, so the counters' sum must equal the changes acknowledged), card numbers given twice,
// and the server connections the workstations hold.
#include "bench_fixture.h"
#include "bench_station.h"
#include "infobase/connection/database.h"
#include "infobase/connection/server_admin.h"
#include "infobase/safety/base_copy.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>

using namespace zev;
using namespace zev::bench;

namespace {

// Shared by all the workstations, so two of them do meet on one card: 17 steps in 100 pick a
// counter at random.
constexpr int kCounterCards = 200;
// The seeding, each workstation's search for the counters and the final sum must agree on this
// name. New cards are stored as NUOVO, which keeps them out of the sum.
const QString kCounterName = QStringLiteral("CONTATORE");

// Sorts the caller's vector in place and takes the element at p times the size, rounded down: of 5
// values p 0.5 gives index 2, the middle one, and of 10 values p 0.99 gives index 9, the largest.
// The min keeps p = 1 inside the vector.
double percentile(std::vector<double>& v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

// One number per line. A file that cannot be opened gives an empty list, so a workstation that
// left none adds nothing to the figures.
QList<double> readNumbers(const QString& file) {
    QList<double> out;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return out;
    QTextStream in(&f);
    while (!in.atEnd()) out << in.readLine().toDouble();
    return out;
}

void SoakStations(benchmark::State& state) {
    const QString admin = qEnvironmentVariable("ZEV_BENCH_SERVER");
    if (admin.isEmpty()) {
        state.SkipWithError("ZEV_BENCH_SERVER is not set");
        return;
    }
    // An unset variable would read as 0, so the default depends on asking first whether it is set.
    const int seconds = qEnvironmentVariableIsSet("ZEV_SOAK_SECONDS") ? qEnvironmentVariableIntValue("ZEV_SOAK_SECONDS") : 600;
    const int stations = qEnvironmentVariableIsSet("ZEV_SOAK_STATIONS") ? qEnvironmentVariableIntValue("ZEV_SOAK_STATIONS") : 50;
    const QString database = QStringLiteral("zev_bench_soak");
    const QString target = targetWithDatabase(admin, database);
    for (auto _ : state) {
        state.PauseTiming();
        // Each run starts from a new database: cards left by an earlier one would enter the
        // counters' sum and the card counts below.
        dropServerDatabase(admin, database);
        if (DbResult r = createServerDatabase(admin, database); !r) {
            state.SkipWithError(qPrintable(r.text));
            return;
        }
        if (DbResult r = migrateInformationBase(seededFolder(), target); !r) {
            state.SkipWithError(qPrintable(r.text));
            return;
        }
        {
            // The shared counters.
            Station s(target);
            s.cards->setOrder(QStringLiteral("v0"));
            for (int i = 0; i < kCounterCards; ++i) {
                s.cards->append();
                s.cards->setValue(QStringLiteral("cognome"), kCounterName);
                // A number from the start, since the workstations add one to this text and the
                // final query casts it to bigint.
                s.cards->setValue(QStringLiteral("note"), QStringLiteral("0"));
                s.cards->commit();
            }
        }
        // Removed with its files at the end of the iteration, so the results are read inside the
        // loop. The processes are declared after it and therefore destroyed before it.
        QTemporaryDir out;
        std::vector<std::unique_ptr<QProcess>> running;
        for (int i = 0; i < stations; ++i) {
            // A QProcess can be neither copied nor moved, so the vector holds pointers and may
            // grow.
            auto p = std::make_unique<QProcess>();
            // Errors go straight to this program's own error stream, while standard output stays
            // readable here for the tally.
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            // The last argument is the stem of the station's result files: station 7 writes
            // 7.steps, 7.stores and 7.numbers in the temporary folder.
            p->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--soak-station"), target, QString::number(seconds), out.path() + QStringLiteral("/%1").arg(i)});
            running.push_back(std::move(p));
        }
        state.ResumeTiming();
        // Halfway through, the connections the workstations hold.
        QThread::sleep(seconds / 2);
        DbResult r;
        // Asked through the administration target, because a connection to the soak's own database
        // would be counted with the workstations'. A result of -1 means that this connection could
        // not be opened.
        auto db = Database::openServer(admin, {}, &r);
        const int connections =
            db ? db->scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = ?"), {database}).toInt() : -1;
        qint64 commits = 0, changes = 0, conflicts = 0, failures = 0, steps = 0;
        for (auto& p : running) {
            // The limit is the run's length plus two minutes, 720000 ms for 600 seconds, and
            // applies to each process in turn. Those that finished meanwhile are not waited for.
            p->waitForFinished(seconds * 1000 + 120000);
            const QStringList tally = QString::fromUtf8(p->readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
            // A station that ended early prints nothing; splitting the empty text gives one empty
            // piece, so it is passed over.
            if (tally.size() >= 5) {
                commits += tally[0].toLongLong();
                changes += tally[1].toLongLong();
                conflicts += tally[2].toLongLong();
                failures += tally[3].toLongLong();
                steps += tally[4].toLongLong();
            }
        }
        state.PauseTiming();
        std::vector<double> stepTimes, storeTimes;
        QList<qint64> numbers;
        for (int i = 0; i < stations; ++i) {
            const QString base = out.path() + QStringLiteral("/%1").arg(i);
            for (double v : readNumbers(base + QStringLiteral(".steps"))) stepTimes.push_back(v);
            for (double v : readNumbers(base + QStringLiteral(".stores"))) storeTimes.push_back(v);
            for (double v : readNumbers(base + QStringLiteral(".numbers"))) numbers << qint64(v);
        }
        auto base = Database::openServer(target, {}, &r);
        const qint64 counted = base ? base->scalar(QStringLiteral("SELECT sum(CAST(trim(note) AS bigint)) FROM contatto WHERE "
                                                                  "deleted = 0 AND trim(cognome) = ?"),
                                                   {kCounterName})
                                          .toLongLong()
                                    : -1;
        // Compared with the count of all cards below: a number stored on three cards adds 2 to
        // stored_numbers_twice. This covers the seeded cards too, while numbers_twice looks only
        // at the numbers the stations reported.
        const qint64 distinctStored =
            base ? base->scalar(QStringLiteral("SELECT count(DISTINCT cnt_ide) FROM contatto WHERE deleted = 0")).toLongLong() : -1;
        const qint64 storedCards = base ? base->scalar(QStringLiteral("SELECT count(*) FROM contatto WHERE deleted = 0")).toLongLong() : -1;
        state.counters["stations"] = stations;
        state.counters["seconds"] = seconds;
        state.counters["commits_per_s"] = double(commits) / seconds;
        state.counters["step_p50_ms"] = percentile(stepTimes, 0.5);
        state.counters["step_p99_ms"] = percentile(stepTimes, 0.99);
        state.counters["store_p50_ms"] = percentile(storeTimes, 0.5);
        state.counters["store_p99_ms"] = percentile(storeTimes, 0.99);
        // With 1000 changes acknowledged and notes adding up to 998, two updates were lost.
        state.counters["lost_updates"] = double(changes - counted);
        state.counters["conflicts"] = double(conflicts);
        state.counters["failed_stores"] = double(failures);
        state.counters["new_cards"] = numbers.size();
        state.counters["numbers_twice"] = double(numbers.size() - QSet<qint64>(numbers.begin(), numbers.end()).size());
        state.counters["stored_numbers_twice"] = double(storedCards - distinctStored);
        state.counters["connections"] = connections;
        state.counters["steps"] = double(steps);
        // The library stops the timer itself when the loop ends and needs it running then.
        state.ResumeTiming();
    }
}
// One iteration is a whole soak. Real time is used because the work happens in other processes
// while this one mostly waits.
BENCHMARK(SoakStations)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

namespace zev::bench {

// One workstation of the soak: prints "commits changes conflicts failures steps" at its end, and writes its step
// and store times (ms) and the numbers of its new cards to FILE.steps, FILE.stores, FILE.numbers.
int runSoakStation(const QString& target, int seconds, const QString& file) {
    Station s(target);
    if (!s.cards) return 1;
    auto* random = QRandomGenerator::global();
    QFile steps(file + QStringLiteral(".steps")), stores(file + QStringLiteral(".stores")),
        numbers(file + QStringLiteral(".numbers"));
    // Leaves without a tally, so SoakStations adds nothing to its sums for this station.
    if (!steps.open(QIODevice::WriteOnly) || !stores.open(QIODevice::WriteOnly) || !numbers.open(QIODevice::WriteOnly))
        return 1;
    // Declared after the files, so the streams are destroyed first and flush into files that are
    // still open.
    QTextStream stepOut(&steps), storeOut(&stores), numberOut(&numbers);
    // The counters' numbers, found once by their name.
    std::vector<qint64> counters;
    s.cards->setOrder(QStringLiteral("v1"));
    // The prefix seek could also land on a longer name; comparing the whole name ends the walk at
    // the first card that is not a counter.
    for (bool on = s.cards->seek(kCounterName, Table::Match::Prefix); on && s.cards->text(QStringLiteral("cognome")).trimmed() == kCounterName;
         on = s.cards->next())
        counters.push_back(s.cards->integer(QStringLiteral("cnt_ide")));
    qint64 commits = 0, changes = 0, conflicts = 0, failures = 0, stepCount = 0;
    QElapsedTimer run, t;
    run.start();
    while (run.elapsed() < qint64(seconds) * 1000) {
        // Out of 100 steps about 55 browse, 20 search, 17 change a counter and 8 add a card.
        // Without counters the share of the changes goes to new cards.
        const int what = random->bounded(100);
        // Times the search and the new card from here, including setOrder or the filling of the
        // fields. Browsing and changing start the timer again for themselves.
        t.start();
        if (what < 55) {
            // Browsing: a few steps through the card file.
            s.cards->setOrder(QStringLiteral("v1"));
            for (int i = 0; i < 5; ++i) {
                t.start();
                // Goes round at the end of the file, so a long run never stops finding cards.
                if (!s.cards->next()) s.cards->first();
                stepOut << double(t.nsecsElapsed()) / 1e6 << '\n';
                ++stepCount;
            }
        } else if (what < 75) {
            // Searching: a surname's prefix.
            s.cards->setOrder(QStringLiteral("v1"));
            s.cards->seek(QString::fromLatin1(kPrefixes[random->bounded(8)]), Table::Match::Prefix, true);
            stepOut << double(t.nsecsElapsed()) / 1e6 << '\n';
            ++stepCount;
        } else if (what < 92 && !counters.empty()) {
            // A change: one more on a shared counter, confirmed again after a conflict as a user would after
            // reading the card anew.
            s.cards->setOrder(QStringLiteral("v0"));
            const qint64 n = counters[random->bounded(int(counters.size()))];
            // Each attempt seeks the card and reads its note again. If two stations read 7 and the
            // other stores 8 first, this one gets a conflict, reads 8 and stores 9; repeating its
            // old 8 would lose an update.
            for (int attempt = 0; attempt < 50; ++attempt) {
                if (!s.cards->seek(n)) break;
                s.cards->setValue(QStringLiteral("note"),
                                  QString::number(s.cards->text(QStringLiteral("note")).trimmed().toLongLong() + 1));
                // Only the commit is timed, and each attempt gives its own figure, refused ones
                // included.
                t.start();
                const DbResult r = s.cards->commit();
                storeOut << double(t.nsecsElapsed()) / 1e6 << '\n';
                if (r) {
                    ++commits;
                    ++changes;
                    break;
                }
                // Drops the value that was not stored, so that the next attempt starts from the
                // card as the base holds it.
                s.cards->revert();
                if (r.kind == DbResult::Kind::Conflict) ++conflicts;
                else ++failures;
            }
        } else {
            // A new card.
            s.cards->append();
            s.cards->setValue(QStringLiteral("cognome"), QStringLiteral("NUOVO"));
            s.cards->setValue(QStringLiteral("nome"), QString::number(stepCount));
            const DbResult r = s.cards->commit();
            storeOut << double(t.nsecsElapsed()) / 1e6 << '\n';
            if (r) {
                ++commits;
                // Written only after an acknowledged commit, so numbers_twice compares numbers of
                // cards that were really stored.
                numberOut << s.cards->integer(QStringLiteral("cnt_ide")) << '\n';
            } else {
                ++failures;
                s.cards->revert();
            }
        }
        QCoreApplication::processEvents();
        QThread::msleep(random->bounded(20, 100)); // the user reads what the step showed
    }
    // SoakStations reads these five by position. Anything else printed to standard output before
    // them would shift the tally.
    std::printf("%lld %lld %lld %lld %lld\n", commits, changes, conflicts, failures, stepCount);
    return 0;
}

} // namespace zev::bench
