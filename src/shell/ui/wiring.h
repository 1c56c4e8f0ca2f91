#pragma once
// Plugs every subsystem's forms and commands into the session driver: the manager forms by context, the
// menu commands by id, the card form's buttons. The desktop services they share live as long as the answer.
#include <memory>

namespace zev {

class SessionRunner;
class Shell;

struct WiredServices;
struct WiredServicesDeleter {
    void operator()(WiredServices* services) const;
};
using Wiring = std::unique_ptr<WiredServices, WiredServicesDeleter>;

// `shell` stands in for the desktop's (tests); null: the desktop's own.
Wiring wireSubsystems(SessionRunner& runner, Shell* shell = nullptr);

} // namespace zev
