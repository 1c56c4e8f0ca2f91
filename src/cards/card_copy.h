#pragma once
// The card-copy window `usm_exchange_data`: four ready-made texts of the current card, from a short address block
// to the whole card with its notes, each copied to the clipboard with one button.
#include <QString>
#include <array>

namespace zev {

class Clipboard;
class Prompter;
class Row;
class Table;

inline constexpr char kCardCopiedText[] = "Dati copiati negli appunti ...";
inline constexpr int kCardCopiedNoticeMs = 2000;
inline constexpr int kCardCopyTexts = 4;

// Each word (between blanks) with a capital initial and the rest in small letters: "anna maria" gives "Anna Maria".
QString properName(const QString& text);

// The four texts of a card, lines separated by single carriage returns; every field trimmed, an empty field gives
// an empty line (or its label alone), no line is left out:
// 1 the name line (title, name with capital initials, surname in capitals), `carica`, `ente`, `ufficio`;
// 2 text 1, `indirizzo`, the postal line (`cap` and `citta`) and a final line break;
// 3 text 1, `indirizzo`, the postal line and the five lines of telephones, e-mail and web site;
// 4 text 3, an empty line, the heading "* NOTE " with 50 hyphens and two blanks, and the notes.
std::array<QString, kCardCopyTexts> cardCopyTexts(const Row& card);

// A copy button: the box's text as it stands (the user may have changed it), with its line breaks as single
// carriage returns, replaces the clipboard's text, and "Dati copiati negli appunti ..." is shown for 2 seconds.
void copyCardText(const QString& boxText, Clipboard& clipboard, Prompter& prompter);

} // namespace zev
