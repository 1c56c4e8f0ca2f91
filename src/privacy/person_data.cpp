/*
 * Gathers the rows and history that name one card number and writes them as JSON.
 * collectPersonData fills a PersonData first; eventSlotsInWords and personJson then work from that
 * and the schema without querying the base again. Event names are matched to slots by position, so
 * entry 0 belongs to event 1. writePersonJson stamps the current time and saves the document.
 */
#include "privacy/person_data.h"

#include "infobase/infobase.h"
#include "infobase/queries/card_rows.h"
#include "infobase/tables/schema.h"
#include "infobase/tables/storage_values.h"
#include "privacy/history_lines.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>

namespace zev {

namespace {

// A null number becomes 0 and a null flag false, because toLongLong gives 0 for them. Dates use
// the storage text form, not the dd/MM/yyyy of the worded lines.
QJsonValue jsonValue(const FieldDef& f, const QVariant& v) {
    switch (f.type) {
    case FieldType::Integer: return QJsonValue(qint64(v.toLongLong()));
    case FieldType::Flag: return QJsonValue(v.toLongLong() != 0);
    case FieldType::Date: return QJsonValue(storage::dateToText(v.toDate()));
    case FieldType::DateTime: return QJsonValue(storage::momentToText(v.toDateTime()));
    case FieldType::Text:
    case FieldType::Memo: return QJsonValue(v.toString());
    }
    // The switch has no default, so a compiler that warns of unhandled enumerators points here
    // when a field type is added. Until it gets a case, its values come out as JSON null.
    return {};
}

QJsonObject jsonRow(const Row& row, const QStringList& leaveOut = {}) {
    QJsonObject o;
    const TableDef& def = *row.def();
    for (int i = 0; i < def.fields.size(); ++i)
        if (!leaveOut.contains(def.fields[i].name)) o.insert(def.fields[i].name, jsonValue(def.fields[i], row.at(i)));
    // Inserted after the fields, so this key would replace a field of the same name.
    o.insert(QStringLiteral("deleted"), row.deleted);
    return o;
}

bool isSlotField(const QString& name) {
    namespace c = fields::contatto;
    // The length test comes first: it keeps longer names that merely start with a prefix from
    // passing, and keeps both digit lookups in range. For a prefix of two characters, only a name
    // of four ending in two digits counts.
    for (const QString& prefix : {c::e, c::ce, c::cn, c::np, c::de, c::nt, c::pr})
        if (name.size() == prefix.size() + 2 && name.startsWith(prefix) && name.at(prefix.size()).isDigit() &&
            name.at(prefix.size() + 1).isDigit())
            return true;
    return false;
}

} // namespace

DbResult collectPersonData(InfoBase& infoBase, qint64 number, PersonData* out) {
    *out = {};
    out->number = number;
    Database* db = infoBase.container();
    if (!db) return DbResult::error(QStringLiteral("Base Informativa non aperta"));
    // Each query runs only if the one before succeeded, and the first failure is returned. After a
    // failure the output may be partly filled, so callers must check the result before using it.
    DbResult r = rowsNamingCard(*db, schema::contatto(), number, &out->cards);
    if (r) r = rowsNamingCard(*db, schema::cagenda(), number, &out->calls);
    if (r) r = historyOfCard(*db, number, &out->history);
    if (!r) return r;
    // Any one of the three is enough: calls or history still give a result when no card row is
    // left.
    if (out->cards.empty() && out->calls.empty() && out->history.empty())
        return DbResult::error(QStringLiteral("nessuna scheda numero %1").arg(number));
    // The live card first.
    std::stable_partition(out->cards.begin(), out->cards.end(), [](const Row& c) { return !c.deleted; });
    // A cursor already on a row is left there; otherwise it moves to the first. If the table or
    // its row is missing, the loop after this fills the list with empty names, so it still has one
    // entry per event.
    if (Table* gmemory = infoBase.table(tables::gmemory); gmemory && (gmemory->onRow() || gmemory->first()))
        for (int e = 1; e <= schema::kEventCount; ++e)
            out->eventNames << gmemory->text(fields::gmemory::de + schema::slotNumber(e)).trimmed();
    while (out->eventNames.size() < schema::kEventCount) out->eventNames << QString();
    return r;
}

QStringList eventSlotsInWords(const Row& card, const QStringList& names) {
    namespace c = fields::contatto;
    QStringList lines;
    for (int e = 1; e <= schema::kEventCount; ++e) {
        const QString nn = schema::slotNumber(e);
        QStringList parts;
        if (card.flag(c::e + nn)) parts << QStringLiteral("invitato");
        if (card.flag(c::ce + nn)) parts << QStringLiteral("confermato");
        if (card.flag(c::cn + nn)) parts << QStringLiteral("declinato");
        // Zero or less counts as no number given and adds nothing.
        if (const qint64 np = card.integer(c::np + nn); np > 0)
            parts << (np == 1 ? QStringLiteral("1 persona") : QStringLiteral("%1 persone").arg(np));
        if (const QDate d = card.date(c::de + nn); d.isValid()) parts << d.toString(QStringLiteral("dd/MM/yyyy"));
        if (const QString nt = card.text(c::nt + nn).trimmed(); !nt.isEmpty()) parts << nt;
        if (card.flag(c::pr + nn)) parts << QStringLiteral("presente");
        // A slot with nothing set gives no line, so the position of a line in the result does not
        // tell its event; the number in its text does.
        if (parts.isEmpty()) continue;
        const QString name = names.value(e - 1).trimmed();
        // With no event name the brackets go too: slot 03, invited, for 2 persons reads "Evento
        // 03: invitato, 2 persone". personLines looks for the colon and blank, so a change to them
        // must be made there as well.
        lines << QStringLiteral("Evento %1%2: %3").arg(nn, name.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(name),
                                                      parts.join(QStringLiteral(", ")));
    }
    return lines;
}

// The time and the user come from the caller and the clock is not read here, so the same arguments
// give the same document.
QByteArray personJson(const PersonData& data, const QDateTime& made, const QString& by) {
    QJsonObject root;
    root.insert(QStringLiteral("card_number"), data.number);
    root.insert(QStringLiteral("made"), storage::momentToText(made));
    root.insert(QStringLiteral("made_by"), by);
    QStringList slotFields;
    for (const FieldDef& f : schema::contatto().fields)
        if (isSlotField(f.name)) slotFields << f.name;
    // The slots go in a list of their own and the notes under their own name.
    const QStringList leaveOut = QStringList(slotFields) << fields::contatto::note;
    QJsonArray cards;
    for (const Row& card : data.cards) {
        QJsonObject o = jsonRow(card, leaveOut);
        o.insert(QStringLiteral("notes"), card.text(fields::contatto::note));
        QJsonArray events;
        // Every slot gets an object here, even an empty one, unlike the worded list, which skips
        // those.
        for (int e = 1; e <= schema::kEventCount; ++e) {
            const QString nn = schema::slotNumber(e);
            QJsonObject slot;
            slot.insert(QStringLiteral("event"), e);
            slot.insert(QStringLiteral("name"), data.eventNames.value(e - 1));
            for (const QString& prefix : {fields::contatto::e, fields::contatto::ce, fields::contatto::cn, fields::contatto::np,
                                          fields::contatto::de, fields::contatto::nt, fields::contatto::pr}) {
                // One index serves both the definition and the row, so the card must be a row of
                // the contatto table, and the schema must hold each prefix for each slot number.
                // The key is the bare prefix, since "event" already carries the number.
                const int i = schema::contatto().fieldIndex(prefix + nn);
                slot.insert(prefix, jsonValue(schema::contatto().field(i), card.at(i)));
            }
            events.append(slot);
        }
        o.insert(QStringLiteral("events"), events);
        o.insert(QStringLiteral("events_in_words"), QJsonArray::fromStringList(eventSlotsInWords(card, data.eventNames)));
        cards.append(o);
    }
    root.insert(QStringLiteral("cards"), cards);
    QJsonArray calls;
    for (const Row& call : data.calls) calls.append(jsonRow(call));
    root.insert(QStringLiteral("calls"), calls);
    QJsonArray history;
    for (const HistoryEntry& e : data.history) {
        const HistoryLine line = historyLineOf(e);
        QJsonObject o;
        o.insert(QStringLiteral("table"), e.table);
        o.insert(QStringLiteral("field"), e.field);
        o.insert(QStringLiteral("field_in_words"), line.field);
        // The values stay as stored for a program to read; only the field's caption is taken from
        // the worded line.
        o.insert(QStringLiteral("from"), e.before);
        o.insert(QStringLiteral("to"), e.after);
        o.insert(QStringLiteral("user"), e.user);
        o.insert(QStringLiteral("workstation"), e.workstation);
        o.insert(QStringLiteral("when"), storage::momentToText(e.when));
        o.insert(QStringLiteral("change_set"), e.set);
        history.append(o);
    }
    root.insert(QStringLiteral("history"), history);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool writePersonJson(const PersonData& data, const QString& file, const QString& by, QString* error) {
    QSaveFile out(file);
    // The steps stop at the first failure. Without a successful commit QSaveFile discards its
    // temporary file, and a file already under that name stays as it was.
    if (!out.open(QIODevice::WriteOnly) || out.write(personJson(data, QDateTime::currentDateTime(), by)) < 0 || !out.commit()) {
        if (error) *error = out.errorString();
        return false;
    }
    return true;
}

} // namespace zev
