#pragma once
// The names the subsystems and the shell share for menu contexts and for the commands of the bar.
namespace zev {

// The menu contexts DBMCT knows; any other text leaves the bar as it is.
namespace menu_context {
inline constexpr char BASE_CONTEXT[] = "BASE_CONTEXT"; // the full bar of a browsing manager form
inline constexpr char BASE_BASE[] = "BASE_BASE";       // the reduced bar while a card is added or modified
inline constexpr char NULL_CONTEXT[] = "NULL";         // a single pad without commands
} // namespace menu_context

// The ids under which the subsystems register the commands of the bar (see CommandRegistry).
namespace command_id {
inline constexpr char sigillum[] = "sigillum";
inline constexpr char users[] = "users";
inline constexpr char sets[] = "sets";
inline constexpr char gsets[] = "gsets";
inline constexpr char endwork[] = "endwork";
inline constexpr char cut[] = "cut";
inline constexpr char copy[] = "copy";
inline constexpr char paste[] = "paste";
inline constexpr char usm_category[] = "usm_category";
inline constexpr char usm_classify[] = "usm_classify";
inline constexpr char usm_import[] = "usm_import";
inline constexpr char usm_duplicates[] = "usm_duplicates";
inline constexpr char usm_door[] = "usm_door";
inline constexpr char print03_lista_etichette[] = "print03_lista_etichette";
inline constexpr char print02_lista_evento_semplice[] = "print02_lista_evento_semplice";
inline constexpr char print02_lista_evento[] = "print02_lista_evento";
inline constexpr char print04_lista_contatti[] = "print04_lista_contatti";
inline constexpr char print05_lista_telefonate[] = "print05_lista_telefonate";
inline constexpr char manager_ucm_zev[] = "manager_ucm_zev";
inline constexpr char manager_ucm_agenda[] = "manager_ucm_agenda";
} // namespace command_id

} // namespace zev
