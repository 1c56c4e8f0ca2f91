/*
 * Matches the columns of a file to the fields of a card by their headings. The table of importable
 * fields serves both ways in: the automatic mapping compares folded headings with it, and a saved
 * mapping is checked against it when read back. A mapping holds one entry for each heading, in the
 * file's order, and gives a field to one column only. Saved mappings go by the heading's exact
 * text, not by position, so the columns may change places.
 */
#include "importing/field_mapping.h"

#include "infobase/tables/schema.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace zev::importing {

namespace f = fields::contatto;

QString foldedHeading(const QString& heading) {
    QString out;
    // The decomposed form parts a letter from its accent, and the accent, being no letter, is
    // dropped: "Città" becomes "citta" and "Tel. Ufficio" becomes "telufficio".
    for (const QChar c : heading.normalized(QString::NormalizationForm_D))
        if (c.isLetterOrNumber()) out += c.toLower();
    return out;
}

const QList<ImportableField>& importableFields() {
    // Built once, at the first call, and kept until the program ends, so the pointers that
    // importableField gives out stay valid. Where a heading fits two fields, the earlier one in
    // this list wins.
    static const QList<ImportableField> all = [] {
        QList<ImportableField> l{
            {f::cognome, QStringLiteral("Cognome"), {QStringLiteral("surname"), QStringLiteral("lastname"), QStringLiteral("familyname")}},
            {f::nome, QStringLiteral("Nome"), {QStringLiteral("firstname"), QStringLiteral("givenname"), QStringLiteral("name")}},
            {f::sesso, QStringLiteral("Sesso"), {}},
            {f::titolo, QStringLiteral("Titolo"), {QStringLiteral("title")}},
            {f::carica, QStringLiteral("Carica"), {QStringLiteral("ruolo"), QStringLiteral("qualifica"), QStringLiteral("jobtitle")}},
            {f::ente, QStringLiteral("Ente"), {QStringLiteral("organizzazione"), QStringLiteral("societa"), QStringLiteral("azienda"), QStringLiteral("company"), QStringLiteral("organization")}},
            {f::ufficio, QStringLiteral("Ufficio"), {QStringLiteral("reparto"), QStringLiteral("department")}},
            {f::indirizzo, QStringLiteral("Indirizzo"), {QStringLiteral("via"), QStringLiteral("address"), QStringLiteral("street")}},
            {f::cap, QStringLiteral("CAP"), {QStringLiteral("codicepostale"), QStringLiteral("zip"), QStringLiteral("postalcode")}},
            {f::citta, QStringLiteral("Città"), {QStringLiteral("comune"), QStringLiteral("localita"), QStringLiteral("city")}},
            {f::paese, QStringLiteral("Paese"), {QStringLiteral("nazione"), QStringLiteral("stato"), QStringLiteral("country")}},
            {f::teluff, QStringLiteral("Tel. Ufficio"), {QStringLiteral("telefono"), QStringLiteral("tel"), QStringLiteral("telefonoufficio"), QStringLiteral("phone")}},
            {f::telcasa, QStringLiteral("Tel. Casa"), {QStringLiteral("telefonocasa"), QStringLiteral("telefonoabitazione")}},
            {f::cell, QStringLiteral("Cellulare"), {QStringLiteral("cellulare"), QStringLiteral("mobile"), QStringLiteral("telefonocellulare")}},
            {f::fax, QStringLiteral("Fax"), {}},
            {f::email, QStringLiteral("E-mail"), {QStringLiteral("posta"), QStringLiteral("postaelettronica"), QStringLiteral("mail")}},
            {f::website, QStringLiteral("Sito Web"), {QStringLiteral("sito"), QStringLiteral("web"), QStringLiteral("url")}},
            {f::consorte, QStringLiteral("Consorte"), {QStringLiteral("coniuge")}},
            {f::categoria, QStringLiteral("Categoria"), {}},
            {f::classea, QStringLiteral("Classe A"), {}},
            {f::classeb, QStringLiteral("Classe B"), {}},
            {f::note, QStringLiteral("Note"), {QStringLiteral("annotazioni"), QStringLiteral("notes")}},
        };
        // The alternative headings above are written already folded, because they are compared
        // with folded text; one with a capital, a blank or an accent would match nothing. The
        // field's own name and caption are folded here.
        for (ImportableField& i : l) i.headings << foldedHeading(i.field) << foldedHeading(i.caption);
        return l;
    }();
    return all;
}

const ImportableField* importableField(const QString& field) {
    for (const ImportableField& i : importableFields())
        if (i.field == field) return &i;
    return nullptr;
}

ImportMapping automaticMapping(const QStringList& headings) {
    ImportMapping m;
    QStringList taken;
    for (const QString& heading : headings) {
        const QString folded = foldedHeading(heading);
        QString field;
        // With the columns "Telefono" and "Tel", both naming the office telephone, the first takes
        // the field and the second finds it taken and stays unmapped.
        for (const ImportableField& i : importableFields())
            if (!taken.contains(i.field) && i.headings.contains(folded)) {
                field = i.field;
                break;
            }
        if (!field.isEmpty()) taken << field;
        // Added even when empty, because the place in the list is the column's number.
        m.fieldOfColumn << field;
    }
    return m;
}

QString mappingText(const ImportMapping& mapping, const QStringList& headings) {
    QJsonObject columns;
    // Columns without a heading or a field are not saved. Of two columns with the same heading the
    // later one's field is kept, since a JSON object holds a name once.
    for (int c = 0; c < headings.size(); ++c)
        if (!mapping.fieldOf(c).isEmpty() && !headings[c].isEmpty()) columns.insert(headings[c], mapping.fieldOf(c));
    QJsonObject all{{QStringLiteral("columns"), columns}, {QStringLiteral("key"), mapping.keyField}};
    return QString::fromUtf8(QJsonDocument(all).toJson(QJsonDocument::Compact));
}

ImportMapping mappingFromText(const QString& text, const QStringList& headings, bool* ok) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    // Tells only whether the text is a JSON object; unknown fields or headings do not make it
    // false. For unreadable text the mapping still has an entry for each heading, all empty.
    if (ok) *ok = error.error == QJsonParseError::NoError && doc.isObject();
    ImportMapping m;
    const QJsonObject columns = doc.object().value(QStringLiteral("columns")).toObject();
    QStringList taken;
    for (const QString& heading : headings) {
        const QString field = columns.value(heading).toString();
        // The saved text may name the same field under two headings, so the rule of one column for
        // each field is applied again here.
        const bool usable = importableField(field) && !taken.contains(field);
        if (usable) taken << field;
        m.fieldOfColumn << (usable ? field : QString());
    }
    const QString key = doc.object().value(QStringLiteral("key")).toString();
    // The key is taken even if no column of this file fills it; planImport then refuses the
    // mapping with an error.
    if (importableField(key)) m.keyField = key;
    return m;
}

} // namespace zev::importing

namespace zev::importing {

bool mappingFits(const QString& text, const QStringList& headings) {
    const QJsonObject columns = QJsonDocument::fromJson(text.toUtf8()).object().value(QStringLiteral("columns")).toObject();
    // Unreadable text ends here too. Without this test a mapping with no columns would pass the
    // loop below and fit any file.
    if (columns.isEmpty()) return false;
    // Headings are compared as written, not folded: "E-mail" saved does not fit a file with
    // "Email". Further headings in the file do no harm.
    for (auto it = columns.begin(); it != columns.end(); ++it)
        if (!headings.contains(it.key())) return false;
    return true;
}

} // namespace zev::importing
