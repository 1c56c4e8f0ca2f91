/*
 * Translates between a user's rights text and captions, check box states and editing flags, and
 * between padded and bare role names. The numbers of Right tie the first half together:
 * rightsString writes characters in the order hasRight reads them, so enum, captions and array
 * must keep one order. Nothing here holds state.
 */
#include "access/rights.h"

#include "utilities/texts.h"

namespace zev {

QString rightCaption(Right right) {
    switch (right) {
    case Right::Insert:
        return QStringLiteral("Inserimento Dati");
    case Right::Modify:
        return QStringLiteral("Variazione Dati");
    case Right::Delete:
        return QStringLiteral("Eliminazione");
    case Right::PrintReports:
        return QStringLiteral("Stampa Reports");
    case Right::SeeReserved:
        return QStringLiteral("Visione Dati Riservati");
    case Right::NotesAndDeadlines:
        return QStringLiteral("Ins. Note/Scadenze");
    }
    return {};
}

QStringList rightCaptions() {
    QStringList captions;
    // The cast relies on Right running from 1 to kNamedRights without gaps.
    for (int position = 1; position <= kNamedRights; ++position)
        captions << rightCaption(static_cast<Right>(position));
    return captions;
}

bool hasRight(const QString& rights, Right right) {
    // Positions count from 1, indexes from 0: Delete (3) reads index 2, so "11" refuses it.
    const int index = static_cast<int>(right) - 1;
    return index < rights.size() && rights.at(index) == QLatin1Char('1');
}

Rights Rights::fromString(const QString& rights) {
    return {hasRight(rights, Right::Insert), hasRight(rights, Right::Modify), hasRight(rights, Right::Delete)};
}

QString rightsString(const std::array<bool, kNamedRights>& granted) {
    QString rights;
    for (const bool g : granted)
        rights += g ? QLatin1Char('1') : QLatin1Char('0');
    // Six characters gain four blanks, which hasRight reads as refused.
    return rights.leftJustified(kRightsLength, QLatin1Char(' '));
}

QString fullRightsString() {
    std::array<bool, kNamedRights> all{};
    all.fill(true);
    return rightsString(all);
}

QStringList roleNames() {
    return {administratorRole(), QStringLiteral("UTENTE OPERATIVO"), QStringLiteral("CONSULTAZIONE"),
            QStringLiteral("SUPER UTENTE")};
}

QStringList isl_ruoli() {
    QStringList padded;
    // Padding never cuts: a name longer than kRoleWidth would stay longer.
    for (const QString& name : roleNames())
        padded << name.leftJustified(kRoleWidth, QLatin1Char(' '));
    return padded;
}

QString administratorRole() {
    return QStringLiteral("AMMINISTRATORE");
}

bool isAdministratorRole(const QString& role) {
    return upperTrim(role) == administratorRole();
}

// Undoes the padding of isl_ruoli.
QString roleFromOffered(const QString& offered) {
    return upperTrim(offered);
}

} // namespace zev
