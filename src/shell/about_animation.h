#pragma once
// The colour and slant of the about box's "ZEV  " label: black upright once, then blue italic and red
// upright in turn, thirteen ticks to a cycle.
#include <QString>
#include <Qt>

namespace zev {

class AboutAnimation {
public:
    static constexpr int intervalMs = 150;
    static constexpr int stateCount = 13;

    // Sets the look of the state's row and moves to the next state.
    void step();
    int state() const { return m_state; }
    Qt::GlobalColor colour() const { return m_colour; }
    bool italic() const { return m_italic; }

    static QString label() { return QStringLiteral("ZEV  "); }
    static Qt::GlobalColor colourOf(int state);
    static bool italicOf(int state);

private:
    int m_state = 0;
    Qt::GlobalColor m_colour = Qt::black;
    bool m_italic = false;
};

} // namespace zev
