#include "privacy/card_erasure.h"

#include "infobase/infobase.h"
#include "infobase/tables/schema.h"

#include <QDir>
#include <QFile>

namespace zev {

namespace {

// The work files of the prints are made again by the next print: none may keep the erased card meanwhile.
void removeWorkFiles(const QString& programFolder) {
    QDir cache(QDir(programFolder).filePath(QStringLiteral("cache")));
    for (const QString& name : cache.entryList({QStringLiteral("*.db"), QStringLiteral("*.db-journal")}, QDir::Files))
        QFile::remove(cache.filePath(name));
}

} // namespace

DbResult eraseCardOf(InfoBase& infoBase, qint64 number, ErasedCard* out) {
    Database* db = infoBase.container();
    if (!db) return DbResult::error(QStringLiteral("Base Informativa non aperta"));
    if (infoBase.session().depth() > 0)
        return DbResult::withReason(QStringLiteral("terminare prima la modifica in corso, poi cancellare la scheda."));
    DbResult r = eraseCard(*db, number, out);
    if (!r) return r;
    removeWorkFiles(infoBase.programFolder());
    for (const schema::CardReference& ref : schema::cardReferences())
        if (Table* t = infoBase.table(ref.table); t && !t->refresh()) {
            // Its current row was erased: the cursor stands on the first row instead, showing nothing of it.
            t->revert();
            t->first();
        }
    return r;
}

QString erasureQuestion(qint64 number, const QString& name) {
    return QStringLiteral("Cancellare per sempre la scheda numero %1 (%2)?\r"
                          "Saranno rimosse la scheda, le sue telefonate, le sue note e la sua storia; "
                          "non potranno essere recuperate.")
        .arg(number)
        .arg(name);
}

QString erasureDoneText(qint64 number, qint64 rows) {
    return QStringLiteral("Scheda numero %1 cancellata per sempre (%2 righe rimosse).").arg(number).arg(rows);
}

} // namespace zev
