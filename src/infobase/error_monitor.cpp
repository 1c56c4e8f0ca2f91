/*
 * Keeps one active monitor per thread: a SetErrorMonitor installs its own, puts the previous one
 * back when destroyed, and `raise` answers false when none is active.
 */
#include "infobase/error_monitor.h"

namespace zev {

namespace {
thread_local ErrorMonitor* g_active = nullptr;
}

SetErrorMonitor::SetErrorMonitor(ErrorMonitor& monitor) : m_previous(g_active) { g_active = &monitor; }

// Nested scopes must end in reverse order, or a finished monitor becomes active again.
SetErrorMonitor::~SetErrorMonitor() { g_active = m_previous; }

ErrorMonitor* SetErrorMonitor::active() { return g_active; }

bool SetErrorMonitor::raise(int number, const QString& message) {
    if (!g_active) return false;
    g_active->record(number, message);
    return true;
}

} // namespace zev
