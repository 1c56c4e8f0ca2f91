#include "shell/ui/wiring.h"

#include "events/ui/gsets_dialog.h"
#include "shell/menu_model.h"
#include "shell/ui/common_dialogs.h"
#include "shell/ui/main_window.h"
#include "shell/ui/session_runner.h"

namespace zev {

namespace {

void wireSettings(SessionRunner& runner) {
    runner.commands().set(QString::fromLatin1(command_id::gsets), [&runner] {
        QWidget* parent = runner.window();
        openGsets(parent, runner.session(), runner.infoBase(), runner.prompter(),
                  [&runner, parent](const QString& question) { return decision(parent, question, runner.session()); });
    });
}

} // namespace

void wireSubsystems(SessionRunner& runner) {
    // The runner registers its own commands when the menu is first built; these come on top of them.
    runner.onCommandsReady = [&runner] { wireSettings(runner); };
}

} // namespace zev
