#pragma once
// The operating system's shell: documents and addresses opened with their associated program, and
// programs started on their own. Arguments always travel as a list, never as one command line, so that
// no text taken from a card or a setting can change which program runs or what it is told.
#include <QString>
#include <QStringList>
#include <QUrl>

namespace zev {

class Shell {
public:
    virtual ~Shell() = default;
    // Opens an address (web site, mail link) with the program associated with its scheme.
    virtual bool openUrl(const QUrl& url) = 0;
    // Opens an existing local file with the program associated with its type.
    virtual bool openFile(const QString& path) = 0;
    // Starts a program detached from this one; true when it started.
    virtual bool startProgram(const QString& program, const QStringList& arguments) = 0;
};

} // namespace zev
