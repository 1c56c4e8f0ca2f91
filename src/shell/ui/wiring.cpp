#include "shell/ui/wiring.h"

#include "shell/ui/session_runner.h"

namespace zev {

void wireSubsystems(SessionRunner& runner) {
    Q_UNUSED(runner);
}

} // namespace zev
