#pragma once
// What every form and window of the system works on: the session, the information base it reads and writes,
// and the prompter through which it speaks to the user. All three live as long as the session; a form keeps the
// context by value and reaches them through it.
#include "core/session.h"

namespace zev {

class InfoBase;
class Prompter;

struct FormContext {
    Session& session;
    InfoBase& infoBase;
    Prompter& prompter;
};

} // namespace zev
