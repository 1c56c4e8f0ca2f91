#pragma once
// What the print dialogs run on for one session: the report runner (whose report variables live as long as the
// session), the preview and printer through the Prompter, the windows hidden during a run, and the context the
// dialogs are opened with.
#include "core/form_context.h"
#include "printing/report_document.h"
#include "printing/report_runner.h"
#include "printing/ui/print_context.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>
#include <memory>

namespace zev {

class RunProgressWindow;
class Shell;

class PrintServices {
public:
    // `shell` opens the exported file; the wait message is shown and closed by `showWait` and `closeWait`
    // (either may be empty).
    PrintServices(FormContext context, const Clock& clock, Shell* shell,
                  std::function<void(const QString&)> showWait = {}, std::function<void()> closeWait = {});
    ~PrintServices();
    PrintServices(const PrintServices&) = delete;
    PrintServices& operator=(const PrintServices&) = delete;

    PrintContext& context() { return m_context; }
    printing::ReportRunner& runner() { return *m_runner; }
    // What the last run ended with.
    const printing::RunOutcome& lastOutcome() const { return m_last; }
    // A print or an export still running after this long shows its progress, with a button that stops it.
    void setProgressDelay(int ms) { m_progressDelayMs = ms; }
    const RunProgressWindow* progressWindow() const { return m_progress.get(); }

private:
    void run(const printing::ReportRequest& request);
    void hideWindows();
    void showWindows();
    bool progress(qint64 done, qint64 total);

    // The preview window shows the pages of a run and draws them on demand; that drawing shows no progress. The
    // wait message stands until the output has something to show: the preview its first page, the printer choice
    // its page count.
    class PreviewDisplay final : public printing::ReportDisplay {
    public:
        PreviewDisplay(Prompter& prompter, bool& previewing, std::function<void()> closeWait)
            : m_display(prompter), m_previewing(previewing), m_closeWait(std::move(closeWait)) {}
        void preview(printing::ReportPages& pages) override;
        bool print(printing::ReportPages& pages, QString* error) override;

    private:
        printing::PromptedDisplay m_display;
        bool& m_previewing;
        std::function<void()> m_closeWait;
    };
    void closeWait();

    InfoBase& m_infoBase;
    const Clock& m_clock;
    bool m_previewing = false;
    PreviewDisplay m_display;
    std::unique_ptr<printing::ReportRunner> m_runner;
    PrintContext m_context;
    printing::RunOutcome m_last;
    QList<QPointer<QWidget>> m_hidden;
    bool m_hiding = false;
    QElapsedTimer m_runClock;
    int m_progressDelayMs = 1000;
    std::unique_ptr<RunProgressWindow> m_progress;
};

// The print dialogs, each shown modal until it is closed.
void print04_lista_contatti(QWidget* parent, PrintContext& context);
void print02_lista_evento(QWidget* parent, PrintContext& context);
void print02_lista_evento_semplice(QWidget* parent, PrintContext& context);
void print03_lista_etichette(QWidget* parent, PrintContext& context);
void print05_lista_telefonate(QWidget* parent, PrintContext& context);
void print06_schedacorrente(QWidget* parent, PrintContext& context);

} // namespace zev
