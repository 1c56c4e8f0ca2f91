/*
 * Describes the tables in code: a make function lists the fields, keys, tags and indexes,
 * finished() adds the name index, and a function-local static keeps the result for the life of the
 * program. Callers share these constant definitions through references and pointers, so the
 * address of a table, tag or key may be kept. Lookups by field, tag or column name work on the
 * finished definitions, and sharedTables() and byName() gather them into lists.
 */
#include "infobase/schema.h"

#include "infobase/keys.h"
#include "infobase/row.h"

namespace zev {

// Has to run after the last change to `fields`: an index built earlier would miss fields or point
// at the wrong one. Two names that differ only in case would share one entry, and the later field
// would win.
void TableDef::finalise() {
    byName.clear();
    for (int i = 0; i < fields.size(); ++i) byName.insert(fields[i].name.toLower(), i);
}

int TableDef::fieldIndex(const QString& fieldName) const {
    // Names are written in lower case everywhere; only an odd caller pays for the conversion.
    auto it = byName.constFind(fieldName);
    if (it != byName.constEnd()) return *it;
    it = byName.constFind(fieldName.toLower());
    return it == byName.constEnd() ? -1 : *it;
}

// The pointer leads into `tags` and holds only as long as this definition does. Table::setOrder
// keeps it, so it must come from a lasting definition and not from a passing copy.
const TagDef* TableDef::tag(const QString& tagName) const {
    for (const auto& t : tags)
        if (t.name.compare(tagName, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

// Compares the exact column name, unlike tag(), which ignores case.
const KeyColumn* TableDef::keyFor(const QString& column) const {
    for (const auto& k : keys)
        if (k.column == column) return &k;
    return nullptr;
}

QString TableDef::keyColumnOfField(const QString& fieldName) const {
    // The link is the name alone: "categoria" finds k_categoria, while "ente" looks for k_ente and
    // gets an empty answer, although k_v2 is made from it. Table::filterSql compares upper-trimmed
    // values with the column found here, so a key named k_ plus a field must hold exactly that
    // field's upper-trimmed text.
    const QString column = QStringLiteral("k_") + fieldName.toLower();
    return keyFor(column) ? column : QString();
}

namespace schema {

const QStringList& cardSearchFields() {
    // k_search is put together from these fields in this order. After a change here, keys already
    // stored still follow the old list until they are computed again.
    static const QStringList fields{
        QStringLiteral("cognome"),   QStringLiteral("nome"),   QStringLiteral("titolo"),  QStringLiteral("consorte"),
        QStringLiteral("categoria"), QStringLiteral("carica"), QStringLiteral("ufficio"), QStringLiteral("ente"),
        QStringLiteral("indirizzo"), QStringLiteral("teluff"), QStringLiteral("cell"),    QStringLiteral("fax"),
        QStringLiteral("telcasa"),   QStringLiteral("email"),  QStringLiteral("website"), QStringLiteral("note")};
    return fields;
}

QString slotNumber(int event) { return QStringLiteral("%1").arg(event, 2, 10, QLatin1Char('0')); }

namespace {

FieldDef text(const char* name, int width) { return {QString::fromLatin1(name), FieldType::Text, width}; }
FieldDef memo(const char* name) { return {QString::fromLatin1(name), FieldType::Memo, 0}; }
FieldDef integer(const char* name, int digits) { return {QString::fromLatin1(name), FieldType::Integer, digits}; }
FieldDef flag(const char* name) { return {QString::fromLatin1(name), FieldType::Flag, 1}; }
FieldDef date(const char* name) { return {QString::fromLatin1(name), FieldType::Date, 0}; }
FieldDef moment(const char* name) { return {QString::fromLatin1(name), FieldType::DateTime, 0}; }

KeyColumn upperKey(const char* column, const char* field) {
    const QString f = QString::fromLatin1(field);
    // The lambda holds its own copy of the field name, because it is called after this function
    // has returned.
    return {QString::fromLatin1(column), [f](const Row& r) { return keys::upperTrimmed(r.text(f)); }, {f}};
}

TableDef makeContatto() {
    TableDef t;
    t.name = QStringLiteral("contatto");
    t.fields = {integer("cnt_ide", 10), text("cognome", 35),  text("nome", 30),     text("sesso", 1),
                text("titolo", 20),     text("carica", 60),   text("ente", 80),     text("ufficio", 60),
                text("indirizzo", 60),  text("cap", 5),       text("citta", 40),    text("paese", 30),
                text("teluff", 25),     text("telcasa", 25),  text("cell", 25),     text("fax", 25),
                text("email", 80),      text("website", 80),  text("consorte", 50), text("categoria", 40),
                text("classea", 40),    text("classeb", 40),  flag("vip"),          flag("svip"),
                memo("note"),           moment("created"),    text("createdby", 20), moment("modify"),
                text("modifyby", 20),   integer("howmany", 10)};
    for (int e = 1; e <= 10; ++e) {
        // Slot 3 gives e03, ce03, cn03, np03, de03, nt03 and pr03. Ten slots of seven fields join
        // the thirty above, a hundred in all.
        const QByteArray nn = slotNumber(e).toLatin1();
        t.fields << flag("e" + nn) << flag("ce" + nn) << flag("cn" + nn) << integer("np" + nn, 4)
                 << date("de" + nn) << text("nt" + nn, 40) << flag("pr" + nn);
    }
    t.keys = {{QStringLiteral("k_v1"),
               [](const Row& r) { return keys::nameKey(r.text(QStringLiteral("cognome")), r.text(QStringLiteral("nome"))); },
               {QStringLiteral("cognome"), QStringLiteral("nome")}},
              upperKey("k_v2", "ente"),
              // Not an index tag of its own: it lets the category view filter use an index.
              upperKey("k_categoria", "categoria"),
              // The searched fields upper-trimmed in one text, so that a search reads one column per card.
              {QStringLiteral("k_search"),
               [](const Row& r) {
                   QString key;
                   // The separator follows every field, so a search can't match across two of
                   // them: with ROSSI and ANNA side by side, SSIAN finds nothing.
                   for (const QString& f : cardSearchFields()) key += keys::upperTrimmed(r.text(f)) + QChar(kSearchSeparator);
                   return key;
               },
               cardSearchFields(), false}};
    t.tags = {{QStringLiteral("v0"), QStringLiteral("cnt_ide"), true},
              {QStringLiteral("v1"), QStringLiteral("k_v1"), false},
              {QStringLiteral("v2"), QStringLiteral("k_v2"), false}};
    // The cards invited to an event, with what its summary adds up: the summary reads only them. The deleted
    // mark leads, as in every index, so that the planner takes this one for "not deleted and invited".
    for (int e = 1; e <= 10; ++e) {
        const QString nn = slotNumber(e);
        // For slot 3 this is invited03 over deleted, ce03, cn03 and np03, holding only the rows
        // where "e03" = 1. A query has to state that condition for the database to consider the
        // index.
        t.indexes.append({QStringLiteral("invited") + nn,
                          {QStringLiteral("deleted"), QStringLiteral("ce") + nn, QStringLiteral("cn") + nn,
                           QStringLiteral("np") + nn},
                          QStringLiteral("\"e%1\" = 1").arg(nn)});
    }
    t.autoNumberField = QStringLiteral("cnt_ide");
    // A call keeps the number of its card after the card is deleted or purged: no new card may take it.
    t.numberReferences = {{QStringLiteral("cagenda"), QStringLiteral("cnt_rif")}};
    return t;
}

TableDef makeCagenda() {
    TableDef t;
    t.name = QStringLiteral("cagenda");
    t.fields = {moment("when"),      integer("cnt_rif", 10), text("titolo", 20),  text("cognome", 35),
                text("nome", 30),    text("categoria", 40),  text("forwhat", 254), memo("fordesc")};
    t.keys = {{QStringLiteral("k_v1"), [](const Row& r) { return keys::momentKey(r.dateTime(QStringLiteral("when"))); },
               {QStringLiteral("when")}},
              {QStringLiteral("k_v2"), [](const Row& r) { return keys::dayKey(r.dateTime(QStringLiteral("when"))); },
               {QStringLiteral("when")}}};
    // Several calls may refer to one card, so this number is not unique; Table parts equal keys by
    // rid.
    t.tags = {{QStringLiteral("v0"), QStringLiteral("cnt_rif"), true},
              {QStringLiteral("v1"), QStringLiteral("k_v1"), false},
              {QStringLiteral("v2"), QStringLiteral("k_v2"), false}};
    return t;
}

// One shape for category and classify. Both keys follow the rule of k_ plus the field name, so
// filters on hcode and hdesc can use them.
TableDef makeList(const char* name) {
    TableDef t;
    t.name = QString::fromLatin1(name);
    t.fields = {text("hcode", 10), text("hdesc", 40)};
    t.keys = {upperKey("k_hcode", "hcode"), upperKey("k_hdesc", "hdesc")};
    t.tags = {{QStringLiteral("hcode"), QStringLiteral("k_hcode"), false},
              {QStringLiteral("hdesc"), QStringLiteral("k_hdesc"), false}};
    return t;
}

TableDef makeUsers() {
    TableDef t;
    t.name = QStringLiteral("users");
    // upass holds an Argon2id string (about 100 characters) or a legacy decimal digest.
    t.fields = {text("uname", 20),   text("luname", 50),   text("upass", 128), date("udata"),
                text("utime", 8),    text("urights", 10),  text("uprofile", 17), text("sigla", 10),
                date("vdal"),        date("val"),          text("clist", 40)};
    // The column is not called k_uname, so keyColumnOfField("uname") is empty here, whereas
    // loginfail has such a column.
    t.keys = {upperKey("k_username", "uname")};
    t.tags = {{QStringLiteral("username"), QStringLiteral("k_username"), false}};
    return t;
}

TableDef makeLoginFailures() {
    TableDef t;
    t.name = QStringLiteral("loginfail");
    t.fields = {text("uname", 20), integer("failures", 10), moment("lastfail")};
    t.keys = {upperKey("k_uname", "uname")};
    t.tags = {{QStringLiteral("uname"), QStringLiteral("k_uname"), false}};
    return t;
}

TableDef makeGmemory() {
    TableDef t;
    t.name = QStringLiteral("gmemory");
    t.fields = {text("orga", 80)};
    // Named like the date fields de01 to de10 of contatto, but these are texts of 40 characters.
    for (int e = 1; e <= 10; ++e) t.fields << text(("de" + slotNumber(e).toLatin1()).constData(), 40);
    t.fields << integer("sfrom", 4) << integer("sto", 4);
    return t;
}

TableDef makeMemory() {
    TableDef t;
    t.name = QStringLiteral("MEMORY");
    t.shared = false;
    t.fields = {text("ibpath", 254),    text("ibbackup", 254), integer("wsname", 2),  integer("gsanno", 4),
                text("garbage", 254),   text("modpath", 254),  text("updatepath", 254), integer("valuta", 1),
                memo("query"),          text("pheader", 254),  text("pfooter", 254),  text("manager", 20),
                text("uname", 20),      text("uprofile", 17),  text("ruolo", 17),     moment("ibbktime"),
                date("gsdata"),         integer("gsmese", 2),  memo("storia"),
                // Where the mail program of the workstation lives (the default is the usual Windows path).
                text("mailexe", 254),
                // The spreadsheet format of the exports: 0 Excel 5.0 (.XLS), 1 Excel 2007 and later (.XLSX).
                integer("expformat", 1)};
    return t;
}

} // namespace

namespace {
TableDef finished(TableDef t) {
    // Without this step the name index stays empty and fieldIndex answers -1 for every field.
    t.finalise();
    return t;
}
} // namespace

// Built on the first call, and the language lets only one thread do it, so no definition depends
// on the order in which source files are initialised.
const TableDef& contatto() { static const TableDef t = finished(makeContatto()); return t; }
const TableDef& cagenda() { static const TableDef t = finished(makeCagenda()); return t; }
const TableDef& category() { static const TableDef t = finished(makeList("category")); return t; }
const TableDef& classify() { static const TableDef t = finished(makeList("classify")); return t; }
const TableDef& users() { static const TableDef t = finished(makeUsers()); return t; }
const TableDef& gmemory() { static const TableDef t = finished(makeGmemory()); return t; }
const TableDef& memory() { static const TableDef t = finished(makeMemory()); return t; }
const TableDef& loginFailures() { static const TableDef t = finished(makeLoginFailures()); return t; }

QList<const TableDef*> sharedTables() {
    // checkServerBase falls back on this list and writeServerCopy checks its result against it, so
    // a new table has to be entered here to be covered by both.
    return {&users(), &gmemory(), &category(), &classify(), &contatto(), &cagenda()};
}

// Ignores case, and includes memory although it is not shared. loginfail is not in the list, so
// asking for it gives null.
const TableDef* byName(const QString& name) {
    for (const TableDef* t : {&contatto(), &cagenda(), &category(), &classify(), &users(), &gmemory(), &memory()})
        if (t->name.compare(name, Qt::CaseInsensitive) == 0) return t;
    return nullptr;
}

} // namespace schema
} // namespace zev
