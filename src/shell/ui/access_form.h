#pragma once
// The access form `access`: start a work session, consult only, or set the workstation up first.
#include <QDialog>

namespace zev {

enum class AccessChoice { Settings, WorkSession, ConsultOnly };

class AccessForm : public QDialog {
    Q_OBJECT
public:
    AccessForm(const QString& imagoFolder, const QString& organisation, QWidget* parent = nullptr);
    AccessChoice choice() const { return m_choice; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    AccessChoice m_choice = AccessChoice::WorkSession;
};

// The organisation the system is installed for, written on the access form and in the about box.
QString installationOrganisation();

} // namespace zev
