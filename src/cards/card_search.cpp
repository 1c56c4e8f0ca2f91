#include "cards/card_search.h"

#include "infobase/infobase.h"
#include "infobase/keys.h"
#include "infobase/schema.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace zev {

namespace {

const QString kResultTable = QStringLiteral("qrs");
const QString kResultFile = QStringLiteral("qrs.db");
const QString kResultJournal = QStringLiteral("qrs.db-journal");
// The card file is scanned in slices of row ids, each one short read: between two of them another workstation
// that waits to commit gets the file, instead of waiting for the whole scan and giving up.
constexpr qint64 kScanSlice = 10000;
// Rows read back by row id per statement.
constexpr int kFetchBatch = 100;

TableDef makeResultDef(const QList<FieldDef>& fields) {
    TableDef t;
    t.name = kResultTable;
    t.shared = false;
    t.fields = fields;
    t.finalise();
    return t;
}

// The table before the first search: four fields and one blank row.
const TableDef& blankResultDef() {
    static const TableDef def = makeResultDef({{QStringLiteral("cnt_ide"), FieldType::Integer, 10},
                                               {QStringLiteral("cognome"), FieldType::Text, 40},
                                               {QStringLiteral("nome"), FieldType::Text, 40},
                                               {QStringLiteral("carica"), FieldType::Text, 100}});
    return def;
}

// The table of a search: every field of the card file.
const TableDef& resultDef() {
    static const TableDef def = makeResultDef(schema::contatto().fields);
    return def;
}

bool isNumberField(const FieldDef& f) {
    return f.type == FieldType::Integer || f.type == FieldType::Flag;
}

QString quotedList(const Dialect& d, const QStringList& names) {
    QStringList out;
    for (const QString& n : names)
        out << d.quote(n);
    return out.join(QStringLiteral(", "));
}

QString fieldList(const Dialect& d, const TableDef& def) {
    QStringList names;
    for (const FieldDef& f : def.fields)
        names << f.name;
    return quotedList(d, names);
}

// The statement that answers the row ids of the cards of one slice (rid after `from`, up to `to`) whose searched
// fields hold `key`: the store keeps them upper-trimmed in one key column, so a card is one comparison. The deleted
// mark is tested without its index, so that the slice is read by row id.
QString sliceStatement(const Dialect& d, const QString& key, QVariantList& params, qint64 from, qint64 to) {
    params = {from, to, key};
    return QStringLiteral("SELECT rid FROM %1 WHERE rid > ? AND rid <= ? AND +deleted = 0 AND %2")
        .arg(d.quote(schema::contatto().name), d.containsParam(d.quote(QStringLiteral("k_search"))));
}

} // namespace

const QStringList& cardSearchFields() { return schema::cardSearchFields(); }

QString searchResultLine(qint64 rows) {
    return QStringLiteral(" Trovate %1.").arg(rows);
}

QString searchFolderName(const QDateTime& moment) {
    return QString::number(moment.toMSecsSinceEpoch(), 36).toUpper().rightJustified(9, QLatin1Char('0')).right(9);
}

int removeStaleSearchFolders(const QString& cacheFolder, const QDateTime& now) {
    static const QRegularExpression name(QStringLiteral("^[0-9A-Z]{9}$"));
    int removed = 0;
    const QFileInfoList folders = QDir(cacheFolder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo& folder : folders) {
        if (!name.match(folder.fileName()).hasMatch()) continue;
        QDir dir(folder.absoluteFilePath());
        // A folder is as old as its result table, which every search of its run writes again.
        QDateTime written = folder.lastModified();
        bool onlyResults = true;
        const QFileInfoList entries =
            dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        for (const QFileInfo& e : entries) {
            if (!e.isFile() || (e.fileName() != kResultFile && e.fileName() != kResultJournal)) {
                onlyResults = false;
                break;
            }
            if (e.fileName() == kResultFile) written = e.lastModified();
        }
        if (!onlyResults || written.secsTo(now) <= 24 * 3600) continue;
        if (dir.removeRecursively()) ++removed;
    }
    return removed;
}

SearchFailureText searchFailureText() {
    return {QStringLiteral("Messaggio per l'Utente"),
            QStringLiteral("Ricerca momentaneamente non possibile.\rRiprovare più tardi ...")};
}

CardSearch::CardSearch(InfoBase& infoBase, const Clock& clock) : m_infoBase(infoBase), m_clock(clock) {}

CardSearch::~CardSearch() = default;

DbResult CardSearch::start() {
    xfeedback = kSearchClosed;
    rlink.clear();
    rinfoback.clear();
    close();
    const QString programFolder = m_infoBase.programFolder();
    if (programFolder.isEmpty()) return DbResult::error(QStringLiteral("no program folder is open"));
    const QString cache = QDir(programFolder).filePath(QStringLiteral("cache"));
    removeStaleSearchFolders(cache, m_clock.now());
    // The name comes from the clock; a search started in the same millisecond takes the next free one.
    QDir cacheDir(cache);
    qint64 moment = m_clock.now().toMSecsSinceEpoch();
    QString name;
    for (int attempt = 0; attempt < 1000; ++attempt, ++moment) {
        const QString candidate = searchFolderName(QDateTime::fromMSecsSinceEpoch(moment));
        if (!cacheDir.exists(candidate)) {
            name = candidate;
            break;
        }
    }
    if (name.isEmpty() || !cacheDir.mkpath(name))
        return DbResult::error(QStringLiteral("cannot make a result folder in %1").arg(cache));
    m_folder = QDir::toNativeSeparators(cacheDir.filePath(name)) + QDir::separator();
    DbResult r = openResults();
    if (!r) return r;
    r = m_results->beginWrite();
    if (!r) return r;
    r = m_results->ensureTable(blankResultDef());
    if (r)
        r = m_results->exec(
            QStringLiteral("INSERT INTO %1 (rid) VALUES (1)").arg(m_results->dialect().quote(kResultTable)));
    if (r)
        r = m_results->commitWrite();
    else
        m_results->rollbackWrite();
    if (!r) return r;
    m_rows = 1;
    m_currentRow = 0;
    return r;
}

DbResult CardSearch::openResults() {
    DbResult r;
    m_results = Database::openSqlite(m_folder + kResultFile, {}, &r);
    if (!m_results) return r;
    // A work file of this workstation alone: a crash loses nothing that a new search would not make again.
    return m_results->exec(QStringLiteral("PRAGMA synchronous=OFF"));
}

void CardSearch::close() {
    m_results.reset();
}

CardSearch::Outcome CardSearch::search(const QString& key, QString* error) {
    const QString sought = keys::upperTrimmed(key);
    if (sought.isEmpty()) return Outcome::EmptyKey;
    rlink = sought;
    auto failed = [&](const DbResult& r) {
        if (error) *error = r.text;
        return Outcome::Failed;
    };
    if (!m_results) {
        if (m_folder.isEmpty()) return failed(DbResult::error(QStringLiteral("the search was not started")));
        if (DbResult r = openResults(); !r) return failed(r);
    }
    QList<qint64> rids;
    if (DbResult r = matchingRids(sought, rids); !r) return failed(r);
    qint64 written = 0;
    if (DbResult r = writeResult(rids, written); !r) return failed(r);
    m_rows = written;
    m_currentRow = written > 0 ? 0 : -1;
    rinfoback = searchResultLine(written);
    return Outcome::Found;
}

DbResult CardSearch::matchingRids(const QString& key, QList<qint64>& rids) {
    Database* container = m_infoBase.container();
    if (!container) return DbResult::error(QStringLiteral("the information base is not open"));
    const Dialect& d = container->dialect();
    DbResult r;
    const qint64 lastRid =
        container->scalar(QStringLiteral("SELECT max(rid) FROM %1").arg(d.quote(schema::contatto().name)), {}, &r)
            .toLongLong();
    if (!r) return r;
    // A key holding the separator of the search key's fields could only match across two fields.
    if (key.contains(QChar(schema::kSearchSeparator))) return r;
    QVariantList params;
    for (qint64 from = 0; from < lastRid; from += kScanSlice) {
        const QString sqlText = sliceStatement(d, key, params, from, from + kScanSlice);
        r = container->select(sqlText, params, [&](const Database::RowReader& row) { rids << row.integer(0); });
        if (!r) return r;
    }
    return r;
}

DbResult CardSearch::writeResult(const QList<qint64>& rids, qint64& written) {
    Database* container = m_infoBase.container();
    const TableDef& def = resultDef();
    const Dialect& cd = container->dialect();
    const Dialect& rd = m_results->dialect();
    QStringList marks;
    for (int i = 0; i < kFetchBatch; ++i)
        marks << QStringLiteral("?");
    const QString fetchSql =
        QStringLiteral("SELECT %1 FROM %2 WHERE +deleted = 0 AND rid IN (%3) ORDER BY rid")
            .arg(fieldList(cd, def), cd.quote(schema::contatto().name), marks.join(QStringLiteral(", ")));
    QStringList values{QStringLiteral("?")};
    for (int i = 0; i < def.fields.size(); ++i)
        values << QStringLiteral("?");
    const QString insertSql = QStringLiteral("INSERT INTO %1 (rid, %2) VALUES (%3)")
                                  .arg(rd.quote(kResultTable), fieldList(rd, def), values.join(QStringLiteral(", ")));

    // The result is replaced in one transaction of its own file: a failure leaves the result before it.
    DbResult r = m_results->beginWrite();
    if (!r) return r;
    r = m_results->exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(rd.quote(kResultTable)));
    if (r) r = m_results->ensureTable(def);
    written = 0;
    QList<QVariantList> batch;
    for (qint64 start = 0; r && start < rids.size(); start += kFetchBatch) {
        QVariantList params;
        for (qint64 i = start; i < start + kFetchBatch; ++i)
            params << (i < rids.size() ? rids[i] : qint64(0));
        // Rows are read first and written afterwards, so that no read of the shared file waits on this one.
        batch.clear();
        r = container->select(fetchSql, params, [&](const Database::RowReader& row) {
            QVariantList v;
            v.reserve(def.fields.size() + 1);
            v << qint64(0);
            for (int i = 0; i < def.fields.size(); ++i)
                v << (isNumberField(def.fields[i]) ? QVariant(row.integer(i)) : QVariant(row.text(i)));
            batch << v;
        });
        // The store's raw statement path binds a hundred values much faster than a driver query; an INSERT
        // simply gives it no rows.
        for (int i = 0; r && i < batch.size(); ++i) {
            batch[i][0] = ++written;
            r = m_results->select(insertSql, batch[i], [](const Database::RowReader&) {});
        }
    }
    if (r)
        r = m_results->commitWrite();
    else
        m_results->rollbackWrite();
    return r;
}

QList<SearchResultLine> CardSearch::resultLines(qint64 first, int count) {
    QList<SearchResultLine> lines;
    if (!m_results || count <= 0) return lines;
    const QString sqlText =
        QStringLiteral("SELECT cnt_ide, cognome, nome, carica FROM %1 WHERE rid > ? AND rid <= ? ORDER BY rid")
            .arg(m_results->dialect().quote(kResultTable));
    m_results->select(sqlText, {first, first + count}, [&](const Database::RowReader& row) {
        lines << SearchResultLine{row.integer(0), row.text(1), row.text(2), row.text(3)};
    });
    return lines;
}

qint64 CardSearch::currentCardId() {
    if (m_currentRow < 0 || m_currentRow >= m_rows) return 0;
    const QList<SearchResultLine> line = resultLines(m_currentRow, 1);
    return line.isEmpty() ? 0 : line.first().cardId;
}

qint64 runCardSearch(CardSearch& search, const std::function<void(CardSearch&)>& openWindow) {
    do {
        search.xfeedback = kSearchClosed;
        openWindow(search);
    } while (search.xfeedback == kSearchAgain);
    const qint64 id = search.xfeedback == kSearchChosen ? search.currentCardId() : 0;
    search.close();
    return id;
}

} // namespace zev
