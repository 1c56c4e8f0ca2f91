#include "shell/ui/main_window.h"

#include "platform/ui/pictures.h"

#include <QCloseEvent>
#include <QDir>
#include <QPalette>

namespace zev {

MainWindow::MainWindow(const QString& programFolder) {
    setObjectName(QStringLiteral("zev"));
    setWindowTitle(QString());
    // The program folder's own picture first, then the one of its pictures folder.
    const QString imago = QDir(programFolder).filePath(QStringLiteral("imago"));
    QIcon icon = imagoIcon(programFolder, QStringLiteral("EARTH.ICO"));
    if (icon.isNull()) icon = imagoIcon(imago, QStringLiteral("EARTH.ICO"));
    setWindowIcon(icon);
    QPixmap tile = imagoPixmap(programFolder, QStringLiteral("BLOCCO.BMP"));
    if (tile.isNull()) tile = imagoPixmap(imago, QStringLiteral("BLOCCO.BMP"));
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

QWidget* MainWindow::managerForm() const {
    return centralWidget();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (m_closable)
        event->accept();
    else
        event->ignore();
}

} // namespace zev
