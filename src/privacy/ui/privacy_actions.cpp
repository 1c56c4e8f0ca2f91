/*
 * Carries out the two administrator's actions on a card, each as a short conversation through the
 * prompter: ask, do the work, report the result. The card is named by its number, and the work
 * itself is done by writePersonFiles and eraseCardOf. Backing out of the first question changes
 * nothing.
 */
#include "privacy/ui/privacy_actions.h"

#include "infobase/infobase.h"
#include "infobase/tables/schema.h"
#include "platform/prompter.h"
#include "core/save_messages.h"
#include "privacy/card_erasure.h"
#include "privacy/person_files.h"

#include <QDir>

namespace zev {

namespace {
const QString kPersonTitle = QStringLiteral("Dati della persona");
const QString kErasureTitle = QStringLiteral("Cancellazione della scheda");
} // namespace

void askPersonData(QWidget*, FormContext context, qint64 number) {
    // Card 12 is proposed as scheda_12.pdf in the program folder.
    const QString start = QDir(context.infoBase.programFolder()).filePath(QStringLiteral("scheda_%1.pdf").arg(number));
    const QString file = context.prompter.chooseSaveFile(kPersonTitle, start, QStringLiteral("PDF (*.pdf)"));
    // An empty name means that no file was chosen, so nothing is gathered or written.
    if (file.isEmpty()) return;
    const PersonFiles written = writePersonFiles(context.infoBase, number, file, context.session.gs_username);
    if (!written.ok()) {
        context.prompter.exclamation(kPersonTitle, written.message);
        return;
    }
    context.prompter.message(PromptIcon::Information, kPersonTitle,
                             QStringLiteral("Dati della persona scritti in:\r%1\r%2").arg(written.pdf, written.json));
}

bool askErasure(FormContext context, qint64 number) {
    Table* cards = context.infoBase.table(tables::contatto);
    // The name is read before the erasure, while the row can still supply it; without the table
    // the question gets an empty name.
    const QString name = cards ? QStringLiteral("%1 %2")
                                     .arg(cards->text(fields::contatto::nome).trimmed(), cards->text(fields::contatto::cognome).trimmed())
                                     .trimmed()
                               : QString();
    if (context.prompter.message(PromptIcon::Question, kErasureTitle, erasureQuestion(number, name), PromptButtons::YesNo) !=
        PromptAnswer::Yes)
        return false;
    ErasedCard erased;
    const DbResult r = eraseCardOf(context.infoBase, number, &erased);
    if (!r) {
        context.prompter.exclamation(kErasureTitle, QStringLiteral("La scheda non è stata cancellata: %1").arg(reasonText(r)));
        return false;
    }
    context.prompter.message(PromptIcon::Information, kErasureTitle, erasureDoneText(number, erased.rows));
    // True is what makes the history window close, so it is returned on this path alone.
    return true;
}

} // namespace zev
