// The print preview: page 1 drawn when the window shows and every other page only when it is looked at; zoom,
// navigation, printing from the preview (a cancelled choice prints nothing) and saving as PDF; and the real
// prompter's printer choice, cancelled, prints nothing.
#include "platform/paged_document.h"
#include "platform/ui/preview_window.h"
#include "platform/ui/qt_prompter.h"
#include "support/test_prompter.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace zev;

namespace {

// A document that writes its page number on each page and notes every page it is asked to draw.
class CountingDocument final : public PagedDocument {
public:
    // The page count is fixed here; pageCount() hands it out unless fault is set.
    explicit CountingDocument(int pages) : m_pages(pages) {}
    QString fault; // set: counting the pages fails with it
    // Holds zero-based page indexes in drawing order, repeats included, so its size reveals a
    // second drawing of the same page.
    QList<int> painted;
    QList<QPair<int, int>> printed; // first, last of each print
    // Goes up with every pageCount() call, also one that fails.
    int counted = 0;

    QString title() const override { return QStringLiteral("Lista di prova"); }
    QPageLayout pageLayout() const override {
        return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
    }
    int pageCount() override {
        ++counted;
        // A count of -1 tells the caller that counting failed; error() then returns the same fault
        // text.
        return fault.isEmpty() ? m_pages : -1;
    }
    bool paintPage(int index, QPainter& painter, double dotsPerMm) override {
        painted.append(index);
        // The position is in millimetres times dotsPerMm, so the text sits 20 mm from the left and
        // top at any zoom. Index 0 is written as "Pagina 1".
        painter.drawText(QPointF(20 * dotsPerMm, 20 * dotsPerMm), QStringLiteral("Pagina %1").arg(index + 1));
        return true;
    }
    bool print(QPagedPaintDevice& device, int first, int last) override {
        // Noted as received, before a negative last is resolved, so a print of the whole document
        // shows up as {0, -1}.
        printed.append({first, last});
        QPainter painter(&device);
        // Dots per inch over 25.4 mm per inch gives dots per millimetre: at 254 dpi that is 10,
        // and the text lands at 200, 200.
        const double dpm = device.logicalDpiX() / 25.4;
        // A negative last means up to the final page: with 2 pages, first 0 and last -1, the loop
        // draws 0 and 1.
        for (int i = first; i <= (last < 0 ? m_pages - 1 : last); ++i) {
            // The painter starts on a page that is already open, so a new one is needed only
            // between pages; asking for it at the first index too would leave a blank sheet in
            // front.
            if (i > first) device.newPage();
            painter.drawText(QPointF(20 * dpm, 20 * dpm), QStringLiteral("Pagina %1").arg(i + 1));
        }
        return true;
    }
    QString error() const override { return fault; }

private:
    int m_pages;
};

// Drops order and repeats, since the window system may cause a page to be drawn more than once;
// tests that care about redrawing compare the list size instead.
QSet<int> pagesOf(const QList<int>& list) {
    return QSet<int>(list.begin(), list.end());
}

// Never returns null. A wrong name or widget type ends the whole run through qFatal, because
// QVERIFY returns without a value and cannot be used in a function that must return one.
template <typename T> T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    if (!c) qFatal("no %s", name);
    return c;
}

} // namespace

// Works the preview through its child widgets, found by object name, and reads the effect from the
// lists of CountingDocument and the records of TestPrompter. The last two tests use QtPrompter
// instead, whose dialogs block, so a timer set beforehand has to answer them.
class TestPreviewWindow : public QObject {
    Q_OBJECT
private slots:
    void pagesAreDrawnOnlyWhenLookedAt() {
        CountingDocument doc(40);
        TestPrompter prompter;
        PreviewWindow window(doc, prompter);
        // Before the window shows, only the count is known.
        QVERIFY(doc.painted.isEmpty());
        QCOMPARE(child<QLabel>(&window, "pageCount")->text(), QStringLiteral("di 40"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Exposure must come first: drawing is tied to showing the window, and an earlier check
        // could find the list still empty.
        QCOMPARE(pagesOf(doc.painted), QSet<int>{0});
        QVERIFY(!child<QLabel>(&window, "page")->pixmap().isNull());
        QVERIFY(!child<QToolButton>(&window, "previousPage")->isEnabled());

        QTest::mouseClick(child<QToolButton>(&window, "nextPage"), Qt::LeftButton);
        QCOMPARE(window.currentPage(), 1);
        // The spin box counts from 1 and currentPage() from 0, so 31 here is index 30 below.
        child<QSpinBox>(&window, "pageNumber")->setValue(31);
        QCOMPARE(window.currentPage(), 30);
        // The jump from index 1 to 30 draws none of the pages in between.
        QCOMPARE(pagesOf(doc.painted), (QSet<int>{0, 1, 30}));
        QTest::mouseClick(child<QToolButton>(&window, "lastPage"), Qt::LeftButton);
        QCOMPARE(window.currentPage(), 39);
        QVERIFY(!child<QToolButton>(&window, "nextPage")->isEnabled());
        QCOMPARE(child<QSpinBox>(&window, "pageNumber")->value(), 40);
        // Going back to a page just seen draws it no more.
        const qsizetype drawn = doc.painted.size();
        QTest::mouseClick(child<QToolButton>(&window, "firstPage"), Qt::LeftButton);
        QCOMPARE(doc.painted.size(), drawn);
        QCOMPARE(pagesOf(doc.painted), (QSet<int>{0, 1, 30, 39}));
        // One count serves the window's whole life; moving between pages does not ask the document
        // again.
        QCOMPARE(doc.counted, 1);
        prompter.verifyDone();
    }

    void zoomDrawsTheShownPageAgainAtItsNewSize() {
        CountingDocument doc(3);
        TestPrompter prompter;
        PreviewWindow window(doc, prompter);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* choice = child<QComboBox>(&window, "zoom");
        choice->setCurrentIndex(choice->findText(QStringLiteral("100%")));
        // setCurrentIndex() does not emit activated, which Qt keeps for a choice made by the user,
        // so the test emits it to stand for that choice.
        emit choice->activated(choice->currentIndex());
        QCOMPARE(window.zoom(), 1.0);
        // Taken at 100% and kept, as the base for both the 125% comparison and the paper width
        // check.
        const int width = child<QLabel>(&window, "page")->pixmap().width();
        QTest::mouseClick(child<QToolButton>(&window, "zoomIn"), Qt::LeftButton);
        QCOMPARE(window.zoom(), 1.25);
        // Pixel widths are whole numbers, so the product may be off by rounding: 794 * 1.25 is
        // 992.5, which no pixmap can have.
        QVERIFY(std::abs(child<QLabel>(&window, "page")->pixmap().width() - width * 1.25) <= 2);
        // Zooming draws the shown page again but leaves the two others undrawn.
        QCOMPARE(pagesOf(doc.painted), QSet<int>{0});
        // A4 at 100% on the screen is 210 mm wide.
        QVERIFY(std::abs(width / child<QLabel>(&window, "page")->pixmap().devicePixelRatio() -
                         210 * window.logicalDpiX() / 25.4) <= 2);
    }

    void printFromThePreview() {
        QTemporaryDir dir;
        CountingDocument doc(2);
        TestPrompter prompter;
        PreviewWindow window(doc, prompter);
        window.show();
        // A cancelled printer choice prints nothing and says nothing.
        prompter.queuePrinter(QString());
        // The answer has to be queued before the click, because the button's handler asks for the
        // printer before mouseClick() returns.
        QTest::mouseClick(child<QPushButton>(&window, "printPreview"), Qt::LeftButton);
        QVERIFY(doc.printed.isEmpty());
        // A cancelled choice is still recorded, with its outcome, although the document was never
        // asked to print.
        QCOMPARE(prompter.printings().size(), 1);
        QCOMPARE(prompter.printings().at(0).outcome, PrintOutcome::Cancelled);
        const QString pdf = dir.filePath(QStringLiteral("stampa.pdf"));
        prompter.queuePrinter(pdf);
        QTest::mouseClick(child<QPushButton>(&window, "printPreview"), Qt::LeftButton);
        QCOMPARE(doc.printed.size(), 1);
        // The queued name doubles as the output file, so the print can be checked on disk without
        // a printer.
        QVERIFY(QFileInfo(pdf).size() > 0);
        prompter.verifyDone();
    }

    void saveAsPdfWritesTheWholeDocumentAndACancelWritesNothing() {
        QTemporaryDir dir;
        CountingDocument doc(2);
        TestPrompter prompter;
        PreviewWindow window(doc, prompter);
        window.show();
        // An empty file name is the answer of a person who cancels.
        prompter.queueSaveFile(QString());
        QTest::mouseClick(child<QPushButton>(&window, "savePdf"), Qt::LeftButton);
        QVERIFY(doc.printed.isEmpty());
        // The suffix is added when the person left it out.
        prompter.queueSaveFile(dir.filePath(QStringLiteral("lista")));
        QTest::mouseClick(child<QPushButton>(&window, "savePdf"), Qt::LeftButton);
        // A single entry shows that the cancelled attempt added none, and -1 that the last page
        // was left open rather than counted out.
        QCOMPARE(doc.printed, (QList<QPair<int, int>>{{0, -1}}));
        QFile pdf(dir.filePath(QStringLiteral("lista.pdf")));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // Every PDF file begins with these five bytes, so the output is more than a file with the
        // right suffix.
        QVERIFY(pdf.read(5) == "%PDF-");
        QCOMPARE(prompter.choices().at(0).kind, TestPrompter::ChoiceKind::SaveFile);
        // The proposed file name is the document's title() with .pdf added.
        QVERIFY(prompter.choices().at(0).startFolder.endsWith(QLatin1String("Lista di prova.pdf")));
        prompter.verifyDone();
    }

    void aDocumentThatCannotBeCountedIsSaidAndNotShown() {
        CountingDocument doc(3);
        doc.fault = QStringLiteral("Il layout \"prova\" non si può usare.");
        QtPrompter prompter;
        QString shown;
        bool previewOpened = false;
        // previewDocument() blocks while a modal window is up. This zero timer is set before the
        // call and fires inside that window's event loop, where it notes what opened and closes
        // it.
        QTimer::singleShot(0, qApp, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            previewOpened = modal && modal->objectName() == QLatin1String("preview");
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                shown = box->text();
                box->done(0);
            } else if (modal) {
                // Should the preview open after all, it is closed here, so the test fails on
                // previewOpened instead of hanging.
                modal->close();
            }
        });
        prompter.previewDocument(doc);
        QVERIFY(!previewOpened);
        QCOMPARE(shown, doc.fault);
        QVERIFY(doc.painted.isEmpty());
    }

    void realPrinterChoiceCancelledPrintsNothing() {
        CountingDocument doc(3);
        QtPrompter prompter;
        bool sawDialog = false;
        QTimer::singleShot(0, qApp, [&sawDialog] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                sawDialog = dialog->windowTitle() == QLatin1String("Stampa");
                // Rejecting the dialog stands for the person's cancel and lets printDocument()
                // return.
                dialog->reject();
            }
        });
        QCOMPARE(prompter.printDocument(doc), PrintOutcome::Cancelled);
        QVERIFY(sawDialog);
        QVERIFY(doc.printed.isEmpty());
    }
};

QTEST_MAIN(TestPreviewWindow)
#include "test_preview_window.moc"
