#pragma once
// Qt's own texts (the buttons and labels of the file and folder dialogs, the context menus of the text
// fields) in Italian, like the rest of the program, whatever language the workstation's system speaks.

namespace zev {

// Installs Qt's Italian translations once per program; answers whether they were found.
bool installQtTranslations();

} // namespace zev
