#pragma once
// The dialog `gsets`: the organisation's name and the names of the ten events, with a reset of each event
// across the card file. Everything done in it is one transaction: "Alt+X " stores it, the close box abandons it.
#include "core/form_context.h"
#include "events/global_settings_edit.h"

#include <QDialog>
#include <array>
#include <functional>

class QGridLayout;
class QLineEdit;
class QPushButton;

namespace zev {

// The confirmation dialog `decision`, handed in by the shell that owns it: SUCCESS when the user confirmed.
using AskDecision = std::function<int(const QString& question)>;

class GsetsDialog : public QDialog {
public:
    GsetsDialog(FormContext context, AskDecision decision, QWidget* parent = nullptr);

    // The values as the fields show them now.
    GlobalSettings edited() const;

    // Every way out but "Alt+X " (the close box, Esc) abandons what was done in the dialog.
    void done(int result) override;

private:
    QLineEdit* addField(QGridLayout* grid, int row, const QString& field, const QString& caption, bool editable);
    void resetEvent(int event);
    void closeAndStore();

    Prompter& m_prompter;
    AskDecision m_decision;
    GlobalSettingsEdit m_edit;
    QLineEdit* m_orga = nullptr;
    QLineEdit* m_country = nullptr;
    std::array<QLineEdit*, kEventCount> m_events{};
    bool m_editable = false;
};

// Opens `gsets` modally, centred over `parent`, and returns when it has closed. The session driver registers it
// for the menu command "Configurazione ed Opzioni ..." (command_id::gsets), with `decision` asking through the
// shell's confirmation dialog.
void openGsets(QWidget* parent, FormContext context, const AskDecision& decision);

} // namespace zev
