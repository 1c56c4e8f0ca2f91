/*
 * Fills the session runner's commands, form factories and callbacks with lambdas that open dialogs
 * and forms. wireSubsystems creates the shared services at once but leaves commands and forms to
 * onCommandsReady, since printing needs the information base open. The menu commands ask the
 * runner for its window when they run, not when they are registered. The lambdas hold the runner
 * by reference and the services by reference or raw pointer, so both must outlive the last call.
 */
#include "shell/ui/wiring.h"

#include "calls/ui/agenda_form.h"
#include "checkin/ui/door_screen.h"
#include "checkin/ui/event_chart_panel.h"
#include "cards/email_cart.h"
#include "cards/mail_handover.h"
#include "access/rights.h"
#include "access/ui/users_form.h"
#include "cards/ui/card_copy_dialog.h"
#include "cards/ui/card_form.h"
#include "cards/ui/card_notes_dialog.h"
#include "cards/ui/card_search_dialog.h"
#include "cards/ui/name_lookup_dialog.h"
#include "shell/environment.h"
#include "infobase/tables/schema.h"
#include "cards/web_link.h"
#include "events/ui/event_status_dialog.h"
#include "events/ui/gsets_dialog.h"
#include "importing/ui/duplicates_dialog.h"
#include "importing/ui/import_dialog.h"
#include "platform/desktop_mail.h"
#include "platform/desktop_shell.h"
#include "platform/mail_client.h"
#include "platform/ui/qt_clipboard.h"
#include "privacy/ui/history_dialog.h"
#include "printing/ui/print_services.h"
#include "reflists/ui/ref_list_dialog.h"
#include "settings/workstation_settings.h"
#include "shell/menu_model.h"
#include "shell/session_start.h"
#include "shell/ui/common_dialogs.h"
#include "shell/ui/main_window.h"
#include "shell/ui/menu_bar.h"
#include "shell/ui/session_runner.h"
#include "utilities/ui/date_picker.h"

#include <QPointer>

namespace zev {


// Member order matters, because C++ initialises in this order and destroys in reverse:
// desktopShell must exist before shell is bound to it, and shell before mail is built on it.
// printing stands last, so it is destroyed first, while the shell it was given is still alive.
struct WiredServices {
    WiredServices(const Clock& clock, Shell* given) : shell(given ? *given : desktopShell), mail(shell, clock) {}
    DesktopShell desktopShell;
    Shell& shell;
    QtClipboard clipboard;
    DesktopMail mail;
    MailDiagnostics mailDiagnostics;
    ApiEnv api;
    std::unique_ptr<PrintServices> printing; // made once the information base is open
};

// Defined here because delete needs the complete type, which the header only declares.
void WiredServicesDeleter::operator()(WiredServices* services) const { delete services; }

namespace {

EventStatusExtras eventStatusExtras(SessionRunner& runner, const FormContext& forms);

void wireSettings(SessionRunner& runner) {
    runner.commands().set(QString::fromLatin1(command_id::gsets), [&runner] {
        QWidget* parent = runner.window();
        // The question callback copies parent, which is a local variable, but asks the runner for
        // its session only when the question comes up.
        openGsets(parent, runner.formContext(),
                  [&runner, parent](const QString& question) { return decision(parent, question, runner.session()); });
    });
}

// The Stampa pad's lists; the call list's command has closed the manager form already (the menu does it).
void wirePrinting(SessionRunner& runner, WiredServices& services) {
    services.printing = std::make_unique<PrintServices>(
        runner.formContext(), runner.clock(), &services.shell,
        [&runner](const QString& text) { infomsg(text, runner.session(), runner.window()); }, [] { closeInfomsg(); });
    // The commands below keep this reference to the context of the PrintServices just made.
    // Replacing services.printing without registering them again would leave them with a dead
    // reference.
    PrintContext& context = services.printing->context();
    context.pickDate = [&runner](QWidget* parent, const QDate& start) {
        return runDatePicker(parent, start, runner.clock());
    };
    const std::pair<const char*, void (*)(QWidget*, PrintContext&)> commands[] = {
        {command_id::print03_lista_etichette, print03_lista_etichette},
        {command_id::print02_lista_evento_semplice, print02_lista_evento_semplice},
        {command_id::print02_lista_evento, print02_lista_evento},
        {command_id::print04_lista_contatti, print04_lista_contatti},
        {command_id::print05_lista_telefonate, print05_lista_telefonate},
    };
    // The lambda copies the function pointer with open = open, because C++17 does not let it
    // capture a structured binding by name, and the table is gone when this function returns.
    for (const auto& [id, open] : commands)
        runner.commands().set(QString::fromLatin1(id), [&runner, &context, open = open] { open(runner.window(), context); });
}

// One of the lists the printing subsystem knows, through the session's report runner.
std::function<void(bool)> printHook(WiredServices& services, printing::ReportKind kind) {
    // The flag picks the channel: true gives Preview, false gives Printer. printing is tested on
    // each run, so a hook used before printing exists does nothing.
    return [&services, kind](bool preview) {
        if (!services.printing) return;
        printing::ReportRequest request;
        request.kind = kind;
        request.channel = preview ? printing::Channel::Preview : printing::Channel::Printer;
        services.printing->context().run(request);
    };
}

// "Archivi di Base" (the menu has closed the manager form already) and the user administration.
void wireReferenceLists(SessionRunner& runner, WiredServices& services) {
    // This lambda is a local, so the commands that need it capture a copy. It refers only to the
    // runner and the services, which live on after this function returns.
    const auto hooks = [&runner, &services](printing::ReportKind kind) {
        RefListHooks h;
        h.decision = [&runner](const QString& question) {
            return decision(runner.window(), question, runner.session());
        };
        h.print = printHook(services, kind);
        return h;
    };
    runner.commands().set(QString::fromLatin1(command_id::usm_category), [&runner, hooks] {
        usm_category(runner.window(), runner.formContext(), hooks(printing::ReportKind::Categories));
    });
    runner.commands().set(QString::fromLatin1(command_id::usm_classify), [&runner, hooks] {
        usm_classify(runner.window(), runner.formContext(), hooks(printing::ReportKind::Classes));
    });
    runner.commands().set(QString::fromLatin1(command_id::usm_import), [&runner] {
        importing::usm_import(runner.window(), runner.formContext(), runner.clock());
    });
    runner.commands().set(QString::fromLatin1(command_id::usm_duplicates), [&runner] {
        importing::usm_duplicates(runner.window(), runner.formContext(), runner.clock());
    });
    runner.commands().set(QString::fromLatin1(command_id::usm_door), [&runner] {
        eventStatusExtras(runner, runner.formContext()).openDoor(runner.window(), 0);
    });
    runner.commands().set(QString::fromLatin1(command_id::users), [&runner, &services] {
        // Only the administrator's bar offers it; the command itself asks again, whoever runs it.
        const Session& session = runner.session();
        if (session.gs_viewonly || !isAdministratorRole(session.gs_ruolo)) return;
        UsersFormHooks h;
        h.decision = [&runner](const QString& question) {
            return decision(runner.window(), question, runner.session());
        };
        const std::function<void(bool)> print = printHook(services, printing::ReportKind::Users);
        // The form's print hook takes no flag, so true is fixed here: the user list goes to the
        // preview channel, not straight to the printer.
        h.print = [print] { print(true); };
        users(runner.window(), runner.formContext(), runner.clock(), std::move(h));
    });
}

// The door of an event and its chart, offered by the event status summary.
EventStatusExtras eventStatusExtras(SessionRunner& runner, const FormContext& forms) {
    EventStatusExtras extras;
    // The lambdas copy forms, since the parameter may refer to a temporary that is gone by the
    // time a hook runs.
    extras.openDoor = [&runner, forms](QWidget* parent, int event) {
        DoorHooks hooks;
        // A lookup that ends with anything but SUCCESS gives 0, whatever its cardId holds.
        hooks.findByName = [forms](QWidget* lookupParent) -> qint64 {
            const LookupResult found = runNameLookup(lookupParent, forms, kLookupByName, QString());
            return found.result == SUCCESS ? found.cardId : 0;
        };
        runDoorScreen(parent, forms, runner.clock(), std::move(hooks), event);
    };
    extras.chart = [forms](QWidget* parent, int event) -> QWidget* { return new EventChartPanel(forms, event, parent); };
    return extras;
}

// The holder behind form is still empty here, because the hooks are built before the CardForm that
// receives them. Hooks that need a parent read *form when they run; copying its value now would
// give them a null parent for good.
CardFormHooks cardFormHooks(SessionRunner& runner, WiredServices& services, QPointer<QWidget>* form) {
    CardFormHooks h;
    Session& session = runner.session();
    InfoBase& infoBase = runner.infoBase();
    Prompter& prompter = runner.prompter();
    const FormContext forms = runner.formContext();
    // Looked up once and dereferenced later by addToCart and openWebSite, so the table must exist
    // now and stay in place as long as the hooks are used.
    Table* cards = infoBase.table(tables::contatto);
    h.addToCart = [&session, cards] { addCardToEmailCart(session, *cards); };
    h.emptyCart = [&session, &prompter] { emptyEmailCart(session, prompter); };
    h.copyCart = [&session, &services, &prompter] { copyEmailCart(session, services.clipboard, prompter); };
    h.sendMail = [&session, &infoBase, &prompter, &services] {
        openMailClient(session, infoBase, prompter, services.mail, services.mailDiagnostics);
    };
    h.openWebSite = [cards, &prompter, &services] {
        openCardWebSite(*cards, prompter, services.shell, services.mailDiagnostics);
    };
    h.openNotes = [form, forms] { usm_zev_note(*form, forms); };
    h.copyCard = [form, forms, &services] { usm_exchange_data(*form, forms, services.clipboard); };
    h.openHistory = [form, forms] { usm_history(*form, forms); };
    h.nameLookup = [form, forms](const QString& v1Key) { runNameLookup(*form, forms, kLookupByName, v1Key); };
    h.setMenuContext = [&runner](const QString& context) { runner.setMenuContext(context); };
    h.releaseForm = [&runner] { runner.closeManagerForm(); };
    h.decision = [form, &session](const QString& question) { return decision(*form, question, session); };
    h.printCard = [form, &services] {
        if (services.printing) print06_schedacorrente(*form, services.printing->context());
    };
    h.pickDate = [form, &runner](const QDate& start) { return runDatePicker(*form, start, runner.clock()); };
    h.eventStatus = [form, &session, &infoBase, &prompter, &runner, forms](int event) {
        runEventStatus(
            *form, infoBase, prompter, event, session.gs_imago,
            [&infoBase] {
                // Without a memory table the closing check is skipped.
                if (Table* memory = infoBase.memory()) applyClosingCheck(*memory);
            },
            eventStatusExtras(runner, forms));
    };
    return h;
}

CallHooks callHooks(SessionRunner& runner) {
    CallHooks h;
    Session& session = runner.session();
    // These hooks receive their parent with each call, so they need no holder. Only the result
    // code goes back; the cardId found is dropped.
    h.nameLookup = [context = runner.formContext()](QWidget* parent, const QString& v1Key) {
        return runNameLookup(parent, context, kLookupByName, v1Key).result;
    };
    h.decision = [&session](QWidget* parent, const QString& question) { return decision(parent, question, session); };
    h.pickDate = [&runner](QWidget* parent, const QDate& start) {
        return runDatePicker(parent, start, runner.clock());
    };
    return h;
}

} // namespace

Wiring wireSubsystems(SessionRunner& runner, Shell* shell) {
    Wiring services(new WiredServices(runner.clock(), shell));
    // The lambdas keep this raw pointer because services is a local. Returning it passes on the
    // ownership without moving the object, so the address stays good.
    WiredServices* s = services.get();
    runner.onCommandsReady = [&runner, s] {
        s->api = GetAPIEnv(s->shell);
        wireSettings(runner);
        wirePrinting(runner, *s);
        wireReferenceLists(runner, *s);
        runner.forms().set(QString::fromLatin1(kContextCards), [&runner, s](QWidget* parent) -> QWidget* {
            // The form wants its hooks in the constructor, and the hooks want the form as parent.
            // The heap holder breaks that circle: its address goes into the hooks first, and it is
            // filled right after construction.
            auto* holder = new QPointer<QWidget>();
            auto* form = new CardForm(parent, runner.formContext(), runner.data(), runner.clock(),
                                      cardFormHooks(runner, *s, holder));
            *holder = form;
            // Frees the holder once per form. The signal comes from the QObject destructor, after
            // CardForm's own members are gone.
            QObject::connect(form, &QObject::destroyed, [holder] { delete holder; });
            QObject::connect(form, &CardForm::commandsChanged, runner.window(), &MainWindow::commandsChanged);
            // With the form as receiver, Qt drops this connection when the form is deleted, so a
            // later menu command cannot reach a dead form.
            QObject::connect(runner.menu(), &MenuBar::commandDone, form, &CardForm::refreshCard);
            return form;
        });
        runner.forms().set(QString::fromLatin1(kContextCalls), [&runner](QWidget* parent) -> QWidget* {
            return new AgendaForm(parent, runner.formContext(), runner.data(), runner.clock(), callHooks(runner));
        });
    };
    runner.getCard = [&runner] {
        // The indicator is a local, so it lasts through the whole of GetCard and is destroyed when
        // the callback returns.
        WaitWindowIndicator wait(runner.session(), runner.window());
        return GetCard(runner.window(), runner.formContext(), &wait, runner.clock());
    };
    runner.diagnosticLines = [s] {
        return QStringList{QStringLiteral("[Posta]"),
                           QStringLiteral("ultimo errore = %1").arg(s->mailDiagnostics.lastError()),
                           QStringLiteral("errori = %1").arg(s->mailDiagnostics.failures())};
    };
    // The caller must keep this answer as long as the runner may use its callbacks; dropping it
    // deletes the services that s points to.
    return services;
}

} // namespace zev
