#pragma once
// The confirmation dialog `decision`: a yes-or-no question above all other windows that can be left only
// through its two buttons, so that every caller gets a deliberate answer.
#include "core/decision_result.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace zev {

class DecisionDialog : public QDialog {
public:
    DecisionDialog(const QString& question, const QString& imagoFolder, QWidget* parent = nullptr);

    // SUCCESS after the confirm button, FAIL otherwise (also while no button was pressed).
    int answer() const { return m_answer; }

    // Esc and the window frame do not leave the dialog; only the buttons do.
    void reject() override;

private:
    void answerWith(int answer);

    int m_answer = FAIL;
};

} // namespace zev
