/*
 * Keeps the door's scans as rows that are added and not altered, and works out from them who is
 * inside. An entry is live while its round equals the number of annulments of its card in that
 * slot plus the resets of that slot, so adding an 'A' or 'X' row is enough to end it. recordScan
 * and annulEntry open and close their own write, while keepDoorMarks and closeDoorRounds run
 * inside the caller's. The reading functions apply the same live rule as SQL, and the mark on the
 * card is a copy of it.
 */
#include "infobase/queries/checkin_log.h"

#include "infobase/connection/database.h"
#include "infobase/tables/schema.h"
#include "infobase/tables/storage_values.h"
#include "infobase/transactions/change_set.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>
#include <QUuid>

namespace zev {

namespace {

namespace f = fields::checkin;

// Stamps are written and read back through this one definition, so the two conversions cannot
// drift apart.
const FieldDef& stampField() {
    const TableDef& t = schema::checkinLog();
    return t.field(t.fieldIndex(f::stamp));
}

QString logTable(const Database& db) { return db.dialect().quote(schema::checkinLog().name); }
QString cardTable(const Database& db) { return db.dialect().quote(schema::contatto().name); }
// A column name cannot be bound as a parameter and goes into the SQL text, so the slot must be one
// that isSlot accepts.
QString slotColumn(const Database& db, const QString& prefix, int slot) {
    return db.dialect().quote(prefix + schema::slotNumber(slot));
}
// Slots count from 1. Zero is no slot here; readCheckinLog gives it the meaning of every event
// before it asks.
bool isSlot(int slot) { return slot >= 1 && slot <= schema::kEventCount; }

DbResult noLog() { return DbResult::error(QStringLiteral("the information base keeps no check-in log")); }
DbResult noSlot(int slot) { return DbResult::error(QStringLiteral("there is no event %1").arg(slot)); }

// Several entrances write at the same moment: a write that finds the base held by another is tried again, for
// two seconds, at random short intervals so that no entrance is always the one that loses; a guest is not kept
// waiting longer (the door keeps the scan aside and records it a moment later).
DbResult beginDoorWrite(Database& db) {
    constexpr qint64 kPatienceMs = 2000;
    QElapsedTimer waited;
    waited.start();
    DbResult r = db.beginWrite();
    // Only Busy is worth another try; a different failure is returned at once. The clock is read
    // before each sleep of 2 to 14 ms, so the whole wait can run past the limit by one sleep and
    // one attempt.
    while (!r && r.kind == DbResult::Kind::Busy && waited.elapsed() < kPatienceMs) {
        QThread::msleep(QRandomGenerator::global()->bounded(2, 15));
        r = db.beginWrite();
    }
    return r;
}

// Ends the write that beginDoorWrite opened. An earlier error is handed back unchanged after the
// rollback; otherwise the answer is that of the commit, so nothing counts as stored until this has
// returned success.
DbResult finish(Database& db, DbResult r) {
    if (!r) {
        db.rollbackWrite();
        return r;
    }
    return db.commitWrite();
}

// False also when the query failed, which is why callers test for `|| !r` as well and then look at
// r to tell a known scan from an error.
bool scanKnown(Database& db, const QString& scanId, DbResult& r) {
    const qint64 n = db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE scanid = ?").arg(logTable(db)),
                               {storage::text(scanId)}, &r)
                         .toLongLong();
    return r && n > 0;
}

// The scan id is kept because a repeat stores it as the entry it refers to.
struct LiveEntry {
    bool found = false;
    QString scanId;
    QDateTime when;
    QString entrance;
};

// The entry of this round, which is live: each annulment cancels one entry and opens the next round.
LiveEntry liveEntry(Database& db, qint64 card, int slot, qint64 round, DbResult& r) {
    // The round must come from annulments within the same write. No matching row leaves `found`
    // false with r a success; a failed query shows only in r.
    LiveEntry out;
    r = db.select(QStringLiteral("SELECT scanid, stamp, entrance FROM %1 WHERE cnt_ide = ? AND slot = ? AND kind = 'E' "
                                 "AND round = ?")
                      .arg(logTable(db)),
                  {card, slot, round}, [&](const Database::RowReader& row) {
                      out.found = true;
                      out.scanId = row.text(0);
                      out.when = storage::fromStorage(stampField(), row.text(1)).toDateTime();
                      out.entrance = row.text(2);
                  });
    return out;
}

// The round the card's next entry belongs to: each annulment of its entry opens a new one, and so does each
// reset of the event's invitations, after which the event's earlier entries are history.
qint64 annulments(Database& db, qint64 card, int slot, DbResult& r) {
    // Example: a card annulled twice in slot 3, which was itself reset once, gives 2 + 1 = 3. Its
    // next entry is stored with round 3, and its entries of rounds 0 to 2 no longer match. The
    // slot is bound twice, once for each subquery.
    return db.scalar(QStringLiteral("SELECT (SELECT count(*) FROM %1 WHERE cnt_ide = ? AND slot = ? AND kind = 'A') + "
                                    "(SELECT count(*) FROM %1 WHERE slot = ? AND kind = 'X')")
                         .arg(logTable(db)),
                     {card, slot, slot}, &r)
        .toLongLong();
}

// "Entry l is live": the one of its card's present round.
QString liveCondition(const Database& db) {
    // Says in SQL what annulments and liveEntry decide for a single card, so the two forms must
    // change together. The query it is put into has to name the log table `l`.
    return QStringLiteral("l.kind = 'E' AND l.round = (SELECT count(*) FROM %1 a WHERE a.kind = 'A' AND a.cnt_ide = "
                          "l.cnt_ide AND a.slot = l.slot) + (SELECT count(*) FROM %1 x WHERE x.kind = 'X' AND "
                          "x.slot = l.slot)")
        .arg(logTable(db));
}

// Writes one log row of whatever kind. Only entries are given a persons count; the other kinds
// pass 0. Entrance and user are cut to their column widths, but the scan id is not, since it is
// later compared whole. A result of kind Unique is no plain error to recordScan and annulEntry:
// they read it as another station having been first.
DbResult insertRow(Database& db, const ScanRecord& s, QChar kind, qint64 round, int persons, const QString& cancels) {
    const TableDef& t = schema::checkinLog();
    const auto width = [&t](const QString& name) { return t.field(t.fieldIndex(name)).width; };
    return db.exec(QStringLiteral("INSERT INTO %1 (cnt_ide, slot, station, scanid, stamp, kind, cancels, round, "
                                  "persons, entrance, uname) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                       .arg(logTable(db)),
                   {s.card, s.slot, s.station, storage::text(s.scanId), storage::toStorage(stampField(), s.when),
                    QString(kind), storage::text(cancels), round, persons,
                    storage::text(storage::fitWidth(s.entrance, width(f::entrance))),
                    storage::text(storage::fitWidth(s.user, width(f::uname)))});
}

// The present mark of the card, written without raising its version: it belongs to the log, not to an edit.
DbResult markCard(Database& db, qint64 card, int slot, int present) {
    const QString pr = slotColumn(db, fields::contatto::pr, slot);
    // The last condition skips a card that already has the wanted mark, so setting it again writes
    // nothing. Rows marked deleted are left alone.
    return db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE cnt_ide = ? AND deleted = 0 AND %2 <> ?")
                       .arg(cardTable(db), pr),
                   {present, card, present});
}

// The card as the door sees it: the stored row not marked deleted, or else a deleted one.
struct CardState {
    bool found = false;
    bool deleted = false;
    bool invited = false;
    CardAtDoor card;
};

CardState cardState(Database& db, qint64 card, int slot, DbResult& r) {
    CardState out;
    // Ascending order puts deleted = 0 before 1, so a deleted row is taken only when the number
    // has no other.
    r = db.select(QStringLiteral("SELECT deleted, %1, %2, titolo, cognome, nome, ente FROM %3 WHERE cnt_ide = ? "
                                 "ORDER BY deleted LIMIT 1")
                      .arg(slotColumn(db, fields::contatto::e, slot), slotColumn(db, fields::contatto::np, slot),
                           cardTable(db)),
                  {card}, [&](const Database::RowReader& row) {
                      out.found = true;
                      out.deleted = row.integer(0) != 0;
                      out.invited = row.integer(1) == 1;
                      out.card.card = card;
                      // A stored count of 0 or less still lets one person in: 0 becomes 1, while 4
                      // stays 4.
                      out.card.persons = int(std::max<qint64>(1, row.integer(2)));
                      out.card.titolo = row.text(3).trimmed();
                      out.card.cognome = row.text(4).trimmed();
                      out.card.nome = row.text(5).trimmed();
                      out.card.ente = row.text(6).trimmed();
                  });
    return out;
}

// Serves both the refusals made before the write is open and the failures inside it, hence the
// question to inWrite. The verdict is passed on as it stood, so the result has to be looked at
// first.
ScanOutcome failed(Database& db, ScanOutcome out, const DbResult& why) {
    if (db.inWrite()) db.rollbackWrite();
    out.result = why;
    return out;
}

} // namespace

QString newScanId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// The order of the steps matters: known id, validity of the card, live entry, and only then the
// insert. Everything from the first lookup to the commit happens in one write, so the round, the
// log row and the card's mark belong to the same state.
ScanOutcome recordScan(Database& db, const ScanRecord& scan) {
    using V = ScanOutcome::Verdict;
    ScanOutcome out;
    // These three checks come before the write, so a scan that cannot be stored never makes other
    // entrances wait.
    if (!isSlot(scan.slot)) return failed(db, out, noSlot(scan.slot));
    if (scan.scanId.isEmpty()) return failed(db, out, DbResult::error(QStringLiteral("a scan without its id")));
    if (!db.tableExists(schema::checkinLog().name)) return failed(db, out, noLog());
    DbResult r = beginDoorWrite(db);
    if (!r) return failed(db, out, r);
    // Asked before the card is judged: a scan sent a second time must be answered as known even if
    // the card has since been annulled or deleted, and must not open a new entry.
    if (scanKnown(db, scan.scanId, r) || !r) {
        out.verdict = V::Known;
        return r ? (out.result = finish(db, r), out) : failed(db, out, r);
    }
    // Validity comes before the repeat: a deleted or uninvited card is refused even if it was let in before.
    const CardState state = cardState(db, scan.card, scan.slot, r);
    if (!r) return failed(db, out, r);
    out.card = state.card;
    // cardState fills the number only when it finds a row; set here, the answer names the scanned
    // card even for NotFound.
    out.card.card = scan.card;
    // A walk-in lifts only the need for an invitation; a missing or deleted card is still refused.
    if (!state.found || state.deleted || (!state.invited && !scan.walkIn)) {
        out.verdict = !state.found ? V::NotFound : state.deleted ? V::Deleted : V::NotInvited;
        // A refusal leaves no row, so the same scan id can be sent again, for instance as a
        // walk-in, and is then judged afresh.
        db.rollbackWrite();
        return out;
    }
    const qint64 round = annulments(db, scan.card, scan.slot, r);
    if (!r) return failed(db, out, r);
    LiveEntry live = liveEntry(db, scan.card, scan.slot, round, r);
    if (!r) return failed(db, out, r);
    if (!live.found) {
        // On a server another entrance may be storing the same card this very moment: the unique rule on the
        // live entry lets one of the two in, and the other, taken back to here, becomes its repeat.
        const Dialect& d = db.dialect();
        // The point to return to is set before the insert, because on some servers a failed
        // statement makes the rest of the transaction unusable until it is taken back. A dialect
        // that needs none gives an empty text, and the step is skipped.
        if (!d.markTry().isEmpty() && !(r = db.exec(d.markTry()))) return failed(db, out, r);
        r = insertRow(db, scan, QLatin1Char('E'), round, state.card.persons, {});
        if (r) {
            if (!d.keepTry().isEmpty() && !(r = db.exec(d.keepTry()))) return failed(db, out, r);
            if (!(r = markCard(db, scan.card, scan.slot, 1))) return failed(db, out, r);
            out.verdict = V::Entered;
            out.result = finish(db, r);
            return out;
        }
        // Only a unique refusal means that somebody else was first; anything else is a real
        // failure and ends the scan.
        if (r.kind != DbResult::Kind::Unique) return failed(db, out, r);
        if (!d.undoTry().isEmpty() && !(r = db.exec(d.undoTry()))) return failed(db, out, r);
        // The row that won may be this very scan, stored meanwhile over another connection. The id
        // is therefore looked up again before the scan is taken for a repeat of itself.
        if (scanKnown(db, scan.scanId, r) || !r) {
            out.verdict = V::Known;
            return r ? (out.result = finish(db, r), out) : failed(db, out, r);
        }
        live = liveEntry(db, scan.card, scan.slot, round, r);
        if (!r) return failed(db, out, r);
        // Without a standing entry there is no first moment or entrance to report, so the scan
        // ends as busy, with nothing stored, rather than with a verdict.
        if (!live.found) return failed(db, out, DbResult::busy(QStringLiteral("the live entry changed meanwhile")));
    }
    out.verdict = V::Repeat;
    out.firstAt = live.when;
    out.firstEntrance = live.entrance;
    // The repeat stays in the entry's round and carries the entry's scan id. Its persons are 0, so
    // a party of 4 scanned three times is logged as 4, 0, 0 and not as 12.
    r = insertRow(db, scan, QLatin1Char('R'), round, 0, live.scanId);
    // Even a repeat keeps the mark: a card the door let in is present, whatever an edit did meanwhile.
    if (r) r = markCard(db, scan.card, scan.slot, 1);
    out.result = finish(db, r);
    return out;
}

// Card and slot are taken from the entry found by its scan id; those in `by` are ignored. Nothing
// is changed in the entry's own row: the added 'A' row raises the count that annulments returns,
// and with it the entry stops being live.
AnnulOutcome annulEntry(Database& db, const QString& entryScanId, const ScanRecord& by) {
    using V = AnnulOutcome::Verdict;
    AnnulOutcome out;
    if (!db.tableExists(schema::checkinLog().name)) {
        out.result = noLog();
        return out;
    }
    DbResult r = beginDoorWrite(db);
    if (!r) {
        out.result = r;
        return out;
    }
    // For use only once the write is open, since it rolls back without asking.
    const auto fail = [&](const DbResult& why) {
        db.rollbackWrite();
        out.result = why;
        return out;
    };
    if (scanKnown(db, by.scanId, r) || !r) {
        if (!r) return fail(r);
        out.verdict = V::Known;
        out.result = finish(db, r);
        return out;
    }
    // Rounds are counts and start at 0, so -1 can stand for no row found.
    qint64 card = 0, round = -1;
    int slot = 0;
    // Only entries are looked up, so the scan id of a repeat or of an annulment ends as Unknown.
    r = db.select(QStringLiteral("SELECT cnt_ide, slot, round FROM %1 WHERE scanid = ? AND kind = 'E'").arg(logTable(db)),
                  {storage::text(entryScanId)}, [&](const Database::RowReader& row) {
                      card = row.integer(0);
                      slot = int(row.integer(1));
                      round = row.integer(2);
                  });
    if (!r) return fail(r);
    if (round < 0) {
        out.verdict = V::Unknown;
        db.rollbackWrite();
        return out;
    }
    // Example: an entry of round 1 is live while the count is 1. After its annulment, or a reset
    // of the event, the count is 2, and a second request ends here as NotLive.
    if (annulments(db, card, slot, r) != round || !r) {
        if (!r) return fail(r);
        out.verdict = V::NotLive;
        db.rollbackWrite();
        return out;
    }
    // Station, scan id, moment, entrance and user stay those of the annulling station.
    ScanRecord row = by;
    row.card = card;
    row.slot = slot;
    // Two stations annulling the same entry write the same card, slot, round and cancelled id;
    // only their own scan ids differ. This is what lets the store refuse the second.
    r = insertRow(db, row, QLatin1Char('A'), round, 0, entryScanId);
    if (!r && r.kind == DbResult::Kind::Unique) {
        // Another entrance annulled the same entry a moment ago.
        out.verdict = V::NotLive;
        db.rollbackWrite();
        return out;
    }
    if (r) r = markCard(db, card, slot, 0);
    // Set before the outcome of the commit is known, so it holds only if the result is a success.
    out.verdict = V::Annulled;
    out.result = finish(db, r);
    return out;
}

namespace {

// An entry is shown as annulled when an annulment cancels it or a reset of the event closed its round.
const QString kRowColumns = QStringLiteral(
    "l.rid, l.cnt_ide, l.slot, l.station, l.scanid, l.stamp, l.kind, l.cancels, l.persons, l.entrance, l.uname, "
    "CASE WHEN l.kind = 'E' AND NOT (%2) THEN 1 ELSE 0 END, "
    "(SELECT c.cognome FROM %1 c WHERE c.cnt_ide = l.cnt_ide ORDER BY c.deleted LIMIT 1), "
    "(SELECT c.nome FROM %1 c WHERE c.cnt_ide = l.cnt_ide ORDER BY c.deleted LIMIT 1)");

// Reads by position: the indexes follow the order of kRowColumns, and a column added there in the
// middle shifts those after it.
CheckinRow readRow(const Database::RowReader& row) {
    CheckinRow c;
    c.rid = row.integer(0);
    c.card = row.integer(1);
    c.slot = int(row.integer(2));
    c.station = int(row.integer(3));
    c.scanId = row.text(4);
    c.when = storage::fromStorage(stampField(), row.text(5)).toDateTime();
    const QString kind = row.text(6);
    // Taking the first character of an empty text is not allowed, so an empty kind becomes a null
    // character.
    c.kind = kind.isEmpty() ? QChar() : kind.at(0);
    c.cancels = row.text(7);
    c.persons = int(row.integer(8));
    c.entrance = row.text(9);
    c.user = row.text(10);
    c.annulled = row.integer(11) > 0;
    c.cognome = row.text(12).trimmed();
    c.nome = row.text(13).trimmed();
    return c;
}

} // namespace

// A base without the log reads as an empty log, where recordScan and annulEntry report an error.
DbResult readCheckinLog(Database& db, int slot, const std::function<void(const CheckinRow&)>& onRow) {
    if (slot != 0 && !isSlot(slot)) return noSlot(slot);
    if (!db.tableExists(schema::checkinLog().name)) return DbResult::success();
    const QString where = slot == 0 ? QString() : QStringLiteral(" WHERE l.slot = ?");
    QVariantList params;
    if (slot != 0) params << slot;
    // Read in pieces by row id, so that no read stays open while the caller writes what it was handed.
    qint64 after = 0;
    // Each turn asks for the rows after the last row id seen. With 1200 rows the pieces are 500,
    // 500 and 200, and the short one ends the loop; with exactly 1000, a third, empty piece does.
    for (;;) {
        QList<CheckinRow> rows;
        // The values must follow the order of the question marks: the slot, if there is one, then
        // the row id.
        QVariantList p = params;
        p << after;
        const DbResult r = db.select(
            QStringLiteral("SELECT %1 FROM %2 l%3%4 l.rid > ? ORDER BY l.rid LIMIT 500")
                .arg(kRowColumns.arg(cardTable(db), liveCondition(db)), logTable(db), where,
                     where.isEmpty() ? QStringLiteral(" WHERE") : QStringLiteral(" AND")),
            p, [&](const Database::RowReader& row) { rows << readRow(row); });
        // Rows of earlier pieces have already been handed over when a later read fails, so a
        // caller cannot take them for the whole log.
        if (!r) return r;
        for (const CheckinRow& c : rows) onRow(c);
        if (rows.size() < 500) return DbResult::success();
        after = rows.last().rid;
    }
}

// Annulments are left out of the list, but an annulled entry stays in it, flagged. The limit
// counts after these filters, so `count` rows come back if the log holds that many.
QList<CheckinRow> lastScans(Database& db, int slot, int station, int count, DbResult* result) {
    QList<CheckinRow> out;
    if (result) *result = DbResult::success();
    if (!isSlot(slot)) {
        if (result) *result = noSlot(slot);
        return out;
    }
    if (!db.tableExists(schema::checkinLog().name)) return out;
    QVariantList params{slot};
    QString where = QStringLiteral("l.slot = ? AND l.kind <> 'A'");
    if (station != 0) {
        where += QStringLiteral(" AND l.station = ?");
        params << station;
    }
    // Bound last because LIMIT comes last, after the optional station.
    params << count;
    const DbResult r = db.select(QStringLiteral("SELECT %1 FROM %2 l WHERE %3 ORDER BY l.rid DESC LIMIT ?")
                                     .arg(kRowColumns.arg(cardTable(db), liveCondition(db)),
                                          logTable(db), where),
                                 params, [&](const Database::RowReader& row) { out << readRow(row); });
    if (result) *result = r;
    return out;
}

// Invitations and answers come from the card file, presence from the log and not from the marks. A
// walk-in therefore adds to those present without being among the invited, and its persons are
// those stored at the scan, whatever the card says now.
DoorCounts doorCounts(Database& db, int slot, DbResult* result) {
    DoorCounts out;
    if (!isSlot(slot)) {
        if (result) *result = noSlot(slot);
        return out;
    }
    // Example: of three invited cards, one has confirmed for 2 persons, one has declined and one
    // is silent. That gives 3 invited, 1 confirmed, 2 confirmed persons and 2 answered. A sum over
    // no rows is NULL in SQL, which COALESCE turns into 0.
    DbResult r = db.select(
        QStringLiteral("SELECT count(*), COALESCE(SUM(%1), 0), COALESCE(SUM(CASE WHEN %1 = 1 THEN %2 ELSE 0 END), 0), "
                       "COALESCE(SUM(CASE WHEN %1 = 1 OR %5 = 1 THEN 1 ELSE 0 END), 0) "
                       "FROM %3 WHERE deleted = 0 AND %4 = 1")
            .arg(slotColumn(db, fields::contatto::ce, slot), slotColumn(db, fields::contatto::np, slot), cardTable(db),
                 slotColumn(db, fields::contatto::e, slot), slotColumn(db, fields::contatto::cn, slot)),
        {}, [&](const Database::RowReader& row) {
            out.invited = row.integer(0);
            out.confirmed = row.integer(1);
            out.confirmedPersons = row.integer(2);
            out.answered = row.integer(3);
        });
    if (r && db.tableExists(schema::checkinLog().name))
        r = db.select(QStringLiteral("SELECT count(*), COALESCE(SUM(l.persons), 0) FROM %1 l WHERE l.slot = ? AND %2")
                          .arg(logTable(db), liveCondition(db)),
                      {slot}, [&](const Database::RowReader& row) {
                          out.present = row.integer(0);
                          out.presentPersons = row.integer(1);
                      });
    if (result) *result = r;
    // If the second query fails, the figures of the first are dropped too, so no half-filled
    // counts are shown.
    return r ? out : DoorCounts{};
}

// Sorted by the station's moment and not by row id, because a scan kept aside while offline is
// stored later than it was made.
QList<QPair<QDateTime, int>> liveEntryMoments(Database& db, int slot, DbResult* result) {
    QList<QPair<QDateTime, int>> out;
    if (result) *result = DbResult::success();
    if (!isSlot(slot)) {
        if (result) *result = noSlot(slot);
        return out;
    }
    if (!db.tableExists(schema::checkinLog().name)) return out;
    const DbResult r = db.select(
        QStringLiteral("SELECT l.stamp, l.persons FROM %1 l WHERE l.slot = ? AND %2 ORDER BY l.stamp")
            .arg(logTable(db), liveCondition(db)),
        {slot}, [&](const Database::RowReader& row) {
            out.append({storage::fromStorage(stampField(), row.text(0)).toDateTime(), int(row.integer(1))});
        });
    if (result) *result = r;
    return out;
}

// Opens no write of its own; on a failure the caller has to roll back the change set along with
// it.
DbResult keepDoorMarks(Database& db, const TableChanges& cards) {
    if (!cards.def || cards.def->name != schema::contatto().name) return DbResult::success();
    if (!db.tableExists(schema::checkinLog().name)) return DbResult::success();
    const TableDef& def = *cards.def;
    const int number = def.fieldIndex(fields::contatto::cnt_ide);
    for (const auto& [rid, c] : cards.rows) {
        // A card just inserted, or one the edit marks deleted, gets no mark back.
        if (c.inserted || c.image.deleted) continue;
        for (int slot = 1; slot <= schema::kEventCount; ++slot) {
            const int pr = def.fieldIndex(fields::contatto::pr + schema::slotNumber(slot));
            // Only a mark the edit itself took away can undo the door's; an untouched one was never written.
            if (c.image.at(pr) == c.stored.at(pr) || c.image.at(pr).toInt() == 1) continue;
            const qint64 card = c.image.at(number).toLongLong();
            DbResult r;
            const qint64 live =
                db.scalar(QStringLiteral("SELECT count(*) FROM %1 l WHERE l.cnt_ide = ? AND l.slot = ? AND %2")
                              .arg(logTable(db), liveCondition(db)),
                          {card, slot}, &r)
                    .toLongLong();
            if (!r) return r;
            // Example: the edit took the mark of slot 2 from 1 to 0. With a live entry in the log
            // it returns to 1; with none, the edit's 0 stands.
            if (live > 0 && !(r = markCard(db, card, slot, 1))) return r;
        }
    }
    return DbResult::success();
}

// Looks for whole-file changes that set an invitation column to 0 and adds one 'X' row for each
// such slot, in the caller's write.
DbResult closeDoorRounds(Database& db, const TableChanges& cards, const QDateTime& when) {
    if (!cards.def || cards.def->name != schema::contatto().name) return DbResult::success();
    if (!db.tableExists(schema::checkinLog().name)) return DbResult::success();
    for (const SetChange& s : cards.sets) {
        // A change with a filter reaches only part of the cards and is no reset of the event.
        if (!s.filter.isEmpty()) continue;
        for (const auto& [index, value] : s.assignments) {
            const QString name = cards.def->field(index).name;
            if (!name.startsWith(fields::contatto::e) || value.toInt() != 0) continue;
            bool isNumber = false;
            const int slot = name.mid(fields::contatto::e.size()).toInt(&isNumber);
            // The prefix alone also fits columns such as `ente`, whose remainder is no number.
            // Comparing with the rebuilt name then rejects digits written otherwise than
            // slotNumber writes them.
            if (!isNumber || !isSlot(slot) || name != fields::contatto::e + schema::slotNumber(slot)) continue;
            // The card stays 0 because the row stands for the whole slot: annulments counts resets
            // by slot alone. A card with a live entry of round 0 is at round 1 afterwards, so its
            // next scan is a new entry and not a repeat.
            ScanRecord closing;
            closing.slot = slot;
            closing.scanId = newScanId();
            closing.when = when;
            if (DbResult r = insertRow(db, closing, QLatin1Char('X'), 0, 0, {}); !r) return r;
        }
    }
    return DbResult::success();
}

} // namespace zev
