#pragma once
// The print preview: one page of a paged document at a time, drawn when it is shown (never the whole document up
// front), with page navigation, zoom, printing through the printer choice and saving as a PDF file.
#include <QDialog>
#include <QImage>
#include <QList>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class QSpinBox;

namespace zev {

class PagedDocument;
class Prompter;

class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    PreviewWindow(PagedDocument& document, Prompter& prompter, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    // The page shown, 0-based; -1 when the document has no page to show.
    int currentPage() const { return m_page; }
    int pageCount() const { return m_pages; }
    // Whether the pages are still being counted (page 1 shown, "di …" in place of the count).
    bool counting() const { return m_counting; }
    void showPage(int index);
    // Magnification: 1 is the paper's own size on the screen.
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    void fitWidth();
    void fitPage();

    void printDocument();
    void saveAsPdf();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class Fit { None, Width, Page };
    struct Cached {
        int page;
        int dpmKey;
        QImage image;
    };
    double screenDotsPerMm() const;
    double fittedZoom(Fit fit) const;
    void render();
    void updateControls();
    void chooseZoom(int comboIndex);
    void countEnded();

    PagedDocument& m_document;
    Prompter& m_prompter;
    int m_pages = 0;
    int m_page = -1;
    double m_zoom = 1;
    Fit m_fit = Fit::Width;
    bool m_shown = false;
    bool m_counting = false;
    QList<Cached> m_cache; // the last few pages drawn, newest last

    QScrollArea* m_scroll;
    QLabel* m_view;
    QToolButton* m_first;
    QToolButton* m_previous;
    QSpinBox* m_number;
    QLabel* m_of;
    QToolButton* m_next;
    QToolButton* m_last;
    QToolButton* m_zoomOut;
    QComboBox* m_zoomChoice;
    QToolButton* m_zoomIn;
    QPushButton* m_print;
    QPushButton* m_pdf;
    QPushButton* m_close;
};

} // namespace zev
