/*
 * Turns stored change history entries into lines an office user can read. Each entry's table name
 * leads to a table definition, the definition to the field's type, and the type decides how the
 * old and new values are worded. cardHistoryLines does this for the rows stored under one card row
 * id, while historyText joins a finished line for the command line. The captions also serve
 * callers that need field names in words.
 */
#include "privacy/history_lines.h"

#include "infobase/tables/schema.h"
#include "infobase/tables/storage_values.h"
#include "infobase/transactions/change_history.h"

#include <QRegularExpression>

namespace zev {

namespace {

const TableDef* tableOf(const QString& table) {
    if (table == tables::history) return &schema::history();
    return schema::byName(table);
}

// The parts of an event slot, by the prefix of their field.
QString slotPart(const QString& prefix) {
    namespace c = fields::contatto;
    // An empty answer means the prefix belongs to no slot; historyFieldCaption then falls back to
    // its general caption.
    if (prefix == c::e) return QStringLiteral("invitato");
    if (prefix == c::ce) return QStringLiteral("confermato");
    if (prefix == c::cn) return QStringLiteral("declinato");
    if (prefix == c::np) return QStringLiteral("numero di persone");
    if (prefix == c::de) return QStringLiteral("data");
    if (prefix == c::nt) return QStringLiteral("note");
    if (prefix == c::pr) return QStringLiteral("presente");
    return {};
}

// Whatever cannot be read as its type comes back as stored, so no entry loses its content: a flag
// "1" reads "sì", but an empty flag stays empty.
QString valueInWords(const FieldDef* f, const QString& value) {
    if (!f) return value;
    switch (f->type) {
    case FieldType::Flag: return value == QLatin1String("1") ? QStringLiteral("sì") : value == QLatin1String("0") ? QStringLiteral("no") : value;
    case FieldType::Date: {
        const QDate d = storage::dateFromText(value);
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : value;
    }
    case FieldType::DateTime: {
        const QDateTime m = storage::momentFromText(value);
        return m.isValid() ? m.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : value;
    }
    default: return value;
    }
}

} // namespace

QString historyFieldCaption(const QString& table, const QString& field) {
    if (field == QLatin1String(history::kDeletedField))
        return table == tables::contatto ? QStringLiteral("Scheda eliminata") : QStringLiteral("Riga eliminata");
    if (table == tables::contatto) {
        // The anchors and the two digits split a whole name: prefix c::ce with "03" gives "Evento
        // 03: confermato". A name of this shape with an unknown prefix goes on to the captions
        // below.
        static const QRegularExpression slotField(QStringLiteral("^([a-z]+)(\\d\\d)$"));
        if (const auto m = slotField.match(field); m.hasMatch() && !slotPart(m.captured(1)).isEmpty())
            return QStringLiteral("Evento %1: %2").arg(m.captured(2), slotPart(m.captured(1)));
    }
    if (field == fields::users::upass && table == tables::users) return QStringLiteral("Password");
    if (field == fields::contatto::cnt_ide && table == tables::contatto) return QStringLiteral("Numero");
    QString caption = field;
    if (!caption.isEmpty()) caption[0] = caption[0].toUpper();
    return caption;
}

HistoryLine historyLineOf(const HistoryEntry& e) {
    const TableDef* def = tableOf(e.table);
    const int index = def ? def->fieldIndex(e.field) : -1;
    // The deleted mark is a flag like any other.
    static const FieldDef deletedMark{QString::fromLatin1(history::kDeletedField), FieldType::Flag, 1};
    // With neither a known field nor the deleted mark, f stays null and valueInWords passes both
    // values through.
    const FieldDef* f = index >= 0 ? &def->field(index) : e.field == deletedMark.name ? &deletedMark : nullptr;
    const bool secret = def && def->secretFields.contains(e.field);
    HistoryLine line;
    line.when = e.when.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    line.user = e.user;
    line.workstation = e.workstation;
    line.field = historyFieldCaption(e.table, e.field);
    line.before = secret ? e.before : valueInWords(f, e.before);
    line.after = secret ? e.after : valueInWords(f, e.after);
    return line;
}

// Takes the storage row id, not the card number. The list is cleared first, so a failed read
// leaves it empty.
DbResult cardHistoryLines(Database& db, qint64 cardRid, std::vector<HistoryLine>* out) {
    out->clear();
    std::vector<HistoryEntry> entries;
    DbResult r = historyOfRow(db, tables::contatto, cardRid, &entries);
    if (!r) return r;
    out->reserve(entries.size());
    for (const HistoryEntry& e : entries) out->push_back(historyLineOf(e));
    return r;
}

QString historyText(const HistoryLine& l) {
    // A tab or line break inside a value would add a column or a line to the output. Each becomes
    // one blank, so "a\r\nb" comes out with two.
    auto flat = [](QString s) { return s.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' ')); };
    return QStringList{l.when, flat(l.user), flat(l.workstation), l.field, flat(l.before), flat(l.after)}.join(QLatin1Char('\t'));
}

} // namespace zev
