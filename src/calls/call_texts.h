#pragma once
// The texts of the call register and of the call record card, as the user reads them.
namespace zev::call_texts {

inline constexpr char kAgendaTitle[] = "Registro Telefonate, ...";
inline constexpr char kAgendaVersion[] = "Versione 2.3 - Ult. Agg.: 05/04/2013";
inline constexpr char kCardTitle[] = "Telefonata e non solo ...";

inline constexpr char kListDeleteQuestion[] = "Conferma l'eliminazione della voce selezionata ? ";
inline constexpr char kCardDeleteQuestion[] = "Conferma l'eliminazione del riferimento in visione ?";

inline constexpr char kDuplicateTitle[] = "Attenzione !!!";
inline constexpr char kDuplicateText[] =
    "Il NOMINATIVO e' gia' presente nello schedario contatti.\rSelezionarlo dall'apposito pulsante ...";

inline constexpr char kFirstCall[] = "Prima Scheda dell'Archivio";
inline constexpr char kLastCall[] = "Ultima Scheda dell'Archivio";
// Modifica and Elimina when no call is shown (an empty period).
inline constexpr char kNoCall[] = "Nessuna voce in visione.";
inline constexpr char kBadDate[] = "Data non valida: scrivere giorno-mese-anno a quattro cifre (ad esempio 23-09-2021).";
inline constexpr char kNotAvailable[] = "Il registro delle telefonate non è disponibile.\rRiprovare più tardi ...";

} // namespace zev::call_texts
