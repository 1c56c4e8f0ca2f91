/*
 * Runs card searches whose results live in a small database file in a folder of their own. start()
 * clears out stale folders, makes a new one and fills it with a blank table; search() then
 * replaces that table's rows, and currentCardId() turns the selected row into a card id.
 * runCardSearch() drives the window around these calls and closes the table at the end. m_folder
 * outlives close(), which lets a later search() reopen the same file.
 */
#include "cards/card_search.h"

#include "infobase/queries/card_queries.h"
#include "infobase/infobase.h"
#include "infobase/tables/keys.h"
#include "infobase/tables/schema.h"
#include "infobase/queries/search_results.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace zev {

namespace {

const QString kResultFile = QStringLiteral("qrs.db");
const QString kResultJournal = QStringLiteral("qrs.db-journal");

} // namespace

const QStringList& cardSearchFields() {
    return schema::cardSearchFields();
}

QString searchResultLine(qint64 rows) {
    return QStringLiteral(" Trovate %1.").arg(rows);
}

// Writes the milliseconds since 1970 in base 36, padded with zeros to nine characters: 35 gives
// 00000000Z and 36 gives 000000010. The fixed width is what the stale-folder pattern matches.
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
        // An empty folder keeps this true and is judged by its own modification time.
        bool onlyResults = true;
        const QFileInfoList entries =
            dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        for (const QFileInfo& e : entries) {
            // One foreign file or any subfolder spares the whole folder, because the removal below
            // is recursive.
            if (!e.isFile() || (e.fileName() != kResultFile && e.fileName() != kResultJournal)) {
                onlyResults = false;
                break;
            }
            if (e.fileName() == kResultFile) written = e.lastModified();
        }
        // Exactly 86400 seconds still counts as fresh, 86401 does not; a time later than now gives
        // a negative age and is kept.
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
    // Each taken name moves the moment on by one millisecond; after 1000 taken names the name
    // stays empty and start() fails.
    for (int attempt = 0; attempt < 1000; ++attempt, ++moment) {
        const QString candidate = searchFolderName(QDateTime::fromMSecsSinceEpoch(moment));
        if (!cacheDir.exists(candidate)) {
            name = candidate;
            break;
        }
    }
    if (name.isEmpty() || !cacheDir.mkpath(name))
        return DbResult::error(QStringLiteral("cannot make a result folder in %1").arg(cache));
    // The trailing separator is needed because openResults() appends the file name directly.
    m_folder = QDir::toNativeSeparators(cacheDir.filePath(name)) + QDir::separator();
    DbResult r = openResults();
    if (r) r = search_results::writeBlank(*m_results);
    if (!r) return r;
    // The blank table already holds one row, so the list starts with row 0 selected.
    m_rows = 1;
    m_currentRow = 0;
    return r;
}

DbResult CardSearch::openResults() {
    DbResult r;
    m_results = search_results::open(m_folder + kResultFile, &r);
    return r;
}

void CardSearch::close() {
    m_results.reset();
}

CardSearch::Outcome CardSearch::search(const QString& key, QString* error) {
    const QString sought = keys::upperTrimmed(key);
    // Returns before rlink is changed, so an empty key leaves the previous key, rows and result
    // line alone.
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
    Database* container = m_infoBase.container();
    if (!container) return failed(DbResult::error(QStringLiteral("the information base is not open")));
    // The cards are looked up before the result table is touched, and the row count, selection and
    // result line change only after the write succeeded.
    const CardRids found = cardsContaining(*container, sought);
    if (!found.result) return failed(found.result);
    qint64 written = 0;
    if (DbResult r = search_results::writeCards(*container, *m_results, found.rids, written); !r) return failed(r);
    m_rows = written;
    m_currentRow = written > 0 ? 0 : -1;
    rinfoback = searchResultLine(written);
    return Outcome::Found;
}

QList<SearchResultLine> CardSearch::resultLines(qint64 first, int count) {
    if (!m_results || count <= 0) return {};
    return search_results::lines(*m_results, first, count);
}

qint64 CardSearch::currentCardId() {
    // setCurrentRow() accepts any number, so the range is checked here.
    if (m_currentRow < 0 || m_currentRow >= m_rows) return 0;
    const QList<SearchResultLine> line = resultLines(m_currentRow, 1);
    return line.isEmpty() ? 0 : line.first().cardId;
}

qint64 runCardSearch(CardSearch& search, const std::function<void(CardSearch&)>& openWindow) {
    do {
        // Reset before each opening, so a window that sets no answer counts as closed and ends the
        // loop.
        search.xfeedback = kSearchClosed;
        openWindow(search);
    } while (search.xfeedback == kSearchAgain);
    // The id must be read before close(), since without an open table resultLines() is empty and
    // the answer would be 0.
    const qint64 id = search.xfeedback == kSearchChosen ? search.currentCardId() : 0;
    search.close();
    return id;
}

} // namespace zev
