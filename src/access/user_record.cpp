#include "access/user_record.h"

#include "utilities/dates.h"
#include "utilities/texts.h"

#include <QStringList>

namespace zev {

namespace {

// Slots count from 0, while the positions in the header count from 1: the role at 61-99 becomes
// {60, 39}, covering indexes 60 to 98.
struct Slot {
    int from; // 0-based
    int width;
};
constexpr Slot kCode{0, 20};
constexpr Slot kPassword{20, 20};
constexpr int kStatusAt = 41;
constexpr Slot kRights{42, 18};
// Reading takes 17 of the 18 characters written, indexes 42 to 58, which are positions 43-59.
constexpr Slot kRightsRead{42, 17};
constexpr Slot kRole{60, 39};
constexpr Slot kInitials{119, 10};
constexpr Slot kFrom{129, 10};
constexpr Slot kTo{139, 10};
constexpr Slot kFullName{150, 50};
constexpr Slot kClassList{201, 40};

void put(QString& record, Slot slot, const QString& value) {
    const QString fitted = fitWidth(value, slot.width);
    // As many characters are replaced as are put in, so the record keeps its length and later
    // slots do not shift.
    record.replace(slot.from, fitted.size(), fitted);
}

QString take(const QString& record, Slot slot) {
    return record.mid(slot.from, slot.width);
}

// Leading blanks are kept because a right is known by its position: " 1  " becomes " 1", still
// with the second right set.
QString withoutTrailingBlanks(const QString& text) {
    int end = int(text.size());
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}

QString recordDate(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace

QString UserEditorRecord::text() const {
    QString record(length, QLatin1Char(' '));
    record[kStatusAt] = QLatin1Char(static_cast<char>(status));
    if (status != DialogStatus::Confirmed) return record;
    put(record, kCode, upperTrim(userCode));
    put(record, kPassword, password);
    put(record, kRights, rights);
    put(record, kRole, role.trimmed());
    put(record, kInitials, initials);
    put(record, kFrom, recordDate(validFrom));
    put(record, kTo, recordDate(validTo));
    put(record, kFullName, fullName);
    put(record, kClassList, classList);
    return record;
}

UserEditorRecord UserEditorRecord::fromText(const QString& text) {
    // Padding first makes every slot readable: even an empty text has a character at index 41 for
    // the status.
    const QString record = text.leftJustified(length, QLatin1Char(' '));
    UserEditorRecord r;
    r.status = dialogStatusFrom(record.at(kStatusAt));
    r.userCode = take(record, kCode).trimmed();
    r.password = take(record, kPassword).trimmed();
    r.rights = withoutTrailingBlanks(take(record, kRightsRead));
    r.role = take(record, kRole).trimmed();
    r.initials = take(record, kInitials).trimmed();
    r.validFrom = parseDateText(take(record, kFrom).trimmed());
    r.validTo = parseDateText(take(record, kTo).trimmed());
    r.fullName = take(record, kFullName).trimmed();
    r.classList = withoutTrailingBlanks(take(record, kClassList));
    return r;
}

} // namespace zev

namespace zev {

EditorConfirmation confirmUserEditor(const UserEditorRecord& typed, const QString& again) {
    EditorConfirmation c;
    // The message names every field still to fill, by its label in the editor.
    QStringList missing;
    if (typed.userCode.trimmed().isEmpty()) missing << QStringLiteral("Codice Utente");
    if (typed.role.trimmed().isEmpty()) missing << QStringLiteral("Ruolo Operativo");
    if (typed.initials.trimmed().isEmpty()) missing << QStringLiteral("Sigla");
    if (!missing.isEmpty()) {
        c.stayOpen = true;
        c.message =
            QStringLiteral("Informazioni specificate incomplete !\rSpecificare: ") + missing.join(QStringLiteral(", "));
        return c;
    }
    if (typed.password.trimmed() != again.trimmed()) {
        c.record.status = DialogStatus::Refused;
        return c;
    }
    c.record = typed;
    c.record.status = DialogStatus::Confirmed;
    return c;
}

QDate openValidityEnd() {
    return QDate(9999, 12, 31);
}

} // namespace zev
