#pragma once
// The administrator's actions on a card from its "Storia" window: the person's data written to files, and the
// erasure of the card after a confirmation.
#include "core/form_context.h"

class QWidget;

namespace zev {

// Asks where to write, then writes the person's data as JSON (and the PDF beside it) and says where it went.
void askPersonData(QWidget* parent, FormContext context, qint64 number);
// Asks for confirmation, then erases the card; true when it was erased.
bool askErasure(FormContext context, qint64 number);

} // namespace zev
