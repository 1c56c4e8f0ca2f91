#pragma once
// The card's web site in the default browser, and the shell's values the session prepares at start-up.
#include <QString>
#include <QUrl>

namespace zev {

class MailDiagnostics;
class Prompter;
class Shell;
class Table;

inline constexpr char kNoWebSiteText[] = "Il sito web non è specificato.";
// What GoToURL answers: no address, the shell refused it, the shell opened it.
inline constexpr int kNoAddress = -1;
inline constexpr int kNotOpened = 0;
inline constexpr int kOpened = 1;

// The address to open for a web site as a card stores it: one that begins with "http://" or "https://" (in any
// letter case) as it is, any other behind "http://"; surrounding blanks removed.
QUrl webAddress(const QString& address);

// Opens the address with the desktop's browser. Answers kNoAddress for an empty address, otherwise whether the shell
// opened it; a refusal is kept in `diagnostics` when given, and shown to nobody.
int GoToURL(Shell& shell, const QString& address, MailDiagnostics* diagnostics = nullptr);

// "VAI al sito web mediante il Browser predefinito.": the trimmed `website` of the current card; an empty one is
// refused with "Il sito web non è specificato.". Answers what GoToURL answered (kNoAddress after the refusal).
int openCardWebSite(const Table& cards, Prompter& prompter, Shell& shell, MailDiagnostics& diagnostics);

// What the session prepares once at start-up for handing documents and addresses to the desktop: the shell, and
// the values for launching a file after an export, empty until an export sets them.
struct ApiEnv {
    Shell* shell = nullptr;
    QString action;
    QString fileName;
    QString parameters;
    QString folder;
    int showMode = 0;
};
ApiEnv GetAPIEnv(Shell& shell);

} // namespace zev
