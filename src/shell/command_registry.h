#pragma once
// Menu commands by id. The subsystems register what each command does; a command nobody registered yet
// runs the fallback, so that its bar can stay on the menu before its dialog exists.
#include <QHash>
#include <QString>
#include <functional>

namespace zev {

class CommandRegistry {
public:
    // Registers (or replaces) what `commandId` does; an empty function removes it.
    void set(const QString& commandId, std::function<void()> command);
    bool has(const QString& commandId) const;
    // Runs the command registered under `commandId` and returns true. Without one, runs the fallback
    // (if any) with the id and returns false.
    bool run(const QString& commandId) const;
    // What runs for a command that nobody registered; it receives the command's id.
    void setFallback(std::function<void(const QString& commandId)> fallback);

private:
    QHash<QString, std::function<void()>> m_commands;
    std::function<void(const QString&)> m_fallback;
};

} // namespace zev
