#pragma once
// What a menu command may ask of the session driver's manager loop. The driver implements it; the menu
// bar only calls it.
#include <QString>

namespace zev {

class ManagerControl {
public:
    virtual ~ManagerControl() = default;
    // Writes `context` ("UCM_ZEV", "UCM_AGENDA", ...) into gs_manager, for the loop's next pass.
    virtual void switchContext(const QString& context) = 0;
    // Closes the active manager form. Its event loop ends once the command has returned; the loop then opens
    // the form of gs_manager, which is the same form afresh when nothing switched the context.
    virtual void closeManagerForm() = 0;
};

} // namespace zev
