/*
 * Reads a run's settings from the current rows of two tables. A table that cannot be opened or has
 * no row gives blanks, ITALIA or the .xls format instead of an error.
 */
#include "printing/report_context.h"

#include "core/event_count.h"
#include "infobase/infobase.h"
#include "infobase/tables/schema.h"

namespace zev::printing {

ChainContext chainContextOf(InfoBase& infoBase) {
    ChainContext context;
    Table* gmemory = infoBase.open(tables::gmemory);
    // A row that is already current is kept; first() is called only when there is none.
    if (gmemory && !gmemory->onRow()) gmemory->first();
    // One name is added for each event even without a row, so index e - 1 belongs to event e
    // whatever is missing.
    for (int e = 1; e <= kEventCount; ++e)
        context.eventNames << (gmemory && gmemory->onRow()
                                   ? gmemory->text(fields::gmemory::de + schema::slotNumber(e)).trimmed()
                                   : QString());
    if (Table* memory = infoBase.memory(); memory && memory->onRow()) {
        context.pheader = memory->text(fields::memory::pheader);
        context.pfooter = memory->text(fields::memory::pfooter);
    }
    return context;
}

QString homeCountryOf(InfoBase& infoBase) {
    Table* gmemory = infoBase.open(tables::gmemory);
    if (!gmemory) return QStringLiteral("ITALIA");
    // The current row may hold values read earlier, so it is read again before the country is
    // taken.
    if (gmemory->onRow())
        gmemory->refresh();
    else
        gmemory->first();
    return gmemory->onRow() ? gmemory->text(fields::gmemory::hcountry) : QStringLiteral("ITALIA");
}

SpreadsheetFormat exportFormatOf(InfoBase& infoBase) {
    Table* memory = infoBase.memory();
    return memory && memory->onRow() && memory->integer(fields::memory::expformat) == 1 ? SpreadsheetFormat::Xlsx
                                                                                         : SpreadsheetFormat::Xls;
}

QString workingFolderOf(InfoBase& infoBase) {
    Table* memory = infoBase.memory();
    return memory && memory->onRow() ? memory->text(fields::memory::garbage).trimmed() : QString();
}

} // namespace zev::printing
