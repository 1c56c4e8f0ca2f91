// ZEV: the desktop program of the protocol and public-relations office.
#include "infobase/connection/paths.h"
#include "platform/clock.h"
#include "platform/ui/qt_prompter.h"
#include "shell/ui/session_dialogs.h"
#include "shell/ui/session_runner.h"
#include "shell/ui/wiring.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZEV"));
    QApplication::setOrganizationName(QStringLiteral("Zevaria"));
    // The session ends only through its end-of-work dialog; a dialog closing over hidden windows must not end it.
    app.setQuitOnLastWindowClosed(false);

    zev::QtPrompter prompter;
    zev::SystemClock clock;
    zev::WidgetSessionDialogs dialogs(prompter, clock);
    zev::SessionRunner runner(dialogs, prompter, clock);
    const zev::Wiring wiring = zev::wireSubsystems(runner);
    QObject::connect(&runner, &zev::SessionRunner::ended, &app, &QApplication::quit, Qt::QueuedConnection);
    switch (runner.start(zev::paths::defaultProgramFolder())) {
    case zev::SessionRunner::Start::Ended: return 0;
    case zev::SessionRunner::Start::Failed: return 1;
    case zev::SessionRunner::Start::Running: break;
    }
    return app.exec();
}
