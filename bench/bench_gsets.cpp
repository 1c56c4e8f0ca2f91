// The reset of an event on 100,000 cards, as the global settings dialog runs it (a nested transaction with its
// undo kept until the dialog closes), and the undo that a failed save or the close box runs; beside raw SQL.
#include "bench_fixture.h"
#include "events/global_settings_edit.h"
#include "infobase/infobase.h"
#include "infobase/connection/paths.h"
#include "platform/prompter.h"

#include <benchmark/benchmark.h>
#include <memory>

using namespace zev;
using namespace zev::bench;

namespace {

// Any prompt means the reset or the save failed.
class CountingPrompter : public Prompter {
public:
    int prompts = 0;
    PromptAnswer message(PromptIcon, const QString&, const QString&, PromptButtons) override {
        ++prompts;
        return PromptAnswer::Ok;
    }
    void notice(const QString&, const QString&, int) override { ++prompts; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    QString chooseOpenFile(const QString&, const QString&, const QString&) override { return {}; }
};

// A workstation with the card form open on the card file, as the dialog finds it.
struct Workstation {
    DataSession session;
    InfoBase infoBase{session};
    explicit Workstation(const QString& folder) {
        infoBase.openContainer(folder);
        Table* cards = infoBase.open(QStringLiteral("contatto"));
        cards->setOrder(QStringLiteral("v1"));
        cards->first();
        infoBase.open(QStringLiteral("gmemory"));
    }
};

long long cardsToClear(const QString& folder) {
    RawDb raw(paths::infoBaseFile(folder));
    sqlite3_stmt* s =
        raw.prepare("SELECT count(*) FROM contatto WHERE deleted = 0 AND (e01 <> 0 OR ce01 <> 0 OR np01 <> 0)");
    sqlite3_step(s);
    const long long n = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return n;
}

// Event 1 is the one the generated cards are invited to most (about one card in five).
void EventReset(benchmark::State& state, bool abandon) {
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = freshCopy(QStringLiteral("gsets"));
        state.counters["cards_cleared"] = double(cardsToClear(folder));
        auto station = std::make_unique<Workstation>(folder);
        CountingPrompter prompter;
        auto edit = std::make_unique<GlobalSettingsEdit>(station->infoBase);
        if (!abandon) state.ResumeTiming();
        if (!edit->resetEvent(1, prompter)) state.SkipWithError("the reset failed");
        if (abandon) {
            state.ResumeTiming();
            edit->abandon();
        } else {
            edit->save(edit->settings(), prompter);
        }
        state.PauseTiming();
        if (prompter.prompts) state.SkipWithError("a failure was shown");
        if (cardsToClear(folder) != (abandon ? (long long)state.counters["cards_cleared"] : 0))
            state.SkipWithError("the cards are not as they should be");
        edit.reset();
        station.reset();
        state.ResumeTiming();
    }
}
void EventResetOn100kCards(benchmark::State& state) {
    EventReset(state, false);
}
void EventResetUndoneOn100kCards(benchmark::State& state) {
    EventReset(state, true);
}
BENCHMARK(EventResetOn100kCards)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(EventResetUndoneOn100kCards)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same work through the sqlite3 C API: read what the undo needs, then clear the three fields, in one commit.
void Raw_EventResetOn100kCards(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = freshCopy(QStringLiteral("rawgsets"));
        auto raw = std::make_unique<RawDb>(paths::infoBaseFile(folder));
        raw->exec("PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL");
        state.ResumeTiming();
        raw->exec("BEGIN IMMEDIATE");
        sqlite3_stmt* s = raw->prepare("SELECT rid, ver, e01, ce01, np01 FROM contatto WHERE deleted = 0 AND "
                                       "(e01 <> 0 OR ce01 <> 0 OR np01 <> 0)");
        long long rows = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_int64(s, 0));
            ++rows;
        }
        sqlite3_finalize(s);
        raw->exec("UPDATE contatto SET e01 = 0, ce01 = 0, np01 = 0, ver = ver + 1 WHERE deleted = 0 AND "
                  "(e01 <> 0 OR ce01 <> 0 OR np01 <> 0)");
        raw->exec("COMMIT");
        state.PauseTiming();
        state.counters["cards_cleared"] = double(rows);
        raw.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(Raw_EventResetOn100kCards)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
