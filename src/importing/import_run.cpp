/*
 * Plans, stores, lists and undoes imports of cards in the information base. Planning hands the
 * keyed cards and the reference lists to planImport; runImport then writes the plan in one session
 * transaction, through a cursor on the cards and one on the imports. For an updated card, the
 * import record keeps a JSON entry with its rid, its expected version and its earlier values, and
 * undoImport reads these back to restore it. Row versions tie the steps together: a card whose
 * version moved between plan and import, or between import and undo, stops the whole operation.
 * Refusals come before the transaction begins, and a failure after that point rolls it back.
 */
#include "importing/import_run.h"

#include "core/save_messages.h"

#include "infobase/infobase.h"
#include "infobase/queries/import_queries.h"
#include "infobase/tables/schema.h"
#include "infobase/tables/table.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

namespace zev::importing {

namespace c = fields::contatto;
namespace im = fields::imports;

namespace {

// Null when no base is open, which callers must test. The check comes first because the container
// is dereferenced on the next line.
std::unique_ptr<Table> importsTable(InfoBase& infoBase) {
    if (!infoBase.container()) return nullptr;
    return std::make_unique<Table>(infoBase.session(), *infoBase.container(), schema::imports());
}

// The status keeps its default, Refused. Nothing is rolled back here, so this serves only the
// exits before session.begin().
ImportOutcome refused(const QString& message) {
    ImportOutcome out;
    out.message = message;
    return out;
}

// For exits after session.begin(): the rollback also drops the rows already written in this run. A
// why that is ok, as passed when a card's version has moved, adds no reason, and the message
// stands alone.
ImportOutcome failed(InfoBase& infoBase, const DbResult& why, const QString& message) {
    infoBase.session().rollback();
    ImportOutcome out;
    out.status = ImportOutcome::Status::Failed;
    out.why = why;
    const QString reason = why.ok() ? QString() : failureReason(why);
    out.message = reason.isEmpty() ? message : message + QLatin1Char(' ') + reason;
    return out;
}

} // namespace

// An empty key field returns before any read, with no cards and the result at its default.
KeyedCards cardsByKey(InfoBase& infoBase, const QString& keyField) {
    KeyedCards out;
    if (keyField.isEmpty()) return out;
    if (!infoBase.container()) {
        out.result = DbResult::error(QStringLiteral("no information base open"));
        return out;
    }
    CardsByValue found = cardsByValue(*infoBase.container(), keyField);
    out.cards = std::move(found.rids);
    out.result = found.result;
    return out;
}

// One loop reads both lists, the table name choosing which one is filled. A failure returns at
// once with the lists perhaps half filled, so the result must be tested before they are used.
KeyedLists referenceChoices(InfoBase& infoBase) {
    KeyedLists out;
    for (const QString& name : {tables::category, tables::classify}) {
        std::unique_ptr<Table> list = infoBase.openCursor(name);
        if (!list) {
            out.result = DbResult::error(QStringLiteral("no information base open"));
            return out;
        }
        QStringList& into = name == tables::category ? out.lists.categories : out.lists.classes;
        for (bool on = list->first(); on; on = list->next()) {
            const QString description = list->text(fields::reflist::hdesc).trimmed();
            if (!description.isEmpty()) into << description;
        }
        // The loop ends in the same way at the last row and on a failed read; this test tells them
        // apart.
        if (list->readFailed()) {
            out.result = list->lastError();
            return out;
        }
    }
    return out;
}

// If either read fails, the plan holds just an error: matching against part of the cards could
// take an existing card for a new one.
ImportPlan planAgainstBase(InfoBase& infoBase, const ImportSource& source, const ImportMapping& mapping) {
    const KeyedCards keyed = cardsByKey(infoBase, mapping.keyField);
    const KeyedLists lists = referenceChoices(infoBase);
    if (!keyed.result || !lists.result) {
        ImportPlan failed;
        failed.error = QStringLiteral("Impossibile leggere le schede e le liste dell'archivio.");
        return failed;
    }
    return planImport(source, mapping, keyed.cards, &lists.lists);
}

// The plan must come from this same base, since its rows name cards by rid and version. The order
// is: checks, transaction, import row, cards, the rest of the import row, then the commits.
ImportOutcome runImport(InfoBase& infoBase, const ImportPlan& plan, const ImportRequest& request) {
    if (!plan.ok()) return refused(plan.error);
    // With 10 cards to create and 2 refused rows, allOrNothing stops here and the message names 2
    // rows; without it the run goes on with the 10.
    if (request.allOrNothing && plan.refused > 0)
        return refused(QStringLiteral("Nessuna scheda importata: %1 righe non si possono importare.").arg(plan.refused));
    // Stops a plan with nothing to write from leaving an import record without cards.
    if (plan.created + plan.updated == 0) return refused(QStringLiteral("Nessuna scheda da importare."));
    std::unique_ptr<Table> imports = importsTable(infoBase);
    std::unique_ptr<Table> cards = infoBase.openCursor(tables::contatto);
    if (!imports || !cards) return refused(QStringLiteral("La Base Informativa non è aperta."));
    DataSession& session = infoBase.session();
    session.begin();
    // Appended before the cards because they take their import number from this row. Its remaining
    // fields wait until after the loop, when the counts and the undo entries are known.
    imports->append();
    QJsonArray updated;
    ImportOutcome out;
    for (const PlannedRow& row : plan.rows) {
        if (row.action == RowAction::Skip) continue;
        if (row.action == RowAction::Create) {
            // The file's values go in first and the stamps after them, so the stamps win if a row
            // also carries one of those fields.
            cards->append();
            for (const auto& [field, value] : row.values) cards->setValue(field, value);
            cards->setValue(c::created, request.now);
            cards->setValue(c::createdby, request.user);
            // Starts at 1, and an update adds 1: a card created here and updated by two later
            // imports reaches 3 if nothing else changes it.
            cards->setValue(c::howmany, 1);
            ++out.created;
        } else {
            if (!cards->gotoRid(row.rid))
                return failed(infoBase, cards->lastError(),
                              QStringLiteral("La scheda della riga %1 non c'è più: nessuna scheda importata.").arg(row.line));
            // The user saw the plan of the cards as they were: one changed since by another workstation is not
            // overwritten with what the file says.
            if (cards->row().version != row.version)
                return failed(infoBase, DbResult::success(),
                              QStringLiteral("La scheda %1 (riga %2) è stata modificata da un'altra stazione dopo la "
                                             "prova: nessuna scheda importata.")
                                  .arg(cards->integer(c::cnt_ide))
                                  .arg(row.line));
            // The earlier values must be read before setValue replaces them below. Only fields
            // whose text differs are kept: if a row brings three values and one differs, old gets
            // that one plus the four bookkeeping fields that follow.
            QJsonObject old;
            for (const auto& [field, value] : row.values)
                if (cards->text(field) != value) old.insert(field, cards->text(field));
            // These four are kept without comparing, because an update overwrites them all. The
            // date becomes ISO text, since JSON has no date type, and the undo parses it with the
            // same format.
            old.insert(c::impid, cards->integer(c::impid));
            old.insert(c::modify, cards->dateTime(c::modify).toString(Qt::ISODate));
            old.insert(c::modifyby, cards->text(c::modifyby));
            old.insert(c::howmany, cards->integer(c::howmany));
            // The version the card has once the import is stored: the undo takes it only while it still has it.
            updated.append(QJsonObject{{QStringLiteral("rid"), cards->rid()},
                                       {QStringLiteral("n"), cards->integer(c::cnt_ide)},
                                       {QStringLiteral("v"), cards->row().version + 1},
                                       {QStringLiteral("old"), old}});
            for (const auto& [field, value] : row.values) cards->setValue(field, value);
            cards->setValue(c::howmany, cards->integer(c::howmany) + 1);
            ++out.updated;
        }
        cards->setValue(c::modify, request.now);
        cards->setValue(c::modifyby, request.user);
        // The number comes through the import row's cursor and not as a value; this function
        // itself reads it only after session.end().
        cards->takeNumberOf(c::impid, *imports);
    }
    imports->setValue(im::iwhen, request.now);
    imports->setValue(im::iuser, request.user);
    // Cut to the column's width as the schema gives it, so a longer name loses its end.
    imports->setValue(im::ifile, request.fileName.left(schema::imports().field(schema::imports().fieldIndex(im::ifile)).width));
    imports->setValue(im::icreated, out.created);
    imports->setValue(im::iupdated, out.updated);
    // Created cards are not listed here. The undo recognises them as cards that carry the import's
    // number but have no entry under "updated".
    imports->setValue(im::iundo, QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("updated"), updated}})
                                                       .toJson(QJsonDocument::Compact)));
    // Cards first, then the import row, then the end of the transaction; a failed step skips those
    // after it and leads to the rollback.
    DbResult r = cards->commit();
    if (r) r = imports->commit();
    if (!r) return failed(infoBase, r, QStringLiteral("Nessuna scheda importata."));
    r = session.end();
    if (!r) return failed(infoBase, r, QStringLiteral("Nessuna scheda importata."));
    out.status = ImportOutcome::Status::Stored;
    out.number = imports->integer(im::impid);
    return out;
}

// Walks the impid order backwards to give the latest first. The result pointer may be null; after
// a failed read the list holds the rows read so far.
QList<ImportRecord> importRecords(InfoBase& infoBase, DbResult* result) {
    QList<ImportRecord> out;
    if (result) *result = DbResult::success();
    std::unique_ptr<Table> imports = importsTable(infoBase);
    if (!imports) return out;
    imports->setOrder(QStringLiteral("impid"));
    for (bool on = imports->last(); on; on = imports->previous())
        out.append({imports->integer(im::impid), imports->dateTime(im::iwhen), imports->text(im::iuser),
                    imports->text(im::ifile), int(imports->integer(im::icreated)), int(imports->integer(im::iupdated)),
                    imports->dateTime(im::iundone)});
    if (result && imports->readFailed()) *result = imports->lastError();
    return out;
}

// Every check is made before session.begin(), so a refusal leaves the base untouched. After that,
// created cards are marked deleted, updated ones get their old values back, and the import row is
// stamped as undone.
UndoOutcome undoImport(InfoBase& infoBase, qint64 number, const QString& user, const QDateTime& now) {
    UndoOutcome out;
    std::unique_ptr<Table> imports = importsTable(infoBase);
    std::unique_ptr<Table> cards = infoBase.openCursor(tables::contatto);
    if (!imports || !cards) {
        out.message = QStringLiteral("La Base Informativa non è aperta.");
        return out;
    }
    imports->setOrder(QStringLiteral("impid"));
    if (!imports->seek(number)) {
        out.why = imports->lastError();
        out.message = QStringLiteral("L'importazione %1 non esiste.").arg(number);
        return out;
    }
    if (imports->dateTime(im::iundone).isValid()) {
        out.message = QStringLiteral("L'importazione %1 è già stata annullata.").arg(number);
        return out;
    }
    const QJsonArray updated =
        QJsonDocument::fromJson(imports->text(im::iundo).toUtf8()).object().value(QStringLiteral("updated")).toArray();
    // Keyed by rid, so that one pass over the stored cards can sort them into updated and created.
    QHash<qint64, QJsonObject> updatedByRid;
    for (const QJsonValue& v : updated) updatedByRid.insert(v[QStringLiteral("rid")].toInteger(), v.toObject());
    const ImportedCards stored = importedCards(*infoBase.container(), number);
    if (!stored.result) {
        out.why = stored.result;
        out.message = QStringLiteral("Impossibile leggere le schede dell'importazione.");
        return out;
    }
    // Fills in the message and returns the outcome, so a check can refuse in a single return
    // statement.
    const auto changedSince = [&out, number](qint64 card) {
        out.message = QStringLiteral("L'importazione %1 non si può annullare: la scheda %2 è stata modificata dopo "
                                     "l'importazione.")
                          .arg(number)
                          .arg(card);
        return out;
    };
    QList<ImportedCard> created;
    int updatedFound = 0;
    for (const ImportedCard& card : stored.cards) {
        if (const auto it = updatedByRid.constFind(card.rid); it != updatedByRid.constEnd()) {
            // A card at version 7 when it was imported was recorded with 8: finding 8 passes,
            // finding 9 stops the undo.
            if (card.version != (*it)[QStringLiteral("v")].toInteger()) return changedSince(card.number);
            ++updatedFound;
        } else {
            // A created card is expected at its first version; a higher one means it was saved
            // again after the import.
            if (card.version != 1) return changedSince(card.number);
            created << card;
        }
    }
    // A card that no longer carries the import's number (deleted, or imported again since) was changed since.
    if (created.size() != imports->integer(im::icreated) || updatedFound != updated.size()) {
        out.message = QStringLiteral("L'importazione %1 non si può annullare: alcune sue schede sono state modificate "
                                     "o eliminate dopo l'importazione.")
                          .arg(number);
        return out;
    }
    DataSession& session = infoBase.session();
    session.begin();
    // For failures after session.begin(): done stays false, and the counts reached so far describe
    // nothing stored.
    const auto fail = [&](const DbResult& why) {
        session.rollback();
        out.why = why;
        const QString reason = why.ok() ? QString() : failureReason(why);
        out.message = QStringLiteral("L'importazione %1 non è stata annullata.").arg(number) +
                      (reason.isEmpty() ? QString() : QLatin1Char(' ') + reason);
        return out;
    };
    for (const ImportedCard& card : created) {
        if (!cards->gotoRid(card.rid) || !cards->markDeleted()) return fail(cards->lastError());
        ++out.removed;
    }
    // as_const keeps the loop from detaching the hash, which would copy it.
    for (const QJsonObject& u : std::as_const(updatedByRid)) {
        if (!cards->gotoRid(u[QStringLiteral("rid")].toInteger())) return fail(cards->lastError());
        const QJsonObject old = u[QStringLiteral("old")].toObject();
        for (auto it = old.begin(); it != old.end(); ++it) {
            // JSON does not keep the field types, so the key decides the conversion: modify back
            // to a date, impid and howmany to integers, the others as the text they were recorded
            // with.
            if (it.key() == c::modify) cards->setValue(it.key(), QDateTime::fromString(it.value().toString(), Qt::ISODate));
            else if (it.key() == c::impid || it.key() == c::howmany) cards->setValue(it.key(), it.value().toInteger());
            else cards->setValue(it.key(), it.value().toString());
        }
        ++out.restored;
    }
    // This date is what makes a second undo of the same import stop at the check above.
    imports->setValue(im::iundone, now);
    Q_UNUSED(user);
    DbResult r = cards->commit();
    if (r) r = imports->commit();
    if (r) r = session.end();
    if (!r) return fail(r);
    out.done = true;
    return out;
}

} // namespace zev::importing
