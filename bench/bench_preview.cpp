// The preview of the full address book on 100,000 cards, as a person waits for it: from the channel button to page 1
// on the screen (the runner's work table and result, the pages counted by a pass that draws nothing, page 1 drawn at
// screen size), and a page in the middle of the list drawn when the person jumps to it.
#include "printing/default_layouts.h"
#include "bench_fixture.h"
#include "infobase/infobase.h"
#include "printing/report_context.h"
#include "printing/report_document.h"
#include "printing/report_runner.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace zev;
using namespace zev::bench;
using namespace zev::printing;

namespace {

// What the preview window does with the pages: counts them and draws the page asked for on a screen-sized picture.
class ScreenDisplay final : public ReportDisplay {
public:
    int page = 0;  // the page to draw, -1: the middle one
    int pages = 0; // counted
    double countMs = 0;
    double drawMs = 0;
    bool drawn = false;

    bool aside = false; // as the window does with a long list: page 1 drawn while the pages are counted aside
    double firstPageMs = 0; // from the preview's start to page 1 drawn

    void preview(ReportPages& rows) override {
        ReportDocument doc(rows);
        if (aside) {
            previewAside(doc);
            return;
        }
        QElapsedTimer t;
        t.start();
        pages = doc.pageCount();
        countMs = t.nsecsElapsed() / 1e6;
        t.restart();
        const double dpm = 96 / 25.4;
        QImage image(int(210 * dpm), int(297 * dpm), QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(int(dpm * 1000));
        image.setDotsPerMeterY(int(dpm * 1000));
        image.fill(Qt::white);
        QPainter painter(&image);
        drawn = doc.paintPage(page < 0 ? pages / 2 : page, painter, dpm);
        drawMs = t.nsecsElapsed() / 1e6;
    }
    bool print(ReportPages&, QString*) override { return false; }

    void previewAside(ReportDocument& doc) {
        QElapsedTimer t;
        t.start();
        drawn = doc.countsAside();
        if (!drawn) return;
        doc.startCounting({});
        const double dpm = 96 / 25.4;
        QImage image(int(210 * dpm), int(297 * dpm), QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(int(dpm * 1000));
        image.setDotsPerMeterY(int(dpm * 1000));
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            drawn = doc.paintPage(0, painter, dpm);
        }
        firstPageMs = t.nsecsElapsed() / 1e6;
        pages = doc.pageCount(); // waits for the count
        countMs = t.nsecsElapsed() / 1e6;
        image.fill(Qt::white);
        QPainter painter(&image);
        drawn = drawn && pages > 0 && doc.paintPage(0, painter, dpm); // page 1 again, with its count
        drawMs = t.nsecsElapsed() / 1e6 - countMs;
    }
};

struct PreviewDesk {
    DataSession session;
    InfoBase infoBase{session};
    QTemporaryDir programFolder;
    ScreenDisplay display;
    std::unique_ptr<ReportRunner> runner;
    PreviewDesk() {
        const QString folder = programFolder.path() + QLatin1Char('/');
        infoBase.openProgramFolder(folder);
        printing::furnishLayouts(folder);
        infoBase.openContainer(seededFolder());
        for (const QString& name : InfoBase::slotOrder())
            infoBase.open(name);
        RunEnvironment env;
        env.container = infoBase.container();
        env.programFolder = folder;
        env.display = &display;
        runner = std::make_unique<ReportRunner>(std::move(env));
    }
};

void previewOfTheAddressBook(benchmark::State& state, int page, bool aside = false) {
    PreviewDesk desk;
    desk.display.page = page;
    desk.display.aside = aside;
    ReportRequest request;
    request.kind = ReportKind::Contacts;
    request.channel = Channel::Preview;
    const ChainContext context = chainContextOf(desk.infoBase);
    for (auto _ : state) {
        const RunOutcome out = desk.runner->runChannel(request, context);
        if (!out.ok() || !desk.display.drawn) {
            state.SkipWithError("the preview did not draw its page");
            return;
        }
    }
    state.counters["pages"] = desk.display.pages;
    state.counters["count_ms"] = desk.display.countMs;
    state.counters["draw_ms"] = desk.display.drawMs;
    if (aside) state.counters["first_page_ms"] = desk.display.firstPageMs;
    state.counters["rss_MB"] = residentMegabytes();
}

void BM_PreviewFirstPage(benchmark::State& state) {
    previewOfTheAddressBook(state, 0);
}
// Page 1 drawn while the pages are counted on another thread; first_page_ms is what the person waits for once the
// work table is made, count_ms when "di N" appears.
void BM_PreviewFirstPageAside(benchmark::State& state) {
    previewOfTheAddressBook(state, 0, true);
}
void BM_PreviewMiddlePage(benchmark::State& state) {
    previewOfTheAddressBook(state, -1);
}

} // namespace

BENCHMARK(BM_PreviewFirstPage)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PreviewFirstPageAside)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PreviewMiddlePage)->Unit(benchmark::kMillisecond)->Iterations(3);
