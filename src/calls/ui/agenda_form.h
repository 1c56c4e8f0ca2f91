#pragma once
// The call register list `ucm_agenda`: the manager form of the context UCM_AGENDA. It lives inside the main
// window and shows the calls of a period of days, today at every opening; Aggiungi and Modifica open the call
// record card, Elimina deletes the call selected. Its destruction ends the session driver's wait.
#include "calls/ui/call_hooks.h"
#include "core/form_context.h"

#include <QWidget>
#include <memory>

class QLineEdit;
class QPushButton;
class QTableView;

namespace zev {

class AgendaModel;
class CallRegister;
class Clock;
class DataSession;
class InfoBase;
class Prompter;
class Table;
struct Session;

class AgendaForm : public QWidget {
    Q_OBJECT
public:
    AgendaForm(QWidget* parent, FormContext context, DataSession& data, const Clock& clock, CallHooks hooks);
    ~AgendaForm() override;

    CallRegister* callRegister() const { return m_register.get(); }
    AgendaModel* model() const { return m_model; }
    // The list goes to its first row of the period and is drawn again.
    void refreshList();

private:
    QWidget* buildHeader();
    QWidget* buildButtons();
    void boundTyped(QLineEdit* edit, bool first);
    void pickBound(bool first);
    void showBounds();
    bool selectCurrent();
    void openCard(int mode);
    void removeCall();
    int decide(const QString& question);

    Session& m_session;
    InfoBase& m_infoBase;
    DataSession& m_data;
    Prompter& m_prompter;
    const Clock& m_clock;
    CallHooks m_hooks;
    Table* m_calls = nullptr;
    Table* m_cards = nullptr;
    std::unique_ptr<CallRegister> m_register;
    AgendaModel* m_model = nullptr;

    QLineEdit* m_from = nullptr;
    QLineEdit* m_to = nullptr;
    QTableView* m_grid = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_modify = nullptr;
    QPushButton* m_kill = nullptr;
};

} // namespace zev
