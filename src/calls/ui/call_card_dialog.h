#pragma once
// The window of the call record card `ucm_scheda_evento`: modal, centred, without title bar; the fields of one
// call and the buttons of its three states.
#include "calls/call_card.h"
#include "calls/ui/call_hooks.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zev {

class Prompter;
struct Session;

class CallCardDialog : public QDialog {
    Q_OBJECT
public:
    CallCardDialog(QWidget* parent, CallCard& card, const Session& session, Prompter& prompter, CallHooks hooks);

    CallCard& card() { return m_card; }
    // Opens in a mode (1 adding, 2 modifying the current call) and waits until the card is closed.
    int run(int mode);
    // The same without waiting: the card is in its opening state, to be shown.
    void start(int mode);

    // Esc and the like close the card only while it browses.
    void reject() override;

private:
    QPushButton* makeButton(const QString& name, const QString& caption, const QString& toolTip);
    void display();
    void applyControls();
    int decide(const QString& question);

    void addCall();
    void modifyCall();
    void previousOrConfirm();
    void nextOrCancel();
    void removeCall();
    void searchCard();

    CallCard& m_card;
    const Session& m_session;
    Prompter& m_prompter;
    CallHooks m_hooks;
    bool m_loading = false;

    QLabel* m_status = nullptr;
    QLineEdit* m_when = nullptr;
    QLineEdit* m_titolo = nullptr;
    QLineEdit* m_cognome = nullptr;
    QLineEdit* m_nome = nullptr;
    QPlainTextEdit* m_forwhat = nullptr;
    QPlainTextEdit* m_fordesc = nullptr;
    QCheckBox* m_newguy = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_modify = nullptr;
    QPushButton* m_kill = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_search = nullptr;
};

// The caption of a button with its access key marked: "Alt+M" shows M underlined, "Alt+A" the first A.
QString callCaption(const QString& caption);

} // namespace zev
