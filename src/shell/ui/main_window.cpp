#include "shell/ui/main_window.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QPalette>
#include <QPixmap>

namespace zev {

namespace {
const QString kTitle = QStringLiteral("|| ZEV - Zevaria ||");
}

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
    setWindowTitle(kTitle);
    statusBar();
    setStatusBar(nullptr);
}

MainWindow::~MainWindow() {
    // The form is deleted with the window; its going must not retitle a window half taken down.
    if (QWidget* form = centralWidget()) disconnect(form, nullptr, this, nullptr);
}

void MainWindow::setManagerForm(QWidget* form) {
    QWidget* old = takeCentralWidget();
    if (old) disconnect(old, nullptr, this, nullptr);
    setCentralWidget(form);
    if (old && old != form) old->deleteLater();
    if (form) {
        connect(form, &QWidget::windowTitleChanged, this, &MainWindow::showCaption);
        // A form that goes takes its caption with it.
        connect(form, &QObject::destroyed, this, [this] { setWindowTitle(kTitle); });
    }
    showCaption();
    emit commandsChanged();
}

void MainWindow::showCaption() {
    const QWidget* form = centralWidget();
    const QString caption = form ? form->windowTitle().trimmed() : QString();
    setWindowTitle(caption.isEmpty() ? kTitle : caption + QStringLiteral(" - ") + kTitle);
}

QWidget* MainWindow::managerForm() const { return centralWidget(); }

void MainWindow::closeEvent(QCloseEvent* event) {
    if (m_closable) event->accept();
    else event->ignore();
}

} // namespace zev
