#pragma once
// The program's main window: the manager forms live inside it. The user cannot close it; the session
// ends only through the end-of-work dialog (or the login's cancel).
#include <QMainWindow>

namespace zev {

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(const QString& programFolder);
    ~MainWindow() override;
    // Lets the window close: the session is ending.
    void allowClose() { m_closable = true; }
    // Puts a manager form in the window; the previous one is replaced. The form's caption (its window title,
    // which a widget inside a window cannot show itself) stands before the program's in the title bar.
    void setManagerForm(QWidget* form);
    QWidget* managerForm() const;

signals:
    // The manager form changed, or changed the buttons it shows: the menu bar gives the pads their keys again.
    void commandsChanged();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showCaption();

    bool m_closable = false;
};

} // namespace zev
