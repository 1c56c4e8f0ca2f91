// The import of a list of 100,000 rows (a CSV in Windows-1252 with eight columns) into an empty information base:
// read, planned with a key field and stored in its one transaction, as the wizard and zev-admin do it; beside
// it the same rows inserted by raw SQL in one transaction on the same kind of file.
#include "bench_fixture.h"
#include "importing/field_mapping.h"
#include "importing/import_plan.h"
#include "importing/import_run.h"
#include "infobase/connection/paths.h"
#include "infobase/infobase.h"
#include "infobase/tables/schema.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace zev;
using namespace zev::bench;

namespace {

constexpr int kRows = 100000;

// Written anew once per process, over any list left by an earlier run.
const QString& listFile() {
    static const QString path = [] {
        const QString p = QDir::tempPath() + QStringLiteral("/zev-bench-import.csv");
        QFile f(p);
        if (f.open(QIODevice::WriteOnly)) {
            // Each accented letter is a single byte here, as in Windows-1252; toLatin1 below gives
            // the same bytes for the rows.
            f.write("Cognome;Nome;Ente;Indirizzo;CAP;Citt\xE0;Telefono;E-mail\r\n");
            // Row 1000 has Cognome1000, number 30 after the first name, CAP 47001 and telephone
            // 0543 101000. Surname, telephone and e-mail differ in every row, while the other
            // columns repeat.
            for (int i = 0; i < kRows; ++i)
                f.write(QStringLiteral("Cognome%1;Nom\xE8%2;Comune di Forl\xEC %3;Via Roma %4;%5;Citt\xE0 %6;0543 %7;p%8@example.it\r\n")
                            .arg(i).arg(i % 97).arg(i % 500).arg(i % 300).arg(47000 + i % 999).arg(i % 80).arg(100000 + i).arg(i)
                            .toLatin1());
        }
        return p;
    }();
    return path;
}

void Import100kRows(benchmark::State& state) {
    // Fetched before the loop, so that writing the list is not timed.
    const QString file = listFile();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString folder = paths::folder(dir.path());
        {
            // The new base is made in a session of its own that ends with this block; the import
            // then opens a base that already exists.
            DataSession data;
            InfoBase ib(data);
            ib.openProgramFolder(folder);
            ib.openContainer(folder, InfoBase::Opening::Create);
        }
        DataSession data;
        InfoBase ib(data);
        ib.openProgramFolder(folder);
        ib.openContainer(folder);
        state.ResumeTiming();
        const importing::ImportSource source = importing::readImportFile(file);
        importing::ImportMapping mapping = importing::automaticMapping(source.headings);
        // Every row has its own address and the base starts empty, so no row can match another by
        // this key and all of them must become new cards.
        mapping.keyField = fields::contatto::email;
        const importing::ImportPlan plan = importing::planAgainstBase(ib, source, mapping);
        const importing::ImportOutcome out =
            importing::runImport(ib, plan, {file, QStringLiteral("BENCH"), QDateTime::currentDateTime(), false});
        // A count below kRows means that some rows did not become cards, and the time would not be
        // that of the full list.
        if (!out.stored() || out.created != kRows) state.SkipWithError(qPrintable(out.message + out.why.text));
        state.PauseTiming();
        // The peak is that of the whole process since its start or last reset, so benchmarks run
        // earlier in the same process can raise it.
        state.counters["peak_MB"] = peakResidentMegabytes();
        // The timer has to be running when the loop ends, because the library stops it there
        // itself.
        state.ResumeTiming();
    }
}
BENCHMARK(Import100kRows)->Unit(benchmark::kSecond)->Iterations(1);

void Raw_Insert100kRows(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString folder = paths::folder(dir.path());
        {
            // The program creates the file here too, so the raw inserts meet the same table
            // definition as the import.
            DataSession data;
            InfoBase ib(data);
            ib.openProgramFolder(folder);
            ib.openContainer(folder, InfoBase::Opening::Create);
        }
        RawDb raw(paths::infoBaseFile(folder));
        state.ResumeTiming();
        // One transaction for all rows, as in the import; otherwise each insert would be a commit
        // of its own.
        raw.exec("BEGIN IMMEDIATE");
        sqlite3_stmt* s = raw.prepare("INSERT INTO contatto (cnt_ide, cognome, nome, ente, indirizzo, cap, citta, teluff, "
                                      "email, k_v1, k_v2, k_search) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (int i = 0; i < kRows; ++i) {
            const QByteArray t = QByteArray::number(i);
            sqlite3_bind_int64(s, 1, i + 1);
            // The eleven text columns all get the row number as text: i = 41 stores cnt_ide 42 and
            // "41" everywhere else. SQLite must take its own copy, since t is gone after this
            // pass.
            for (int c = 2; c <= 12; ++c) sqlite3_bind_text(s, c, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            sqlite3_step(s);
            // A stepped statement must be reset before new values can be bound to it.
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
        raw.exec("COMMIT");
    }
}
BENCHMARK(Raw_Insert100kRows)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
