#pragma once
// The record the user editor `logauth` hands back to the user administration: a text of 254 characters with
// its fields at fixed positions (1-based): user code 1-20, password 21-40, status 42, rights 43-60, role 61-99,
// initials 120-129, first valid day 130-139, last valid day 140-149 (dd/mm/yyyy), full name 151-200, class
// list 202-241. Only a confirmed record carries the fields. The password lives in it only on its way from the
// editor to the form, which turns it into a digest.
#include "access/login_rules.h"

#include <QDate>
#include <QString>

namespace zev {

struct UserEditorRecord {
    DialogStatus status = DialogStatus::None;
    QString userCode;
    QString password;
    QString rights; // six characters "1" or "0", in the order of the check boxes
    QString role;
    QString initials;
    QDate validFrom;
    QDate validTo;
    QString fullName;
    QString classList; // carried through as the editor was given it

    static constexpr int length = 254;
    // The record as text. A status other than Confirmed writes the status alone.
    QString text() const;
    // The fields read back at their positions: the code and role without surrounding blanks, the password
    // without them, the rights as the characters of positions 43-59 without trailing blanks, the dates read from
    // their texts (an empty or wrong text gives no date), the class list without its trailing padding.
    static UserEditorRecord fromText(const QString& text);
};

} // namespace zev

namespace zev {

// The editor's confirm button over what was typed (`typed` with `password` from the first password field,
// `again` from the second): a missing role, user code or initials keeps the editor open with its message, which
// names the fields to fill; two
// passwords that differ close it with status "2"; otherwise it closes with status "1" and every field.
struct EditorConfirmation {
    bool stayOpen = false;
    QString message; // exclamation icon, "Messaggio per l'Utente"
    UserEditorRecord record;
};
EditorConfirmation confirmUserEditor(const UserEditorRecord& typed, const QString& again);

// The last valid day of a user stored without one, as for the first administrator: 31-12-9999.
QDate openValidityEnd();

} // namespace zev
