#pragma once
// The listing of the environment's state that Ctrl+F5 writes: settings, session values, open tables and
// the transaction depth, into "infobase.txt" in the diagnostic folder of the program folder.
#include <QString>
#include <QStringList>

namespace zev {

class DataSession;
class InfoBase;
struct ErrorMonitor;
struct Session;

QString diagnosticFolder(const QString& programFolder);
// Writes the listing and answers its path; an empty text when it could not be written.
QString writeInfobaseListing(const Session& session, InfoBase& infoBase, DataSession& data, const ErrorMonitor& monitor,
                             const QStringList& extraLines = {});
// The listing as text (for the file and the tests).
QString infobaseListing(const Session& session, InfoBase& infoBase, DataSession& data, const ErrorMonitor& monitor,
                        const QStringList& extraLines = {});

} // namespace zev
