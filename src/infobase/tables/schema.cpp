/*
 * Describes the tables as data: fields with type and width, computed key columns, tags, indexes
 * and a few marks for the store. Each make function fills one TableDef, `finished` builds its name
 * lookup, and a public accessor keeps the result for the life of the program. Rows, filters and
 * the key rebuild work from these definitions, so the order of `fields` is also the order of
 * values in a Row. The lists at the end group the tables and tell which columns hold card numbers.
 */
#include "infobase/tables/schema.h"

#include "infobase/tables/keys.h"
#include "infobase/tables/row.h"

namespace zev {

// Must run after the last field is added: fieldIndex looks in `byName` alone, so a field appended
// later would not be found. It starts from an empty map and can be run again. Names are entered in
// lower case, and two that differ only in case would leave the later index.
void TableDef::finalise() {
    byName.clear();
    for (int i = 0; i < fields.size(); ++i) byName.insert(fields[i].name.toLower(), i);
}

// Returns -1 for an unknown name; Row::value and Row::set rely on that to tell it from index 0.
int TableDef::fieldIndex(const QString& fieldName) const {
    // Names are written in lower case everywhere; only an odd caller pays for the conversion.
    auto it = byName.constFind(fieldName);
    if (it != byName.constEnd()) return *it;
    it = byName.constFind(fieldName.toLower());
    return it == byName.constEnd() ? -1 : *it;
}

// The pointer leads into `tags` and holds as long as that list is unchanged. Null means no such
// tag.
const TagDef* TableDef::tag(const QString& tagName) const {
    for (const auto& t : tags)
        if (t.name.compare(tagName, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

// Unlike `tag`, this compares the column name exactly, case included.
const KeyColumn* TableDef::keyFor(const QString& column) const {
    for (const auto& k : keys)
        if (k.column == column) return &k;
    return nullptr;
}

// Finds a key by its name alone: "categoria" gives "k_categoria", which contatto has, while
// "cognome" gives "k_cognome", which it lacks, so the result is empty and appendFilterSql computes
// the expression instead. A key column named k_ plus a field name must therefore hold that field
// upper-trimmed; any other content would make SQL filters on the field answer wrongly.
QString TableDef::keyColumnOfField(const QString& fieldName) const {
    const QString column = QStringLiteral("k_") + fieldName.toLower();
    return keyFor(column) ? column : QString();
}

namespace schema {

// The list feeds both the text of k_search and its sources. Changing its fields or their order
// changes the key of stored cards, which then needs recomputeKeys with KeySelection::All, since
// k_search is not among the indexed keys.
const QStringList& cardSearchFields() {
    static const QStringList fields{
        fields::contatto::cognome,   fields::contatto::nome,   fields::contatto::titolo,  fields::contatto::consorte,
        fields::contatto::categoria, fields::contatto::carica, fields::contatto::ufficio, fields::contatto::ente,
        fields::contatto::indirizzo, fields::contatto::teluff, fields::contatto::cell,    fields::contatto::fax,
        fields::contatto::telcasa,   fields::contatto::email,  fields::contatto::website, fields::contatto::note};
    return fields;
}

// Pads to two digits, 3 to "03" and 12 to "12", for the suffix of the per-event columns and index
// names. Columns are both defined and referred to through it, so the two spellings agree.
QString slotNumber(int event) { return QStringLiteral("%1").arg(event, 2, 10, QLatin1Char('0')); }

namespace {

// The last value is the width: characters for a text, digits for an integer. Memos, dates and
// moments pass 0.
FieldDef text(const QString& name, int width) { return {name, FieldType::Text, width}; }
FieldDef memo(const QString& name) { return {name, FieldType::Memo, 0}; }
FieldDef integer(const QString& name, int digits) { return {name, FieldType::Integer, digits}; }
FieldDef flag(const QString& name) { return {name, FieldType::Flag, 1}; }
FieldDef date(const QString& name) { return {name, FieldType::Date, 0}; }
FieldDef moment(const QString& name) { return {name, FieldType::DateTime, 0}; }

// The lambda captures `field` by value because it outlives this call inside the TableDef. The same
// field is given as the source, so that recomputeKeys loads it before computing.
KeyColumn upperKey(const char* column, const QString& field) {
    return {QString::fromLatin1(column), [field](const Row& r) { return keys::upperTrimmed(r.text(field)); }, {field}};
}

// The card table, the widest one: fixed fields, then one group of columns per event, then impid.
// Event columns are reached by name plus slot number, so code that walks the events needs no field
// positions.
TableDef makeContatto() {
    TableDef t;
    t.name = tables::contatto;
    t.fields = {integer(fields::contatto::cnt_ide, 10), text(fields::contatto::cognome, 35),
                text(fields::contatto::nome, 30), text(fields::contatto::sesso, 1), text(fields::contatto::titolo, 20),
                text(fields::contatto::carica, 60), text(fields::contatto::ente, 80),
                text(fields::contatto::ufficio, 60), text(fields::contatto::indirizzo, 60),
                text(fields::contatto::cap, 5), text(fields::contatto::citta, 40), text(fields::contatto::paese, 30),
                text(fields::contatto::teluff, 25), text(fields::contatto::telcasa, 25),
                text(fields::contatto::cell, 25), text(fields::contatto::fax, 25), text(fields::contatto::email, 80),
                text(fields::contatto::website, 80), text(fields::contatto::consorte, 50),
                text(fields::contatto::categoria, 40), text(fields::contatto::classea, 40),
                text(fields::contatto::classeb, 40), flag(fields::contatto::vip), flag(fields::contatto::svip),
                memo(fields::contatto::note), moment(fields::contatto::created), text(fields::contatto::createdby, 20),
                moment(fields::contatto::modify), text(fields::contatto::modifyby, 20),
                integer(fields::contatto::howmany, 10)};
    // Each event adds seven columns; event 3 gets them all with the suffix 03. Raising kEventCount
    // widens this table, adds an index per new event below and a text column per new event in
    // makeGmemory.
    for (int e = 1; e <= kEventCount; ++e) {
        const QString nn = slotNumber(e);
        t.fields << flag(fields::contatto::e + nn) << flag(fields::contatto::ce + nn)
                 << flag(fields::contatto::cn + nn) << integer(fields::contatto::np + nn, 4)
                 << date(fields::contatto::de + nn) << text(fields::contatto::nt + nn, 40)
                 << flag(fields::contatto::pr + nn);
    }
    // A blank integer is 0, so a card without an import number stays out of the partial index
    // "imported", whose condition is impid > 0.
    t.fields << integer(fields::contatto::impid, 10);
    // Each key names its column, the function that computes it and the fields that function reads.
    // A field read but not listed would be blank during recomputeKeys, and a wrong key would be
    // stored.
    t.keys = {{QStringLiteral("k_v1"),
               [](const Row& r) {
                   // Surname and first name join without a separator: "De Luca" and "Anna" give
                   // "DE LUCAANNA". A seek has to build its key with the same function.
                   return keys::nameKey(r.text(fields::contatto::cognome), r.text(fields::contatto::nome));
               },
               {fields::contatto::cognome, fields::contatto::nome}},
              upperKey("k_v2", fields::contatto::ente),
              // Not an index tag of its own: it lets the category view filter use an index.
              upperKey("k_categoria", fields::contatto::categoria),
              // The searched fields upper-trimmed in one text, so that a search reads one column per card.
              {QStringLiteral("k_search"),
               [](const Row& r) {
                   // The separator follows each field, empty ones too, so a fragment without it
                   // cannot match across two fields: with "Rossi" and "Anna" side by side, "SIAN"
                   // finds nothing. The `false` after the sources clears `indexed`, and
                   // recomputeKeys with IndexTags then skips this column.
                   QString key;
                   for (const QString& f : cardSearchFields()) key += keys::upperTrimmed(r.text(f)) + QChar(kSearchSeparator);
                   return key;
               },
               cardSearchFields(), false},
              // The match keys of the duplicate finder, each indexed: candidates come only from equal keys.
              {QStringLiteral("k_mname"),
               [](const Row& r) {
                   // Reads the same fields as k_v1 but drops inner blanks, accents and
                   // punctuation: "De Luca" and "Anna" give "DELUCAANNA", as "Deluca" and "Anna"
                   // do.
                   return keys::matchNameKey(r.text(fields::contatto::cognome), r.text(fields::contatto::nome));
               },
               {fields::contatto::cognome, fields::contatto::nome}},
              {QStringLiteral("k_memail"), [](const Row& r) { return keys::matchEmailKey(r.text(fields::contatto::email)); },
               {fields::contatto::email}},
              {QStringLiteral("k_mtel"),
               [](const Row& r) {
                   // The order is a preference: cell, then teluff, then telcasa, and the first
                   // with six digits wins. Two cards with the same telcasa but different usable
                   // cell numbers thus get different keys.
                   return keys::matchPhoneKey({r.text(fields::contatto::cell), r.text(fields::contatto::teluff),
                                               r.text(fields::contatto::telcasa)});
               },
               {fields::contatto::cell, fields::contatto::teluff, fields::contatto::telcasa}}};
    // A tag names the column it orders by. The last value is true where that is an integer field
    // itself and false where it is a text key column; the tags of the other tables follow the same
    // pattern.
    t.tags = {{QStringLiteral("v0"), fields::contatto::cnt_ide, true},
              {QStringLiteral("v1"), QStringLiteral("k_v1"), false},
              {QStringLiteral("v2"), QStringLiteral("k_v2"), false}};
    // The cards invited to an event, with what its summary adds up: the summary reads only them. The deleted
    // mark leads, as in every index, so that the planner takes this one for "not deleted and invited".
    for (int e = 1; e <= kEventCount; ++e) {
        // For slot 3 this gives the index "invited03", limited to the rows whose `e` column with
        // suffix 03 is 1. A query has to state that condition too, or the database cannot use a
        // partial index.
        const QString nn = slotNumber(e);
        t.indexes.append({QStringLiteral("invited") + nn,
                          {QStringLiteral("deleted"), fields::contatto::ce + nn, fields::contatto::cn + nn,
                           fields::contatto::np + nn},
                          QStringLiteral("\"%1\" = 1").arg(fields::contatto::e + nn)});
    }
    // The cards of one import, for its undo.
    t.indexes.append({QStringLiteral("imported"), {fields::contatto::impid},
                      QStringLiteral("\"%1\" > 0").arg(fields::contatto::impid)});
    // cnt_ide is the number other tables refer to a card by; cardReferences lists such columns.
    t.autoNumberField = fields::contatto::cnt_ide;
    t.keepsHistory = true;
    t.historyLeavesOut = {fields::contatto::modify, fields::contatto::modifyby};
    // A call keeps the number of its card after the card is deleted or purged: no new card may take it.
    t.numberReferences = {{tables::cagenda, fields::cagenda::cnt_rif}};
    return t;
}

// Calls, with a card's number in cnt_rif. titolo, cognome, nome and categoria are columns of their
// own here with the same widths as in makeContatto (20, 35, 30, 40). Widen them together, or a
// text that fits the card may be too long for the call.
TableDef makeCagenda() {
    TableDef t;
    t.name = tables::cagenda;
    t.fields = {moment(fields::cagenda::when), integer(fields::cagenda::cnt_rif, 10), text(fields::cagenda::titolo, 20),
                text(fields::cagenda::cognome, 35), text(fields::cagenda::nome, 30),
                text(fields::cagenda::categoria, 40), text(fields::cagenda::forwhat, 254),
                memo(fields::cagenda::fordesc)};
    // Two keys from one field: v1 orders by the exact second, v2 gives all calls of a day the same
    // key. 5 March 2024 at 09:07 is 20240305090700 in k_v1 and 20240305 in k_v2. A call without a
    // valid moment has the empty key in both and sorts before the dated ones.
    t.keys = {{QStringLiteral("k_v1"), [](const Row& r) { return keys::momentKey(r.dateTime(fields::cagenda::when)); },
               {fields::cagenda::when}},
              {QStringLiteral("k_v2"), [](const Row& r) { return keys::dayKey(r.dateTime(fields::cagenda::when)); },
               {fields::cagenda::when}}};
    t.tags = {{QStringLiteral("v0"), fields::cagenda::cnt_rif, true},
              {QStringLiteral("v1"), QStringLiteral("k_v1"), false},
              {QStringLiteral("v2"), QStringLiteral("k_v2"), false}};
    t.keepsHistory = true;
    return t;
}

// One layout for the category and classify lists, which differ only in name. hdesc has 40
// characters, as have categoria, classea and classeb on the card, so a description fits there
// whole.
TableDef makeList(const QString& name) {
    TableDef t;
    t.name = name;
    t.fields = {text(fields::reflist::hcode, 10), text(fields::reflist::hdesc, 40)};
    t.keys = {upperKey("k_hcode", fields::reflist::hcode), upperKey("k_hdesc", fields::reflist::hdesc)};
    t.tags = {{QStringLiteral("hcode"), QStringLiteral("k_hcode"), false},
              {QStringLiteral("hdesc"), QStringLiteral("k_hdesc"), false}};
    t.keepsHistory = true;
    return t;
}

// The width of 20 for uname returns in the columns that record a user elsewhere, such as
// createdby, huser, iuser and muser. A wider name here needs those widened as well, since Row does
// not cut a text that is too long.
TableDef makeUsers() {
    TableDef t;
    t.name = tables::users;
    // upass holds an Argon2id string (about 100 characters) or a legacy decimal digest.
    t.fields = {text(fields::users::uname, 20), text(fields::users::luname, 50), text(fields::users::upass, 128),
                date(fields::users::udata), text(fields::users::utime, 8), text(fields::users::urights, 10),
                text(fields::users::uprofile, 17), text(fields::users::sigla, 10), date(fields::users::vdal),
                date(fields::users::val), text(fields::users::clist, 40)};
    t.keys = {upperKey("k_username", fields::users::uname)};
    t.tags = {{QStringLiteral("username"), QStringLiteral("k_username"), false}};
    t.keepsHistory = true;
    t.secretFields = {fields::users::upass};
    return t;
}

// The key is upper-trimmed like k_username in the users table, so spellings of a name that differ
// in case or outer blanks lead to the same key.
TableDef makeLoginFailures() {
    TableDef t;
    t.name = tables::loginFailures;
    t.fields = {text(fields::loginFailures::uname, 20), integer(fields::loginFailures::failures, 10),
                moment(fields::loginFailures::lastfail)};
    t.keys = {upperKey("k_uname", fields::loginFailures::uname)};
    t.tags = {{QStringLiteral("uname"), QStringLiteral("k_uname"), false}};
    return t;
}

// hold and hnew are memos, so the old and new value of a field of any type can be kept as text. A
// row that concerns no card has hcard at its blank value 0 and stays out of the partial index
// "card".
TableDef makeHistory() {
    TableDef t;
    t.name = tables::history;
    t.fields = {text(fields::history::htable, 20), integer(fields::history::hrid, 18), integer(fields::history::hcard, 10),
                text(fields::history::hfield, 20), memo(fields::history::hold),          memo(fields::history::hnew),
                text(fields::history::huser, 20),  text(fields::history::hws, 60),        moment(fields::history::hwhen),
                text(fields::history::hset, 36)};
    // A row's history in time order is one index range.
    t.indexes = {{QStringLiteral("row"), {fields::history::htable, fields::history::hrid, fields::history::hwhen}, {}},
                 {QStringLiteral("card"), {fields::history::hcard}, QStringLiteral("\"hcard\" > 0")}};
    return t;
}

// Has columns for the moment, the user, ews and the card number, and none for the name or other
// content of the card.
TableDef makeErasures() {
    TableDef t;
    t.name = tables::erasures;
    t.fields = {moment(fields::erasures::ewhen), text(fields::erasures::euser, 20), text(fields::erasures::ews, 60),
                integer(fields::erasures::ecard, 10)};
    return t;
}

// The unique index "entry" covers rows of kind 'E' by card, slot and round. With card 7, slot 3
// and round 0 stored, a second 'E' row with the same three numbers is refused, while round 1 is
// accepted. An annulment is a row of its own, of kind 'A', and leaves the entry in place, so a new
// entry after it needs another round. "card" and "event" are plain indexes for reading.
TableDef makeCheckinLog() {
    namespace f = fields::checkin;
    TableDef t;
    t.name = tables::checkin;
    t.fields = {integer(f::cnt_ide, 10), integer(f::slot, 2),    integer(f::station, 2), text(f::scanid, 40),
                moment(f::stamp),        text(f::kind, 1),       text(f::cancels, 40),   integer(f::round, 6),
                integer(f::persons, 3),  text(f::entrance, 20), text(f::uname, 20)};
    // The store decides inside the commit, by these rules, what two entrances at the same moment would both
    // believe: a scan is recorded once, a card enters an event once until its entry is annulled, and an
    // entry is annulled once.
    t.indexes = {{QStringLiteral("scan"), {f::scanid}, {}, true},
                 {QStringLiteral("entry"), {f::cnt_ide, f::slot, f::round}, QStringLiteral("\"kind\" = 'E'"), true},
                 {QStringLiteral("annulment"), {f::cancels}, QStringLiteral("\"kind\" = 'A'"), true},
                 {QStringLiteral("card"), {f::cnt_ide, f::slot}, {}, false},
                 {QStringLiteral("event"), {f::slot, f::kind, f::stamp}, {}, false}};
    return t;
}

// impid is numbered by the store's automatic number and has the same width as impid on the card,
// through which the cards of an import are found.
TableDef makeImports() {
    TableDef t;
    t.name = tables::imports;
    // iundo holds what the undo needs: the earlier values of the cards the import changed, as JSON.
    t.fields = {integer(fields::imports::impid, 10),    moment(fields::imports::iwhen),
                text(fields::imports::iuser, 20),       text(fields::imports::ifile, 254),
                integer(fields::imports::icreated, 10), integer(fields::imports::iupdated, 10),
                moment(fields::imports::iundone),       memo(fields::imports::iundo)};
    t.tags = {{QStringLiteral("impid"), fields::imports::impid, true}};
    t.autoNumberField = fields::imports::impid;
    return t;
}

// A pair of card numbers with no key, tag or index. Nothing here orders the pair, so whoever
// stores it and whoever looks it up must agree on one order or try both (3, 8) and (8, 3).
TableDef makeNotDuplicates() {
    TableDef t;
    t.name = tables::notDuplicates;
    t.fields = {integer(fields::notDuplicates::cnt_a, 10), integer(fields::notDuplicates::cnt_b, 10),
                moment(fields::notDuplicates::nwhen), text(fields::notDuplicates::nuser, 20)};
    return t;
}

// Besides its own number, a merge can be reached through cnt_gone, the tag that leads from a card
// number no longer in use to the merge that took it.
TableDef makeMerges() {
    TableDef t;
    t.name = tables::merges;
    t.fields = {integer(fields::merges::mergeid, 10), moment(fields::merges::mwhen),  text(fields::merges::muser, 20),
                integer(fields::merges::cnt_kept, 10), integer(fields::merges::cnt_gone, 10),
                moment(fields::merges::mundone),       memo(fields::merges::mundo)};
    t.tags = {{QStringLiteral("mergeid"), fields::merges::mergeid, true},
              {QStringLiteral("cnt_gone"), fields::merges::cnt_gone, true}};
    t.autoNumberField = fields::merges::mergeid;
    return t;
}

// k_mname here is the upper-trimmed mname. The column of the same name in makeContatto holds a
// match key instead; the two do not mix, as keyFor searches one TableDef.
TableDef makeImportMaps() {
    TableDef t;
    t.name = tables::importMaps;
    t.fields = {text(fields::importMaps::mname, 40), memo(fields::importMaps::mdef)};
    t.keys = {upperKey("k_mname", fields::importMaps::mname)};
    t.tags = {{QStringLiteral("mname"), QStringLiteral("k_mname"), false}};
    return t;
}

// `stored` is an integer, not a moment, so trimming is a plain number comparison. Ten digits of
// seconds last until the year 2286, and the width of 12 leaves room beyond that.
TableDef makeCommitMarks() {
    TableDef t;
    t.name = tables::commitMarks;
    // When it was stored, in seconds since 1970 (UTC), so that old marks are trimmed along an index.
    t.fields = {text(fields::commitMarks::setid, 36), integer(fields::commitMarks::stored, 12)};
    t.indexes.append({fields::commitMarks::setid, {fields::commitMarks::setid}, {}});
    t.indexes.append({fields::commitMarks::stored, {fields::commitMarks::stored}, {}});
    return t;
}

// The `de` columns share the slot suffix with those of the card table but are texts of 40 here,
// where the card has dates. The loop uses the same kEventCount, so both tables cover the same
// slots.
TableDef makeGmemory() {
    TableDef t;
    t.name = tables::gmemory;
    t.fields = {text(fields::gmemory::orga, 80)};
    for (int e = 1; e <= kEventCount; ++e) t.fields << text(fields::gmemory::de + slotNumber(e), 40);
    t.fields << integer(fields::gmemory::sfrom, 4) << integer(fields::gmemory::sto, 4) << integer(fields::gmemory::hkeep, 3);
    // A base written before the office named its country gets the one it always printed without.
    FieldDef country = text(fields::gmemory::hcountry, 30);
    // Row::blank goes by the field type and does not look at `initial`: a new Row of this table
    // still starts with an empty hcountry.
    country.initial = QStringLiteral("ITALIA");
    t.fields << country;
    return t;
}

// Marked as not shared, this table is in neither sharedTables nor companionTables, yet byName
// finds it.
TableDef makeMemory() {
    TableDef t;
    t.name = tables::memory;
    t.shared = false;
    t.fields = {text(fields::memory::ibpath, 254),     text(fields::memory::ibbackup, 254),
                integer(fields::memory::wsname, 2),    integer(fields::memory::gsanno, 4),
                text(fields::memory::garbage, 254),    text(fields::memory::modpath, 254),
                text(fields::memory::updatepath, 254), integer(fields::memory::valuta, 1),
                memo(fields::memory::query),           text(fields::memory::pheader, 254),
                text(fields::memory::pfooter, 254),    text(fields::memory::manager, 20),
                text(fields::memory::uname, 20),       text(fields::memory::uprofile, 17),
                text(fields::memory::ruolo, 17),       moment(fields::memory::ibbktime),
                date(fields::memory::gsdata),          integer(fields::memory::gsmese, 2),
                memo(fields::memory::storia),
                // Where the mail program of the workstation lives (the default is the usual Windows path).
                text(fields::memory::mailexe, 254),
                // The spreadsheet format of the exports: 0 Excel 5.0 (.XLS), 1 Excel 2007 and later (.XLSX).
                integer(fields::memory::expformat, 1)};
    return t;
}

} // namespace

namespace {
// Without this step `byName` would be empty: fieldIndex would give -1 for each field, and Row
// would read invalid values and refuse each `set`.
TableDef finished(TableDef t) {
    t.finalise();
    return t;
}
} // namespace

// Each definition is built at the first call, under C++'s guarantee that a local static is
// initialised once even with several threads. Its address then stays the same, which the pointer
// kept in each Row depends on.
const TableDef& contatto() { static const TableDef t = finished(makeContatto()); return t; }
const TableDef& cagenda() { static const TableDef t = finished(makeCagenda()); return t; }
const TableDef& category() { static const TableDef t = finished(makeList(tables::category)); return t; }
const TableDef& classify() { static const TableDef t = finished(makeList(tables::classify)); return t; }
const TableDef& users() { static const TableDef t = finished(makeUsers()); return t; }
const TableDef& gmemory() { static const TableDef t = finished(makeGmemory()); return t; }
const TableDef& memory() { static const TableDef t = finished(makeMemory()); return t; }
const TableDef& loginFailures() { static const TableDef t = finished(makeLoginFailures()); return t; }
const TableDef& commitMarks() { static const TableDef t = finished(makeCommitMarks()); return t; }
const TableDef& imports() { static const TableDef t = finished(makeImports()); return t; }
const TableDef& importMaps() { static const TableDef t = finished(makeImportMaps()); return t; }
const TableDef& notDuplicates() { static const TableDef t = finished(makeNotDuplicates()); return t; }
const TableDef& merges() { static const TableDef t = finished(makeMerges()); return t; }
// The four tables are part of companionTables as well; a table added here has to be entered there
// separately.
QList<const TableDef*> importTables() { return {&imports(), &importMaps(), &notDuplicates(), &merges()}; }
const TableDef& checkinLog() { static const TableDef t = finished(makeCheckinLog()); return t; }
const TableDef& history() { static const TableDef t = finished(makeHistory()); return t; }
const TableDef& erasures() { static const TableDef t = finished(makeErasures()); return t; }

// A table appears once per column, so notDuplicates and merges stand here twice. Code that must
// reach both cards of a pair has to walk this list rather than ask cardColumnOf.
const QList<CardReference>& cardReferences() {
    static const QList<CardReference> references{{tables::contatto, fields::contatto::cnt_ide},
                                                 {tables::cagenda, fields::cagenda::cnt_rif},
                                                 {tables::history, fields::history::hcard},
                                                 {tables::checkin, fields::checkin::cnt_ide},
                                                 {tables::notDuplicates, fields::notDuplicates::cnt_a},
                                                 {tables::notDuplicates, fields::notDuplicates::cnt_b},
                                                 {tables::merges, fields::merges::cnt_kept},
                                                 {tables::merges, fields::merges::cnt_gone}};
    return references;
}

// Returns the first match: cnt_a for notDuplicates and cnt_kept for merges, not their second
// columns. A table that is not listed gives the empty text, which callers must test before
// building SQL with it.
QString cardColumnOf(const QString& table) {
    for (const CardReference& r : cardReferences())
        if (r.table.compare(table, Qt::CaseInsensitive) == 0) return r.column;
    return {};
}

// These tables are not known to byName, so code that has only a name must search this list too.
QList<const TableDef*> companionTables() {
    return {&loginFailures(), &history(), &erasures(), &checkinLog(), &imports(), &importMaps(), &notDuplicates(), &merges(),
            &commitMarks()};
}

QList<const TableDef*> sharedTables() {
    return {&users(), &gmemory(), &category(), &classify(), &contatto(), &cagenda()};
}

// Covers the shared tables and the workstation's `memory`, ignoring case. Null means any other
// name, including valid ones such as that of the history table, so the result must be tested
// before use.
const TableDef* byName(const QString& name) {
    for (const TableDef* t : {&contatto(), &cagenda(), &category(), &classify(), &users(), &gmemory(), &memory()})
        if (t->name.compare(name, Qt::CaseInsensitive) == 0) return t;
    return nullptr;
}

} // namespace schema
} // namespace zev
