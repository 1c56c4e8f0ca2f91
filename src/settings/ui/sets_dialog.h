#pragma once
// The workstation settings form `sets`: the folders, the numbers, the e-mail client and the signature kept in
// the workstation's MEMORY row. Its close button stores them; leaving it otherwise keeps the edits waiting in
// the table's buffer, to be stored with the next commit of MEMORY.
#include "core/form_context.h"
#include "settings/workstation_settings.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zev {

// Where the form was opened from: before the login, a new information-base folder takes effect at once;
// during a session only at the next start.
enum class SetsOpenedFrom { AccessForm, Menu };

class SetsDialog : public QDialog {
public:
    SetsDialog(FormContext context, SetsOpenedFrom openedFrom, QWidget* parent = nullptr);

    // The values as the widgets show them now.
    WorkstationSettings edited() const;

    void done(int result) override;

private:
    QLineEdit* addFolderRow(QGridLayout* grid, int row, const QString& field, const char* caption,
                            const QString& toolTip);
    QLineEdit* addNumberRow(QGridLayout* grid, int row, const QString& field, const char* caption, int digits);
    void pickFolder(QLineEdit* field, const QString& title);
    void fill(const WorkstationSettings& settings);
    void closeAndStore();
    // After the settings are stored: a folder without an information base may get a new one, when the user
    // confirms it. False when it could not be made, and the form stays open.
    bool offerNewBase();

    Session& m_session;
    InfoBase& m_infoBase;
    Prompter& m_prompter;
    SetsOpenedFrom m_openedFrom;

    QLineEdit* m_ibpath = nullptr;
    QLabel* m_ibkind = nullptr; // what kind of base the path names
    QLineEdit* m_ibbackup = nullptr;
    QLineEdit* m_wsname = nullptr;
    QLineEdit* m_gsanno = nullptr;
    QLineEdit* m_garbage = nullptr;
    QLineEdit* m_modpath = nullptr;
    QLineEdit* m_updatepath = nullptr;
    QButtonGroup* m_valuta = nullptr;
    QPlainTextEdit* m_query = nullptr;
    QLineEdit* m_mailexe = nullptr;
    QComboBox* m_expformat = nullptr;
    QPushButton* m_exit = nullptr;
    bool m_stored = false;
};

// Opens `sets` modally, centred over `parent`, and returns when it has closed.
void openSets(QWidget* parent, FormContext context, SetsOpenedFrom openedFrom);

} // namespace zev
