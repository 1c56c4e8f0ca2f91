// The call register on the 100,000-card base with its 200,000 calls: the call list opened on a day with about fifty
// calls, with the grid drawn, and a period of a whole year; each beside the same reads done by raw SQL.
#include "printing/default_layouts.h"
#include "bench_fixture.h"
#include "calls/agenda_model.h"
#include "calls/call_register.h"
#include "calls/ui/agenda_form.h"
#include "core/session.h"
#include "infobase/queries/call_queries.h"
#include "infobase/infobase.h"
#include "infobase/connection/paths.h"
#include "platform/clock.h"
#include "platform/prompter.h"

#include <QApplication>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <string>

using namespace zev;
using namespace zev::bench;

namespace {

// Answers at once, Ok to a message and an empty path to a chooser, so that no dialog can stop a
// run and wait for a user.
class QuietPrompter final : public Prompter {
public:
    PromptAnswer message(PromptIcon, const QString&, const QString&, PromptButtons) override { return PromptAnswer::Ok; }
    void notice(const QString&, const QString&, int) override {}
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    QString chooseOpenFile(const QString&, const QString&, const QString&) override { return {}; }
};

// Gives back the moment set in at, so the form's "today" is the chosen day and not the day of the
// run.
class DayClock final : public Clock {
public:
    QDateTime at;
    QDateTime now() const override { return at; }
};

// The order of the members matters: infoBase is built on data, so data must be declared first, and
// it is destroyed after infoBase.
struct Desk {
    DataSession data;
    InfoBase infoBase{data};
    Session session;
    QuietPrompter prompter;
    DayClock clock;
    QDate fiftyDay; // the day whose calls come nearest to fifty
    QDate lastDay;  // the day of the last call

    // The container is opened before the query that goes through it, and the clock is set last
    // because its day comes out of that query.
    Desk() {
        const QString folder = seededFolder();
        infoBase.openProgramFolder(folder);
        printing::furnishLayouts(folder);
        infoBase.openContainer(folder);
        for (const QString& name : InfoBase::slotOrder()) infoBase.open(name);
        session.gs_infopath = folder;
        Database& db = *infoBase.container();
        // A best of -1 means that no day has been seen yet. With days of 30, 48 and 55 calls the
        // distances are 20, 2 and 5, so the day of 48 stays; on a tie the day met first is kept.
        qint64 best = -1;
        db.select(QStringLiteral("SELECT k_v2, count(*) FROM cagenda WHERE deleted = 0 AND k_v2 <> '' GROUP BY k_v2"), {},
                  [&](const Database::RowReader& r) {
                      const QDate day = QDate::fromString(r.text(0), QStringLiteral("yyyyMMdd"));
                      const qint64 distance = std::llabs(r.integer(1) - 50);
                      if (best < 0 || distance < best) {
                          best = distance;
                          fiftyDay = day;
                      }
                      // The last day is found in the same pass, whatever its distance from fifty;
                      // the invalid starting date gives way to the first row.
                      if (!lastDay.isValid() || day > lastDay) lastDay = day;
                  });
        clock.at = QDateTime(fiftyDay, QTime(12, 0));
    }
    Table& calls() { return *infoBase.table(QStringLiteral("cagenda")); }
};

// Built on the first call and then shared by the benchmarks that ask for it. They call it before
// their timed loop, so opening the base stays out of the figures.
Desk& desk() {
    static Desk d;
    return d;
}

// The rows of the grid's first screen, read as the grid asks for them.
constexpr int kScreenRows = 12;

// A day with fewer than twelve calls is read to its end and no further. DoNotOptimize keeps the
// compiler from dropping reads whose result nobody uses.
void readScreen(AgendaModel& model) {
    for (int r = 0; r < std::min(kScreenRows, model.rowCount()); ++r)
        for (int c = 0; c < AgendaModel::ColumnCount; ++c) benchmark::DoNotOptimize(model.index(r, c).data());
}

// The form is local to the loop body, so building it and destroying it are both part of the
// measured time.
void CallList_OpenDay(benchmark::State& state) {
    Desk& d = desk();
    int rows = 0;
    for (auto _ : state) {
        // The form as the manager loop makes it, on "today" (the day of fifty calls), drawn once.
        AgendaForm form(nullptr, {d.session, d.infoBase, d.prompter}, d.data, d.clock, CallHooks{});
        form.resize(1366, 720);
        form.show();
        // repaint() draws at once; update() would wait for an event loop that does not run here.
        form.repaint();
        rows = form.model()->rowCount();
    }
    state.counters["calls"] = rows;
}
BENCHMARK(CallList_OpenDay)->Unit(benchmark::kMillisecond);

// The period is set once, outside the timing. Each round then measures the reload, the move to the
// first call and the reading of one screen.
void periodOnRegister(benchmark::State& state, const QDate& from, const QDate& to) {
    Desk& d = desk();
    CallRegister reg(d.calls(), d.clock);
    AgendaModel model(reg, d.infoBase.openCursor(QStringLiteral("cagenda")));
    reg.setFrom(from);
    reg.setTo(to);
    for (auto _ : state) {
        model.reload();
        reg.first();
        readScreen(model);
    }
    state.counters["calls"] = model.rowCount();
}

void CallList_Day(benchmark::State& state) { periodOnRegister(state, desk().fiftyDay, desk().fiftyDay); }
BENCHMARK(CallList_Day)->Unit(benchmark::kMillisecond);

// Both ends belong to the period, so going back 364 days covers 365.
void CallList_Year(benchmark::State& state) { periodOnRegister(state, desk().lastDay.addDays(-364), desk().lastDay); }
BENCHMARK(CallList_Year)->Unit(benchmark::kMillisecond);

// Raw SQL: the row ids of the period through the day index in storage order, then the first screen's rows.
void rawPeriod(benchmark::State& state, const QDate& from, const QDate& to) {
    RawDb raw(paths::infoBaseFile(seededFolder()));
    // INDEXED BY ties the query to that index: SQLite refuses to prepare it if the index cannot be
    // used, so the plan cannot change unnoticed.
    sqlite3_stmt* ids = raw.prepare("SELECT rid FROM cagenda INDEXED BY cagenda_v2 WHERE deleted = 0 AND k_v2 >= ?1 "
                                    "AND k_v2 <= ?2 ORDER BY rid");
    sqlite3_stmt* row = raw.prepare("SELECT rid, ver, deleted, \"when\", cnt_rif, titolo, cognome, nome, categoria, forwhat, "
                                    "fordesc FROM cagenda WHERE rid = ?1");
    // With the year first and fixed widths, comparing these texts gives the order of the dates.
    const std::string a = from.toString(QStringLiteral("yyyyMMdd")).toStdString();
    const std::string b = to.toString(QStringLiteral("yyyyMMdd")).toStdString();
    std::vector<long long> rids;
    for (auto _ : state) {
        // Without the clear the ids would pile up: three rounds over 50 calls would leave 150 and
        // falsify the counter.
        rids.clear();
        sqlite3_bind_text(ids, 1, a.c_str(), int(a.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(ids, 2, b.c_str(), int(b.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(ids) == SQLITE_ROW) rids.push_back(sqlite3_column_int64(ids, 0));
        // A statement must be reset before it is bound again in the next round.
        sqlite3_reset(ids);
        for (size_t i = 0; i < std::min<size_t>(kScreenRows, rids.size()); ++i) {
            sqlite3_bind_int64(row, 1, rids[i]);
            // Columns 0 to 2 are rid, ver and deleted; the reading starts at 3, the first one of
            // the call's own data.
            if (sqlite3_step(row) == SQLITE_ROW)
                for (int c = 3; c < sqlite3_column_count(row); ++c) benchmark::DoNotOptimize(sqlite3_column_text(row, c));
            sqlite3_reset(row);
        }
    }
    // The statements are finalized while raw, which prepared them, still exists.
    sqlite3_finalize(ids);
    sqlite3_finalize(row);
    state.counters["calls"] = double(rids.size());
}

void Raw_CallList_Day(benchmark::State& state) { rawPeriod(state, desk().fiftyDay, desk().fiftyDay); }
BENCHMARK(Raw_CallList_Day)->Unit(benchmark::kMillisecond);

void Raw_CallList_Year(benchmark::State& state) { rawPeriod(state, desk().lastDay.addDays(-364), desk().lastDay); }
BENCHMARK(Raw_CallList_Year)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// "Nuovo Contatto" looks for the call's names inside every card's names: a name that no card holds reads them all.
void NewContact_DuplicateSearch(benchmark::State& state) {
    Desk& d = desk();
    for (auto _ : state) {
        const CardMatch found = cardWithNameParts(*d.infoBase.container(), QStringLiteral("NESSUNOCOSI"), QStringLiteral("MAI"));
        benchmark::DoNotOptimize(found.rid);
    }
}
BENCHMARK(NewContact_DuplicateSearch)->Unit(benchmark::kMillisecond);

void Raw_NewContact_DuplicateSearch(benchmark::State& state) {
    RawDb raw(paths::infoBaseFile(seededFolder()));
    // The functions wrapped around the columns keep an ordinary index on them from narrowing the
    // search, and with no match LIMIT 1 cannot stop it early. The columns are upper-cased, so the
    // names bound below must be in capitals.
    sqlite3_stmt* s = raw.prepare("SELECT rid FROM contatto WHERE deleted = 0 AND instr(upper(trim(cognome)), ?1) > 0 "
                                  "AND instr(upper(trim(nome)), ?2) > 0 LIMIT 1");
    for (auto _ : state) {
        // SQLITE_STATIC skips the copy, which is allowed because a literal lives as long as the
        // program; -1 makes SQLite read up to the terminating zero.
        sqlite3_bind_text(s, 1, "NESSUNOCOSI", -1, SQLITE_STATIC);
        sqlite3_bind_text(s, 2, "MAI", -1, SQLITE_STATIC);
        benchmark::DoNotOptimize(sqlite3_step(s));
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
}
BENCHMARK(Raw_NewContact_DuplicateSearch)->Unit(benchmark::kMillisecond);

} // namespace
