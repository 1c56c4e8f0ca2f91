#pragma once
// What an import would do with each row of a file, decided before anything is stored: a new card, an update of
// the card that holds the row's key value, or the row left out with its reason. The values are trimmed and
// checked as the card form takes them (the surname in capitals, the sex M or F, no more characters than a
// field holds, no control character), so that the import itself stores every planned card whole.
#include "importing/field_mapping.h"
#include "importing/import_source.h"
#include "infobase/queries/import_queries.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

namespace zev::importing {

enum class RowAction { Create, Update, Skip };

struct PlannedRow {
    int line = 0;
    RowAction action = RowAction::Skip;
    bool refused = false;  // left out for a value that cannot be taken (an empty row is left out, not refused)
    QString reason;        // why it is left out
    QList<QPair<QString, QString>> values; // field and value, as the card will hold them
    qint64 rid = 0;        // the card an update changes
    qint64 version = 0;    // its version when the plan was made: the import changes it only as it was then
};

struct ImportPlan {
    QList<PlannedRow> rows;
    int created = 0;
    int updated = 0;
    int skipped = 0;
    int refused = 0;
    QString error; // the plan could not be made (no column mapped, the key's cards could not be read)

    bool ok() const { return error.isEmpty(); }
    // "riga 7: ..." for each row left out, in the order of the file.
    QStringList skippedLines() const;
};

// The cards by their key value (upper-trimmed), as the store gives them: a row id (-1 where several cards share
// the value) and the card's version.
using CardsByKey = QHash<QString, CardAtValue>;

// The descriptions of the category and class lists, as the card form offers them: an imported category or class
// takes the list's own writing, and one that is not in its list is refused, since the form could not choose it.
struct ReferenceChoices {
    QStringList categories;
    QStringList classes;
};

ImportPlan planImport(const ImportSource& source, const ImportMapping& mapping, const CardsByKey& existing,
                      const ReferenceChoices* lists = nullptr);

// The summary of a plan or of an import: how many cards created, updated and rows left out.
QString planSummary(const ImportPlan& plan, bool dryRun);

} // namespace zev::importing
