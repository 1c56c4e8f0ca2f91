#pragma once
// The real shell: the desktop's associations for addresses and files, detached processes for programs.
#include "platform/shell.h"

namespace zev {

class DesktopShell final : public Shell {
public:
    bool openUrl(const QUrl& url) override;
    bool openFile(const QString& path) override;
    bool startProgram(const QString& program, const QStringList& arguments) override;
};

} // namespace zev
