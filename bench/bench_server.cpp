// The table store on a PostgreSQL server (ZEV_BENCH_SERVER names a postgresql:// address through which the
// benchmark makes its databases), beside the same work done by raw libpq on the same database, and beside the
// Qt driver alone, which is what chose the driver. The benchmark base is the seeded folder, migrated once.
#include "printing/default_layouts.h"
#include "bench_fixture.h"
#include "bench_station.h"

#include "infobase/safety/base_copy.h"
#include "infobase/queries/card_queries.h"
#include "infobase/safety/rebuild.h"
#include "infobase/infobase.h"
#include "infobase/connection/paths.h"
#include "infobase/connection/server_admin.h"
#include "infobase/connection/server_target.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <atomic>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

using namespace zev;
using namespace zev::bench;

namespace {

// Gives an empty string when the variable is unset, which skipWithoutServer takes as "no server";
// serverBase uses the same value as the address for administration.
QString serverAdmin() { return qEnvironmentVariable("ZEV_BENCH_SERVER"); }

// True means the caller must return at once, before serverBase is reached: without an address
// there is nothing to migrate into. SkipWithError marks the benchmark as skipped, and the rest of
// the run goes on.
bool skipWithoutServer(benchmark::State& state) {
    if (!serverAdmin().isEmpty()) return false;
    state.SkipWithError("ZEV_BENCH_SERVER is not set");
    return true;
}

// Raw libpq on the same database: the yardstick.
struct RawPg {
    // Owned by the struct: opened in the constructor and closed in the destructor, so the scope of
    // a RawPg is the life of its connection and of the statements prepared on it.
    PGconn* c = nullptr;
    explicit RawPg(const QString& target) {
        const ServerTarget t = ServerTarget::parse(target);
        // No password is put in, so a server that asks for one gets it from libpq's own sources,
        // such as PGPASSWORD or the password file.
        std::string conninfo = "host=" + t.host.toStdString() + " port=" + t.port.toStdString() + " user=" +
                               t.user.toStdString() + " dbname=" + t.database.toStdString();
        c = PQconnectdb(conninfo.c_str());
    }
    ~RawPg() { PQfinish(c); }
    // No parameter types are given, so the server infers them from the statement; where the text
    // alone would not settle the type, the SQL carries a cast, as stepSql's "$2::bigint" does.
    void prepare(const char* name, const std::string& sql) { PQclear(PQprepare(c, name, sql.c_str(), 0, nullptr)); }
    // Runs a statement prepared earlier on this connection, with parameters and results in text
    // form. The caller owns the result and must PQclear it.
    PGresult* run(const char* name, std::vector<std::string> values) {
        std::vector<const char*> p;
        // The pointers lead into the strings of `values`, which is the function's own copy and
        // lives until PQexecPrepared has returned.
        for (auto& v : values) p.push_back(v.c_str());
        return PQexecPrepared(c, name, int(p.size()), p.data(), nullptr, nullptr, 0);
    }
    // For statements whose outcome is not read, such as BEGIN and COMMIT; the result is freed at
    // once.
    void exec(const char* sql) { PQclear(PQexec(c, sql)); }
};

// A database of its own on the server, with the seeded base migrated into it; made again unless it holds all
// the cards (a migration cut short leaves the schema without them).
QString serverBase(const QString& name) {
    const QString admin = serverAdmin();
    // The card count is part of the name, so another ZEV_BENCH_CARDS gets its own database: 100000
    // cards and "read" give zev_bench_100000_read.
    const QString database = QStringLiteral("zev_bench_%1_%2").arg(benchCards()).arg(name);
    const QString target = targetWithDatabase(admin, database);
    if (InfoBase::probe(target)) {
        // Declared inside this block so that the connection is closed before the drop below:
        // PostgreSQL refuses to drop a database that has sessions open.
        RawPg raw(target);
        PGresult* r = PQexec(raw.c, "SELECT count(*) FROM contatto");
        // The row count is tested first, so a failed query (no such table) counts as incomplete
        // without its value being read. "At least" and not "equal", because the benchmarks of new
        // cards leave theirs in the "write" base; a base whose purged cards bring it under the
        // count is migrated again.
        const bool complete = PQntuples(r) == 1 && std::atoll(PQgetvalue(r, 0, 0)) >= benchCards();
        PQclear(r);
        if (complete) return target;
    }
    // Whatever a cut-short migration or a purge left under this name goes first, so the migration
    // starts from an empty database.
    dropServerDatabase(admin, database);
    if (DbResult r = createServerDatabase(admin, database); !r) {
        std::fprintf(stderr, "%s\n", qPrintable(r.text));
        // Ends the whole program, not just this benchmark: callers take the returned target as a
        // base ready for use.
        std::exit(1);
    }
    std::fprintf(stderr, "migrating the benchmark base to %s ...\n", qPrintable(target));
    if (DbResult r = migrateInformationBase(seededFolder(), target); !r) {
        std::fprintf(stderr, "%s\n", qPrintable(r.text));
        std::exit(1);
    }
    return target;
}

// Touches each field so that the raw side also pays for reaching its values. PQgetvalue hands out
// pointers into the result and copies nothing; a result without rows passes straight through.
void readAll(PGresult* r) {
    for (int row = 0; row < PQntuples(r); ++row)
        for (int col = 0; col < PQnfields(r); ++col) benchmark::DoNotOptimize(PQgetvalue(r, row, col));
}

void ServerStep(benchmark::State& state, bool forward) {
    if (skipWithoutServer(state)) return;
    // The "read" base is shared by the benchmarks that only query. A first migration happens here,
    // before the timed loop starts.
    Station s(serverBase(QStringLiteral("read")));
    stepThroughCards(state, s, forward);
}
void Server_NextStep(benchmark::State& state) { ServerStep(state, true); }
void Server_PreviousStep(benchmark::State& state) { ServerStep(state, false); }
BENCHMARK(Server_NextStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(Server_PreviousStep)->Unit(benchmark::kMicrosecond);

// One step from the position (k_v1, rid) to the nearest live card. The pair is compared as a row,
// so rid breaks ties between equal keys: forward from ('ROSSI', 7) comes ('ROSSI', 9) and only
// then ('ROSSINI', 2). Backwards both columns must run DESC, or LIMIT 1 would pick the far end.
// k_v1 is added as the last column, where the callers read the next position; the placeholders are
// passed in because libpq and Qt write them differently.
std::string stepSql(bool forward, const char* placeholder1, const char* placeholder2) {
    return "SELECT " + cardColumns() + ", k_v1 FROM contatto WHERE deleted = 0 AND (k_v1, rid) " +
           (forward ? "> (" : "< (") + placeholder1 + ", " + placeholder2 + ") ORDER BY k_v1" +
           (forward ? ", rid" : " DESC, rid DESC") + " LIMIT 1";
}

void LibpqStep(benchmark::State& state, bool forward) {
    if (skipWithoutServer(state)) return;
    RawPg raw(serverBase(QStringLiteral("read")));
    raw.prepare("step", stepSql(forward, "$1", "$2::bigint"));
    // The walk starts inside the alphabet and not at an end. The rid is kept as text because
    // RawPg::run sends text parameters.
    std::string key = "M", rid = "0";
    for (auto _ : state) {
        PGresult* r = raw.run("step", {key, rid});
        if (PQntuples(r) == 1) {
            readAll(r);
            // Both values are copied into strings here, before PQclear frees the memory they are
            // read from. Column 0 has to be the rid, so this relies on cardColumns() beginning
            // with it.
            rid = PQgetvalue(r, 0, 0);
            key = PQgetvalue(r, 0, PQnfields(r) - 1);
        } else {
            // No row means the walk has passed the last card in its direction, so it restarts from
            // a bound at the opposite end. The pass that finds this out is timed too, as a query
            // without a row.
            key = forward ? "" : "\xF4\x8F\xBF\xBF";
            rid = forward ? "0" : "9223372036854775807";
        }
        PQclear(r);
    }
}
void Libpq_NextStep(benchmark::State& state) { LibpqStep(state, true); }
void Libpq_PreviousStep(benchmark::State& state) { LibpqStep(state, false); }
BENCHMARK(Libpq_NextStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(Libpq_PreviousStep)->Unit(benchmark::kMicrosecond);

// The same step through the Qt driver alone (QSqlQuery, prepared): the driver's own cost beside libpq's.
void QtDriver_NextStep(benchmark::State& state) {
    if (skipWithoutServer(state)) return;
    const ServerTarget t = ServerTarget::parse(serverBase(QStringLiteral("read")));
    {
        // The inner block makes the query and the connection handle go out of scope before
        // removeDatabase below; Qt warns of a connection still in use if either is alive then.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench-qt"));
        db.setHostName(t.host);
        db.setPort(t.port.toInt());
        db.setUserName(t.user);
        db.setDatabaseName(t.database);
        db.open();
        QSqlQuery q(db);
        // Has to be set before the query is executed. The rows are read once and in order, so the
        // driver need not keep them for going back.
        q.setForwardOnly(true);
        q.prepare(QString::fromStdString(stepSql(true, "?", "?")));
        QString key = QStringLiteral("M");
        qint64 rid = 0;
        for (auto _ : state) {
            q.bindValue(0, key);
            q.bindValue(1, rid);
            q.exec();
            if (q.next()) {
                const int columns = q.record().count();
                // Every column is taken as a QVariant, so the conversion from the server's values
                // counts as part of the driver's cost.
                for (int i = 0; i < columns; ++i) benchmark::DoNotOptimize(q.value(i));
                rid = q.value(0).toLongLong();
                key = q.value(columns - 1).toString();
            } else {
                key.clear();
                rid = 0;
            }
            // Releases the result but keeps the statement prepared, so the next pass only binds
            // and executes.
            q.finish();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-qt"));
}
BENCHMARK(QtDriver_NextStep)->Unit(benchmark::kMicrosecond);


void Server_PrefixSeek(benchmark::State& state) {
    if (skipWithoutServer(state)) return;
    Station s(serverBase(QStringLiteral("read")));
    seekPrefixes(state, s);
}
BENCHMARK(Server_PrefixSeek)->Unit(benchmark::kMicrosecond);

void Libpq_PrefixSeek(benchmark::State& state) {
    if (skipWithoutServer(state)) return;
    RawPg raw(serverBase(QStringLiteral("read")));
    // A seek, not a filter: it takes the first live card whose key is at or after the prefix, so a
    // prefix that no card has still lands on the next key in order.
    raw.prepare("seek", "SELECT " + cardColumns() + " FROM contatto WHERE deleted = 0 AND k_v1 >= $1 ORDER BY k_v1, rid LIMIT 1");
    int i = 0;
    for (auto _ : state) {
        // Goes round the first eight prefixes, 0 to 7 and then 0 again, so kPrefixes must hold at
        // least eight.
        PGresult* r = raw.run("seek", {kPrefixes[i++ % 8]});
        readAll(r);
        PQclear(r);
    }
}
BENCHMARK(Libpq_PrefixSeek)->Unit(benchmark::kMicrosecond);

void Server_StoreChangedCard(benchmark::State& state) {
    if (skipWithoutServer(state)) return;
    // The stores go to a base of their own, so the cards and counts that the "read" benchmarks
    // measure stay as migrated.
    Station s(serverBase(QStringLiteral("write")));
    storeChangedCards(state, s);
}
BENCHMARK(Server_StoreChangedCard)->Unit(benchmark::kMillisecond);

void Libpq_StoreChangedCard(benchmark::State& state) {
    if (skipWithoutServer(state)) return;
    RawPg raw(serverBase(QStringLiteral("write")));
    // Always the same card, so the base must hold a row with rid 5000. The version is raised and
    // returned in the same statement, which saves a second trip to read it.
    raw.prepare("store", "UPDATE contatto SET note = $1, modify = $2, ver = ver + 1 WHERE rid = 5000 RETURNING ver");
    int i = 0;
    for (auto _ : state) {
        raw.exec("BEGIN");
        // The counter makes the note differ from one pass to the next: "nota 0", "nota 1" and so
        // on.
        PQclear(raw.run("store", {"nota " + std::to_string(i++), "2026-12-22T10:00:00"}));
        raw.exec("COMMIT");
    }
}
BENCHMARK(Libpq_StoreChangedCard)->Unit(benchmark::kMillisecond);

void Server_StoreNewCard(benchmark::State& state) {
    if (skipWithoutServer(state)) return;
    Station s(serverBase(QStringLiteral("write")));
    // Each pass leaves its card in the "write" base, which therefore grows from run to run;
    // serverBase still accepts it, since it asks only for a minimum.
    for (auto _ : state) {
        s.cards->append();
        s.cards->setValue(QStringLiteral("cognome"), QStringLiteral("NUOVO"));
        s.cards->setValue(QStringLiteral("nome"), QStringLiteral("Contatto"));
        s.cards->setValue(QStringLiteral("created"), QDateTime::currentDateTime());
        if (!s.cards->commit()) state.SkipWithError("commit failed");
    }
}
BENCHMARK(Server_StoreNewCard)->Unit(benchmark::kMillisecond);

void Libpq_StoreNewCard(benchmark::State& state) {
    if (skipWithoutServer(state)) return;
    RawPg raw(serverBase(QStringLiteral("write")));
    // The next card number: one above the highest among live cards, or 1 when there are none,
    // since MAX over no rows is NULL. With 100000 as the highest, the new card gets 100001.
    raw.prepare("number", "SELECT COALESCE(MAX(cnt_ide), 0) + 1 FROM contatto WHERE deleted = 0");
    raw.prepare("add", "INSERT INTO contatto (cnt_ide, cognome, nome, created, k_v1) VALUES ($1, 'NUOVO', 'Contatto', $2, "
                       "'NUOVOCONTATTO') RETURNING rid");
    for (auto _ : state) {
        // Reading the number and inserting the card share one transaction, so a pass costs one
        // commit and four round trips.
        raw.exec("BEGIN");
        PGresult* n = raw.run("number", {});
        // Copied out because the result is freed before the insert uses the number.
        const std::string number = PQgetvalue(n, 0, 0);
        PQclear(n);
        PQclear(raw.run("add", {number, "2026-12-22T10:00:00"}));
        raw.exec("COMMIT");
    }
}
BENCHMARK(Libpq_StoreNewCard)->Unit(benchmark::kMillisecond);

// The questions of the card file as a whole: the advanced search's key scan, an event's mail list, its sums.
void Server_AdvancedSearch(benchmark::State& state) {
    if (skipWithoutServer(state)) return;
    Station s(serverBase(QStringLiteral("read")));
    qint64 found = 0;
    // The time covers the search and the building of the row id list; the size kept is that of the
    // last pass, reported once after the loop.
    for (auto _ : state) found = cardsContaining(*s.infoBase.container(), QStringLiteral("ROSS")).rids.size();
    state.counters["found"] = double(found);
}
BENCHMARK(Server_AdvancedSearch)->Unit(benchmark::kMillisecond);

void Libpq_AdvancedSearch(benchmark::State& state) {
    if (skipWithoutServer(state)) return;
    RawPg raw(serverBase(QStringLiteral("read")));
    // strpos counts from 1 and gives 0 when the fragment is absent, so "> 0" means that the key
    // contains it anywhere.
    raw.prepare("search", "SELECT rid FROM contatto WHERE deleted = 0 AND strpos(k_search, $1) > 0 ORDER BY rid");
    for (auto _ : state) {
        PGresult* r = raw.run("search", {"ROSS"});
        readAll(r);
        PQclear(r);
    }
}
BENCHMARK(Libpq_AdvancedSearch)->Unit(benchmark::kMillisecond);

// The same through the trigram index, and a fragment with few cards, beside the same statements in raw libpq.
void Server_SearchIndex(benchmark::State& state, const char* key) {
    if (skipWithoutServer(state)) return;
    Station s(serverBase(QStringLiteral("read")));
    qint64 found = 0;
    for (auto _ : state) found = cardsContaining(*s.infoBase.container(), QString::fromLatin1(key)).rids.size();
    state.counters["found"] = double(found);
}
void Server_SearchIndex_Digits(benchmark::State& state) { Server_SearchIndex(state, "3456"); }
void Server_SearchIndex_Letters(benchmark::State& state) { Server_SearchIndex(state, "ROSS"); }
BENCHMARK(Server_SearchIndex_Digits)->Unit(benchmark::kMillisecond);
BENCHMARK(Server_SearchIndex_Letters)->Unit(benchmark::kMillisecond);

// The statement must take exactly one parameter, and `param` must be in the form it expects: the
// bare fragment for kScanSql, the fragment between percent signs for kLikeSql. Reusing the name
// "search" is no clash, because prepared statements belong to a connection.
void Libpq_Search(benchmark::State& state, const char* sql, const char* param) {
    if (skipWithoutServer(state)) return;
    RawPg raw(serverBase(QStringLiteral("read")));
    raw.prepare("search", sql);
    for (auto _ : state) {
        PGresult* r = raw.run("search", {param});
        state.counters["found"] = double(PQntuples(r));
        readAll(r);
        PQclear(r);
    }
}
// A condition on the result of strpos cannot be answered by a trigram index on k_search, so the
// key of each live card is examined.
const char* const kScanSql = "SELECT rid FROM contatto WHERE deleted = 0 AND strpos(k_search, $1) > 0 ORDER BY rid";
// A pattern open at both ends cannot use an ordinary ordered index, but a trigram index can serve
// it. A "%" or "_" inside the fragment would act as a wildcard; the fragments used here have none.
const char* const kLikeSql = "SELECT rid FROM contatto WHERE k_search LIKE $1 AND deleted = 0 ORDER BY rid";
void Libpq_SearchScan_Digits(benchmark::State& state) { Libpq_Search(state, kScanSql, "3456"); }
void Libpq_SearchIndex_Digits(benchmark::State& state) { Libpq_Search(state, kLikeSql, "%3456%"); }
void Libpq_SearchIndex_Letters(benchmark::State& state) { Libpq_Search(state, kLikeSql, "%ROSS%"); }
BENCHMARK(Libpq_SearchScan_Digits)->Unit(benchmark::kMillisecond);
BENCHMARK(Libpq_SearchIndex_Digits)->Unit(benchmark::kMillisecond);
BENCHMARK(Libpq_SearchIndex_Letters)->Unit(benchmark::kMillisecond);

void Server_MailList(benchmark::State& state) {
    if (skipWithoutServer(state)) return;
    Station s(serverBase(QStringLiteral("read")));
    qint64 n = 0;
    // Asks for event 1, the one that the raw statement of Libpq_MailList picks by its column e01.
    for (auto _ : state) n = inviteeAddresses(*s.infoBase.container(), 1, false).addresses.size();
    state.counters["addresses"] = double(n);
}
BENCHMARK(Server_MailList)->Unit(benchmark::kMillisecond);

void Libpq_MailList(benchmark::State& state) {
    if (skipWithoutServer(state)) return;
    RawPg raw(serverBase(QStringLiteral("read")));
    // The comparison with '' drops blank addresses and NULL ones too, since a comparison with NULL
    // is never true.
    raw.prepare("mail", "SELECT email FROM contatto WHERE deleted = 0 AND e01 = 1 AND trim(email) <> ''");
    for (auto _ : state) {
        PGresult* r = raw.run("mail", {});
        readAll(r);
        PQclear(r);
    }
}
BENCHMARK(Libpq_MailList)->Unit(benchmark::kMillisecond);

void Server_EventStatus(benchmark::State& state) {
    if (skipWithoutServer(state)) return;
    Station s(serverBase(QStringLiteral("read")));
    for (auto _ : state) benchmark::DoNotOptimize(eventTotals(*s.infoBase.container(), 1).invited);
}
BENCHMARK(Server_EventStatus)->Unit(benchmark::kMillisecond);

void Libpq_EventStatus(benchmark::State& state) {
    if (skipWithoutServer(state)) return;
    RawPg raw(serverBase(QStringLiteral("read")));
    // SUM over no rows is NULL, so COALESCE turns the sums into 0 for an event without cards;
    // count(*) needs no such care. An aggregate without GROUP BY gives one row in any case.
    raw.prepare("status", "SELECT count(*), COALESCE(SUM(ce01), 0), COALESCE(SUM(cn01), 0), COALESCE(SUM(np01), 0) "
                          "FROM contatto WHERE deleted = 0 AND e01 = 1");
    for (auto _ : state) {
        PGresult* r = raw.run("status", {});
        readAll(r);
        PQclear(r);
    }
}
BENCHMARK(Libpq_EventStatus)->Unit(benchmark::kMillisecond);

// The rebuild of the server base with 500 cards marked deleted: verified copy, purge, REINDEX, VACUUM (ANALYZE).
void Server_Rebuild(benchmark::State& state) {
    if (skipWithoutServer(state)) return;
    const QString target = serverBase(QStringLiteral("rebuild"));
    for (auto _ : state) {
        // Opening the station and marking the cards stay outside the measured time, which covers
        // only SetInfoBase.
        state.PauseTiming();
        DataSession session;
        InfoBase ib(session);
        ib.openProgramFolder(QDir::tempPath() + QStringLiteral("/zevpg-bench-rebuild-station"));
        printing::furnishLayouts(QDir::tempPath() + QStringLiteral("/zevpg-bench-rebuild-station"));
        ib.openContainer(target);
        Table* cards = ib.open(QStringLiteral("contatto"));
        cards->setOrder(QStringLiteral("v0"));
        cards->first();
        // Two steps after each mark leave a card untouched between marked ones, so the purge meets
        // gaps spread over about 1000 cards and not one solid block. A base with fewer cards ends
        // the loop early through onRow().
        for (int i = 0; i < 500 && cards->onRow(); ++i) {
            cards->markDeleted();
            cards->next();
            cards->next();
        }
        // The marks are committed before the clock resumes, so that the rebuild finds them in the
        // base.
        cards->commit();
        state.ResumeTiming();
        ErrorMonitor monitor;
        const RebuildReport report = SetInfoBase(ib, target, false, true, monitor);
        if (!report.copied) state.SkipWithError(qPrintable(monitor.em_msg));
        state.counters["removed"] = double(report.removed);
    }
}
BENCHMARK(Server_Rebuild)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same work by raw libpq on the same base: the rows of every shared table read in one REPEATABLE READ snapshot and
// written into an SQLite file in one transaction (the verified copy, without its check), then the rows marked deleted
// purged, REINDEX and VACUUM (ANALYZE).
void Libpq_Rebuild(benchmark::State& state) {
    if (skipWithoutServer(state)) return;
    // The purge of Server_Rebuild can leave this base short of its cards; serverBase then migrates
    // it again here, before the loop and so outside the measured time.
    const QString target = serverBase(QStringLiteral("rebuild"));
    const QByteArray file = QFile::encodeName(QDir::tempPath() + QStringLiteral("/zevpg-bench-raw-IBBK.db"));
    for (auto _ : state) {
        state.PauseTiming();
        RawPg raw(target);
        // Takes the first 1000 live cards by number and marks those with an even rid: 500 when
        // their rids run without gaps, in the same alternating pattern as Server_Rebuild.
        raw.exec("UPDATE contatto SET deleted = 1 WHERE rid IN (SELECT rid FROM contatto WHERE deleted = 0 ORDER BY "
                 "cnt_ide LIMIT 1000) AND rid % 2 = 0");
        // A file left by an earlier run would already hold the tables, and CREATE TABLE would fail
        // on them.
        std::remove(file.constData());
        state.ResumeTiming();
        sqlite3* copy = nullptr;
        sqlite3_open(file.constData(), &copy);
        // One transaction around the whole copy; otherwise SQLite would commit, and wait for the
        // disk, at every single insert.
        sqlite3_exec(copy, "BEGIN", nullptr, nullptr, nullptr);
        // REPEATABLE READ keeps one snapshot for the SELECTs of the loop, so the tables are copied
        // as they stood at the same moment even if another session writes meanwhile.
        raw.exec("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
        for (const TableDef* t : schema::sharedTables()) {
            const std::string name = t->name.toStdString();
            // PQexec holds the complete table in memory until PQclear, so the largest shared table
            // sets the memory needed.
            PGresult* rows = PQexec(raw.c, ("SELECT * FROM " + name + " ORDER BY rid").c_str());
            const int columns = PQnfields(rows);
            // Both statements are built from the columns the server returned: for rid and note
            // they end as ("rid", "note") and VALUES (?, ?). The columns are declared without a
            // type, so SQLite keeps the bound text unconverted.
            std::string create = "CREATE TABLE " + name + " (", insert = "INSERT INTO " + name + " VALUES (";
            for (int c = 0; c < columns; ++c) {
                create += std::string(c ? ", " : "") + "\"" + PQfname(rows, c) + "\"";
                insert += c ? ", ?" : "?";
            }
            sqlite3_exec(copy, (create + ")").c_str(), nullptr, nullptr, nullptr);
            sqlite3_stmt* add = nullptr;
            sqlite3_prepare_v2(copy, (insert + ")").c_str(), -1, &add, nullptr);
            for (int row = 0; row < PQntuples(rows); ++row) {
                for (int c = 0; c < columns; ++c)
                    sqlite3_bind_text(add, c + 1, PQgetvalue(rows, row, c), PQgetlength(rows, row, c), SQLITE_STATIC);
                // The bound values are not copied (SQLITE_STATIC): they lie in `rows`, which must
                // therefore stay alive until the statement is finalized.
                sqlite3_step(add);
                sqlite3_reset(add);
            }
            sqlite3_finalize(add);
            PQclear(rows);
        }
        // Must come before the purge: the snapshot's transaction is READ ONLY and would refuse the
        // DELETE.
        raw.exec("COMMIT");
        sqlite3_exec(copy, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(copy);
        long removed = 0;
        for (const TableDef* t : schema::sharedTables()) {
            const std::string name = t->name.toStdString();
            PGresult* r = PQexec(raw.c, ("DELETE FROM " + name + " WHERE deleted = 1").c_str());
            // PQcmdTuples gives the number of deleted rows as text, and an empty text adds 0. The
            // total is over the shared tables and not just the cards.
            removed += std::atol(PQcmdTuples(r));
            PQclear(r);
            // After the DELETE, so that the new indexes are built without the purged rows.
            raw.exec(("REINDEX TABLE " + name).c_str());
        }
        // VACUUM is not allowed inside a transaction block, so it runs by itself once the
        // statements above have been committed.
        raw.exec("VACUUM (ANALYZE)");
        state.counters["removed"] = double(removed);
    }
}
// A single pass, because each one purges the cards it has marked and a second would measure a
// smaller base.
BENCHMARK(Libpq_Rebuild)->Unit(benchmark::kMillisecond)->Iterations(1);

// Four workstations, each its own connection in a thread, storing changes to the same 50 cards at once: a commit
// that meets another's change fails, reads the card again and tries again. Lost updates are the stores counted
// by the workstations that the cards' store counters do not show.
void Server_FourWorkstationsCommitting(benchmark::State& state) {
    if (skipWithoutServer(state)) return;
    const QString target = serverBase(QStringLiteral("write"));
    // Stores per workstation: four of them make 1000 in a pass if none gives up.
    constexpr int kEach = 250;
    for (auto _ : state) {
        // Counted from four threads at once, hence atomic; the totals are read only after the
        // joins.
        std::atomic<long> stored{0}, conflicts{0};
        // The sum of the 50 counters before the threads start. The base keeps its counters from
        // earlier passes and runs, so only the growth says anything.
        long before = 0;
        {
            Station probe(target);
            probe.cards->setOrder(QStringLiteral("v0"));
            for (int n = 1; n <= 50; ++n)
                if (probe.cards->seek(n)) before += probe.cards->integer(QStringLiteral("howmany"));
        }
        QElapsedTimer wall;
        wall.start();
        std::vector<std::thread> threads;
        for (int w = 0; w < 4; ++w)
            threads.emplace_back([&, w] {
                // Built inside the thread, so that the connection is opened, used and closed by
                // the one thread that owns it. Opening it falls within the wall time.
                Station s(target);
                s.cards->setOrder(QStringLiteral("v0"));
                for (int i = 0; i < kEach; ++i) {
                    // Card numbers 1 to 50. Since 7 and 50 share no factor, a workstation visits
                    // all 50 cards in 50 steps, so each card five times in 250. The 13 sets the
                    // workstations apart: at i = 0 they begin at cards 1, 14, 27 and 40, and they
                    // meet on the same cards as their paces drift.
                    const int number = 1 + (i * 7 + w * 13) % 50;
                    // A bound on the retries: a store that fails 50 times is given up and never
                    // counted in `stored`, so it cannot pass for a lost update.
                    for (int attempt = 0; attempt < 50; ++attempt) {
                        if (!s.cards->seek(number)) break;
                        // The new value is the counter plus one, so it must start from the row as
                        // it now stands on the server and not from one read earlier.
                        s.cards->refresh();
                        s.cards->setValue(QStringLiteral("howmany"), s.cards->integer(QStringLiteral("howmany")) + 1);
                        const DbResult r = s.cards->commit();
                        if (r) {
                            ++stored;
                            break;
                        }
                        // Counts every failed commit, whatever its reason, including the last one
                        // of a store that is given up.
                        ++conflicts;
                        s.cards->refresh();
                    }
                }
            });
        // The threads use this pass's variables by reference, so they must have ended before the
        // totals are read and before the variables go out of scope.
        for (auto& t : threads) t.join();
        const double seconds = wall.nsecsElapsed() / 1e9;
        long after = 0;
        // A new station, opened after the joins, reads the counters as they were finally
        // committed.
        Station probe(target);
        probe.cards->setOrder(QStringLiteral("v0"));
        for (int n = 1; n <= 50; ++n)
            if (probe.cards->seek(n)) after += probe.cards->integer(QStringLiteral("howmany"));
        state.counters["commits_per_s"] = double(stored) / seconds;
        state.counters["retries"] = double(conflicts);
        // Each counted store should have raised a counter by one: with 1000 stored and counters
        // grown by 998, two updates were overwritten. Zero means that none was lost.
        state.counters["lost_updates"] = double(stored - (after - before));
    }
}
// Real time, because the work is done in other threads and the CPU time of the main thread, which
// mostly waits in join, would say nothing of it.
BENCHMARK(Server_FourWorkstationsCommitting)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
