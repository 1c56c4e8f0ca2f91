/*
 * Opens the start-up's dialogs over the active window and hands their answers back to the session
 * driver. The banner is the one thing kept between calls: while it exists, the login dialog takes
 * it as parent.
 */
#include "shell/ui/session_dialogs.h"

#include "access/ui/first_admin_dialog.h"
#include "access/ui/login_dialog.h"
#include "settings/ui/sets_dialog.h"
#include "shell/ui/topgate.h"

#include <QApplication>

namespace zev {

WidgetSessionDialogs::WidgetSessionDialogs(Prompter& prompter, const Clock& clock) : m_prompter(prompter), m_clock(clock) {}

// Deleting the banner through its unique_ptr needs the complete Topgate type, which is included
// here.
WidgetSessionDialogs::~WidgetSessionDialogs() = default;

AccessChoice WidgetSessionDialogs::access(const Session& session) {
    AccessForm form(session.gs_imago, installationOrganisation(), QApplication::activeWindow());
    form.exec();
    return form.choice();
}

void WidgetSessionDialogs::settings(Session& session, InfoBase& infoBase) {
    openSets(QApplication::activeWindow(), {session, infoBase, m_prompter}, SetsOpenedFrom::AccessForm);
}

bool WidgetSessionDialogs::firstAdministrator(const Session& session, InfoBase& infoBase) {
    return askFirstAdministrator(QApplication::activeWindow(), infoBase, m_prompter, m_clock, session.gs_imago);
}

void WidgetSessionDialogs::showTopgate(const Session& session) {
    m_topgate = std::make_unique<Topgate>(session.gs_imago, session.vrelease);
    m_topgate->show();
}

void WidgetSessionDialogs::hideTopgate() { m_topgate.reset(); }

QString WidgetSessionDialogs::login(const Session& session, InfoBase& infoBase, const QString& userCode,
                                    const QString& lastRole) {
    // A login against the verified copy comes before the banner is shown, so the active window is
    // the parent then. The station kind follows the session passed in: a caller that clears
    // gs_isserver gets kClientStation.
    const LoginServices services{infoBase, m_prompter, m_clock, session.gs_imago};
    return zev::login(m_topgate ? m_topgate.get() : QApplication::activeWindow(), services,
                      QStringLiteral("Digitare i codici di accesso riservati"), 1,
                      session.gs_isserver ? kServerStation : kClientStation, userCode, QString(), lastRole);
}

} // namespace zev
