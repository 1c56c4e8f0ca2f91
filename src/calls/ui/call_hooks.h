#pragma once
// What the call register's forms ask of the rest of the system, handed in as functions so that they depend on
// none of its windows.
#include <QDate>
#include <QString>
#include <functional>

class QWidget;

namespace zev {

struct CallHooks {
    // The name lookup `fis_anagrafico` in its surname-and-name mode at a `v1` key, on the session's card table,
    // which it leaves on the card chosen: SUCCESS or FAIL. Empty: "Ricerca" unties the call.
    std::function<int(QWidget* parent, const QString& v1Key)> nameLookup;
    // The confirmation dialog `decision`: SUCCESS or FAIL. Empty: a question through the Prompter.
    std::function<int(QWidget* parent, const QString& question)> decision;
    // The date picker `cal`, opened with one date, giving one date back. Empty: the bound stays as it is.
    std::function<QDate(QWidget* parent, const QDate& start)> pickDate;
};

} // namespace zev
