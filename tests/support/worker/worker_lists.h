#pragma once
// The worker's commands for the reference lists, the user administration and the login.
#include <QStringList>

namespace zev {
class InfoBase;
}

// Runs `command` when it is one of these; answers whether it was, with the exit code in `exitCode`.
bool runListCommand(const QString& command, const QStringList& args, zev::InfoBase& infoBase, int& exitCode);
