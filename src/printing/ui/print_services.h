#pragma once
// What the print dialogs run on for one session: the report runner (whose report variables live as long as the
// session), the preview and printer through the Prompter, the windows hidden during a run, and the context the
// dialogs are opened with.
#include "printing/report_document.h"
#include "printing/report_runner.h"
#include "printing/ui/print_context.h"

#include <QPointer>
#include <QWidget>
#include <memory>

namespace zev {

class Shell;

class PrintServices {
public:
    // `shell` opens the exported file; the wait message is shown and closed by `showWait` and `closeWait`
    // (either may be empty).
    PrintServices(Session& session, InfoBase& infoBase, Prompter& prompter, const Clock& clock, Shell* shell,
                  std::function<void(const QString&)> showWait = {}, std::function<void()> closeWait = {});
    PrintServices(const PrintServices&) = delete;
    PrintServices& operator=(const PrintServices&) = delete;

    PrintContext& context() { return m_context; }
    printing::ReportRunner& runner() { return *m_runner; }
    // What the last run ended with.
    const printing::RunOutcome& lastOutcome() const { return m_last; }

private:
    void run(const printing::ReportRequest& request);
    void hideWindows();
    void showWindows();

    InfoBase& m_infoBase;
    const Clock& m_clock;
    printing::PromptedDisplay m_display;
    std::unique_ptr<printing::ReportRunner> m_runner;
    PrintContext m_context;
    printing::RunOutcome m_last;
    QList<QPointer<QWidget>> m_hidden;
    bool m_hiding = false;
};

// The print dialogs, each shown modal until it is closed.
void print04_lista_contatti(QWidget* parent, PrintContext& context);
void print02_lista_evento(QWidget* parent, PrintContext& context);
void print02_lista_evento_semplice(QWidget* parent, PrintContext& context);
void print03_lista_etichette(QWidget* parent, PrintContext& context);
void print05_lista_telefonate(QWidget* parent, PrintContext& context);
void print06_schedacorrente(QWidget* parent, PrintContext& context);

} // namespace zev
