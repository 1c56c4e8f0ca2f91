#include "printing/ui/print_services.h"

#include "infobase/infobase.h"
#include "platform/clock.h"
#include "printing/report_context.h"
#include "printing/ui/calls_print_dialog.h"
#include "printing/ui/card_print_dialog.h"
#include "printing/ui/contacts_print_dialog.h"
#include "printing/ui/labels_print_dialog.h"
#include "printing/ui/participants_print_dialog.h"

#include <QApplication>
#include <QMainWindow>

namespace zev {

PrintServices::PrintServices(Session& session, InfoBase& infoBase, Prompter& prompter, const Clock& clock, Shell* shell,
                             std::function<void(const QString&)> showWait, std::function<void()> closeWait)
    : m_infoBase(infoBase), m_clock(clock),
      m_display(prompter), m_context{
                               session, infoBase, prompter, clock, [this](const printing::ReportRequest& r) { run(r); },
                               {}} {
    printing::RunEnvironment env;
    env.programFolder = session.gs_lrp;
    env.prompter = &prompter;
    env.shell = shell;
    env.display = &m_display;
    env.hooks.hideWindows = [this] { hideWindows(); };
    env.hooks.showWait = std::move(showWait);
    env.hooks.closeWait = std::move(closeWait);
    env.hooks.showWindows = [this] { showWindows(); };
    m_runner = std::make_unique<printing::ReportRunner>(std::move(env));
}

void PrintServices::run(const printing::ReportRequest& request) {
    // The workstation may have changed its settings since the last run; the information base may have been rebuilt.
    printing::RunEnvironment& env = m_runner->environment();
    env.container = m_infoBase.container();
    env.workingFolder = printing::workingFolderOf(m_infoBase);
    env.format = printing::exportFormatOf(m_infoBase);
    env.today = m_clock.today();
    m_last = m_runner->runChannel(request, printing::chainContextOf(m_infoBase));
}

void PrintServices::hideWindows() {
    // The windows open when the run began come back when it ends; windows shown since (the wait message) are only
    // hidden when the output begins.
    const bool first = !m_hiding;
    m_hiding = true;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || qobject_cast<QMainWindow*>(window)) continue;
        if (first) m_hidden.append(window);
        window->hide();
    }
}

void PrintServices::showWindows() {
    for (const QPointer<QWidget>& window : std::as_const(m_hidden))
        if (window) window->show();
    m_hidden.clear();
    m_hiding = false;
}

namespace {

template <typename Dialog, typename... Extra> void openDialog(QWidget* parent, PrintContext& context, Extra... extra) {
    Dialog dialog(parent, context, extra...);
    dialog.runModal();
}

} // namespace

void print04_lista_contatti(QWidget* parent, PrintContext& context) {
    openDialog<ContactsPrintDialog>(parent, context);
}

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
