/*
 * Holds the Italian texts for notes, calls and events as constant arrays and hands each one out as
 * a read-only view. Nothing is copied or converted: the views point at static storage and stay
 * valid for the whole run. The length of a view comes from its array, so a text can be added or
 * removed without changing a count elsewhere in this code.
 */
#include "seed/seed_tables.h"

namespace zev::seed {

namespace {

// Some sentences hold {person}, which has to be replaced before the text is stored; a new sentence
// may use that place holder but no other.
constexpr const char* noteList[] = {
    "Preferisce essere contattato per e-mail.",
    "Per appuntamenti rivolgersi alla segreteria, chiedere di {person}.",
    "Invitare sempre con il consorte.",
    "Non inviare materiale cartaceo: solo posta elettronica.",
    "Ha partecipato al Concerto di Natale dello scorso anno.",
    "Rapporti cordiali con il Capo di Gabinetto.",
    "Indirizzo verificato telefonicamente.",
    "Trasferito di recente da altra sede; aggiornare i recapiti alla prossima occasione.",
    "Richiede un posto riservato per motivi di salute.",
    "Contattare tramite l'ufficio stampa.",
    "Nuovo incarico dal mese scorso: congratulazioni inviate.",
    "Gradisce ricevere il programma delle iniziative culturali.",
    "Referente per i rapporti con l'ente: {person}.",
    "Da invitare alle cerimonie ufficiali in rappresentanza dell'ente.",
    "Segnala che il numero dell'ufficio è cambiato.",
    "Ha chiesto di non essere più inserito nelle liste degli auguri.",
    "Parla inglese e francese.",
    "Accompagnato di solito dall'autista: prevedere il parcheggio.",
    "In caso di assenza delega il vicario.",
    "Ha donato due volumi alla biblioteca dell'ente.",
    "Conosciuto durante il convegno sulla protezione civile.",
    "Inviare gli inviti almeno tre settimane prima dell'evento.",
    "La segreteria risponde solo al mattino.",
    "Vegetariano: avvisare il servizio di catering.",
    "Chiedere conferma della partecipazione a {person}.",
    "Scheda aggiornata dopo la telefonata di oggi.",
    "Presenza gradita in prima fila.",
    "Ex allievo del Liceo della città, sensibile alle iniziative per le scuole.",
};

// The limit of 40 counts characters, not UTF-8 bytes, where an accented letter takes two. The
// longest entry, "Invito rispedito: indirizzo errato", has 34. Nothing here checks a new entry.
constexpr const char* eventNoteList[] = {
    "Con consorte",
    "Delega il vicario",
    "Arriva in ritardo",
    "Posto riservato in prima fila",
    "Parcheggio riservato",
    "Accompagnato dall'autista",
    "Intervento di saluto",
    "Conferma telefonica",
    "Conferma via e-mail",
    "Invito consegnato a mano",
    "Tavolo d'onore",
    "Richiede pass auto",
    "Accesso facilitato",
    "Invito rispedito: indirizzo errato",
    "Sarà rappresentato dal vice",
    "Chiede due inviti in più",
    "Solo per la cerimonia",
    "Porterà un omaggio",
};

// A repeated entry is a weight: "Conferma partecipazione" fills 2 of the 18 places, so an even
// pick returns it twice as often as any other subject.
constexpr const char* callSubjectList[] = {
    "Richiesta invito",
    "Conferma partecipazione",
    "Conferma partecipazione",
    "Disdetta partecipazione",
    "Cambio indirizzo",
    "Richiesta informazioni",
    "Richiesta di appuntamento",
    "Segnalazione nuovo incarico",
    "Richiesta materiale informativo",
    "Ringraziamenti",
    "Richiesta pass auto",
    "Aggiornamento recapiti",
    "Delega a un rappresentante",
    "Sollecito risposta",
    "Richiesta di patrocinio",
    "Auguri",
    "Richiesta copia del programma",
    "Numero di accompagnatori",
};

// Full sentences without place holders, usable as they stand.
constexpr const char* callNoteList[] = {
    "Richiamare in mattinata.",
    "Ha lasciato il numero della segreteria.",
    "Inviato il programma per e-mail.",
    "Chiede se è possibile partecipare con un accompagnatore.",
    "Comunica il nuovo indirizzo dell'ufficio.",
    "Conferma la presenza e ringrazia per l'invito.",
    "Non potrà essere presente per impegni istituzionali.",
    "Chiede informazioni sul parcheggio.",
    "Ha ricevuto l'invito in ritardo.",
    "Da richiamare dopo le 15.",
    "Ha chiesto di parlare con il responsabile del cerimoniale.",
    "Ringrazia per gli auguri.",
    "Chiede l'elenco delle autorità presenti.",
};

// Ten titles, one for each event. The array has no stated size, so the compiler would not notice a
// missing or an extra one.
constexpr const char* eventTitleList[] = {
    "Festa della Repubblica",        "Concerto di Natale",       "Inaugurazione dell'Anno Accademico",
    "Giornata della Memoria",        "Festa delle Forze Armate", "Premio Cultura e Territorio",
    "Mostra di Primavera",           "Convegno Annuale",         "Ricevimento di Capodanno",
    "Giornata dell'Unità Nazionale",
};

} // namespace

// The array turns into a span on return, which carries pointer and length together; the four
// functions below work the same way.
Words noteSentences() {
    return noteList;
}
Words eventNotes() {
    return eventNoteList;
}
Words callSubjects() {
    return callSubjectList;
}
Words callNotes() {
    return callNoteList;
}
Words eventTitles() {
    return eventTitleList;
}

} // namespace zev::seed
