// The program's windows shown one at a time on a real display, for a screen reader to read them over the
// desktop's accessibility bus. Commands come a line at a time on standard input; each answers a line:
//   access        the access form
//   cards         the main window with the card file, in a consult-only session (until "users")
//   calls         the call register
//   print         the print dialog of the contact lists
//   users         the user administration, in a work session of an administrator
//   close         closes the dialog on the screen
//   commands      the menu commands of the bar now shown ("commands ID ...")
//   command ID    runs a menu command ("shown <window>" once its dialog is up, "done" when it opened none)
//   shot FILE     saves a picture of the screen
//   clipped       the controls squeezed below the size they need, and windows beyond the screen
//   quit
// and answers "shown <what>" once the window is on the screen, or "error <why>".
#include "infobase/infobase.h"
#include "shell/ui/access_form.h"
#include "shell/ui/main_window.h"
#include "shell/ui/session_runner.h"
#include "shell/ui/wiring.h"
#include "support/admitted_session.h"
#include "support/fakes.h"
#include "platform/prompter.h"
#include "support/workplace.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QPixmap>
#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <unistd.h>

using namespace zev;

namespace {

void say(const QString& line) {
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// Nobody answers: every box is refused, and said on standard error for the test's log.
class RefusingPrompter final : public Prompter {
public:
    PromptAnswer message(PromptIcon, const QString& title, const QString& text, PromptButtons buttons) override {
        std::fprintf(stderr, "prompt: %s: %s\n", qPrintable(title), qPrintable(text));
        return buttons == PromptButtons::Ok ? PromptAnswer::Ok
                                            : buttons == PromptButtons::YesNo ? PromptAnswer::No : PromptAnswer::Cancel;
    }
    void notice(const QString&, const QString&, int) override {}
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    QString chooseOpenFile(const QString&, const QString&, const QString&) override { return {}; }
};

class ConsultingSession : public test::AdmittedSession {
public:
    bool consultOnly = true;
    AccessChoice access(const Session&) override {
        return consultOnly ? AccessChoice::ConsultOnly : AccessChoice::WorkSession;
    }
};

// What does not fit: a shown control smaller than the least size it needs, a window beyond the screen.
QStringList clippedControls() {
    QStringList out;
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || qobject_cast<QMenu*>(window)) continue;
        if (!screen.contains(window->frameGeometry()))
            out << window->objectName() + QStringLiteral("(window beyond the screen)");
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!w->isVisible() || w->isWindow()) continue;
            if (!qobject_cast<QLabel*>(w) && !qobject_cast<QAbstractButton*>(w) && !qobject_cast<QLineEdit*>(w) &&
                !qobject_cast<QComboBox*>(w))
                continue;
            const QSize need = w->minimumSizeHint();
            if (w->width() + 1 < need.width() || w->height() + 1 < need.height())
                out << QStringLiteral("%1/%2(%3x%4<%5x%6)")
                           .arg(window->objectName(), w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName())
                           .arg(w->width()).arg(w->height()).arg(need.width()).arg(need.height());
        }
    }
    return out;
}

class Shows {
public:
    bool prepare() {
        if (!m_place.openAsWorkstationOf(QStringLiteral("ROSSI"))) return false;
        test::copyShippedLayouts(m_place.programFolder());
        if (!m_place.addCard({{QStringLiteral("cognome"), QStringLiteral("VERDI")},
                              {QStringLiteral("nome"), QStringLiteral("Lia")},
                              {QStringLiteral("e01"), 1}}))
            return false;
        m_place.close();
        m_dialogs.role = QStringLiteral("AMMINISTRATORE");
        m_dialogs.rights = QStringLiteral("111111");
        return true;
    }

    void run(const QString& command) {
        if (command == QLatin1String("access")) {
            m_access = std::make_unique<AccessForm>(m_place.programFolder() + QStringLiteral("imago/"),
                                                    installationOrganisation());
            m_access->show();
            QTimer::singleShot(200, qApp, [] { say(QStringLiteral("shown access")); });
        } else if (command == QLatin1String("cards") || command == QLatin1String("calls")) {
            m_access.reset();
            if (!m_runner && !startSession()) return say(QStringLiteral("error the session did not start"));
            const QString context = command == QLatin1String("cards") ? QStringLiteral("UCM_ZEV")
                                                                      : QStringLiteral("UCM_AGENDA");
            if (m_runner->currentContext() != context) {
                QAction* to = test::menuCommand(*m_runner, QStringLiteral("manager_") + context.toLower());
                if (!to) return say(QStringLiteral("error no command for ") + context);
                to->trigger();
            }
            whenManagerShows(context, command);
        } else if (command == QLatin1String("print") || command == QLatin1String("users")) {
            // Only a work session administers users: the consult-only one makes way for it.
            if (command == QLatin1String("users") && m_dialogs.consultOnly) {
                m_dialogs.consultOnly = false;
                m_wiring.reset();
                m_runner.reset();
            }
            if (!m_runner && !startSession()) return say(QStringLiteral("error the session did not start"));
            const QString id = command == QLatin1String("print") ? QStringLiteral("print04_lista_contatti")
                                                                 : QStringLiteral("users");
            runCommand(id, command);
        } else if (command == QLatin1String("close")) {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (m_running && dialog) {
                // Answered once the command that opened the dialog has returned.
                m_closing = true;
                dialog->done(QDialog::Rejected);
            } else {
                if (dialog) dialog->done(QDialog::Rejected);
                say(QStringLiteral("closed"));
            }
        } else if (command == QLatin1String("commands")) {
            if (!m_runner && !startSession()) return say(QStringLiteral("error the session did not start"));
            QStringList ids;
            for (QAction* a : m_runner->window()->menuBar()->findChildren<QAction*>())
                if (!a->objectName().isEmpty() && !a->menu() && !a->isSeparator() && a->isVisible() &&
                    !ids.contains(a->objectName()))
                    ids << a->objectName();
            say(QStringLiteral("commands ") + ids.join(QLatin1Char(' ')));
        } else if (command.startsWith(QLatin1String("command "))) {
            if (!m_runner && !startSession()) return say(QStringLiteral("error the session did not start"));
            runCommand(command.mid(8), QString());
        } else if (command.startsWith(QLatin1String("shot "))) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QApplication::processEvents();
            const QString file = command.mid(5);
            QScreen* screen = QApplication::primaryScreen();
            const bool saved = screen && screen->grabWindow(0).save(file);
            say(saved ? QStringLiteral("shot ") + file : QStringLiteral("error the screen could not be saved"));
        } else if (command == QLatin1String("clipped")) {
            say(QStringLiteral("clipped ") + clippedControls().join(QLatin1Char(' ')));
        } else if (command == QLatin1String("quit")) {
            say(QStringLiteral("bye"));
            std::fflush(stdout);
            ::_exit(0);
        } else {
            say(QStringLiteral("error unknown command ") + command);
        }
    }

private:
    // Runs a menu command from the event loop; answers once: "shown <what>" when its dialog is up (what: the
    // dialog's object name unless given), "done" when it returned without one. "close" ends the dialog.
    void runCommand(const QString& id, const QString& what) {
        QAction* action = test::menuCommand(*m_runner, id);
        if (!action) return say(QStringLiteral("error no command ") + id);
        m_running = true;
        m_answered = false;
        auto* watch = new QTimer(qApp);
        watch->setInterval(20);
        QObject::connect(watch, &QTimer::timeout, [this, watch, what] {
            QWidget* modal = QApplication::activeModalWidget();
            if (m_answered || !m_running) {
                watch->stop();
                watch->deleteLater();
                return;
            }
            if (!modal || !modal->isVisible()) return;
            // Seen twice in a row: the dialog has been laid out and painted.
            if (m_seen != modal) {
                m_seen = modal;
                return;
            }
            m_answered = true;
            say(QStringLiteral("shown ") + (what.isEmpty() ? modal->objectName() : what));
        });
        watch->start();
        QTimer::singleShot(0, qApp, [this, action] {
            action->trigger();
            m_running = false;
            m_seen = nullptr;
            if (!m_answered) say(QStringLiteral("done"));
            m_answered = true;
            if (m_closing) say(QStringLiteral("closed"));
            m_closing = false;
        });
    }

    bool startSession() {
        m_runner = std::make_unique<SessionRunner>(m_dialogs, m_prompter, m_clock);
        m_wiring = wireSubsystems(*m_runner, &m_shell);
        if (m_runner->start(m_place.programFolder()) != SessionRunner::Start::Running) return false;
        m_runner->window()->show();
        return true;
    }

    void whenManagerShows(const QString& context, const QString& what) {
        auto* timer = new QTimer(qApp);
        timer->setInterval(20);
        QObject::connect(timer, &QTimer::timeout, [this, timer, context, what] {
            QWidget* form = m_runner->window()->managerForm();
            if (m_runner->currentContext() != context || !form || !form->isVisible()) return;
            timer->stop();
            timer->deleteLater();
            say(QStringLiteral("shown ") + what);
        });
        timer->start();
    }

    test::Workplace m_place;
    ConsultingSession m_dialogs;
    RefusingPrompter m_prompter;
    FakeClock m_clock{QDateTime(QDate(2026, 12, 22), QTime(9, 0))};
    FakeShell m_shell;
    std::unique_ptr<AccessForm> m_access;
    bool m_running = false;
    bool m_answered = true;
    bool m_closing = false;
    QPointer<QWidget> m_seen;
    std::unique_ptr<SessionRunner> m_runner;
    Wiring m_wiring;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("zev-screen-reader-show"));
    Shows shows;
    if (!shows.prepare()) {
        say(QStringLiteral("error the information base could not be prepared"));
        return 1;
    }
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) ::_exit(0);
        pending.append(buffer, int(n));
        for (int end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QString line = QString::fromUtf8(pending.left(end)).trimmed();
            pending.remove(0, end + 1);
            if (!line.isEmpty()) shows.run(line);
        }
    });
    say(QStringLiteral("ready"));
    return app.exec();
}
