/*
 * Decides for each row of a file whether it creates a card, updates one or is left out, without
 * storing anything. The mapped cells of a row pass through one check that gives the value in the
 * card's form or a reason for refusal. The row's key is then looked up among the existing cards
 * given by the caller. A reason, once set, decides the row's fate, and the counts are taken after
 * that decision.
 */
#include "importing/import_plan.h"

#include "infobase/tables/keys.h"
#include "infobase/tables/schema.h"
#include "infobase/tables/value_rules.h"

namespace zev::importing {

namespace {

// A text field of the card holds one line: a line break inside a cell becomes a blank.
QString oneLine(const QString& text) {
    QString out = text;
    // The pair goes first, so that a Windows line break leaves one blank and not two: "Via Roma",
    // break, "12" becomes "Via Roma 12".
    out.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    out.replace(QLatin1Char('\r'), QLatin1Char(' '));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out.trimmed();
}

// The value as the card will hold it, or the reason it cannot be taken.
QString cardValue(const QString& field, const QString& raw, const ReferenceChoices* lists, QString* refusal) {
    const TableDef& def = schema::contatto();
    const FieldDef& fd = def.field(def.fieldIndex(field));
    // Only memo fields keep their inner line breaks.
    QString value = fd.type == FieldType::Memo ? raw.trimmed() : oneLine(raw);
    // Capitals come before the checks, so a sex written "m" is accepted as "M".
    if (field == fields::contatto::cognome || field == fields::contatto::sesso) value = value.toUpper();
    const ImportableField* i = importableField(field);
    const QString caption = i ? i->caption : field;
    // Caption and value are filled in by a single arg call, so a cell that itself holds "%1" is
    // shown as it is.
    if (field == fields::contatto::sesso && !value.isEmpty() && value != QLatin1String("M") && value != QLatin1String("F")) {
        *refusal = QStringLiteral("%1 ammette solo M o F, il valore è \"%2\".").arg(caption, value);
        return {};
    }
    if (const QString why = values::refusal(fd, value); !why.isEmpty()) {
        *refusal = caption + QLatin1Char(' ') + why;
        return {};
    }
    const bool category = field == fields::contatto::categoria;
    // Without lists the text is taken as the file has it; with them, the list entry is returned in
    // place of the file's writing.
    if (lists && !value.isEmpty() && (category || field == fields::contatto::classea || field == fields::contatto::classeb)) {
        const QStringList& entries = category ? lists->categories : lists->classes;
        for (const QString& entry : entries)
            if (keys::sameText(entry, value)) return entry;
        *refusal = QStringLiteral("%1 \"%2\" non è una voce della lista %3.")
                       .arg(caption, value, category ? QStringLiteral("Categoria Contatto") : QStringLiteral("Classe Contatto"));
        return {};
    }
    return value;
}

} // namespace

QStringList ImportPlan::skippedLines() const {
    QStringList out;
    for (const PlannedRow& r : rows)
        if (r.action == RowAction::Skip) out << QStringLiteral("riga %1: %2").arg(r.line).arg(r.reason);
    return out;
}

ImportPlan planImport(const ImportSource& source, const ImportMapping& mapping, const CardsByKey& existing,
                      const ReferenceChoices* lists) {
    ImportPlan plan;
    QList<int> columns;
    // A column left out of the mapping takes no part in the plan: a row with text only in such
    // columns counts as empty.
    for (int c = 0; c < source.headings.size(); ++c)
        if (!mapping.fieldOf(c).isEmpty()) columns << c;
    if (columns.isEmpty()) {
        plan.error = QStringLiteral("Nessuna colonna è associata a un campo della scheda.");
        return plan;
    }
    int keyColumn = -1;
    if (!mapping.keyField.isEmpty()) {
        // Without this column no row could find its card, so the plan stops here rather than plan
        // new cards for them all.
        keyColumn = int(mapping.fieldOfColumn.indexOf(mapping.keyField));
        if (keyColumn < 0) {
            plan.error = QStringLiteral("Il campo chiave %1 non è associato ad alcuna colonna.")
                             .arg(importableField(mapping.keyField) ? importableField(mapping.keyField)->caption
                                                                    : mapping.keyField);
            return plan;
        }
    }
    QHash<QString, int> keysSeen; // key value -> line of the row that took it
    for (const SourceRow& row : source.rows) {
        PlannedRow p;
        p.line = row.line;
        bool blank = true;
        for (const int c : std::as_const(columns)) {
            const QString raw = source.value(row, c);
            // An empty cell adds no value, so a planned update lists only the fields the row
            // really fills.
            if (raw.trimmed().isEmpty()) continue;
            blank = false;
            QString refusal;
            const QString value = cardValue(mapping.fieldOf(c), raw, lists, &refusal);
            if (!refusal.isEmpty()) {
                p.refused = true;
                p.reason = refusal;
                // The first refused cell settles the row; its later cells are not checked, and one
                // reason is reported.
                break;
            }
            p.values.append({mapping.fieldOf(c), value});
        }
        if (blank) p.reason = QStringLiteral("riga vuota");
        // A row already refused does not claim its key, so a later row with the same key can still
        // use it.
        if (p.reason.isEmpty() && keyColumn >= 0) {
            // Brought to the form of the keys in the existing cards, upper case and trimmed;
            // otherwise the lookup would miss them. A row with an empty key gets no reason and
            // becomes a new card.
            const QString key = keys::upperTrimmed(oneLine(source.value(row, keyColumn)));
            if (!key.isEmpty()) {
                // The first row with a key wins: if row 5 has "ab12" and row 9 "AB12", row 9 is
                // refused and its reason names row 5.
                if (const auto seen = keysSeen.constFind(key); seen != keysSeen.constEnd()) {
                    p.refused = true;
                    p.reason = QStringLiteral("lo stesso valore chiave della riga %1").arg(*seen);
                } else {
                    keysSeen.insert(key, row.line);
                    const CardAtValue card = existing.value(key);
                    const qint64 rid = card.rid;
                    // Below zero several cards share the key and none can be chosen; above zero it
                    // is the one card to update; at zero the row goes on to become a new card.
                    if (rid < 0) {
                        p.refused = true;
                        p.reason = QStringLiteral("più schede hanno il valore chiave \"%1\"").arg(key);
                    } else if (rid > 0) {
                        p.action = RowAction::Update;
                        p.rid = rid;
                        p.version = card.version;
                    }
                }
            }
        }
        // Values gathered before the refusal are dropped, so a skipped row carries none.
        if (!p.reason.isEmpty()) {
            p.action = RowAction::Skip;
            p.values.clear();
        } else if (p.action != RowAction::Update) {
            // A planned row starts as Skip, so a row without a reason has to be turned into a new
            // card explicitly.
            p.action = RowAction::Create;
        }
        switch (p.action) {
        case RowAction::Create: ++plan.created; break;
        case RowAction::Update: ++plan.updated; break;
        // Refused rows are part of the skipped ones: one empty row and one bad value give 2
        // skipped and 1 refused.
        case RowAction::Skip: ++plan.skipped; plan.refused += p.refused ? 1 : 0; break;
        }
        plan.rows << std::move(p);
    }
    return plan;
}

QString planSummary(const ImportPlan& plan, bool dryRun) {
    // Only the verbs change with dryRun. Empty and refused rows are reported together in the last
    // number.
    return QStringLiteral("%1 %2 schede nuove, %3 %4 schede esistenti, %5 righe scartate.")
        .arg(dryRun ? QStringLiteral("Si creerebbero") : QStringLiteral("Create"))
        .arg(plan.created)
        .arg(dryRun ? QStringLiteral("si aggiornerebbero") : QStringLiteral("aggiornate"))
        .arg(plan.updated)
        .arg(plan.skipped);
}

} // namespace zev::importing
