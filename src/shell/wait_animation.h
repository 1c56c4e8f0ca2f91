#pragma once
// The heading of the wait window: "ATTENDERE PREGO" followed by zero to three dots, one step per tick.
#include <QString>

namespace zev {

class WaitAnimation {
public:
    static constexpr int intervalMs = 200;
    static constexpr int stateCount = 4;

    // Shows the heading of the counter's state and moves the counter on.
    void step();
    QString heading() const { return m_heading; }
    // The state the next tick will show.
    int counter() const { return m_counter; }

    static QString headingOf(int counter);

private:
    int m_counter = 0;
    // The window opens with all three dots, before the first tick starts the cycle at none.
    QString m_heading = headingOf(stateCount - 1);
};

} // namespace zev
