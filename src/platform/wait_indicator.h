#pragma once
// A wait window that a long step shows while it runs; the step itself shows nothing.
#include <QString>

namespace zev {

class WaitIndicator {
public:
    virtual ~WaitIndicator() = default;
    virtual void showWait(const QString& text) = 0;
    virtual void hideWait() = 0;
};

} // namespace zev
