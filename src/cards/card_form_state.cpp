/*
 * Works out what the card form shows from its state and the session's rights, without storing or
 * changing anything. The three rights tests each join the consult-only flag with one right.
 * CardEditing guards its operations with the same tests that cardControls uses for the buttons, so
 * the two cannot drift apart.
 */
#include "cards/card_form_state.h"

#include "core/session.h"

namespace zev {

bool mayAdd(const Session& session) {
    return !session.gs_viewonly && session.gs_new;
}
bool mayModify(const Session& session) {
    return !session.gs_viewonly && session.gs_modify;
}
bool mayDelete(const Session& session) {
    return !session.gs_viewonly && session.gs_kill;
}

CardControls cardControls(CardFormState state, const Session& session) {
    // A consult-only session shows the browsing form whatever state is asked for: it cannot change a card.
    if (session.gs_viewonly) state = CardFormState::Looking;
    // Taken after the override above: a consult-only session asked for Editing gets true here, and
    // so the browsing label, locked fields and browse buttons.
    const bool looking = state == CardFormState::Looking;

    CardControls c{};
    switch (state) {
    case CardFormState::Looking:
        c.statusLabel = QStringLiteral("Visione");
        break;
    case CardFormState::Editing:
        c.statusLabel = QStringLiteral("Modifica SCHEDA");
        break;
    case CardFormState::Adding:
        c.statusLabel = QStringLiteral("Inserimento SCHEDA");
        break;
    }
    c.searchButtons = looking;
    // With gs_new set and gs_viewonly clear this is true in Looking but false in Adding, since a
    // second edit cannot begin inside the first.
    c.newButtons = looking && mayAdd(session);
    c.modifyButton = looking && mayModify(session);
    c.killButton = looking && mayDelete(session);
    c.printButton = looking;
    c.statusButtons = looking;
    c.dateButtons = !looking;
    c.fieldsEditable = !looking;
    c.viewFilter = looking;
    if (looking) {
        c.previous = {QStringLiteral("Precedente"), QLatin1Char('P'), QStringLiteral("Precedente"),
                      QStringLiteral("aleft.bmp")};
        c.next = {QStringLiteral("Successiva"), QLatin1Char('S'), QStringLiteral("Successiva"),
                  QStringLiteral("aright.bmp")};
    } else {
        // Editing and Adding share the caption and access key; the tooltip alone differs.
        c.previous = {QStringLiteral("Conferma"), QLatin1Char('C'),
                      state == CardFormState::Editing ? QStringLiteral("Conferma Modifiche")
                                                      : QStringLiteral("Conferma e Registra"),
                      QStringLiteral("a_save1.bmp")};
        c.next = {QStringLiteral("Annulla"), QLatin1Char('A'), QStringLiteral("Annulla"),
                  QStringLiteral("a_exit1.bmp")};
    }
    return c;
}

} // namespace zev
