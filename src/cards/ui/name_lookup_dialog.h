#pragma once
// The window of the name lookup `fis_anagrafico`: two search boxes whose keys drive the lookup's state machine,
// the label of the order in force, the line with the current card and the list of cards around it.
#include "cards/name_lookup.h"
#include "cards/name_lookup_model.h"
#include "core/form_context.h"

#include <QDialog>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QTableView;

namespace zev {

class InfoBase;

class NameLookupDialog : public QDialog {
    Q_OBJECT
public:
    // Opens on the session's card table `infoBase.table("contatto")`, positioned by `mode` and `item`.
    NameLookupDialog(InfoBase& infoBase, Table& cards, int mode, const QString& item, QWidget* parent = nullptr);

    LookupResult lookupResult() const;
    NameLookup& lookup() { return m_lookup; }
    NameLookupModel& model() { return m_model; }

    // The close box: nothing chosen, the current card stays.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void boxKey(int code);
    void listKey(QKeyEvent* event);
    void enterBox(LookupBox box);
    void redraw();
    void fitRows();
    void finish(bool chosen);
    QLineEdit* boxWidget(LookupBox box) const;

    NameLookup m_lookup;
    NameLookupModel m_model;
    QLineEdit* m_names = nullptr;
    QLineEdit* m_organisation = nullptr;
    QLabel* m_orderLabel = nullptr;
    QLineEdit* m_currentCard = nullptr;
    QTableView* m_list = nullptr;
    bool m_finished = false;
};

// The key code a search box acts on for a key event: the character of a printable key, the code of Enter, Esc,
// Tab, the arrows, Backspace and Delete; 0 for every other key (which is ignored).
int lookupKeyCode(const QKeyEvent& event);

// Opens the lookup modally on `infoBase.table("contatto")` and leaves the chosen card current there, with the
// lookup's last order (v1 or v2) in force. Without mode and item it opens by surname and name at the current
// card, as the card form and the call card do.
LookupResult runNameLookup(QWidget* parent, FormContext context);
LookupResult runNameLookup(QWidget* parent, FormContext context, int mode, const QString& item);

} // namespace zev
