/*
 * Steps a label's look through its cycle; the look is taken before the state advances, so
 * `state()` is one ahead.
 */
#include "shell/about_animation.h"

namespace zev {

Qt::GlobalColor AboutAnimation::colourOf(int state) {
    if (state == 0) return Qt::black;
    return state % 2 == 1 ? Qt::blue : Qt::red;
}

bool AboutAnimation::italicOf(int state) {
    return state % 2 == 1;
}

void AboutAnimation::step() {
    m_colour = colourOf(m_state);
    m_italic = italicOf(m_state);
    m_state = (m_state + 1) % stateCount;
}

} // namespace zev
