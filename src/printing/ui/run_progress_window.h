#pragma once
// The progress of a long print or export: the rows done of the total and a button that stops the run. While it is
// shown it is the only window that takes input, so that nothing else starts in the middle of the run.
#include <QWidget>

class QLabel;
class QProgressBar;

namespace zev {

class RunProgressWindow : public QWidget {
    Q_OBJECT
public:
    explicit RunProgressWindow(QWidget* parent = nullptr);
    void setProgress(qint64 done, qint64 total);
    bool stopRequested() const { return m_stop; }

private:
    QLabel* m_rows;
    QProgressBar* m_bar;
    bool m_stop = false;
};

} // namespace zev
