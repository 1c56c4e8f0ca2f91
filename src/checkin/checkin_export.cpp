/*
 * Streams the check-in log of one slot into a CSV file, each row written as the query hands it
 * over. Cells pass through csvField and lines end in CR LF. The bytes go to a QSaveFile, so the
 * target changes only at the commit, and `ok` is set only after that has succeeded.
 */
#include "checkin/checkin_export.h"

#include "core/save_messages.h"
#include "infobase/queries/checkin_log.h"

#include <QSaveFile>

namespace zev::checkin {

namespace {

QString kindText(QChar kind) {
    switch (kind.unicode()) {
    case 'E': return QStringLiteral("Ingresso");
    case 'R': return QStringLiteral("Ripetuto");
    case 'A': return QStringLiteral("Annullamento");
    case 'X': return QStringLiteral("Chiusura evento");
    }
    // An unlisted kind is written as its own letter, so the row still shows what the log holds.
    return QString(kind);
}

} // namespace

QString csvField(const QString& value) {
    QString v = value;
    // A name typed as "=..." or "+..." would run as a formula in the spreadsheet that opens the file.
    if (!v.isEmpty() && QStringLiteral("=+-@").contains(v.front())) v.prepend(QLatin1Char('\''));
    if (v.contains(QLatin1Char(';')) || v.contains(QLatin1Char('"')) || v.contains(QLatin1Char('\n')) ||
        v.contains(QLatin1Char('\r'))) {
        // Inner quotes are doubled before the outer pair is added, or that pair would be doubled
        // as well: a"b becomes "a""b".
        v.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        v = QLatin1Char('"') + v + QLatin1Char('"');
    }
    return v;
}

ExportOutcome exportCheckinLog(Database& db, int slot, const QString& file) {
    ExportOutcome out;
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly)) {
        out.message = QStringLiteral("Impossibile scrivere il file %1.").arg(file);
        return out;
    }
    const auto line = [&f](const QStringList& cells) {
        QStringList fields;
        for (const QString& c : cells) fields << csvField(c);
        // The result of the write is not looked at here: QSaveFile remembers a write error and
        // commit() then fails.
        f.write((fields.join(QLatin1Char(';')) + QStringLiteral("\r\n")).toUtf8());
    };
    // The byte order mark has to be the first bytes of the file, ahead of the headings.
    f.write("\xEF\xBB\xBF");
    line({QStringLiteral("Data e ora"), QStringLiteral("Tipo"), QStringLiteral("Scheda"), QStringLiteral("Cognome"),
          QStringLiteral("Nome"), QStringLiteral("Persone"), QStringLiteral("Ingresso"), QStringLiteral("Stazione"),
          QStringLiteral("Utente"), QStringLiteral("Annullato"), QStringLiteral("Codice scansione"),
          QStringLiteral("Riferito a")});
    const DbResult r = readCheckinLog(db, slot, [&](const CheckinRow& row) {
        // Counts log rows without the heading line, and may be above zero even when the export
        // fails later.
        ++out.rows;
        // The cells follow the order of the twelve headings above. Persons and the annulled mark
        // are filled for kind 'E' only and stay empty otherwise, which keeps the columns aligned.
        line({row.when.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), kindText(row.kind), QString::number(row.card),
              row.cognome, row.nome, row.kind == QLatin1Char('E') ? QString::number(row.persons) : QString(),
              row.entrance, QString::number(row.station), row.user,
              row.kind == QLatin1Char('E') ? (row.annulled ? QStringLiteral("sì") : QStringLiteral("no")) : QString(),
              row.scanId, row.cancels});
    });
    if (!r) {
        f.cancelWriting();
        out.message = QStringLiteral("Il registro degli ingressi non si può leggere: %1").arg(reasonText(r));
        return out;
    }
    if (!f.commit()) {
        out.message = QStringLiteral("Impossibile scrivere il file %1.").arg(file);
        return out;
    }
    out.ok = true;
    return out;
}

} // namespace zev::checkin
