/*
 * Fills a program folder with the layouts of the source tree, and finds a command of the main
 * window's menu bar by its object name.
 */
#include "support/admitted_session.h"

#include "shell/ui/main_window.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenuBar>

namespace zev::test {

void copyShippedLayouts(const QString& programFolder) {
    const QString layouts = QDir(programFolder).filePath(QStringLiteral("layouts")) + QLatin1Char('/');
    QDir().mkpath(layouts);
    // QFile::copy does not replace an existing file, so a layout already in the folder stays as it
    // is.
    for (const QString& f : QDir(QStringLiteral(ZEV_SOURCE_DIR "/layouts")).entryList(QDir::Files))
        QFile::copy(QStringLiteral(ZEV_SOURCE_DIR "/layouts/") + f, layouts + f);
}

QAction* menuCommand(SessionRunner& runner, const QString& id) {
    for (QAction* a : runner.window()->menuBar()->findChildren<QAction*>())
        if (a->objectName() == id) return a;
    return nullptr;
}

} // namespace zev::test
