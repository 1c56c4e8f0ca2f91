#pragma once
// The tables of the information base and of the workstation: their fields, widths, index tags and key
// columns. Every width the system relies on is in schema.cpp and nowhere else.
#include <QHash>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QString>
#include <functional>

namespace zev {

enum class FieldType { Text, Memo, Integer, Flag, Date, DateTime };

struct FieldDef {
    QString name;
    FieldType type;
    int width = 0; // characters for Text, digits for Integer; 0 means unbounded (Memo)
    // A Text field's value in a new row the store writes without it, and in the rows of a base written before the
    // field existed; blank when empty.
    QString initial;
};

class Row;

// A key column holds a value the store computes in C++ from the row (upper-trimmed texts and the like),
// because the database's own upper() knows only ASCII.
struct KeyColumn {
    QString column;                              // column name in storage, "k_..."
    std::function<QString(const Row&)> compute;  // key of a row
    QStringList sources;                         // the fields the key is made from
    bool indexed = true;                         // false for a key that is scanned, never sought
};

// An index tag orders the rows by one column: a field (integer keys) or a key column (text keys).
struct TagDef {
    QString name;   // the tag's name ("v0", "v1", "hcode", ...)
    QString column; // the column it orders by
    bool numeric;   // integer column (compared as numbers) or text key
};

// An index that serves one query of the system rather than an order: its columns, only over the rows that
// satisfy `where` (written with quoted column names and constants, as the query writes it).
struct ExtraIndex {
    QString name;
    QStringList columns;
    QString where;
    bool unique = false; // no two rows it covers may hold the same values
};

struct TableDef {
    QString name;
    QList<FieldDef> fields;
    QList<KeyColumn> keys;
    QList<TagDef> tags;
    QList<ExtraIndex> indexes;
    QString autoNumberField; // a field that gets max + 1 of the rows not marked deleted when stored as 0
    // Fields of other tables (table, field) whose rows refer to these numbers: a number that a row not marked
    // deleted still holds there is never made again, even when its own row is deleted or purged.
    QList<QPair<QString, QString>> numberReferences;
    bool shared = true;      // lives in the information base (false: in the program folder)
    // Every stored change of a row writes the change history, one row per changed field, except the fields named
    // here (bookkeeping the history row holds itself). A secret field's values never go there, only that it changed.
    bool keepsHistory = false;
    QStringList historyLeavesOut;
    QStringList secretFields;
    QHash<QString, int> byName; // lower-case field name -> index

    int fieldIndex(const QString& field) const; // -1 when unknown; case does not matter
    // Builds the name index; called once when a definition is complete.
    void finalise();
    const FieldDef& field(int index) const { return fields.at(index); }
    const TagDef* tag(const QString& tagName) const;
    const KeyColumn* keyFor(const QString& column) const;
    // The key column that holds the upper-trimmed value of a field, when the table keeps one.
    QString keyColumnOfField(const QString& field) const;
};

// The names of the tables and of their fields as they are stored. Code names a field through these, never by a
// text of its own, so that a misspelt name is a build error and not an empty value.
namespace tables {
inline const QString contatto = QStringLiteral("contatto");
inline const QString cagenda = QStringLiteral("cagenda");
inline const QString category = QStringLiteral("category");
inline const QString classify = QStringLiteral("classify");
inline const QString users = QStringLiteral("users");
inline const QString gmemory = QStringLiteral("gmemory");
inline const QString memory = QStringLiteral("MEMORY");
inline const QString loginFailures = QStringLiteral("loginfail");
inline const QString history = QStringLiteral("history");
inline const QString erasures = QStringLiteral("erasures");
inline const QString checkin = QStringLiteral("checkin");
inline const QString imports = QStringLiteral("imports");
inline const QString importMaps = QStringLiteral("impmaps");
inline const QString notDuplicates = QStringLiteral("nodups");
inline const QString merges = QStringLiteral("merges");
inline const QString commitMarks = QStringLiteral("commitmark");
} // namespace tables

namespace fields {

// The card file.
namespace contatto {
inline const QString cnt_ide = QStringLiteral("cnt_ide");
inline const QString cognome = QStringLiteral("cognome");
inline const QString nome = QStringLiteral("nome");
inline const QString sesso = QStringLiteral("sesso");
inline const QString titolo = QStringLiteral("titolo");
inline const QString carica = QStringLiteral("carica");
inline const QString ente = QStringLiteral("ente");
inline const QString ufficio = QStringLiteral("ufficio");
inline const QString indirizzo = QStringLiteral("indirizzo");
inline const QString cap = QStringLiteral("cap");
inline const QString citta = QStringLiteral("citta");
inline const QString paese = QStringLiteral("paese");
inline const QString teluff = QStringLiteral("teluff");
inline const QString telcasa = QStringLiteral("telcasa");
inline const QString cell = QStringLiteral("cell");
inline const QString fax = QStringLiteral("fax");
inline const QString email = QStringLiteral("email");
inline const QString website = QStringLiteral("website");
inline const QString consorte = QStringLiteral("consorte");
inline const QString categoria = QStringLiteral("categoria");
inline const QString classea = QStringLiteral("classea");
inline const QString classeb = QStringLiteral("classeb");
inline const QString vip = QStringLiteral("vip");
inline const QString svip = QStringLiteral("svip");
inline const QString note = QStringLiteral("note");
inline const QString created = QStringLiteral("created");
inline const QString createdby = QStringLiteral("createdby");
inline const QString modify = QStringLiteral("modify");
inline const QString modifyby = QStringLiteral("modifyby");
inline const QString howmany = QStringLiteral("howmany");
// The number of the import that made or last changed the card by a file read in; 0 for none.
inline const QString impid = QStringLiteral("impid");
// The fields of an event slot are a prefix followed by the slot number ("e01", "np10").
inline const QString e = QStringLiteral("e");   // invited
inline const QString ce = QStringLiteral("ce"); // confirmed
inline const QString cn = QStringLiteral("cn"); // declined
inline const QString np = QStringLiteral("np"); // number of persons
inline const QString de = QStringLiteral("de"); // date
inline const QString nt = QStringLiteral("nt"); // note
inline const QString pr = QStringLiteral("pr"); // present
} // namespace contatto

// The call register.
namespace cagenda {
inline const QString when = QStringLiteral("when");
inline const QString cnt_rif = QStringLiteral("cnt_rif");
inline const QString titolo = QStringLiteral("titolo");
inline const QString cognome = QStringLiteral("cognome");
inline const QString nome = QStringLiteral("nome");
inline const QString categoria = QStringLiteral("categoria");
inline const QString forwhat = QStringLiteral("forwhat");
inline const QString fordesc = QStringLiteral("fordesc");
} // namespace cagenda

// The reference lists, category and classify, which have the same fields.
namespace reflist {
inline const QString hcode = QStringLiteral("hcode");
inline const QString hdesc = QStringLiteral("hdesc");
} // namespace reflist

namespace users {
inline const QString uname = QStringLiteral("uname");
inline const QString luname = QStringLiteral("luname");
inline const QString upass = QStringLiteral("upass");
inline const QString udata = QStringLiteral("udata");
inline const QString utime = QStringLiteral("utime");
inline const QString urights = QStringLiteral("urights");
inline const QString uprofile = QStringLiteral("uprofile");
inline const QString sigla = QStringLiteral("sigla");
inline const QString vdal = QStringLiteral("vdal");
inline const QString val = QStringLiteral("val");
inline const QString clist = QStringLiteral("clist");
} // namespace users

namespace loginFailures {
inline const QString uname = QStringLiteral("uname");
inline const QString failures = QStringLiteral("failures");
inline const QString lastfail = QStringLiteral("lastfail");
} // namespace loginFailures

// The change history: one row per changed field of a stored row.
namespace history {
inline const QString htable = QStringLiteral("htable");
inline const QString hrid = QStringLiteral("hrid");
inline const QString hcard = QStringLiteral("hcard");   // the card number the changed row names, 0 when none
inline const QString hfield = QStringLiteral("hfield");
inline const QString hold = QStringLiteral("hold");
inline const QString hnew = QStringLiteral("hnew");
inline const QString huser = QStringLiteral("huser");
inline const QString hws = QStringLiteral("hws");
inline const QString hwhen = QStringLiteral("hwhen");
inline const QString hset = QStringLiteral("hset");
} // namespace history

// The register of erased cards: when, by whom, which number; nothing of the person.
namespace erasures {
inline const QString ewhen = QStringLiteral("ewhen");
inline const QString euser = QStringLiteral("euser");
inline const QString ews = QStringLiteral("ews");
inline const QString ecard = QStringLiteral("ecard");
} // namespace erasures
// The log of the door: one row a scan, never changed once written.
namespace checkin {
inline const QString cnt_ide = QStringLiteral("cnt_ide");   // the card scanned
inline const QString slot = QStringLiteral("slot");         // the event, 1 .. 10
inline const QString station = QStringLiteral("station");   // the workstation number that scanned
inline const QString scanid = QStringLiteral("scanid");     // unique id of the scan, made by the station
inline const QString stamp = QStringLiteral("stamp");       // when it was scanned, by the station's clock
inline const QString kind = QStringLiteral("kind");         // E entry, R repeat, A annulment
inline const QString cancels = QStringLiteral("cancels");   // the scan id of the entry an annulment cancels
inline const QString round = QStringLiteral("round");       // how many entries of the card and event came before
inline const QString persons = QStringLiteral("persons");   // the persons an entry lets in
inline const QString entrance = QStringLiteral("entrance"); // the entrance's name, as its station calls it
inline const QString uname = QStringLiteral("uname");       // the user at the station
} // namespace checkin
// The imports of cards from files, one row each, and the column mappings saved by name for them.
namespace imports {
inline const QString impid = QStringLiteral("impid");
inline const QString iwhen = QStringLiteral("iwhen");
inline const QString iuser = QStringLiteral("iuser");
inline const QString ifile = QStringLiteral("ifile");
inline const QString icreated = QStringLiteral("icreated");
inline const QString iupdated = QStringLiteral("iupdated");
inline const QString iundone = QStringLiteral("iundone");
inline const QString iundo = QStringLiteral("iundo");
} // namespace imports

namespace importMaps {
inline const QString mname = QStringLiteral("mname");
inline const QString mdef = QStringLiteral("mdef");
} // namespace importMaps

// Two cards a user said are not the same person, by their numbers, the lower first.
namespace notDuplicates {
inline const QString cnt_a = QStringLiteral("cnt_a");
inline const QString cnt_b = QStringLiteral("cnt_b");
inline const QString nwhen = QStringLiteral("nwhen");
inline const QString nuser = QStringLiteral("nuser");
} // namespace notDuplicates

// The merges of two cards into the one of the lower number; the other card is marked deleted, and the record says
// which card it went into and holds what the undo needs.
namespace merges {
inline const QString mergeid = QStringLiteral("mergeid");
inline const QString mwhen = QStringLiteral("mwhen");
inline const QString muser = QStringLiteral("muser");
inline const QString cnt_kept = QStringLiteral("cnt_kept");
inline const QString cnt_gone = QStringLiteral("cnt_gone");
inline const QString mundone = QStringLiteral("mundone");
inline const QString mundo = QStringLiteral("mundo");
} // namespace merges
namespace commitMarks {
inline const QString setid = QStringLiteral("setid");
inline const QString stored = QStringLiteral("stored");
} // namespace commitMarks

// The global configuration; "de" followed by the slot number is the description of an event.
namespace gmemory {
inline const QString orga = QStringLiteral("orga");
inline const QString de = QStringLiteral("de");
inline const QString sfrom = QStringLiteral("sfrom");
inline const QString sto = QStringLiteral("sto");
// How many years the change history keeps its rows, purged by the rebuild; 0 keeps them for ever.
inline const QString hkeep = QStringLiteral("hkeep");
// The office's own country: an address in it is printed without a country line.
inline const QString hcountry = QStringLiteral("hcountry");
} // namespace gmemory

// The workstation's own table.
namespace memory {
inline const QString ibpath = QStringLiteral("ibpath");
inline const QString ibbackup = QStringLiteral("ibbackup");
inline const QString wsname = QStringLiteral("wsname");
inline const QString gsanno = QStringLiteral("gsanno");
inline const QString garbage = QStringLiteral("garbage");
inline const QString modpath = QStringLiteral("modpath");
inline const QString updatepath = QStringLiteral("updatepath");
inline const QString valuta = QStringLiteral("valuta");
inline const QString query = QStringLiteral("query");
inline const QString pheader = QStringLiteral("pheader");
inline const QString pfooter = QStringLiteral("pfooter");
inline const QString manager = QStringLiteral("manager");
inline const QString uname = QStringLiteral("uname");
inline const QString uprofile = QStringLiteral("uprofile");
inline const QString ruolo = QStringLiteral("ruolo");
inline const QString ibbktime = QStringLiteral("ibbktime");
inline const QString gsdata = QStringLiteral("gsdata");
inline const QString gsmese = QStringLiteral("gsmese");
inline const QString storia = QStringLiteral("storia");
inline const QString mailexe = QStringLiteral("mailexe");
inline const QString expformat = QStringLiteral("expformat");
} // namespace memory

} // namespace fields

namespace schema {

// How many events every card carries a state for.
inline constexpr int kEventCount = 10;

// 2: the card file's search key k_search. 3: an index of the invited cards of each event. 4: the table of
// refused logins per user code. 5: the change history, the register of erased cards, the years the history
// keeps its rows, the index of the search key, the check-in log of the door, the import number of each card,
// the imports and their saved mappings, the match keys of the duplicate finder, the pairs marked as no
// duplicates, the merges of cards, and the marks of the change sets stored on a server.
inline constexpr int kSchemaVersion = 5;

// The fields of a card that the advanced search looks into, and the character that parts them in k_search.
const QStringList& cardSearchFields();
inline constexpr char16_t kSearchSeparator = 0x01;

const TableDef& contatto();
const TableDef& cagenda();
const TableDef& category();
const TableDef& classify();
const TableDef& users();
const TableDef& gmemory();
const TableDef& memory();

// The refused logins of each user code, shared by every workstation so that the wait after them holds on all of
// them and across restarts. No table slot, cursor or form opens it: the store counts in it in short commits of
// its own, apart from every edit. A base that lacks it (written before it existed) is not damaged.
const TableDef& loginFailures();

// The change history and the erasure register: append-only, written by the store in the commit of the change
// they describe; no table slot or form opens them. A base written before them is not damaged.
const TableDef& history();
const TableDef& erasures();

// The check-in log of the door: append-only, written by the store with the present mark it gives the card in the
// same commit. Like the refused logins, no table slot opens it, and a base written before it existed is not
// damaged.
const TableDef& checkinLog();

// Every table that names a card, with the column that holds its number. Erasing a card removes the rows of each
// of them that name it: a table that names a card joins the erasure by being listed here.
struct CardReference {
    QString table;
    QString column;
};
const QList<CardReference>& cardReferences();
// The column of `table` that names a card; empty when the table names none.
QString cardColumnOf(const QString& table);

// The tables of the base beside the six shared ones, each made by the opening and copied with the base.
QList<const TableDef*> companionTables();
// The imports of cards from files, the saved column mappings, the pairs of cards marked as no duplicates and the
// merges of cards.
// Like the refused logins they sit beside the six
// tables, opened by no table slot; a base that lacks them (written before they existed) is not damaged.
const TableDef& imports();
const TableDef& importMaps();
const TableDef& notDuplicates();
const TableDef& merges();
QList<const TableDef*> importTables();
// On a server, one row per change set stored, written in the same transaction: after a connection lost during
// COMMIT the workstation looks its set up here to know whether it was stored. The store alone writes and trims
// it; no slot, cursor, copy or form opens it, and a base that lacks it is not damaged.
const TableDef& commitMarks();

// The six shared tables in the order the rebuild treats them.
QList<const TableDef*> sharedTables();
const TableDef* byName(const QString& name);

// "01" .. "10": the event slot numbers.
QString slotNumber(int event);

} // namespace schema
} // namespace zev
