#pragma once
// The frame every print dialog shares: the channel buttons `PreviewInfo`, `PrintInfo` and `Export`, the export's
// destination folder `Cache` with its picker `SelectCA`, `ExitClose` with the closing check where the dialog has
// it, and the corner label. A channel button fills the dialog's request and runs it with every window but the
// main one hidden; the destination folder is the workstation's working folder again after each run.
#include "printing/report_request.h"
#include "printing/ui/print_context.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace zev {

class PrintDialogFrame : public QDialog {
    Q_OBJECT
public:
    struct Frame {
        QString name;    // the dialog's objectName
        QString caption; // its window title
        QString version; // the corner label; empty: none
        bool exportChannel = true;
        bool closingCheck = false; // applied by ExitClose, never by the window's close box
        QString exitCaption = QStringLiteral("Alt+&X");
        QString previewCaption = QStringLiteral("Alt+&V");
        QString printCaption = QStringLiteral("Alt+&P");
        QString exportCaption = QStringLiteral("Alt+&E");
    };

    PrintDialogFrame(QWidget* parent, PrintContext& context, const Frame& frame);

    // Shows the dialog modal, centred and above the other windows, until it is closed. A run hides it without
    // ending the wait.
    void runModal();
    // The destination folder as it stands in `Cache`.
    QString destination() const;

protected:
    // The area above the frame's controls, for the dialog's own.
    QVBoxLayout* optionsLayout() const { return m_options; }
    // The dialog's options into the request; false, after saying why, when one of them cannot be used.
    virtual bool fillRequest(printing::ReportRequest& request) = 0;
    void runChannel(printing::Channel channel);
    // The run sequence for any request: every window but the main one hidden, `printing`, the windows back.
    void runRequest(const printing::ReportRequest& request);
    void showEvent(QShowEvent* event) override;
    // When the dialog shows for the first time.
    virtual void firstShown() {}

    PrintContext& m_context;

private:
    void closeWithButton();
    void resetDestination();
    void pickDestination();

    Frame m_frame;
    QVBoxLayout* m_options;
    QLineEdit* m_cache = nullptr;
    bool m_shownOnce = false;
};

} // namespace zev
