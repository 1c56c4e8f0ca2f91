/*
 * Merges two cards into the one with the lower number and can take the latest merge back.
 * loadMergePair reads the two rows, and fieldChoices and slotsFilledOnBoth work out what has to be
 * decided between them. mergeCards applies the decisions, marks the other card deleted, moves its
 * calls and writes a merges record holding both rows as they were. undoLastMerge works from that
 * record. Both operations use the infobase's session for one transaction over the three tables,
 * and compare row versions to detect changes made in between.
 */
#include "importing/card_merge.h"

#include "core/save_messages.h"
#include "importing/field_mapping.h"
#include "infobase/infobase.h"
#include "infobase/tables/schema.h"
#include "infobase/tables/storage_values.h"
#include "infobase/tables/table.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

namespace zev::importing {

namespace c = fields::contatto;
namespace mg = fields::merges;

namespace {

// The fields that are no one's choice: the number, the notes (joined), the dates and counters of the card and
// the slots (chosen as slots).
bool chosenField(const FieldDef& f) {
    static const QSet<QString> left{c::cnt_ide, c::note, c::created, c::createdby, c::modify, c::modifyby,
                                    c::howmany, c::impid};
    if (left.contains(f.name)) return false;
    if (f.type != FieldType::Text && f.type != FieldType::Flag) return false;
    // A slot field is one of these prefixes followed by exactly two digits. A longer name that
    // merely starts with a prefix is still offered as a choice.
    for (const QString& prefix : {c::e, c::ce, c::cn, c::np, c::de, c::nt, c::pr})
        if (f.name.size() == prefix.size() + 2 && f.name.startsWith(prefix) && f.name.back().isDigit() &&
            f.name.at(prefix.size()).isDigit())
            return false;
    return true;
}

// These seven fields make up a slot and are copied together. The prefixes must match the list in
// chosenField: a text or flag field added here alone would also be offered there as an ordinary
// choice.
QStringList slotFields(int event) {
    const QString nn = schema::slotNumber(event);
    return {c::e + nn, c::ce + nn, c::cn + nn, c::np + nn, c::de + nn, c::nt + nn, c::pr + nn};
}

// Blank means equal to the blank value of the field's type, or nothing but white space when read
// as text, so a text of two spaces counts as blank.
bool isBlank(const Row& row, const QString& field) {
    const QVariant v = row.value(field);
    const TableDef& def = schema::contatto();
    return v == Row::blank(def.field(def.fieldIndex(field))) || v.toString().trimmed().isEmpty();
}

// The text is trimmed, and fieldChoices compares these strings too, so texts that differ in outer
// spaces alone give no choice.
QString shown(const Row& row, const QString& field) {
    const TableDef& def = schema::contatto();
    const FieldDef& f = def.field(def.fieldIndex(field));
    if (f.type == FieldType::Flag) return row.flag(field) ? QStringLiteral("sì") : QStringLiteral("no");
    return row.text(field).trimmed();
}

// Values are kept in storage form under their field names, which lets putImage put them back by
// name, whatever the order of the fields.
QJsonObject rowImage(const Row& row) {
    QJsonObject out;
    const TableDef& def = schema::contatto();
    for (int i = 0; i < def.fields.size(); ++i)
        out.insert(def.field(i).name, QJsonValue::fromVariant(storage::toStorage(def.field(i), row.at(i))));
    return out;
}

// Names the schema does not know are skipped, and fields missing from the image keep the value the
// row has now.
void putImage(Table& t, const QJsonObject& image) {
    const TableDef& def = schema::contatto();
    for (auto it = image.begin(); it != image.end(); ++it) {
        const int i = def.fieldIndex(it.key());
        if (i >= 0) t.setValue(it.key(), storage::fromStorage(def.field(i), it.value().toVariant()));
    }
}

// The table is bound to the infobase's session, the one mergeCards and undoLastMerge begin and
// end, so the record belongs to the same transaction. Null means no container is open.
std::unique_ptr<Table> mergesTable(InfoBase& infoBase) {
    if (!infoBase.container()) return nullptr;
    return std::make_unique<Table>(infoBase.session(), *infoBase.container(), schema::merges());
}

// A result without an error adds nothing, so callers can pass one for refusals that are not
// database failures.
QString why(const QString& message, const DbResult& r) {
    const QString reason = r.ok() ? QString() : failureReason(r);
    return reason.isEmpty() ? message : message + QLatin1Char(' ') + reason;
}

} // namespace

MergePair loadMergePair(InfoBase& infoBase, qint64 numberA, qint64 numberB) {
    MergePair out;
    if (numberA == numberB) {
        out.message = QStringLiteral("Una scheda non si unisce con se stessa.");
        return out;
    }
    std::unique_ptr<Table> cards = infoBase.openCursor(tables::contatto);
    if (!cards) {
        out.message = QStringLiteral("La Base Informativa non è aperta.");
        return out;
    }
    cards->setOrder(QStringLiteral("v0"));
    // The lower number always becomes `first`, the card that is kept: asking for 12 and 7 loads 7
    // as first and 12 as second.
    for (const qint64 n : {std::min(numberA, numberB), std::max(numberA, numberB)}) {
        // The comma operator refreshes the found row before its deleted mark is tested, so the
        // test does not rest on an older copy of the row.
        if (!cards->seek(n) || (cards->refresh(), cards->row().deleted)) {
            out.result = cards->lastError();
            out.message = QStringLiteral("La scheda %1 non c'è più.").arg(n);
            // When the second number fails, the first row has already been filled in; clearing
            // both keeps callers from using half a pair.
            out.first = out.second = Row();
            return out;
        }
        (out.first.isNull() ? out.first : out.second) = cards->row();
    }
    return out;
}

QList<FieldChoice> fieldChoices(const Row& first, const Row& second) {
    QList<FieldChoice> out;
    const TableDef& def = schema::contatto();
    for (const FieldDef& f : def.fields) {
        if (!chosenField(f)) continue;
        const QString a = shown(first, f.name), b = shown(second, f.name);
        if (first.value(f.name) == second.value(f.name) || (f.type == FieldType::Text && a == b)) continue;
        // A field without an import caption is shown under its field name.
        const ImportableField* i = importableField(f.name);
        FieldChoice choice{f.name, i ? i->caption : f.name, a, b, false};
        // Proposes the second card where it adds something: a flag set there and clear on the
        // first, or a text where the first is blank. Blank against "Roma" proposes the second; two
        // different filled texts propose the first. This is a proposal for the caller, and
        // mergeCards goes by the request instead.
        choice.fromSecond = f.type == FieldType::Flag ? second.flag(f.name) && !first.flag(f.name)
                                                      : isBlank(first, f.name) && !isBlank(second, f.name);
        out << choice;
    }
    return out;
}

QList<int> filledSlots(const Row& card) {
    QList<int> out;
    // One filled field is enough for the slot to count, and the break keeps its number from being
    // listed again. The numbers come out in ascending order.
    for (int e = 1; e <= schema::kEventCount; ++e)
        for (const QString& f : slotFields(e))
            if (!isBlank(card, f)) {
                out << e;
                break;
            }
    return out;
}

QList<int> slotsFilledOnBoth(const Row& first, const Row& second) {
    QList<int> out;
    const QList<int> b = filledSlots(second);
    for (const int e : filledSlots(first))
        if (b.contains(e)) out << e;
    return out;
}

// Everything that can refuse the merge without touching data comes before session.begin, so those
// returns need no rollback. After it, failures have to leave through `fail`.
MergeOutcome mergeCards(InfoBase& infoBase, const MergeRequest& request) {
    MergeOutcome out;
    const MergePair pair = loadMergePair(infoBase, request.first, request.second);
    if (!pair.ok()) {
        out.why = pair.result;
        out.message = why(QStringLiteral("Unione non eseguita: ") + pair.message, pair.result);
        return out;
    }
    const Row& first = pair.first;
    const Row& second = pair.second;
    // The pair is sorted by number but the request may not be, so the versions are swapped to
    // match. A request of 12 at version 4 and 7 at version 9 gives firstVersion 9 and
    // secondVersion 4.
    const qint64 firstVersion = request.first < request.second ? request.firstVersion : request.secondVersion;
    const qint64 secondVersion = request.first < request.second ? request.secondVersion : request.firstVersion;
    for (const Row* card : {&first, &second})
        if (card->version != (card == &first ? firstVersion : secondVersion)) {
            out.message = QStringLiteral("Unione non eseguita: la scheda %1 è stata modificata da un'altra stazione "
                                         "dopo che è stata letta.")
                              .arg(card->integer(c::cnt_ide));
            return out;
        }
    // The test is whether an answer exists, not what it says: false is a valid answer and keeps
    // the first card's slot.
    for (const int e : slotsFilledOnBoth(first, second))
        if (!request.slotFromSecond.contains(e)) {
            out.message = QStringLiteral("Unione non eseguita: l'evento %1 è compilato su entrambe le schede, "
                                         "scegliere quale tenere.")
                              .arg(e);
            return out;
        }
    std::unique_ptr<Table> cards = infoBase.openCursor(tables::contatto);
    std::unique_ptr<Table> calls = infoBase.openCursor(tables::cagenda);
    std::unique_ptr<Table> merges = mergesTable(infoBase);
    if (!cards || !calls || !merges) {
        out.message = QStringLiteral("La Base Informativa non è aperta.");
        return out;
    }
    const qint64 keptNumber = first.integer(c::cnt_ide);
    const qint64 goneNumber = second.integer(c::cnt_ide);
    // The calls of the card that goes, found before anything changes.
    QList<qint64> callRids;
    // The rids are collected in advance because the later loop changes the very field this filter
    // tests.
    calls->setFilter(Filter{}.add(fields::cagenda::cnt_rif, Condition::Op::Equals, goneNumber));
    for (bool on = calls->first(); on; on = calls->next()) callRids << calls->rid();
    // The walk stops in the same way at the end and at a read error. Without this test a broken
    // read would leave some calls pointing at the deleted card.
    if (calls->readFailed()) {
        out.why = calls->lastError();
        out.message = why(QStringLiteral("Unione non eseguita."), out.why);
        return out;
    }
    calls->clearFilter();
    DataSession& session = infoBase.session();
    session.begin();
    // Undoes the whole transaction and fills in the outcome. A return after begin that bypassed it
    // would leave the session's transaction open.
    const auto fail = [&](const DbResult& r) {
        session.rollback();
        out.merged = false;
        out.why = r;
        out.message = why(QStringLiteral("Unione non eseguita: nulla è stato cambiato."), r);
        return out;
    };
    if (!cards->gotoRid(first.rid)) return fail(cards->lastError());
    // The choices are worked out again from the rows just loaded, so a requested name that is not
    // a differing, choosable field has no effect.
    for (const FieldChoice& choice : fieldChoices(first, second))
        if (request.fromSecond.contains(choice.field)) cards->setValue(choice.field, second.value(choice.field));
    // A slot filled on the second card alone is copied; one filled on both is copied only when the
    // request says so. All its fields are written, blanks included, so the kept card never holds a
    // mixture of two slots.
    for (const int e : filledSlots(second)) {
        const bool onBoth = filledSlots(first).contains(e);
        if (onBoth && !request.slotFromSecond.value(e)) continue;
        for (const QString& f : slotFields(e)) cards->setValue(f, second.value(f));
    }
    // Differing notes are joined with the first card's on top: "A" and "B" become "A", a line
    // break, "B". Equal notes are kept once, and an empty second note leaves the first as it is.
    const QString noteA = first.text(c::note).trimmed(), noteB = second.text(c::note).trimmed();
    if (!noteB.isEmpty() && noteB != noteA)
        cards->setValue(c::note, noteA.isEmpty() ? noteB : noteA + QStringLiteral("\r\n") + noteB);
    cards->setValue(c::modify, request.now);
    cards->setValue(c::modifyby, request.user);
    // The counter goes on from the kept card, 4 becoming 5; the other card's count is not added.
    cards->setValue(c::howmany, first.integer(c::howmany) + 1);
    if (!cards->gotoRid(second.rid) || !cards->markDeleted()) return fail(cards->lastError());
    // The moved rids are recorded so that an undo sends back these calls and leaves alone those
    // the kept card already had.
    QJsonArray movedCalls;
    for (const qint64 rid : std::as_const(callRids)) {
        if (!calls->gotoRid(rid)) return fail(calls->lastError());
        calls->setValue(fields::cagenda::cnt_rif, keptNumber);
        movedCalls << rid;
    }
    merges->append();
    merges->setValue(mg::mwhen, request.now);
    merges->setValue(mg::muser, request.user);
    merges->setValue(mg::cnt_kept, keptNumber);
    merges->setValue(mg::cnt_gone, goneNumber);
    // Both images come from the rows loaded before any change. keptVersion is the version expected
    // once this merge is stored: a card read at version 6 is recorded as 7, and undoLastMerge
    // refuses if it finds another.
    const QJsonObject undo{{QStringLiteral("keptRid"), first.rid},
                           {QStringLiteral("keptVersion"), first.version + 1},
                           {QStringLiteral("kept"), rowImage(first)},
                           {QStringLiteral("gone"), rowImage(second)},
                           {QStringLiteral("calls"), movedCalls}};
    merges->setValue(mg::mundo, QString::fromUtf8(QJsonDocument(undo).toJson(QJsonDocument::Compact)));
    // Each step runs only if the one before succeeded, and session.end closes the transaction
    // last. A failure at any point rolls back the cards, the calls and the record together.
    DbResult r = cards->commit();
    if (r) r = calls->commit();
    if (r) r = merges->commit();
    if (r) r = session.end();
    if (!r) return fail(r);
    out.merged = true;
    out.kept = keptNumber;
    out.calls = int(callRids.size());
    return out;
}

MergeUndo undoLastMerge(InfoBase& infoBase, const QDateTime& now) {
    MergeUndo out;
    std::unique_ptr<Table> merges = mergesTable(infoBase);
    std::unique_ptr<Table> cards = infoBase.openCursor(tables::contatto);
    std::unique_ptr<Table> calls = infoBase.openCursor(tables::cagenda);
    if (!merges || !cards || !calls) {
        out.message = QStringLiteral("La Base Informativa non è aperta.");
        return out;
    }
    merges->setOrder(QStringLiteral("mergeid"));
    // Only the newest record is considered. If it already carries an undone date the answer is
    // that there is nothing to undo, and older merges are not tried.
    if (!merges->last() || merges->dateTime(mg::mundone).isValid()) {
        out.why = merges->lastError();
        out.message = QStringLiteral("Non c'è un'unione da annullare.");
        return out;
    }
    const QJsonObject undo = QJsonDocument::fromJson(merges->text(mg::mundo).toUtf8()).object();
    const qint64 kept = merges->integer(mg::cnt_kept), gone = merges->integer(mg::cnt_gone);
    out.kept = kept;
    cards->setOrder(QStringLiteral("v0"));
    // The kept card must still exist, undeleted, at the version recorded by the merge. Restoring
    // its image over a later edit would silently discard that edit.
    if (!cards->seek(kept) || (cards->refresh(), cards->row().deleted) ||
        cards->row().version != undo.value(QStringLiteral("keptVersion")).toInteger()) {
        out.why = cards->lastError();
        out.message = QStringLiteral("L'unione non si può annullare: la scheda %1 è stata modificata dopo l'unione.").arg(kept);
        return out;
    }
    // The rid is saved now because the next seek moves the cursor off the kept card.
    const qint64 keptRid = cards->rid();
    // The number must be free, since the lost card is appended again under it.
    if (cards->seek(gone)) {
        out.message = QStringLiteral("L'unione non si può annullare: c'è già una scheda numero %1.").arg(gone);
        return out;
    }
    const QJsonArray movedCalls = undo.value(QStringLiteral("calls")).toArray();
    DataSession& session = infoBase.session();
    session.begin();
    const auto fail = [&](const DbResult& r, const QString& message) {
        session.rollback();
        out.done = false;
        out.why = r;
        out.message = why(message, r);
        return out;
    };
    if (!cards->gotoRid(keptRid)) return fail(cards->lastError(), QStringLiteral("L'unione non è stata annullata."));
    // The image holds every field of the schema, so the modification stamp and counter set by the
    // merge go back to their earlier values too.
    putImage(*cards, undo.value(QStringLiteral("kept")).toObject());
    // The card that went comes back with its own number and everything it held.
    cards->append();
    putImage(*cards, undo.value(QStringLiteral("gone")).toObject());
    // Each call must still point at the kept card. A single one reassigned since then stops the
    // undo, and the rollback drops the card changes made just above.
    for (const QJsonValue& rid : movedCalls) {
        if (!calls->gotoRid(rid.toInteger()) || calls->integer(fields::cagenda::cnt_rif) != kept)
            return fail(calls->lastError(), QStringLiteral("L'unione non si può annullare: le telefonate della scheda "
                                                           "sono state cambiate dopo l'unione."));
        calls->setValue(fields::cagenda::cnt_rif, gone);
    }
    // The cursor is still on the record found at the start. This date makes the next undo refuse
    // it, and it is stored in the same transaction as the restored cards.
    merges->setValue(mg::mundone, now);
    DbResult r = cards->commit();
    if (r) r = calls->commit();
    if (r) r = merges->commit();
    if (r) r = session.end();
    if (!r) return fail(r, QStringLiteral("L'unione non è stata annullata."));
    out.done = true;
    out.restored = gone;
    return out;
}

} // namespace zev::importing
