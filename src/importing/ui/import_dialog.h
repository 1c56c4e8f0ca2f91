#pragma once
// The import wizard: a file chosen and read, a preview of its first rows, the field each column fills (mapped
// by the headings or by a mapping saved by name), the key field that finds the cards to update, a dry run that
// says what would happen row by row, the import and its summary; below, the imports made, each of which can be
// undone as a whole. What is decided lies in importing/; the dialog shows it.
#include "core/form_context.h"
#include "importing/field_mapping.h"
#include "importing/import_source.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QWidget;

namespace zev {
class Clock;
}

namespace zev::importing {

class ImportDialog : public QDialog {
    Q_OBJECT
public:
    ImportDialog(FormContext context, const Clock& clock, QWidget* parent = nullptr);

    const ImportSource& source() const { return m_source; }
    ImportMapping mapping() const;
    // The steps the buttons take, for the tests as for the person.
    bool readFile(const QString& path);
    void dryRun();
    bool runTheImport();
    bool undoSelected();

private:
    void build();
    void chooseFile();
    void showSource();
    void showMapping(const ImportMapping& mapping);
    void applySavedMapping();
    void saveTheMapping();
    void fillMappingNames();
    void fillHistory();
    bool mayImport() const;

    FormContext m_context;
    const Clock& m_clock;
    ImportSource m_source;
    QLineEdit* m_file = nullptr;
    QLabel* m_info = nullptr;
    QTableWidget* m_preview = nullptr;
    QWidget* m_columns = nullptr;
    QFormLayout* m_columnsLayout = nullptr;
    QList<QComboBox*> m_fieldBoxes;
    QComboBox* m_mappingName = nullptr;
    QComboBox* m_key = nullptr;
    QCheckBox* m_allOrNothing = nullptr;
    QPlainTextEdit* m_report = nullptr;
    QPushButton* m_dryRun = nullptr;
    QPushButton* m_import = nullptr;
    QTableWidget* m_history = nullptr;
    QPushButton* m_undo = nullptr;
};

// Opens the wizard modally over `parent`.
void usm_import(QWidget* parent, FormContext context, const Clock& clock);

} // namespace zev::importing
