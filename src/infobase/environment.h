#pragma once
// The set-up after the login: the optional verification, repair and rebuild of the information base,
// then every table opened into its slot.
#include "infobase/error_monitor.h"
#include "infobase/result.h"

#include <QString>

namespace zev {

class InfoBase;

// Shown while the verification runs (the wait window); the store itself shows nothing.
class WaitIndicator {
public:
    virtual ~WaitIndicator() = default;
    virtual void showWait(const QString& text) = 0;
    virtual void hideWait() = 0;
};

struct CustomEnvOutcome {
    bool verified = false;  // the verification ran
    DbResult opened;        // the tables could be opened
};

// `gs_ibcheck` and `gs_isserver` both true ask for the verification, repair and rebuild first.
CustomEnvOutcome SetCustomEnv(InfoBase& infoBase, const QString& folder, bool gs_ibcheck, bool gs_isserver,
                              ErrorMonitor& monitor, WaitIndicator* wait = nullptr);

// Verifies MEMORY and the container and repairs what is damaged; used by SetCustomEnv and zev-admin.
// Answers whether both are sound afterwards.
bool verifyInformationBase(InfoBase& infoBase, const QString& folder, ErrorMonitor& monitor);

} // namespace zev
