#pragma once
// The duplicates of the card file: the candidate pairs, best first; the two cards of a pair side by side with the
// value to keep of each field that differs (the non-empty one proposed) and of each event filled on both (asked);
// "Non duplicati" remembers a pair, "Unisci" merges it, and the last merge can be undone. The decisions lie in
// importing/; the dialog shows them.
#include "core/form_context.h"
#include "importing/card_merge.h"
#include "importing/duplicate_finder.h"

#include <QDialog>
#include <QMap>

class QComboBox;
class QLabel;
class QTableWidget;

namespace zev {
class Clock;
}

namespace zev::importing {

class DuplicatesDialog : public QDialog {
    Q_OBJECT
public:
    DuplicatesDialog(FormContext context, const Clock& clock, QWidget* parent = nullptr);

    const DuplicateList& list() const { return m_list; }
    void find();
    void showPair(int index);
    bool markNotDuplicate();
    bool mergeShown();
    bool undoMerge();

private:
    void build();
    bool mayChange() const;

    FormContext m_context;
    const Clock& m_clock;
    DuplicateList m_list;
    MergePair m_pair;
    QLabel* m_info = nullptr;
    QTableWidget* m_pairs = nullptr;
    QTableWidget* m_fields = nullptr;
    QMap<QString, QComboBox*> m_fieldChoice;
    QMap<int, QComboBox*> m_slotChoice;
};

void usm_duplicates(QWidget* parent, FormContext context, const Clock& clock);

} // namespace zev::importing
