#pragma once
// Plugs every subsystem's forms and commands into the session driver: the manager forms by context, the
// menu commands by id, the card form's buttons.
namespace zev {

class SessionRunner;
void wireSubsystems(SessionRunner& runner);

} // namespace zev
