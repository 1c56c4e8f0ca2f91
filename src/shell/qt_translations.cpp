#include "shell/qt_translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace zev {

bool installQtTranslations() {
    static QTranslator* installed = nullptr;
    if (installed) return true;
    auto translator = std::make_unique<QTranslator>();
    // Where Qt keeps them on this system, or beside the program where an installer put them.
    const QStringList places{QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                             QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"))};
    for (const QString& place : places) {
        if (translator->load(QStringLiteral("qtbase_it"), place) &&
            QCoreApplication::installTranslator(translator.get())) {
            installed = translator.release();
            installed->setParent(QCoreApplication::instance());
            return true;
        }
    }
    return false;
}

} // namespace zev
