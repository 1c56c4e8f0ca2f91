#pragma once
// What the print dialogs need from the rest of the system, handed in so that they depend on no window of it.
#include "core/session.h"
#include "printing/report_request.h"

#include <QDate>
#include <functional>

class QWidget;

namespace zev {

class Clock;
class InfoBase;
class Prompter;

struct PrintContext {
    Session& session;
    InfoBase& infoBase;
    Prompter& prompter;
    const Clock& clock;
    // Runs the request's channel (`printing`): the report runner under the wait message "Operazioni in corso ...".
    // Its messages (the empty result among them) go through the prompter.
    std::function<void(const printing::ReportRequest&)> run;
    // The date picker `cal` over a parent window, opened with one date, giving one date back. Empty: the date
    // stays as it is.
    std::function<QDate(QWidget* parent, const QDate& start)> pickDate;
};

} // namespace zev
