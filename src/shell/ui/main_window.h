#pragma once
// The program's main window: the manager forms live inside it. The user cannot close it; the session
// ends only through the end-of-work dialog (or the login's cancel).
#include <QMainWindow>

namespace zev {

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(const QString& programFolder);
    // Lets the window close: the session is ending.
    void allowClose() { m_closable = true; }
    // Puts a manager form in the window; the previous one is replaced.
    void setManagerForm(QWidget* form);
    QWidget* managerForm() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_closable = false;
};

} // namespace zev
