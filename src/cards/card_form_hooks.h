#pragma once
// What the card form asks of the rest of the system: the windows and services that other parts build, handed
// in as functions so that the form depends on none of them. Every hook works on the session's current card
// (the current row of contatto); after a hook returns the form shows that card again.
#include <QDate>
#include <QString>
#include <functional>

namespace zev {

struct CardFormHooks {
    // "Ricerca": the name lookup `fis_anagrafico` in its surname-and-name mode, opened at this `v1` key. It may
    // move the current card and change the order of the card table (v1 or v2); the form follows both.
    std::function<void(const QString& v1Key)> nameLookup;
    // "Ric. Avanzata". Empty: the form sets gs_manager to USM_RICERCACARD and is released (`releaseForm`), so
    // that the session driver runs the advanced search and opens the form again on the chosen card. Set: called
    // instead, for a wiring that runs the search in place; the form then shows the card the search left current.
    std::function<void()> advancedSearch;
    // "Stampa": the card sheet print `print06_schedacorrente` of the current card.
    std::function<void()> printCard;

    // The e-mail cart (gs_toemaillist) and the hand-over to the mail client; the form redraws the cart box after
    // each of them.
    std::function<void()> addToCart;
    std::function<void()> emptyCart;
    std::function<void()> copyCart;
    std::function<void()> sendMail;
    // The card's web site in the default browser.
    std::function<void()> openWebSite;

    // The notes window `usm_zev_note` and the card-copy window `usm_exchange_data`.
    std::function<void()> openNotes;
    std::function<void()> copyCard;
    // "Storia": the window of the card's stored changes. Empty: the not-available message.
    std::function<void()> openHistory;

    // The menu bar for a menu context (DBMCT): BASE_BASE while a card is added or modified, BASE_CONTEXT after.
    std::function<void(const QString& context)> setMenuContext;
    // Closes the manager form, which ends the session driver's wait. Empty: the form deletes itself.
    std::function<void()> releaseForm;

    // Services with a built-in default, so that a wiring may replace them and tests may answer them.
    // The confirmation dialog `decision` (SUCCESS or FAIL). Empty: a question through the Prompter.
    std::function<int(const QString& question)> decision;
    // The date picker `cal`, opened with one date, giving one date back. Empty: the date stays as it is.
    std::function<QDate(const QDate& start)> pickDate;
    // The event status summary `usm_get_event_status` of event 1..10, which applies the workstation settings'
    // closing check when it closes with its "Alt+X" button. Empty: the not-available message.
    std::function<void(int event)> eventStatus;
};

// The message of a button whose function is not wired in this build.
inline constexpr char kNotAvailableText[] = "Funzione non ancora disponibile in questa versione.";
inline constexpr char kNotAvailableTitle[] = "Messaggio per l'Utente";

} // namespace zev
