#pragma once
// The input fields the access dialogs share: codes that raise their letters as they are typed, and password
// fields that do the same, show each character as "*" and take at most 20 characters.
#include <QIcon>
#include <QString>

class QLineEdit;
class QPushButton;
class QWidget;

namespace zev {

// Letters typed, pasted or set into the field become upper case.
void makeUpperCaseField(QLineEdit* field);
// An upper-case field of at most 20 characters that shows "*" for each of them.
void makePasswordField(QLineEdit* field);
// A new password field named `name`.
QLineEdit* passwordField(const QString& name, QWidget* parent);
// The two buttons of the access dialogs: "Alt+C" confirms (the default button), "Alt+X" cancels and closes.
QPushButton* accessConfirmButton(const QString& imagoFolder, QWidget* parent);
QPushButton* accessCancelButton(const QString& imagoFolder, QWidget* parent);

} // namespace zev
