// The prints on 100,000 cards as a user waits for them, through the very runner of the dialogs: all cards exported
// to .XLS and to .XLSX (beside raw SQL writing the same rows as CSV, and LibreOffice converting that CSV when it
// is installed), the full address book to PDF with its peak resident memory, the first page of the preview,
// and the invitation labels with barcodes of the largest event (about 20,000 cards) to PDF.
#include "bench_fixture.h"
#include "printing/default_layouts.h"
#include "infobase/infobase.h"
#include "infobase/connection/paths.h"
#include "infobase/tables/schema.h"
#include "printing/report_context.h"
#include "printing/report_runner.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace zev;
using namespace zev::bench;
using namespace zev::printing;

namespace {

// Runs report chains over the seeded cards and reports their time with counters for rows, pages,
// file size and memory. One PrintDesk, made on first use by desk(), holds the open base, the
// output folder and the runner, and the benchmarks share it, so a change to its runner's
// environment lasts until it is undone. A ReportRequest becomes a ReportChain through chain(), and
// runToFile() sends that chain to a file whose name is all that tells the runner the format. The
// preview benchmark uses a runner of its own with a display that draws page 1, and the CSV
// yardstick reads the base through RawDb.
struct PrintDesk {
    // The session must stay declared before infoBase, which is constructed from it. Destruction
    // runs the other way, so the runner goes first and the session last.
    DataSession data;
    InfoBase infoBase{data};
    QTemporaryDir out;
    std::unique_ptr<ReportRunner> runner;

    PrintDesk() {
        const QString folder = seededFolder();
        infoBase.openProgramFolder(folder);
        printing::furnishLayouts(folder);
        infoBase.openContainer(folder);
        for (const QString& name : InfoBase::slotOrder()) infoBase.open(name);
        // The path is joined without a separator, so seededFolder() has to end with a slash.
        copyDefaultLayouts(QStringLiteral(":/zev/layouts"), folder + QStringLiteral("layouts"));
        // The environment is filled only after openContainer(), because it takes the container
        // from infoBase.
        RunEnvironment env;
        env.container = infoBase.container();
        env.programFolder = folder;
        runner = std::make_unique<ReportRunner>(env);
    }
    ReportChain chain(const ReportRequest& r) { return chainFor(r, chainContextOf(infoBase)); }
};

// Built at the first call and kept until the program ends. Callers reach it before their timing
// loop, so opening the base is not counted in any result.
PrintDesk& desk() {
    static PrintDesk d;
    return d;
}

void runToFile(benchmark::State& state, const ReportChain& chain, const QString& name) {
    PrintDesk& d = desk();
    const QString file = d.out.filePath(name);
    const double before = peakResidentMegabytes();
    // Declared outside the loop because the counters below need the outcome of the last pass. A
    // failed run returns before any counter is set.
    RunOutcome out;
    for (auto _ : state) {
        out = d.runner->runToFile(chain, file);
        if (!out.ok()) {
            state.SkipWithError(qPrintable(out.message));
            return;
        }
    }
    state.counters["rows"] = double(out.rows);
    // A run that reports no pages gets no pages counter at all, instead of a misleading zero.
    if (out.pages) state.counters["pages"] = out.pages;
    // Bytes to binary megabytes: 52,428,800 / 1048576 is 50.
    state.counters["file_MB"] = QFileInfo(file).size() / 1048576.0;
    state.counters["peak_RSS_MB"] = peakResidentMegabytes();
    // Reported beside the final peak to show whether this run raised it. Equal values mean that
    // the run stayed below a peak reached earlier in the process.
    state.counters["peak_before_MB"] = before;
}

// The work table and the final result alone, before any channel.
void BuildAllCardsResult(benchmark::State& state) {
    PrintDesk& d = desk();
    const ReportChain chain = d.chain(ReportRequest{});
    qint64 rows = 0;
    for (auto _ : state) rows = d.runner->result(chain)->count();
    state.counters["rows"] = double(rows);
}
// Each repetition calls the function again for a single pass, and the library adds mean, median
// and deviation. The shared desk survives between repetitions, so only the work inside the loop is
// repeated.
BENCHMARK(BuildAllCardsResult)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void ExportAllCardsXls(benchmark::State& state) {
    runToFile(state, desk().chain(ReportRequest{}), QStringLiteral("lista.xls"));
}
BENCHMARK(ExportAllCardsXls)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void ExportAllCardsXlsx(benchmark::State& state) {
    runToFile(state, desk().chain(ReportRequest{}), QStringLiteral("lista.xlsx"));
}
BENCHMARK(ExportAllCardsXlsx)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// The yardstick: the same rows read by raw SQL and written as CSV, which LibreOffice then converts.
QString writeCsv(const QString& file) {
    RawDb raw(zev::paths::infoBaseFile(seededFolder()));
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    QByteArray header;
    // Every name is followed by a semicolon, and chop(1) takes off the last one: "a;b;" becomes
    // "a;b".
    for (const FieldDef& f : schema::contatto().fields) header += f.name.toUtf8() + ';';
    header.chop(1);
    out.write(header + '\n');
    QStringList names;
    // The same field list in the same order gives the header and the SELECT, which keeps titles
    // and values in line. The quotes let a field bear a name that is an SQL keyword.
    for (const FieldDef& f : schema::contatto().fields) names << QLatin1Char('"') + f.name + QLatin1Char('"');
    const QByteArray sql = QStringLiteral("SELECT %1 FROM contatto WHERE deleted = 0 ORDER BY k_v1")
                               .arg(names.join(QLatin1Char(',')))
                               .toUtf8();
    sqlite3_stmt* s = raw.prepare(sql.constData());
    const int columns = sqlite3_column_count(s);
    QByteArray line;
    while (sqlite3_step(s) == SQLITE_ROW) {
        line.clear();
        for (int c = 0; c < columns; ++c) {
            QByteArray v(reinterpret_cast<const char*>(sqlite3_column_text(s, c)), sqlite3_column_bytes(s, c));
            // Every value is quoted and its inner quotes are doubled, so a"b is written as "a""b",
            // and a semicolon or line break inside a value does not split the row. A NULL becomes
            // an empty quoted field. The last column ends with the line break instead of a
            // semicolon.
            line += '"' + v.replace('"', "\"\"") + '"' + (c + 1 < columns ? ';' : '\n');
        }
        out.write(line);
    }
    sqlite3_finalize(s);
    // Returns the path it was given. The QFile is flushed and closed as the function ends, so a
    // caller can then measure or convert the whole file.
    return file;
}

void Raw_AllCardsToCsv(benchmark::State& state) {
    const QString file = desk().out.filePath(QStringLiteral("lista.csv"));
    for (auto _ : state) writeCsv(file);
    state.counters["file_MB"] = QFileInfo(file).size() / 1048576.0;
}
BENCHMARK(Raw_AllCardsToCsv)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void LibreOffice_CsvToXls(benchmark::State& state) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        state.SkipWithError("soffice is not installed (Debian libreoffice-calc-nogui)");
        // After SkipWithError this loop makes no pass.
        for (auto _ : state) {}
        return;
    }
    PrintDesk& d = desk();
    // Written before the loop, so only the conversion is timed. The semicolons and double quotes
    // that writeCsv() uses must agree with codes 59 and 34 in the import filter below.
    const QString csv = writeCsv(d.out.filePath(QStringLiteral("lista.csv")));
    QTemporaryDir profile;
    for (auto _ : state) {
        QProcess p;
        // A profile of its own, so that no office session of the machine is touched; UTF-8, semicolons.
        p.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + profile.path(), QStringLiteral("--headless"),
                          QStringLiteral("--infilter=CSV:59,34,76"), QStringLiteral("--convert-to"),
                          QStringLiteral("xls"), QStringLiteral("--outdir"), d.out.path(), csv});
        // Waits up to ten minutes, in place of the 30 seconds that Qt allows by default.
        p.waitForFinished(600000);
        if (p.exitCode() != 0) state.SkipWithError("soffice failed");
    }
    // soffice names its result after the input, so lista.csv becomes lista.xls in the output
    // folder, replacing a file of that name left by the export benchmark.
    state.counters["file_MB"] = QFileInfo(d.out.filePath(QStringLiteral("lista.xls"))).size() / 1048576.0;
}
BENCHMARK(LibreOffice_CsvToXls)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2);

void AddressBookPdf(benchmark::State& state) {
    runToFile(state, desk().chain(ReportRequest{}), QStringLiteral("rubrica.pdf"));
}
BENCHMARK(AddressBookPdf)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2);

// The same document drawn on one thread, as the yardstick of the threads.
void AddressBookPdfOneThread(benchmark::State& state) {
    PrintDesk& d = desk();
    // This changes the runner that all users of desk() share. The value is put back to 0 after the
    // run, and since runToFile() also returns normally after a failed run, that line is reached
    // then too; without it later PDF benchmarks would stay on one thread.
    d.runner->environment().pdfThreads = 1;
    runToFile(state, d.chain(ReportRequest{}), QStringLiteral("rubrica-1.pdf"));
    d.runner->environment().pdfThreads = 0;
}
BENCHMARK(AddressBookPdfOneThread)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2);

// The preview's first page: the list built, the pages counted, page 1 drawn at screen resolution.
class FirstPageCanvas : public PageCanvas {
public:
    // Sizes the picture from the layout's page at 96 dots per inch, about 3.78 per millimetre. An
    // A4 page of 210 x 297 mm gives 793 x 1122 pixels, the fractions cut off.
    bool begin(const Layout& layout, QString*) override {
        const QSizeF mm = layout.pageSizeMm();
        m_image = QImage(int(mm.width() * kDpmm), int(mm.height() * kDpmm), QImage::Format_RGB32);
        return true;
    }
    // Gives a painter for index 0 only and null for every other page, in agreement with wants().
    // The picture must already have its size from begin().
    QPainter* beginPage(int index) override {
        if (index != 0) return nullptr;
        m_image.fill(Qt::white);
        m_painter = std::make_unique<QPainter>(&m_image);
        return m_painter.get();
    }
    // Destroying the painter ends the drawing, which has to happen before the picture is filled or
    // replaced again.
    void endPage() override { m_painter.reset(); }
    bool finish(QString*) override { return true; }
    double dotsPerMm() const override { return kDpmm; }
    bool wants(int index) const override { return index == 0; }

private:
    static constexpr double kDpmm = 96 / 25.4;
    QImage m_image;
    // Declared after m_image so that it is destroyed first; a painter must not outlive the picture
    // it draws on.
    std::unique_ptr<QPainter> m_painter;
};

// Receives the pages from the runner and renders them to a canvas that lasts for one preview. The
// result is kept as a member so that the page count can be read after the loop. Printing is
// refused, since only the preview channel is used here.
class FirstPageDisplay : public ReportDisplay {
public:
    void preview(ReportPages& pages) override {
        FirstPageCanvas canvas;
        result = pages.render(canvas);
    }
    bool print(ReportPages&, QString*) override { return false; }
    RenderResult result;
};

void FirstPreviewPage(benchmark::State& state) {
    PrintDesk& d = desk();
    // Declared before the runner, whose environment holds a plain pointer to it, so that it
    // outlives the runner.
    FirstPageDisplay display;
    RunEnvironment env;
    env.container = d.infoBase.container();
    env.programFolder = seededFolder();
    env.display = &display;
    // A separate runner on the same open container, which leaves the environment of the shared
    // desk without a display.
    ReportRunner runner(env);
    const ReportChain chain = d.chain(ReportRequest{});
    for (auto _ : state) {
        if (!runner.printing(chain, Channel::Preview).ok()) state.SkipWithError("preview failed");
    }
    state.counters["pages"] = display.result.pages;
}
BENCHMARK(FirstPreviewPage)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// The barcode labels of the largest event: the runner's invitation chain with one more step.
void InvitationLabelsPdf(benchmark::State& state) {
    ReportRequest r;
    r.kind = ReportKind::Invitations;
    ReportChain chain = desk().chain(r);
    FilterStep invited;
    invited.result = QStringLiteral("inviti01");
    invited.what = QStringLiteral("e01");
    invited.active = true;
    // Keeps the cards whose e01 equals 1: a card with 0 there gets no label.
    report_work::Condition c;
    c.kind = report_work::Condition::Kind::NumberEquals;
    c.field = QStringLiteral("e01");
    c.number = 1;
    invited.conditions = {c};
    // The step has to be added before the run, which takes the finished chain and does not change
    // it. It goes after the steps the invitation request already brought.
    chain.steps << invited;
    runToFile(state, chain, QStringLiteral("inviti.pdf"));
}
BENCHMARK(InvitationLabelsPdf)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2);

} // namespace
