#pragma once
// The report runner: one for every list of the system.
//
//   ReportRunner runner(environment);            // one per session: the report variables live in it
//   runner.setWorkstation(workingFolderOf(ib), exportFormatOf(ib));   // before a run: MEMORY as it is now
//   runner.runChannel(request);                  // a channel button: windows hidden, wait message, printing,
//                                                // windows shown again
//   runner.printing(chainFor(request, context), Channel::Export, destination);   // `printing` alone
//   runner.runToFile(chain, "out.pdf");          // zev-admin report: .pdf renders the layout, .xls/.xlsx export
//
// A run copies the shared table into a work table of the workstation's cache/ (never of the information base),
// writes the final result of the chain's filter steps in its order there, and hands it a batch of rows at a time
// to one channel: the preview window or the printer (through the ReportDisplay the forms give), or a spreadsheet
// file that the shell then opens. An empty final result shows "Non ci sono informazioni" and outputs nothing.
// Every message goes through the Prompter, the file is opened through the Shell, the windows are hidden and the
// wait message shown through RunHooks: the runner includes no form.
#include "platform/prompter.h"
#include "printing/layout.h"
#include "printing/page_canvas.h"
#include "printing/report_chain.h"
#include "printing/report_renderer.h"
#include "printing/report_request.h"
#include "printing/spreadsheet_export.h"

#include <QDate>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

namespace zev {
class Database;
class Prompter;
class Shell;
} // namespace zev

namespace zev::printing {

// The steps of the run sequence that belong to the forms; any of them may be left empty.
struct RunHooks {
    std::function<void()> hideWindows;
    std::function<void(const QString& text)> showWait;
    // Rows done of the total, now and then during a long run; false asks to stop it.
    std::function<bool(qint64 done, qint64 total)> progress;
    std::function<void()> closeWait;
    std::function<void()> showWindows;
};

// The pages of one run, for the preview window and the printer: the layout drawn over the final result on any
// canvas, as often as asked. A preview draws the pages it shows and gives nullptr painters for the others; its
// canvas's wants() ends the run after the last page it wants (RenderResult::partial, `pages` still the total).
class ReportPages {
public:
    virtual ~ReportPages() = default;
    virtual const Layout& layout() const = 0;
    virtual qint64 rows() const = 0;
    virtual RenderResult render(PageCanvas& canvas) = 0;
    // As render(), with the page count that a counting pass gave, so that a preview drawing one page at a time
    // does not count them again.
    virtual RenderResult render(PageCanvas& canvas, int knownPageCount) {
        (void)knownPageCount;
        return render(canvas);
    }
    // The pages, from a pass that places the bands and draws none.
    virtual RenderResult count();
    // As render(), before the count is known: PageCount prints kPendingPageCount and the column sizes are those
    // known so far, so that the first pages show at once; they are drawn again once counted().
    virtual RenderResult renderBeforeCount(PageCanvas& canvas) { return render(canvas); }
    // A count that runs on another thread while this one draws, reading the rows through a connection of its own
    // and learning into a memo of its own; nullptr when the pages count only on this thread (count()).
    class Counter {
    public:
        virtual ~Counter() = default;
        // On the counting thread; `stop` set ends it early (RenderResult::stopped).
        virtual RenderResult run(const std::atomic<bool>& stop) = 0;
    };
    virtual std::unique_ptr<Counter> counter() { return nullptr; }
    // Back on this thread once `counter` has run: the passes to come take what it learnt.
    virtual void counted(Counter& counter, const RenderResult& result) {
        (void)counter;
        (void)result;
    }
    // The name of the run for the preview's title and the print job.
    virtual QString title() const { return layout().name; }
    // The printer the pages are about to go to: labels move by its calibration offset (an empty name: none).
    virtual void printerChosen(const QString& printer) { (void)printer; }
};

// The preview window and the printer, given by the forms (tests give a fake). Both are called while the wait
// message stands (the display may close it; the sequence closes it again at its end) and after the empty check.
class ReportDisplay {
public:
    virtual ~ReportDisplay() = default;
    // "PREVIEW": shows the pages; returns when the window is closed.
    virtual void preview(ReportPages& pages) = 0;
    // "PRINT": the printer choice, then the pages to the printer. False when the choice was cancelled (nothing
    // printed, no message); a printing fault is told by `error`.
    virtual bool print(ReportPages& pages, QString* error) = 0;
};

struct RunEnvironment {
    Database* container = nullptr; // the information base
    QString programFolder;         // layouts/, cache/ and pictures
    QString workingFolder;         // MEMORY.garbage: the export folder when the destination is empty
    SpreadsheetFormat format = SpreadsheetFormat::Xls; // the workstation's choice of export format
    Prompter* prompter = nullptr;                      // nullptr: messages only in the outcome
    Shell* shell = nullptr;                            // opens the exported file; nullptr: not opened
    ReportDisplay* display = nullptr;                  // preview and printer
    RunHooks hooks;
    QDate today; // the export's file date and the pages' date; today when not set
    // The office's own country (gmemory.hcountry): an address in it is printed without a country line.
    QString homeCountry = QStringLiteral("ITALIA");
    // The threads that draw a long PDF file (runToFile); 0: as many as the machine has cores, up to eight; 1: one.
    int pdfThreads = 0;
};

struct RunOutcome {
    enum class Status { Done, Empty, Cancelled, Stopped, Failed };
    Status status = Status::Failed;
    QString message; // what was shown (or would have been) for Empty and Failed; the cut-cells notice
    QString detail;  // the store's or the system's own text of a failure, for the diagnostics only
    qint64 rows = 0;
    int pages = 0;
    QString file; // the exported or rendered file
    int sheets = 0;
    int cutCells = 0;
    bool ok() const { return status == Status::Done; }
};

// The empty-result message, as the dialogs show it.
inline const QString kEmptyResultTitle = QStringLiteral("ATTENZIONE !!!");
inline const QString kEmptyResultText = QStringLiteral("Non ci sono informazioni\nrelative a quanto specificato.");
inline const QString kWaitText = QStringLiteral("Operazioni in corso ...");
// After an export that no program of the desktop opens.
inline const QString kSavedText = QStringLiteral(
    "Il documento esportato è stato salvato in:\r%1\rNessun programma di questo computer apre i file di questo tipo.");

class ReportRunner {
public:
    explicit ReportRunner(RunEnvironment environment);
    ~ReportRunner();

    // A channel button of a print dialog: the whole sequence for the request, its chain built with `context`.
    RunOutcome runChannel(const ReportRequest& request, const ChainContext& context);
    // `printing`: sets the report variables, builds the chain's result, checks it and outputs it by the channel;
    // `destination` is the export's folder field.
    RunOutcome printing(const ReportChain& chain, Channel channel, const QString& destination = {});
    // The command line: the chain's result to `file`, a .pdf rendered with the layout, a .xls or .xlsx exported
    // (the shell does not open it). No message box: the outcome says what happened.
    RunOutcome runToFile(const ReportChain& chain, const QString& file);

    // The final result of the chain, built afresh, to read row by row (the chain's fields, in its order).
    std::unique_ptr<RowSource> result(const ReportChain& chain, QString* error = nullptr);
    // The rows kept after each filter step of the chain, in order, on a work table rebuilt for it (for tests and
    // for a person checking a list).
    QList<qint64> stepCounts(const ReportChain& chain, QString* error = nullptr);

    // What the runs see of the workstation; the session brings it up to date before a run (the settings may have
    // changed the working folder or the export format since the last one).
    RunEnvironment& environment() { return m_env; }

    // The workstation's working folder and export format as its settings hold them now (workingFolderOf,
    // exportFormatOf in report_context.h); a dialog calls it before each run, since the settings may change.
    void setWorkstation(const QString& workingFolder, SpreadsheetFormat format) {
        m_env.workingFolder = workingFolder;
        m_env.format = format;
    }

    // The session-wide report variables: a run sets its chain's and leaves the others as they were.
    const ReportVariables& variables() const { return m_variables; }
    // The work file of a chain in cache/.
    QString workFile(const ReportChain& chain) const;

private:
    struct Built;
    std::unique_ptr<Built> build(const ReportChain& chain, QString& error);
    std::unique_ptr<Built> build(const ReportChain& chain, const report_work::Source& source, QString& error,
                                 QString* detail = nullptr);
    RunOutcome fail(const QString& message, bool show, const QString& detail = {});
    // A message box of the run, once the wait message is closed.
    void tell(PromptIcon icon, const QString& text);
    RunOutcome exportTo(Built& built, const ReportChain& chain, const QString& path, bool show);

    RunEnvironment m_env;
    ReportVariables m_variables;
};

// The export's path for a chain: destination rule and file name rule.
QString exportPath(const ReportChain& chain, const QString& destination, const QString& workingFolder,
                   const QString& programFolder, SpreadsheetFormat format, const QDate& today);

// Draws the pages onto a PDF file (the command line, the preview's "save as PDF").
RenderResult renderPdf(ReportPages& pages, const QString& file);

} // namespace zev::printing
