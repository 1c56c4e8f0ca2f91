/*
 * Declares the widget implementation of SessionDialogs, which borrows its prompter and clock and
 * owns the banner.
 */
#pragma once
// The start-up's dialogs as a person sees them.
#include "shell/ui/session_runner.h"

#include <memory>

namespace zev {

class Topgate;

class WidgetSessionDialogs final : public SessionDialogs {
public:
    WidgetSessionDialogs(Prompter& prompter, const Clock& clock);
    // Defined in the source file, where Topgate is complete: unique_ptr cannot delete a type that
    // is only declared.
    ~WidgetSessionDialogs() override;
    AccessChoice access(const Session& session) override;
    void settings(Session& session, InfoBase& infoBase) override;
    bool firstAdministrator(const Session& session, InfoBase& infoBase) override;
    void showTopgate(const Session& session) override;
    void hideTopgate() override;
    QString login(const Session& session, InfoBase& infoBase, const QString& userCode, const QString& lastRole) override;

private:
    // Held by reference, so both must outlive this object.
    Prompter& m_prompter;
    const Clock& m_clock;
    std::unique_ptr<Topgate> m_topgate;
};

} // namespace zev
