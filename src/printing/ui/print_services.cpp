/*
 * Runs the requests of the print dialogs and looks after what stands on the screen meanwhile: the
 * wait message, the progress window and the hidden windows. The constructor gives the dialogs a
 * context whose run function leads back to run, and gives the report runner hooks that lead back
 * to this object. Each run first refreshes the runner's environment from the information base,
 * then hands over the request and drops the progress window at the end. Preview and printing go
 * through a wrapper around the pages that closes the wait message at the right moment. The
 * functions at the end open one dialog each and return when it is closed.
 */
#include "printing/ui/print_services.h"

#include "infobase/infobase.h"
#include "platform/clock.h"
#include "printing/report_context.h"
#include "printing/ui/calls_print_dialog.h"
#include "printing/ui/card_print_dialog.h"
#include "printing/ui/contacts_print_dialog.h"
#include "printing/ui/labels_print_dialog.h"
#include "printing/ui/participants_print_dialog.h"
#include "printing/ui/run_progress_window.h"

#include <QApplication>
#include <QMainWindow>

namespace zev {

// The context, the display and the hooks hold lambdas that capture this, so the object must stay
// at its address while any of them can be called. The closeWait parameter hides the method of the
// same name, hence the explicit this in the display's lambda. The empty last member leaves the
// context without a date picker.
PrintServices::PrintServices(FormContext context, const Clock& clock, Shell* shell,
                             std::function<void(const QString&)> showWait, std::function<void()> closeWait)
    : m_infoBase(context.infoBase), m_clock(clock),
      m_display(context.prompter, m_previewing, [this] { this->closeWait(); }),
      m_context{context.session,
                context.infoBase,
                context.prompter,
                clock,
                [this](const printing::ReportRequest& r) { run(r); },
                {}} {
    const Session& session = context.session;
    Prompter& prompter = context.prompter;
    printing::RunEnvironment env;
    env.programFolder = session.gs_lrp;
    env.prompter = &prompter;
    env.shell = shell;
    env.display = &m_display;
    env.hooks.hideWindows = [this] { hideWindows(); };
    env.hooks.showWait = std::move(showWait);
    env.hooks.closeWait = std::move(closeWait);
    env.hooks.showWindows = [this] { showWindows(); };
    env.hooks.progress = [this](qint64 done, qint64 total) { return progress(done, total); };
    // The runner is made last, from the finished environment; closeWait tests for it because the
    // display's callback exists earlier.
    m_runner = std::make_unique<printing::ReportRunner>(std::move(env));
}

// Defined where RunProgressWindow is a complete type, which the unique_ptr needs in order to
// delete it.
PrintServices::~PrintServices() = default;

namespace {

// The pages of a run, which close the wait message once the window they go to has something to show.
class WaitClosingPages final : public printing::ReportPages {
public:
    // FirstPage keeps the message up through a successful count, until a page has been rendered;
    // Counted lets it go as soon as the count is done.
    enum class Until { FirstPage, Counted };
    // Both the pages and the callback are held by reference, so the wrapper must not outlive the
    // call that made it.
    WaitClosingPages(printing::ReportPages& pages, const std::function<void()>& closeWait, Until until)
        : m_pages(pages), m_closeWait(closeWait), m_until(until) {}
    const printing::Layout& layout() const override { return m_pages.layout(); }
    qint64 rows() const override { return m_pages.rows(); }
    printing::RenderResult render(printing::PageCanvas& canvas) override { return shown(m_pages.render(canvas)); }
    printing::RenderResult render(printing::PageCanvas& canvas, int knownPageCount) override {
        return shown(m_pages.render(canvas, knownPageCount));
    }
    printing::RenderResult count() override {
        // With FirstPage, a good count of 12 pages leaves the message up, while a count of 0
        // closes it.
        printing::RenderResult r = m_pages.count();
        // Pages that cannot be counted, or none, have nothing to show: the window says so next.
        if (m_until == Until::Counted || !r.ok || r.pages == 0) close();
        return r;
    }
    printing::RenderResult renderBeforeCount(printing::PageCanvas& canvas) override {
        return shown(m_pages.renderBeforeCount(canvas));
    }
    // Counting through a counter passes straight on and does not touch the wait message.
    std::unique_ptr<Counter> counter() override { return m_pages.counter(); }
    void counted(Counter& counter, const printing::RenderResult& result) override { m_pages.counted(counter, result); }
    QString title() const override { return m_pages.title(); }
    void printerChosen(const QString& printer) override { m_pages.printerChosen(printer); }

private:
    // The argument is the result of a rendering already done, so the message covers the time the
    // page takes. A failed rendering closes it too.
    printing::RenderResult shown(printing::RenderResult r) {
        close();
        return r;
    }
    void close() {
        // The callback runs at most once for each wrapper, however many pages are rendered.
        if (m_open && m_closeWait) m_closeWait();
        m_open = false;
    }
    printing::ReportPages& m_pages;
    const std::function<void()>& m_closeWait;
    Until m_until;
    bool m_open = true;
};

} // namespace

void PrintServices::PreviewDisplay::preview(printing::ReportPages& pages) {
    m_previewing = true;
    WaitClosingPages shown(pages, m_closeWait, WaitClosingPages::Until::FirstPage);
    m_display.preview(shown);
    m_previewing = false;
}

bool PrintServices::PreviewDisplay::print(printing::ReportPages& pages, QString* error) {
    // The message goes when the count ends, or at the first rendering if that comes earlier.
    WaitClosingPages shown(pages, m_closeWait, WaitClosingPages::Until::Counted);
    return m_display.print(shown, error);
}

void PrintServices::closeWait() {
    if (m_runner && m_runner->environment().hooks.closeWait) m_runner->environment().hooks.closeWait();
}

// Returns true to let the run go on and false to ask it to stop. With the preview flag up there is
// no progress window and no stop request.
bool PrintServices::progress(qint64 done, qint64 total) {
    if (m_previewing) return true;
    if (!m_progress) {
        // The clock starts in run, so a short run never opens the window. With a delay of 2000 ms,
        // a call at 1500 ms returns here and one at 2100 ms goes on to create it.
        if (m_runClock.elapsed() < m_progressDelayMs) return true;
        // The progress window takes the wait message's place, which would stand above it.
        closeWait();
        m_progress = std::make_unique<RunProgressWindow>();
        m_progress->show();
    }
    m_progress->setProgress(done, total);
    // The window is application-modal: of all the input waiting, only its stop button is taken.
    QApplication::processEvents();
    // Read after the events are processed, so a click that was still waiting counts in this same
    // call.
    return !m_progress->stopRequested();
}

void PrintServices::run(const printing::ReportRequest& request) {
    // The workstation may have changed its settings since the last run; the information base may have been rebuilt.
    printing::RunEnvironment& env = m_runner->environment();
    env.container = m_infoBase.container();
    env.workingFolder = printing::workingFolderOf(m_infoBase);
    env.format = printing::exportFormatOf(m_infoBase);
    env.homeCountry = printing::homeCountryOf(m_infoBase);
    env.today = m_clock.today();
    // Started after the settings are read, so that reading them does not use up the progress
    // delay.
    m_runClock.start();
    m_last = m_runner->runChannel(request, printing::chainContextOf(m_infoBase));
    // progress takes an existing window as a sign that the delay has passed, so the next run must
    // begin without one.
    m_progress.reset();
}

void PrintServices::hideWindows() {
    // The windows open when the run began come back when it ends; windows shown since (the wait message) are only
    // hidden when the output begins.
    const bool first = !m_hiding;
    m_hiding = true;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // Windows already invisible are left out, or showWindows would bring up something the user
        // had not open. Main windows stay visible throughout.
        if (!window->isVisible() || qobject_cast<QMainWindow*>(window)) continue;
        // The wait message stays up until the output has something to show; the screen is never left empty.
        if (window->objectName() == QLatin1String("infomsg")) continue;
        if (first) m_hidden.append(window);
        window->hide();
    }
}

void PrintServices::showWindows() {
    // The list holds guarded pointers, which turn null when a window is destroyed during the run;
    // those are passed over.
    for (const QPointer<QWidget>& window : std::as_const(m_hidden))
        if (window) window->show();
    m_hidden.clear();
    // Lets the next hideWindows call record a new list.
    m_hiding = false;
}

namespace {

// The dialog lives on the stack, which works because runModal returns only once it has finished.
// Extra arguments follow the parent and the context into the constructor.
template <typename Dialog, typename... Extra> void openDialog(QWidget* parent, PrintContext& context, Extra... extra) {
    Dialog dialog(parent, context, extra...);
    dialog.runModal();
}

} // namespace

void print04_lista_contatti(QWidget* parent, PrintContext& context) {
    openDialog<ContactsPrintDialog>(parent, context);
}

// Shares its dialog class with the simple list below; the kind alone decides which controls and
// which report the user gets.
void print02_lista_evento(QWidget* parent, PrintContext& context) {
    openDialog<ParticipantsPrintDialog>(parent, context, ParticipantsPrintDialog::Kind::Detailed);
}

void print02_lista_evento_semplice(QWidget* parent, PrintContext& context) {
    openDialog<ParticipantsPrintDialog>(parent, context, ParticipantsPrintDialog::Kind::Simple);
}

void print03_lista_etichette(QWidget* parent, PrintContext& context) {
    openDialog<LabelsPrintDialog>(parent, context);
}

void print05_lista_telefonate(QWidget* parent, PrintContext& context) {
    openDialog<CallsPrintDialog>(parent, context);
}

void print06_schedacorrente(QWidget* parent, PrintContext& context) {
    openDialog<CardPrintDialog>(parent, context);
}

} // namespace zev
