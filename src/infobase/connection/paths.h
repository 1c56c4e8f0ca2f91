#pragma once
// Where the files of a workstation and of the information base live.
#include <QString>

namespace zev::paths {

// The program folder: ZEV_PROGRAM_FOLDER when set, otherwise C:\@Brisa\ on Windows and ~/@Brisa/ elsewhere.
QString defaultProgramFolder();
// The folder with the native separator at its end (a server's target stays as it is);  an empty text stays empty.
QString folder(const QString& path);

QString memoryFile(const QString& programFolder);    // MEMORY.db
QString infoBaseFile(const QString& infoFolder);     // INFOBASE.db
QString backupFile(const QString& infoFolder);       // IBBK.db: the last verified copy
QString presenceFile(const QString& infoFolder);     // INFOBASE.lck
QString memoryBackupFile(const QString& programFolder);

} // namespace zev::paths
