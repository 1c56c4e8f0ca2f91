#include "shell/ui/session_runner.h"

#include "printing/default_layouts.h"

#include "core/save_messages.h"
#include "shell/environment.h"
#include "infobase/connection/paths.h"
#include "infobase/tables/schema.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "core/failure_log.h"
#include "shell/diagnostics.h"
#include "shell/menu_model.h"
#include "shell/qt_translations.h"
#include "shell/session_start.h"
#include "shell/ui/common_dialogs.h"
#include "shell/ui/endwork_dialog.h"
#include "shell/ui/hot_keys.h"
#include "shell/ui/main_window.h"
#include "shell/ui/menu_bar.h"
#include "shell/ui/opening_wait_window.h"
#include "settings/ui/sets_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <utility>

namespace zev {

SessionRunner::SessionRunner(SessionDialogs& dialogs, Prompter& prompter, const Clock& clock)
    : m_dialogs(dialogs), m_prompter(prompter), m_clock(clock), m_infoBase(std::make_unique<InfoBase>(m_data)) {}

SessionRunner::~SessionRunner() {
    if (m_hotKeys) qApp->removeEventFilter(m_hotKeys.get());
    if (m_form) delete m_form.data();
    m_menu.reset();
    m_window.reset();
}

SessionRunner::Start SessionRunner::fail(const QString& text) {
    m_prompter.stop(text);
    return Start::Failed;
}

SessionRunner::Start SessionRunner::start(const QString& programFolder) {
    // 1-5: folders, hot keys, the main window.
    setProgramFolders(m_session, programFolder);
    QDir().mkpath(m_session.gs_lrp);
    QDir::setCurrent(m_session.gs_lrp);
    installHotKeys();
    installQtTranslations();
    // 6-7: MEMORY and the start values. Without MEMORY this is the workstation's very first start.
    const bool firstStart = !QFileInfo::exists(paths::memoryFile(m_session.gs_lrp));
    DbResult r = m_infoBase->openProgramFolder(m_session.gs_lrp);
    if (!r) {
        noteFailure(QStringLiteral("Cartella di programma"), r);
        return fail(QStringLiteral("Cartella di programma %1 non disponibile:\r%2").arg(m_session.gs_lrp, reasonText(r)));
    }
    // A layout that cannot be brought up to date is no reason to refuse the session: a print that needs it says so.
    printing::furnishLayouts(m_session.gs_lrp);
    m_window = std::make_unique<MainWindow>(m_session.gs_lrp);
    // Maximised; the geometry first, for desktops without a window manager that would maximise it.
    if (QScreen* screen = QGuiApplication::primaryScreen()) m_window->setGeometry(screen->availableGeometry());
    m_window->showMaximized();
    m_openingWait = std::make_unique<OpeningWaitWindow>(m_session, m_window.get());
    m_infoBase->setOpeningWait(m_openingWait.get(), m_openingPatienceMs);
    setStartValues(m_session, *m_infoBase);

    // 8: the access form.
    const AccessChoice choice = m_dialogs.access(m_session);
    Table* memory = m_infoBase->memory();
    if (choice == AccessChoice::Settings) {
        m_dialogs.settings(m_session, *m_infoBase);
    } else {
        memory->commit();
        if (choice == AccessChoice::ConsultOnly) m_session.gs_viewonly = true;
    }
    // 9-10: the information base, with only users and gmemory opened before the login.
    afterAccessForm(m_session, *m_infoBase);
    // The settings form has asked itself whether to make a base where there is none, and its answer stands.
    if (!openInformationBase(firstStart && choice != AccessChoice::Settings)) return Start::Failed;
    // A verification at the opening has put MEMORY in place again.
    memory = m_infoBase->memory();

    // 11-14: the user values, the banner and the login loop (not in a consult-only session).
    if (m_session.gs_viewonly) {
        startConsultOnly(m_session, *m_infoBase);
    } else {
        m_session.gs_username.clear();
        m_session.gs_new = m_session.gs_modify = m_session.gs_kill = true;
        if (m_admittedRecord.isEmpty() && usersEmpty() && !m_dialogs.firstAdministrator(m_session, *m_infoBase))
            return Start::Ended;
        m_dialogs.showTopgate(m_session);
        for (;;) {
            // The person admitted against the verified copy is admitted by the base restored from it.
            const QString record =
                !m_admittedRecord.isEmpty()
                    ? std::exchange(m_admittedRecord, QString())
                    : m_dialogs.login(m_session, *m_infoBase, memory->text(fields::memory::uname).trimmed(),
                                      memory->text(fields::memory::uprofile).trimmed());
            const LoginStep step = takeLoginRecord(m_session, record);
            if (step == LoginStep::Quit) {
                m_dialogs.hideTopgate();
                return Start::Ended;
            }
            if (step == LoginStep::Admitted) break;
        }
        m_dialogs.hideTopgate();
        rememberLogin(m_session, *m_infoBase, m_data);
    }

    // 16: the environment, with the verification and rebuild when they were asked for, and every table.
    WaitWindowIndicator wait(m_session, m_window.get());
    const CustomEnvOutcome env = SetCustomEnv(*m_infoBase, InfoBaseLocation::parse(m_session.gs_infopath), m_session.gs_ibcheck,
                                              m_session.gs_isserver, m_monitor, &wait);
    // What the verification found and did, a restore with the copy's time above all, is told to the office.
    if (env.verified && !env.verification.message.isEmpty())
        m_prompter.exclamation(QStringLiteral("Verifica Base Informativa"), env.verification.message);
    if (!env.opened) {
        noteFailure(QStringLiteral("Apertura della Base Informativa"), env.opened);
        return fail(QStringLiteral("Base Informativa non disponibile:\r%1").arg(reasonText(env.opened)));
    }

    // 17-19: the commands, and the first pass of the manager loop always leads to the card file.
    m_menu = std::make_unique<MenuBar>(m_window.get(), m_session, m_commands, *this);
    registerCommands();
    m_session.gs_manager.clear();
    managerPass();
    return Start::Running;
}

bool SessionRunner::openInformationBase(bool firstStart) {
    bool verified = false;
    for (;;) {
        // Read once from the settings: what the start-up does next depends on whether it is a folder or a server.
        const InfoBaseLocation where = InfoBaseLocation::parse(m_session.gs_infopath);
        const InfoBase::Opening opening = mayCreateDefaultBase(firstStart, m_session, where)
                                              ? InfoBase::Opening::Create
                                              : InfoBase::Opening::Existing;
        const DbResult r = m_infoBase->openContainer(where, opening);
        if (r) {
            if (m_infoBase->open(tables::users) && m_infoBase->open(tables::gmemory)) return true;
            fail(QStringLiteral("Tabelle degli utenti non disponibili in %1").arg(where.display()));
            return false;
        }
        // A damaged base is no question of the settings: it is said so, with its verified copy and the way back.
        if (r.kind == DbResult::Kind::Damaged && where.isFolder()) {
            m_monitor.record(errors::Corrupted, r.text); // the driver's own words, for the diagnostics
            if (!repairDamagedBase(where, verified)) return false;
            verified = true;
            continue;
        }
        // A base that cannot be had is said so, with its folder; the settings may point at the right one.
        if (m_prompter.message(PromptIcon::Stop, QStringLiteral("ATTENZIONE !!!"), baseUnavailableText(where, r),
                               PromptButtons::YesNo) != PromptAnswer::Yes)
            return false;
        m_dialogs.settings(m_session, *m_infoBase);
        afterAccessForm(m_session, *m_infoBase);
        firstStart = false;
    }
}

bool SessionRunner::repairDamagedBase(const InfoBaseLocation& where, bool verifiedBefore) {
    const VerifiedCopy copy = verifiedCopyOf(where);
    const QString title = QStringLiteral("ATTENZIONE !!!");
    // The verification is a right of a person who logs in; a consult-only session has no login. Without a sound
    // copy, or once the verification has run in vain, there is nothing more this start can do.
    if (m_session.gs_viewonly || !copy.sound || verifiedBefore) {
        m_prompter.message(PromptIcon::Stop, title,
                           damagedBaseText(where, copy.moment, DamagedBaseOffer::CallAdministrator));
        return false;
    }
    if (m_prompter.message(PromptIcon::Stop, title,
                           damagedBaseText(where, copy.moment, DamagedBaseOffer::Verification),
                           PromptButtons::YesNo) != PromptAnswer::Yes)
        return false;
    if (!admitOnVerifiedCopy(where)) return false;
    WaitWindowIndicator wait(m_session, m_window.get());
    wait.showWait(QStringLiteral("Operazioni in corso ..."));
    const VerifyReport report = verifyInformationBase(*m_infoBase, where, m_monitor);
    wait.hideWait();
    // What the verification found in detail is in the diagnostics (the error monitor); the office reads the outcome.
    const QString outcome = damagedBaseVerifiedText(report);
    if (!outcome.isEmpty()) m_prompter.exclamation(QStringLiteral("Verifica Base Informativa"), outcome);
    if (!report.passed()) m_admittedRecord.clear();
    return report.passed();
}

bool SessionRunner::admitOnVerifiedCopy(const InfoBaseLocation& where) {
    // The copy is opened from a private duplicate in the workstation's cache: a login there changes nothing.
    QTemporaryDir work(m_session.gs_lrp + QStringLiteral("cache/verifica-XXXXXX"));
    DataSession data;
    InfoBase copy(data);
    if (!work.isValid() || !openVerifiedCopy(copy, where, work.path())) {
        m_prompter.stop(QStringLiteral("La copia verificata della Base Informativa non può essere letta: verifica non "
                                       "eseguita.\rRivolgersi all'amministratore della Base Informativa."));
        return false;
    }
    Table* users = copy.open(tables::users);
    if (!users) return false;
    // A base without users has nobody whose right could be checked: its first administrator is made after it.
    if (users->count() == 0) return true;
    // As a workstation that is no server: neither the verification box nor a password change, which the copy
    // would lose.
    Session asked = m_session;
    asked.gs_isserver = false;
    Table* memory = m_infoBase->memory();
    const QString userCode = memory ? memory->text(fields::memory::uname).trimmed() : QString();
    const QString lastRole = memory ? memory->text(fields::memory::uprofile).trimmed() : QString();
    for (;;) {
        const QString record = m_dialogs.login(asked, copy, userCode, lastRole);
        Session probe = m_session;
        switch (takeLoginRecord(probe, record)) {
        case LoginStep::Quit:
            return false;
        case LoginStep::Admitted:
            m_admittedRecord = record;
            return true;
        case LoginStep::Again:
            break;
        }
    }
}

bool SessionRunner::usersEmpty() {
    Table* users = m_infoBase->table(tables::users);
    return users && users->count() == 0;
}

void SessionRunner::installHotKeys() {
    HotKeyActions actions;
    actions.writeListing = [this] {
        const QStringList extra = diagnosticLines ? diagnosticLines() : QStringList();
        const QString path = writeInfobaseListing(m_session, *m_infoBase, m_data, m_monitor, extra);
        if (path.isEmpty()) m_prompter.stop(QStringLiteral("Impossibile scrivere infobase.txt"));
        else m_prompter.notice(QStringLiteral("Diagnostica"), path, 3000);
    };
    actions.defaultMenuBar = [this] {
        if (m_window) m_window->setMenuBar(new QMenuBar(m_window.get()));
    };
    actions.defaultErrors = [] {
        // There is no error handler of the session's own to remove outside a rebuild: nothing is in force.
    };
    actions.showDepth = [this] {
        m_prompter.notice(QStringLiteral("Transazioni"), QStringLiteral("Livello di transazione: %1").arg(m_data.depth()), 3000);
    };
    m_hotKeys = std::make_unique<HotKeys>(actions);
    qApp->installEventFilter(m_hotKeys.get());
}

void SessionRunner::registerCommands() {
    m_commands.setFallback([this](const QString&) {
        m_prompter.message(PromptIcon::Information, QStringLiteral("Messaggio per l'Utente"),
                           QStringLiteral("Funzione non ancora disponibile in questa versione."));
    });
    m_commands.set(QString::fromLatin1(command_id::sets),
                   [this] { openSets(m_window.get(), formContext(), SetsOpenedFrom::Menu); });
    m_commands.set(QString::fromLatin1(command_id::sigillum),
                   [this] { sigillum(m_window.get(), m_session, installationOrganisation()); });
    m_commands.set(QString::fromLatin1(command_id::endwork), [this] {
        if (openEndwork(m_window.get(), m_session, *m_infoBase) == endwork_result::EndSession) endProgram();
    });
    if (onCommandsReady) onCommandsReady();
}

void SessionRunner::setMenuContext(const QString& context) {
    if (m_menu) m_menu->DBMCT(context);
}

void SessionRunner::switchContext(const QString& context) { m_session.gs_manager = context; }

void SessionRunner::closeManagerForm() {
    // The form goes once the command that closed it has returned; its destruction starts the next pass.
    if (m_form) m_form->deleteLater();
}

void SessionRunner::endProgram() {
    m_ending = true;
    // A transaction still open at the end is stored; when it cannot be, the user hears why.
    if (const DbResult ended = m_data.endAll(); !ended) showSaveFailure(m_prompter, SaveOperation::Change, ended);
    if (m_form) {
        disconnect(m_form, nullptr, this, nullptr);
        delete m_form.data();
    }
    m_infoBase->closeContainer();
    if (m_window) {
        m_window->allowClose();
        m_window->close();
    }
    emit ended();
}

void SessionRunner::managerPass() {
    if (m_ending) return;
    const QString context = managerContextFor(m_session.gs_manager);
    m_session.gs_manager = context;
    m_context = context;
    Table* memory = m_infoBase->memory();
    if (memory) memory->setValue(fields::memory::manager, context);
    setMenuContext(QString::fromLatin1(menu_context::BASE_CONTEXT));
    if (context == QLatin1String(kContextSearch)) {
        Table* cards = m_infoBase->table(tables::contatto);
        const qint64 remembered = cards ? cards->rid() : 0;
        const qint64 chosen = getCard ? getCard() : 0;
        bool found = false;
        if (cards && chosen > 0) {
            // Among all the cards not marked deleted, whatever view filter the card form had.
            const QString order = cards->order();
            const Filter filter = cards->filter();
            cards->clearFilter();
            cards->setOrder(QStringLiteral("v0"));
            found = cards->seek(chosen);
            cards->setOrder(order);
            cards->setFilter(filter);
        }
        if (cards && !found && remembered) cards->gotoRid(remembered);
        m_session.gs_manager = QString::fromLatin1(kContextCards);
        QTimer::singleShot(0, this, &SessionRunner::managerPass);
        return;
    }
    QWidget* form = m_forms.create(context, m_window.get());
    m_form = form;
    m_window->setManagerForm(form);
    form->show();
    m_window->raise();
    m_window->activateWindow();
    connect(form, &QObject::destroyed, this, [this] { QTimer::singleShot(0, this, &SessionRunner::managerPass); });
}

} // namespace zev
