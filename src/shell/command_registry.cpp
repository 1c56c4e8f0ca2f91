#include "shell/command_registry.h"

namespace zev {

void CommandRegistry::set(const QString& commandId, std::function<void()> command) {
    if (command)
        m_commands.insert(commandId, std::move(command));
    else
        m_commands.remove(commandId);
}

bool CommandRegistry::has(const QString& commandId) const {
    return m_commands.contains(commandId);
}

bool CommandRegistry::run(const QString& commandId) const {
    // Run a copy: a command may register or remove commands, this one included, while it runs.
    if (const auto found = m_commands.constFind(commandId); found != m_commands.constEnd()) {
        const std::function<void()> command = found.value();
        command();
        return true;
    }
    if (m_fallback) {
        const auto fallback = m_fallback;
        fallback(commandId);
    }
    return false;
}

void CommandRegistry::setFallback(std::function<void(const QString& commandId)> fallback) {
    m_fallback = std::move(fallback);
}

} // namespace zev
