#include "shell/ui/main_window.h"

#include "platform/ui/pictures.h"

#include <QCloseEvent>
#include <QDir>
#include <QPalette>

namespace zev {

namespace {
const QString kTitle = QStringLiteral("|| ZEV - Zevaria ||");
}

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
