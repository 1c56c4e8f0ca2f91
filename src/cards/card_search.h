#pragma once
// The advanced card search: finds every card not marked deleted in which a key occurs anywhere within one of
// sixteen text fields, both compared trimmed and in upper case. Each search of one run of GetCard writes its
// result table `qrs` into a folder of its own under the program folder's cache/, where the search window lists it.
#include "infobase/connection/database.h"
#include "infobase/queries/search_results.h"
#include "platform/clock.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace zev {

class InfoBase;

// The window's answers, the session value `xfeedback`.
inline constexpr int kSearchClosed = 0; // closed without a choice
inline constexpr int kSearchChosen = 1; // the current row of qrs is the card chosen
inline constexpr int kSearchAgain = 2;  // a search was made: the window opens again on its result

// The sixteen fields a key is looked for in.
const QStringList& cardSearchFields();
// " Trovate N.": the result line of a search.
QString searchResultLine(qint64 rows);
// The name of a result folder made at `moment`: nine letters and digits.
QString searchFolderName(const QDateTime& moment);
// Removes the result folders of earlier searches under `cacheFolder` that were last written more than a day before
// `now`, so that the work folder does not grow for ever. Only folders that hold nothing but a result table are
// touched. Answers how many were removed.
int removeStaleSearchFolders(const QString& cacheFolder, const QDateTime& now);

class CardSearch {
public:
    CardSearch(InfoBase& infoBase, const Clock& clock);
    ~CardSearch();
    CardSearch(const CardSearch&) = delete;
    CardSearch& operator=(const CardSearch&) = delete;

    // The start of GetCard: empty key and result line, earlier result folders over a day old removed, a new
    // folder with the blank result table (four fields, one blank row).
    DbResult start();

    enum class Outcome { Found, EmptyKey, Failed };
    // A search for `key`: its trimmed upper-case form becomes the key kept for the window, every matching card
    // is written, all fields, as the new qrs (replacing the one before), and the result line is set. A failed
    // search leaves the result before it as it was; `error` then says why.
    Outcome search(const QString& key, QString* error = nullptr);

    // The session values the search shares with its window.
    QString rlink;     // the search key, kept while the window is reopened
    QString rinfoback; // the result line of the last search
    int xfeedback = kSearchClosed;
    const QString& lqrs() const { return m_folder; } // the folder of the result table

    // The rows of qrs, the row current in the list (0-based, -1 for none), and the cnt_ide of the current row
    // (0 when there is none, before any search and in an empty result alike).
    qint64 resultRows() const { return m_rows; }
    QList<SearchResultLine> resultLines(qint64 first, int count);
    int currentRow() const { return m_currentRow; }
    void setCurrentRow(int row) { m_currentRow = row; }
    qint64 currentCardId();

    // Closes the result table; its folder stays on disk.
    void close();
    bool isOpen() const { return m_results != nullptr; }

private:
    DbResult openResults();

    InfoBase& m_infoBase;
    const Clock& m_clock;
    QString m_folder;
    std::unique_ptr<Database> m_results;
    qint64 m_rows = 0;
    int m_currentRow = -1;
};

// GetCard's loop: opens the window (which sets xfeedback) until it asks for no other opening, then answers the
// cnt_ide of the current row of qrs after a choice, or 0, and closes the result table.
qint64 runCardSearch(CardSearch& search, const std::function<void(CardSearch&)>& openWindow);

// The message of a search that could not be run or written (a full disk, a base held by a rebuild).
struct SearchFailureText {
    QString title;
    QString text;
};
SearchFailureText searchFailureText();

} // namespace zev
