#pragma once
// What the category and class dialogs do, without widgets: the list in code order, the work buffer, the three
// states with every control's visibility, and Aggiungi / Modifica / Conferma / Annulla / Elimina. The form shows
// what is decided here and asks again after every command.
#include "core/session.h"
#include "infobase/tables/row.h"
#include "reflists/ref_list_kind.h"

#include <QList>
#include <QString>
#include <functional>

namespace zev {

class DataSession;
class InfoBase;
class Prompter;
class Table;

enum class ListState { Looking, Editing, Adding };

// The controls of the dialogs, by their names.
enum class RefControl {
    Grid1,
    Codice,
    ALabel,
    AddEntity,
    ModifyEntity,
    DeleteEntity,
    PrintCategoryList,
    PPreview,
    Confirm,
    Annul,
    Exit_Close,
    Close_Select
};

class RefListEditor {
public:
    // `decision` is the confirmation dialog (SUCCESS or FAIL).
    RefListEditor(RefList list, const Session& session, InfoBase& infoBase, Prompter& prompter,
                  std::function<int(const QString&)> decision);
    // A dialog closed while an entry is open leaves nothing behind: its transaction is rolled back.
    ~RefListEditor();
    RefListEditor(const RefListEditor&) = delete;
    RefListEditor& operator=(const RefListEditor&) = delete;

    const RefListTraits& traits() const { return m_traits; }
    bool opened() const { return m_table != nullptr; }
    ListState state() const { return m_state; }
    bool shown(RefControl control) const;
    bool editable(RefControl control) const;

    // The work buffer (BCodice, BALabel). The description keeps every letter in upper case.
    const QString& code() const { return m_code; }
    const QString& description() const { return m_description; }
    void setCode(const QString& code) { m_code = code; }
    void setDescription(const QString& description) { m_description = description.toUpper(); }

    // Every row not marked deleted, in the order of tag hcode; and the current one's row id (0: none).
    QList<Row> rows();
    qint64 currentRid() const;
    // A click on a row of the list: it becomes current and fills the buffer.
    void select(qint64 rid);

    // The commands. After each the form refreshes; `wantsCodeFocus` says whether the code field takes the focus.
    void add();
    void modify();
    void confirm();
    void cancel();
    void remove();
    bool wantsCodeFocus() const { return m_codeFocus; }

private:
    void refresh();
    void toLooking();
    void refuse(const QString& text);
    void confirmChange();
    void confirmAddition();
    // The line of the delete question that says how many cards carry the description.
    QString cardsCarryingText(const QString& description);

    const RefListTraits& m_traits;
    const Session& m_session;
    InfoBase& m_infoBase;
    DataSession& m_data;
    Prompter& m_prompter;
    std::function<int(const QString&)> m_decision;
    Table* m_table = nullptr;
    ListState m_state = ListState::Looking;
    QString m_code;
    QString m_description;
    // The row as it stood when "Modifica" was pressed (OldCodice, OldALabel, and what finds it again).
    QString m_oldCode;
    QString m_oldDescription;
    qint64 m_editedRid = 0;
    qint64 m_editedVersion = 0;
    bool m_transaction = false;
    bool m_codeFocus = false;
};

} // namespace zev
