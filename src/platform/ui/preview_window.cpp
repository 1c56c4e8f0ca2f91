/*
 * Shows a PagedDocument one page at a time in a dialog, drawing a page when it is first looked at
 * and keeping a few finished pictures. Buttons, keys, the page box and the zoom list lead to
 * showPage() or to one of the zoom methods, which change the state, refresh the controls through
 * updateControls() and then call render(). Nothing is drawn before the first showEvent(), because
 * a fitted zoom needs the real size of the page area. The page total comes either directly in the
 * constructor or later through countEnded(). Printing goes through the Prompter, while saving as
 * PDF has the document print into a file.
 */
#include "platform/ui/preview_window.h"

#include "platform/paged_document.h"
#include "platform/prompter.h"
#include "platform/ui/accessible_names.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace zev {

namespace {

// Counts pictures, not pages: the same page at two zooms takes two places.
constexpr int kCachedPages = 6;
constexpr double kZoomStep = 1.25;
constexpr double kMinZoom = 0.2;
constexpr double kMaxZoom = 5;
constexpr int kPageMargin = 16; // grey around the paper, in screen pixels

QPushButton* textButton(const QString& name, const QString& caption, const QString& tip, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    // In a dialog a push button would otherwise answer the Enter key, so confirming a page number
    // could press one of these.
    b->setAutoDefault(false);
    return b;
}

QToolButton* toolButton(const QString& name, const QString& caption, const QString& tip, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    // Has to come before nameControl(), which copies the tool tip into the accessible description.
    b->setToolTip(tip);
    b->setText(caption);
    // The caption is a sign ("<", "+"): a screen reader says what the button does.
    nameControl(b, tip);
    b->setAutoRaise(true);
    return b;
}

// A small button with the style's picture, or its text where the style has none.
QToolButton* toolButton(const QString& name, const QString& caption, const QString& tip, QStyle::StandardPixmap icon,
                        QWidget* parent) {
    QToolButton* b = toolButton(name, caption, tip, parent);
    const QIcon picture = parent->style()->standardIcon(icon, nullptr, parent);
    // The caption stays set beneath the picture; a tool button shows only its icon by default when
    // it has one.
    if (!picture.isNull()) b->setIcon(picture);
    return b;
}

// A file name for the document's title: no characters that a file system refuses.
QString fileNameFor(const QString& title) {
    // "Elenco 1/2: Roma" gives "Elenco 1-2- Roma.pdf"; a title of blanks only gives "Stampa.pdf".
    QString name = title.simplified();
    static const QString refused = QStringLiteral("\\/:*?\"<>|");
    for (QChar& c : name)
        if (refused.contains(c)) c = QLatin1Char('-');
    if (name.isEmpty()) name = QStringLiteral("Stampa");
    return name + QStringLiteral(".pdf");
}

} // namespace

// The document and the prompter are held by reference and must outlive the window.
PreviewWindow::PreviewWindow(PagedDocument& document, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_document(document), m_prompter(prompter) {
    setObjectName(QStringLiteral("preview"));
    setWindowTitle(QStringLiteral("Anteprima di Stampa - %1").arg(document.title()));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);

    auto* bar = new QHBoxLayout;
    m_first = toolButton(QStringLiteral("firstPage"), QStringLiteral("|<"), QStringLiteral("Prima pagina"),
                         QStyle::SP_MediaSkipBackward, this);
    m_previous = toolButton(QStringLiteral("previousPage"), QStringLiteral("<"), QStringLiteral("Pagina precedente"),
                            QStyle::SP_MediaSeekBackward, this);
    m_number = new QSpinBox(this);
    m_number->setObjectName(QStringLiteral("pageNumber"));
    m_number->setToolTip(QStringLiteral("Pagina"));
    nameControl(m_number, QStringLiteral("Pagina"));
    m_of = new QLabel(this);
    m_of->setObjectName(QStringLiteral("pageCount"));
    m_next = toolButton(QStringLiteral("nextPage"), QStringLiteral(">"), QStringLiteral("Pagina seguente"),
                        QStyle::SP_MediaSeekForward, this);
    m_last = toolButton(QStringLiteral("lastPage"), QStringLiteral(">|"), QStringLiteral("Ultima pagina"),
                        QStyle::SP_MediaSkipForward, this);
    m_zoomOut = toolButton(QStringLiteral("zoomOut"), QStringLiteral(" - "), QStringLiteral("Riduci"), this);
    m_zoomChoice = new QComboBox(this);
    m_zoomChoice->setObjectName(QStringLiteral("zoom"));
    nameControl(m_zoomChoice, QStringLiteral("Ingrandimento"));
    // The item data tells chooseZoom() what to do: 0 fits the width, a negative value fits the
    // whole page, and a positive one is the zoom factor itself, so 150% carries 1.5.
    // updateControls() relies on the order too: the two fits at 0 and 1, percentages from 2 on.
    m_zoomChoice->addItem(QStringLiteral("Adatta alla larghezza"), 0.0);
    m_zoomChoice->addItem(QStringLiteral("Pagina intera"), -1.0);
    for (int percent : {50, 75, 100, 150, 200})
        m_zoomChoice->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);
    m_zoomIn = toolButton(QStringLiteral("zoomIn"), QStringLiteral(" + "), QStringLiteral("Ingrandisci"), this);
    m_print = textButton(QStringLiteral("printPreview"), QStringLiteral("&Stampa ..."), QStringLiteral("Stampa"), this);
    m_pdf =
        textButton(QStringLiteral("savePdf"), QStringLiteral("Salva &PDF ..."), QStringLiteral("Salva come PDF"), this);
    m_close = textButton(QStringLiteral("closePreview"), QStringLiteral("&Chiudi"), QStringLiteral("Chiude"), this);
    for (QWidget* w :
         {static_cast<QWidget*>(m_first), static_cast<QWidget*>(m_previous), static_cast<QWidget*>(m_number),
          static_cast<QWidget*>(m_of), static_cast<QWidget*>(m_next), static_cast<QWidget*>(m_last)})
        bar->addWidget(w);
    bar->addSpacing(24);
    bar->addWidget(m_zoomOut);
    bar->addWidget(m_zoomChoice);
    bar->addWidget(m_zoomIn);
    bar->addStretch();
    bar->addWidget(m_print);
    bar->addWidget(m_pdf);
    bar->addWidget(m_close);

    m_view = new QLabel(this);
    m_view->setObjectName(QStringLiteral("page"));
    m_view->setAlignment(Qt::AlignCenter);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("pageArea"));
    nameControl(m_scroll, QStringLiteral("Pagina dell'anteprima"));
    m_scroll->setWidget(m_view);
    // The label fills the page area, which keeps a small page centred, and grows past it with a
    // larger page, which brings the scroll bars.
    m_scroll->setWidgetResizable(true);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea#pageArea > QWidget > QWidget { background: #6b7280; }"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);

    connect(m_first, &QToolButton::clicked, this, [this] { showPage(0); });
    connect(m_previous, &QToolButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(m_last, &QToolButton::clicked, this, [this] { showPage(m_pages - 1); });
    // The box counts from 1 and showPage() from 0.
    connect(m_number, &QSpinBox::valueChanged, this, [this](int n) { showPage(n - 1); });
    connect(m_zoomOut, &QToolButton::clicked, this, [this] { setZoom(m_zoom / kZoomStep); });
    connect(m_zoomIn, &QToolButton::clicked, this, [this] { setZoom(m_zoom * kZoomStep); });
    // activated comes only from a choice by the person, so the index set in updateControls() does
    // not lead back here.
    connect(m_zoomChoice, &QComboBox::activated, this, &PreviewWindow::chooseZoom);
    connect(m_print, &QPushButton::clicked, this, &PreviewWindow::printDocument);
    connect(m_pdf, &QPushButton::clicked, this, &PreviewWindow::saveAsPdf);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        resize(int(area.width() * 0.8), int(area.height() * 0.9));
    } else {
        resize(1000, 800);
    }

    if (m_document.countsAside()) {
        // A long list: page 1 shows at once while the pages are counted on another thread.
        m_counting = true;
        // One page stands in for the unknown total: showPage() then clamps every request to page
        // 0, and the next and last buttons stay disabled until countEnded().
        m_pages = 1;
        m_page = 0;
        // The callback runs on the counting thread; the queued call moves the work to the window's
        // thread, the only one that may touch widgets.
        m_document.startCounting(
            [this] { QMetaObject::invokeMethod(this, &PreviewWindow::countEnded, Qt::QueuedConnection); });
        updateControls();
        return;
    }
    // Only the count is known before the window shows: no page is drawn yet.
    m_pages = m_document.pageCount();
    // With no pages m_page becomes -1, so render() returns early and the error text stays in view.
    if (m_pages < 0) {
        m_view->setText(m_document.error());
        m_pages = 0;
    }
    m_page = m_pages > 0 ? 0 : -1;
    updateControls();
}

PreviewWindow::~PreviewWindow() {
    // Waits for the counting thread while the window still exists, because its callback uses this
    // window.
    m_document.stopCounting();
}

void PreviewWindow::countEnded() {
    if (!m_counting) return;
    m_counting = false;
    m_cache.clear(); // page 1 was drawn before the count and the type sizes were known
    m_pages = m_document.pageCount();
    if (m_pages < 0) {
        m_pages = 0;
        m_page = -1;
        m_view->setPixmap({});
        m_view->setText(m_document.error());
        updateControls();
        m_prompter.stop(m_document.error());
        return;
    }
    // A document without pages gets -1, the value that render() takes as nothing to draw.
    m_page = m_pages > 0 ? std::clamp(m_page, 0, m_pages - 1) : -1;
    updateControls();
    // If the count ends before the window is shown, the first showEvent() does the drawing.
    if (m_shown) render();
}

double PreviewWindow::screenDotsPerMm() const {
    // At 96 dots per inch this is about 3.78 dots per millimetre, the scale of zoom 1.
    return logicalDpiX() / 25.4;
}

// For A4 paper (210 x 297 mm) at 96 dpi and 1000 x 800 pixels of room after the margins, the width
// gives 1000 / 793.7 = 1.26 and the height 800 / 1122.5 = 0.71. Fit::Page takes the smaller, so
// the whole sheet is visible; Fit::Width takes 1.26 and lets the page scroll. Without paper or
// room the answer is 1, which avoids a division by zero.
double PreviewWindow::fittedZoom(Fit fit) const {
    const QSizeF paper = m_document.pageLayout().fullRect(QPageLayout::Millimeter).size();
    const QSize room = m_scroll->viewport()->size() - QSize(2 * kPageMargin, 2 * kPageMargin);
    if (paper.isEmpty() || room.width() <= 0 || room.height() <= 0) return 1;
    const double byWidth = room.width() / (paper.width() * screenDotsPerMm());
    const double byHeight = room.height() / (paper.height() * screenDotsPerMm());
    return std::clamp(fit == Fit::Page ? std::min(byWidth, byHeight) : byWidth, kMinZoom, kMaxZoom);
}

void PreviewWindow::showPage(int index) {
    // Needed before the clamp, whose upper bound would otherwise be -1, below its lower one.
    if (m_pages == 0) return;
    index = std::clamp(index, 0, m_pages - 1);
    // A page whose drawing failed has left a null pixmap, so asking for it again makes another
    // attempt.
    if (index == m_page && m_shown && !m_view->pixmap().isNull()) return;
    m_page = index;
    updateControls();
    if (m_shown) render();
}

void PreviewWindow::setZoom(double zoom) {
    // A zoom chosen by hand ends the fitting, so resizing the window no longer changes it. Steps
    // stop at the limits: 4.5 * 1.25 = 5.625 becomes 5.
    m_fit = Fit::None;
    m_zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    updateControls();
    if (m_shown) render();
}

void PreviewWindow::fitWidth() {
    m_fit = Fit::Width;
    m_zoom = fittedZoom(m_fit);
    updateControls();
    if (m_shown) render();
}

void PreviewWindow::fitPage() {
    m_fit = Fit::Page;
    m_zoom = fittedZoom(m_fit);
    updateControls();
    if (m_shown) render();
}

void PreviewWindow::chooseZoom(int comboIndex) {
    const double value = m_zoomChoice->itemData(comboIndex).toDouble();
    if (value == 0)
        fitWidth();
    else if (value < 0)
        fitPage();
    else
        setZoom(value);
}

void PreviewWindow::render() {
    if (m_page < 0) return;
    const double dpr = devicePixelRatioF();
    // Picture dots per millimetre, with the screen's pixel ratio included, so that pages stay
    // sharp on dense screens.
    const double dpm = screenDotsPerMm() * m_zoom * dpr;
    // A whole number can be compared exactly. At 96 dpi, zoom 1 and a pixel ratio of 2, dpm is
    // 7.559 and the key 756. A change of zoom or of screen density thus gives another key and a
    // new drawing.
    const int key = int(std::lround(dpm * 100));
    for (qsizetype i = 0; i < m_cache.size(); ++i) {
        if (m_cache.at(i).page == m_page && m_cache.at(i).dpmKey == key) {
            // The cache is ordered by use, the latest at the end, so that removeFirst() below
            // drops the picture unused for longest.
            m_cache.move(i, m_cache.size() - 1);
            m_view->setPixmap(QPixmap::fromImage(m_cache.constLast().image));
            return;
        }
    }
    const QSizeF paper = m_document.pageLayout().fullRect(QPageLayout::Millimeter).size();
    QImage image(QSize(int(std::lround(paper.width() * dpm)), int(std::lround(paper.height() * dpm))),
                 QImage::Format_ARGB32_Premultiplied);
    // The type sizes are points: the picture's resolution must be the one the page is drawn at.
    image.setDotsPerMeterX(int(std::lround(dpm * 1000)));
    image.setDotsPerMeterY(int(std::lround(dpm * 1000)));
    image.fill(Qt::white);
    QPainter painter(&image);
    const bool ok = m_document.paintPage(m_page, painter, dpm);
    painter.end();
    if (!ok) {
        // A failed page is not cached; the error replaces the picture in the view and is also
        // shown in a box.
        m_view->setPixmap({});
        m_view->setText(m_document.error());
        m_prompter.stop(m_document.error());
        return;
    }
    // Set only after painting: dpm already contains the ratio, and a painter on an image with a
    // ratio would scale by it a second time. The label then shows 1587 picture dots as about 794
    // screen units at a ratio of 2.
    image.setDevicePixelRatio(dpr);
    m_cache.append({m_page, key, image});
    if (m_cache.size() > kCachedPages) m_cache.removeFirst();
    m_view->setPixmap(QPixmap::fromImage(image));
}

void PreviewWindow::updateControls() {
    const bool any = m_pages > 0;
    // setRange() and setValue() would emit valueChanged, which leads to showPage() and back into
    // this method.
    m_number->blockSignals(true);
    // Without pages the range is 0 to 0, which matches m_page + 1 when m_page is -1.
    m_number->setRange(any ? 1 : 0, std::max(m_pages, 0));
    m_number->setValue(m_page + 1);
    m_number->blockSignals(false);
    m_number->setEnabled(any);
    m_of->setText(m_counting ? QStringLiteral("di …") : QStringLiteral("di %1").arg(m_pages));
    m_first->setEnabled(any && m_page > 0);
    m_previous->setEnabled(any && m_page > 0);
    m_next->setEnabled(any && m_page < m_pages - 1);
    m_last->setEnabled(any && m_page < m_pages - 1);
    m_zoomOut->setEnabled(m_zoom > kMinZoom + 1e-9);
    m_zoomIn->setEnabled(m_zoom < kMaxZoom - 1e-9);
    m_print->setEnabled(any);
    m_pdf->setEnabled(any);
    int choice = -1;
    if (m_fit == Fit::Width)
        choice = 0;
    else if (m_fit == Fit::Page)
        choice = 1;
    else
        for (int i = 2; i < m_zoomChoice->count(); ++i)
            if (std::abs(m_zoomChoice->itemData(i).toDouble() - m_zoom) < 1e-6) choice = i;
    // A zoom outside the list can be shown only as free text, so the box turns editable for it:
    // one step up from 100% is 1.25, shown as "125%". A step back matches the 100% item again, and
    // the box returns to a plain list.
    if (choice < 0) {
        m_zoomChoice->setEditable(true);
        m_zoomChoice->setEditText(QStringLiteral("%1%").arg(std::lround(m_zoom * 100)));
    } else {
        m_zoomChoice->setEditable(false);
        m_zoomChoice->setCurrentIndex(choice);
    }
}

void PreviewWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first showing does this work; the page area has its real size by now, so the fitted
    // zoom can be calculated.
    if (m_shown) return;
    m_shown = true;
    if (m_fit != Fit::None) m_zoom = fittedZoom(m_fit);
    updateControls();
    render(); // page 1 at once
}

void PreviewWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (!m_shown || m_fit == Fit::None) return;
    const double fitted = fittedZoom(m_fit);
    // Differences under one hundredth, about 8 pixels of width for A4 at 96 dpi, are not worth
    // drawing the page anew.
    if (std::abs(fitted - m_zoom) < 0.01) return;
    m_zoom = fitted;
    updateControls();
    render();
}

// Handled keys return without reaching QDialog. Home and End change the page only together with
// Ctrl; alone they pass to the dialog. At either end of the document showPage() clamps the
// request, so nothing moves.
void PreviewWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_PageDown:
        showPage(m_page + 1);
        return;
    case Qt::Key_PageUp:
        showPage(m_page - 1);
        return;
    case Qt::Key_Home:
        if (event->modifiers() & Qt::ControlModifier) {
            showPage(0);
            return;
        }
        break;
    case Qt::Key_End:
        if (event->modifiers() & Qt::ControlModifier) {
            showPage(m_pages - 1);
            return;
        }
        break;
    case Qt::Key_Plus:
        setZoom(m_zoom * kZoomStep);
        return;
    case Qt::Key_Minus:
        setZoom(m_zoom / kZoomStep);
        return;
    default:
        break;
    }
    QDialog::keyPressEvent(event);
}

void PreviewWindow::printDocument() {
    // A cancelled choice stays silent; only a failure has an error to show.
    if (m_prompter.printDocument(m_document) == PrintOutcome::Failed) m_prompter.stop(m_document.error());
}

void PreviewWindow::saveAsPdf() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString path = m_prompter.chooseSaveFile(QStringLiteral("Salva come PDF"),
                                             QDir(folder).filePath(fileNameFor(m_document.title())),
                                             QStringLiteral("Documenti PDF (*.pdf)"));
    if (path.isEmpty()) return;
    // "elenco" becomes "elenco.pdf", while a name that already has a suffix, whichever it is,
    // stays as typed.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".pdf");
    // Written beside the old file and put in its place only when complete, so a failure loses nothing.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        m_prompter.stop(QStringLiteral("Il file %1 non si può scrivere:\r%2")
                            .arg(QDir::toNativeSeparators(path), file.errorString()));
        return;
    }
    bool ok;
    {
        // The writer lives in its own block because it writes through file: it must be gone before
        // the file is committed or cancelled.
        QPdfWriter writer(&file);
        writer.setTitle(m_document.title());
        writer.setCreator(QStringLiteral("ZEV"));
        writer.setResolution(600);
        // The empty name tells the document that no printer is involved, and has to be given
        // before print().
        m_document.printerChosen(QString());
        ok = m_document.print(writer);
    }
    if (!ok) {
        // Drops what was written so far, so an existing file under that name keeps its contents.
        file.cancelWriting();
        m_prompter.stop(m_document.error());
        return;
    }
    // QSaveFile remembers write errors until this point, so a full disk, for example, can show up
    // here even though print() reported success.
    if (!file.commit())
        m_prompter.stop(QStringLiteral("Il file %1 non si può scrivere:\r%2")
                            .arg(QDir::toNativeSeparators(path), file.errorString()));
}

} // namespace zev
