#include "shell/ui/main_window.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QPalette>
#include <QPixmap>

namespace zev {

MainWindow::MainWindow(const QString& programFolder) {
    setObjectName(QStringLiteral("zev"));
    setWindowTitle(QString());
    const QString icon = QDir(programFolder).filePath(QStringLiteral("EARTH.ICO"));
    const QString iconInImago = QDir(programFolder).filePath(QStringLiteral("imago/EARTH.ICO"));
    setWindowIcon(QIcon(QFileInfo::exists(icon) ? icon : iconInImago));
    const QString wallpaper = QDir(programFolder).filePath(QStringLiteral("BLOCCO.BMP"));
    const QString wallpaperInImago = QDir(programFolder).filePath(QStringLiteral("imago/BLOCCO.BMP"));
    const QPixmap tile(QFileInfo::exists(wallpaper) ? wallpaper : wallpaperInImago);
    if (!tile.isNull()) {
        QPalette p = palette();
        p.setBrush(QPalette::Window, QBrush(tile));
        setPalette(p);
        setAutoFillBackground(true);
    }
    setWindowTitle(QStringLiteral("|| ZEV - Zevaria ||"));
    statusBar();
    setStatusBar(nullptr);
}

void MainWindow::setManagerForm(QWidget* form) {
    QWidget* old = takeCentralWidget();
    setCentralWidget(form);
    if (old && old != form) old->deleteLater();
}

QWidget* MainWindow::managerForm() const { return centralWidget(); }

void MainWindow::closeEvent(QCloseEvent* event) {
    if (m_closable) event->accept();
    else event->ignore();
}

} // namespace zev
