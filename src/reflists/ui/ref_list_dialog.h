#pragma once
// The twin dialogs `usm_category` and `usm_classify`: the list, the two fields of the work buffer, the commands
// by state. What each command does is decided by RefListEditor; the dialog shows it.
#include "core/form_context.h"
#include "reflists/ref_list_editor.h"

#include <QDialog>
#include <functional>
#include <map>

class QCheckBox;
class QLineEdit;
class QTableWidget;

namespace zev {

struct RefListHooks {
    // The confirmation dialog `decision` (SUCCESS or FAIL). Empty: a question through the Prompter.
    std::function<int(const QString& question)> decision;
    // "Stampa": the list's print, previewed on screen when `preview`, else to the printer after its choice.
    std::function<void(bool preview)> print;
};

class RefListDialog : public QDialog {
    Q_OBJECT
public:
    RefListDialog(RefList list, FormContext context, RefListHooks hooks, QWidget* parent = nullptr);

    RefListEditor& editor() { return m_editor; }
    // SUCCESS after "Chiudi" or a double click on a row, FAIL otherwise.
    int outcome() const { return m_outcome; }
    // Closing from the window frame gives FAIL; while an entry is open the dialog does not close.
    void reject() override;

private:
    void build();
    void refresh();
    void fillGrid();
    void run(void (RefListEditor::*command)());
    void printList();

    Prompter& m_prompter;
    RefListHooks m_hooks;
    RefListEditor m_editor;
    QTableWidget* m_grid = nullptr;
    QLineEdit* m_code = nullptr;
    QLineEdit* m_description = nullptr;
    QCheckBox* m_preview = nullptr;
    std::map<RefControl, QWidget*> m_controls;
    bool m_filling = false;
    int m_outcome = 1;
};

// Opens the dialog modally, on top of every window and centred on the screen; answers SUCCESS or FAIL.
int usm_category(QWidget* parent, FormContext context, RefListHooks hooks);
int usm_classify(QWidget* parent, FormContext context, RefListHooks hooks);

} // namespace zev
