#include "platform/ui/qt_prompter.h"

#include "platform/line_breaks.h"
#include "platform/paged_document.h"
#include "platform/ui/notice_window.h"
#include "platform/ui/preview_window.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>

namespace zev {

namespace {

QMessageBox::Icon boxIcon(PromptIcon icon) {
    switch (icon) {
    case PromptIcon::Information:
        return QMessageBox::Information;
    case PromptIcon::Question:
        return QMessageBox::Question;
    case PromptIcon::Exclamation:
        return QMessageBox::Warning;
    case PromptIcon::Stop:
        return QMessageBox::Critical;
    case PromptIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// Remembers whether the box was left with Esc or its close box rather than with one of its buttons:
// QMessageBox reports both as a click on its escape button, which for an OK box is the OK button itself.
class DismissWatcher : public QObject {
public:
    bool dismissed = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only a close that comes from the window system is spontaneous; one made by the program
        // itself does not count as a dismissal.
        if (event->type() == QEvent::Close && event->spontaneous()) dismissed = true;
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel))
            dismissed = true;
        return QObject::eventFilter(watched, event);
    }
};

// A box sized to a short text would clip its caption in the title bar, which also holds the window's icon and
// buttons: the box is made at least as wide as the caption in a bold title font beside four of them.
void makeRoomForTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    QFont bold = box.font();
    bold.setBold(true);
    const int room = QFontMetrics(bold).horizontalAdvance(box.windowTitle()) +
                     4 * box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    grid->addItem(new QSpacerItem(room, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

} // namespace

QtPrompter::QtPrompter(QWidget* parent) : m_parent(parent) {}

void QtPrompter::setParentWidget(QWidget* parent) {
    m_parent = parent;
}

QWidget* QtPrompter::owner() const {
    if (m_parent) return m_parent.data();
    // A prompt belongs to the dialog the user is in, whether or not the platform gave that dialog the keyboard.
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

PromptAnswer QtPrompter::message(PromptIcon icon, const QString& title, const QString& text, PromptButtons buttons) {
    QMessageBox box(boxIcon(icon), title, withLineFeeds(text), QMessageBox::NoButton, owner());
    struct Choice {
        QPushButton* button;
        PromptAnswer answer;
    };
    QList<Choice> choices;
    const auto add = [&](const QString& caption, QMessageBox::ButtonRole role, PromptAnswer answer) {
        QPushButton* button = box.addButton(caption, role);
        choices.append({button, answer});
        return button;
    };
    PromptAnswer dismissal = PromptAnswer::Cancel;
    switch (buttons) {
    case PromptButtons::Ok:
        box.setEscapeButton(add(QStringLiteral("OK"), QMessageBox::AcceptRole, PromptAnswer::Ok));
        break;
    case PromptButtons::OkCancel:
        add(QStringLiteral("OK"), QMessageBox::AcceptRole, PromptAnswer::Ok);
        box.setEscapeButton(add(QStringLiteral("Annulla"), QMessageBox::RejectRole, PromptAnswer::Cancel));
        break;
    case PromptButtons::YesNo:
        add(QStringLiteral("Sì"), QMessageBox::YesRole, PromptAnswer::Yes);
        box.setEscapeButton(add(QStringLiteral("No"), QMessageBox::NoRole, PromptAnswer::No));
        dismissal = PromptAnswer::No;
        break;
    case PromptButtons::YesNoCancel:
        add(QStringLiteral("Sì"), QMessageBox::YesRole, PromptAnswer::Yes);
        add(QStringLiteral("No"), QMessageBox::NoRole, PromptAnswer::No);
        box.setEscapeButton(add(QStringLiteral("Annulla"), QMessageBox::RejectRole, PromptAnswer::Cancel));
        break;
    }
    box.setDefaultButton(choices.first().button);
    makeRoomForTitle(box);

    DismissWatcher watcher;
    box.installEventFilter(&watcher);
    box.exec();
    if (watcher.dismissed) return dismissal;
    for (const Choice& choice : choices)
        if (box.clickedButton() == choice.button) return choice.answer;
    return dismissal;
}

// Returns at once; the window deletes itself when it closes, so no pointer is kept.
void QtPrompter::notice(const QString& title, const QString& text, int timeoutMs) {
    (new NoticeWindow(title, text, timeoutMs, owner()))->show();
}

QString QtPrompter::chooseFolder(const QString& title, const QString& startFolder) {
    return QFileDialog::getExistingDirectory(owner(), title, startFolder);
}

QString QtPrompter::chooseOpenFile(const QString& title, const QString& startFolder, const QString& filter) {
    return QFileDialog::getOpenFileName(owner(), title, startFolder, filter);
}

QString QtPrompter::chooseSaveFile(const QString& title, const QString& startPath, const QString& filter) {
    return QFileDialog::getSaveFileName(owner(), title, startPath, filter);
}

PrintOutcome QtPrompter::printDocument(PagedDocument& document) {
    const int pages = document.pageCount();
    if (pages < 0) return PrintOutcome::Failed;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(document.title());
    printer.setCreator(QStringLiteral("ZEV"));
    // The layout places everything from the paper's corner; the printer adds no margin of its own.
    printer.setFullPage(true);
    printer.setPageLayout(document.pageLayout());
    QPrintDialog dialog(&printer, owner());
    dialog.setWindowTitle(QStringLiteral("Stampa"));
    dialog.setMinMax(1, std::max(pages, 1));
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintToFile |
                      QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintCollateCopies);
    if (dialog.exec() != QDialog::Accepted) return PrintOutcome::Cancelled;
    int first = 0;
    int last = -1;
    if (printer.printRange() == QPrinter::PageRange) {
        first = printer.fromPage() - 1;
        last = printer.toPage() - 1;
    }
    document.printerChosen(printer.outputFormat() == QPrinter::PdfFormat ? QString() : printer.printerName());
    return document.print(printer, first, last) ? PrintOutcome::Printed : PrintOutcome::Failed;
}

void QtPrompter::previewDocument(PagedDocument& document) {
    // A document whose pages cannot be counted has none to show: its fault is said instead. A long one is
    // counted while the window shows its first page.
    if (!document.countsAside() && document.pageCount() < 0) {
        stop(document.error());
        return;
    }
    PreviewWindow window(document, *this, owner());
    window.exec();
}

} // namespace zev
