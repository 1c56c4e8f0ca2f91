#include "shell/ui/wiring.h"

#include "cards/email_cart.h"
#include "cards/mail_handover.h"
#include "cards/ui/card_copy_dialog.h"
#include "cards/ui/card_form.h"
#include "cards/ui/card_notes_dialog.h"
#include "cards/ui/card_search_dialog.h"
#include "cards/ui/name_lookup_dialog.h"
#include "infobase/environment.h"
#include "cards/web_link.h"
#include "events/ui/gsets_dialog.h"
#include "platform/desktop_mail.h"
#include "platform/desktop_shell.h"
#include "platform/mail_client.h"
#include "platform/ui/qt_clipboard.h"
#include "settings/workstation_settings.h"
#include "shell/menu_model.h"
#include "shell/session_start.h"
#include "shell/ui/common_dialogs.h"
#include "shell/ui/main_window.h"
#include "shell/ui/menu_bar.h"
#include "shell/ui/session_runner.h"

#include <QPointer>

namespace zev {


struct WiredServices {
    explicit WiredServices(const Clock& clock) : mail(shell, clock) {}
    DesktopShell shell;
    QtClipboard clipboard;
    DesktopMail mail;
    MailDiagnostics mailDiagnostics;
    ApiEnv api;
};

void WiredServicesDeleter::operator()(WiredServices* services) const { delete services; }

namespace {

void wireSettings(SessionRunner& runner) {
    runner.commands().set(QString::fromLatin1(command_id::gsets), [&runner] {
        QWidget* parent = runner.window();
        openGsets(parent, runner.session(), runner.infoBase(), runner.prompter(),
                  [&runner, parent](const QString& question) { return decision(parent, question, runner.session()); });
    });
}

CardFormHooks cardFormHooks(SessionRunner& runner, WiredServices& services, QPointer<QWidget>* form) {
    CardFormHooks h;
    Session& session = runner.session();
    InfoBase& infoBase = runner.infoBase();
    Prompter& prompter = runner.prompter();
    Table* cards = infoBase.table(QStringLiteral("contatto"));
    h.addToCart = [&session, cards] { addCardToEmailCart(session, *cards); };
    h.emptyCart = [&session, &prompter] { emptyEmailCart(session, prompter); };
    h.copyCart = [&session, &services, &prompter] { copyEmailCart(session, services.clipboard, prompter); };
    h.sendMail = [&session, &infoBase, &prompter, &services] {
        openMailClient(session, infoBase, prompter, services.mail, services.mailDiagnostics);
    };
    h.openWebSite = [cards, &prompter, &services] {
        openCardWebSite(*cards, prompter, services.shell, services.mailDiagnostics);
    };
    h.openNotes = [form, &session, &infoBase, &prompter] { usm_zev_note(*form, session, infoBase, prompter); };
    h.copyCard = [form, &session, &infoBase, &prompter, &services] {
        usm_exchange_data(*form, session, infoBase, prompter, services.clipboard);
    };
    h.nameLookup = [form, &session, &infoBase, &prompter](const QString& v1Key) {
        runNameLookup(*form, session, infoBase, prompter, kLookupByName, v1Key);
    };
    h.setMenuContext = [&runner](const QString& context) { runner.setMenuContext(context); };
    h.releaseForm = [&runner] { runner.closeManagerForm(); };
    h.decision = [form, &session](const QString& question) { return decision(*form, question, session); };
    h.closingCheck = [&infoBase] {
        if (Table* memory = infoBase.memory()) applyClosingCheck(*memory);
    };
    return h;
}

} // namespace

Wiring wireSubsystems(SessionRunner& runner) {
    Wiring services(new WiredServices(runner.clock()));
    WiredServices* s = services.get();
    runner.onCommandsReady = [&runner, s] {
        s->api = GetAPIEnv(s->shell);
        wireSettings(runner);
        runner.forms().set(QString::fromLatin1(kContextCards), [&runner, s](QWidget* parent) -> QWidget* {
            auto* holder = new QPointer<QWidget>();
            auto* form = new CardForm(parent, runner.session(), runner.infoBase(), runner.data(), runner.prompter(),
                                      runner.clock(), cardFormHooks(runner, *s, holder));
            *holder = form;
            QObject::connect(form, &QObject::destroyed, [holder] { delete holder; });
            QObject::connect(form, &CardForm::commandsChanged, runner.window(), &MainWindow::commandsChanged);
            QObject::connect(runner.menu(), &MenuBar::commandDone, form, &CardForm::refreshCard);
            return form;
        });
    };
    runner.getCard = [&runner] {
        WaitWindowIndicator wait(runner.session(), runner.window());
        return GetCard(runner.window(), runner.session(), runner.infoBase(), runner.prompter(), &wait, runner.clock());
    };
    runner.diagnosticLines = [s] {
        return QStringList{QStringLiteral("[Posta]"),
                           QStringLiteral("ultimo errore = %1").arg(s->mailDiagnostics.lastError()),
                           QStringLiteral("errori = %1").arg(s->mailDiagnostics.failures())};
    };
    return services;
}

} // namespace zev
