/*
 * Runs one entrance on top of the check-in log and a file of kept scans. scan and checkInWalkIn
 * build a record with recordOf and end in decided, which tries the database and otherwise puts the
 * record in the file. While m_offline is set, annul, counts and recent give up without asking for
 * the database; only tryReconnect clears it, called by decided or from outside. The place must be
 * set before the first scan, because each record copies it.
 */
#include "checkin/door_station.h"

#include "core/save_messages.h"
#include "platform/clock.h"

namespace zev::checkin {

// The clock is held by reference and must outlive the station.
DoorStation::DoorStation(std::function<Database*()> base, const Clock& clock, QString offlineFile)
    : m_base(std::move(base)), m_clock(clock), m_offlineScans(std::move(offlineFile)) {}

ScanRecord DoorStation::recordOf(qint64 card) const {
    ScanRecord s;
    s.card = card;
    s.slot = m_place.slot;
    s.station = m_place.station;
    // The id and the time are fixed before the store is tried, so a scan kept aside is merged
    // later with the moment at which the card came.
    s.scanId = newScanId();
    s.when = m_clock.now();
    s.entrance = m_place.entrance;
    s.user = m_place.user;
    return s;
}

DoorResult DoorStation::decided(const ScanRecord& scan) {
    // Scans kept aside go first, so that the log keeps the order in which the cards came.
    if (m_offline || !m_offlineScans.empty()) tryReconnect();
    // m_offline is read after tryReconnect, which may have changed it. If the merge failed, this
    // scan joins the kept ones instead of overtaking them.
    Database* db = m_offline ? nullptr : m_base();
    DoorResult out;
    if (db) {
        out = describe(recordScan(*db, scan));
        out.scanId = scan.scanId;
        // Refusals and repeats are final answers too; only a failure of the store leads on to the
        // file.
        if (out.tone != DoorResult::Tone::Failure) return out;
    }
    // The base cannot take it: the scan is kept, never lost, and merged when the base is back. A base held by
    // the other entrances is no lost connection: the scan is recorded at the next scan or refresh.
    const bool busy = db && out.outcome.result.kind == DbResult::Kind::Busy;
    if (!busy) m_offline = true;
    if (!m_offlineScans.keep(scan)) {
        out.tone = DoorResult::Tone::Failure;
        out.headline = QStringLiteral("Ingresso non registrato");
        out.detail = QStringLiteral("la Base Informativa non risponde e il file %1 non si può scrivere")
                         .arg(m_offlineScans.file());
        return out;
    }
    // Clears the words and the outcome of the failed attempt before the kept scan is described.
    out = DoorResult{};
    out.tone = DoorResult::Tone::Stored;
    out.headline = busy ? QString::fromUtf8(kKeptWhileBusy) : QString::fromUtf8(kOffline);
    out.detail = QStringLiteral("Scheda n. %1").arg(scan.card);
    out.scanId = scan.scanId;
    return out;
}

DoorResult DoorStation::scan(const QString& code) {
    const std::optional<qint64> card = cardOfCode(code);
    if (!card) {
        DoorResult out;
        out.tone = DoorResult::Tone::Refusal;
        out.headline = QString::fromUtf8(kInvalidCode);
        return out;
    }
    return decided(recordOf(*card));
}

DoorResult DoorStation::checkInWalkIn(qint64 card) {
    ScanRecord s = recordOf(card);
    s.walkIn = true;
    return decided(s);
}

bool DoorStation::annul(const QString& entryScanId, QString* why) {
    // Unlike a scan, an annulment is not kept aside: offline it is refused and has to be asked for
    // again.
    Database* db = m_offline ? nullptr : m_base();
    if (!db) {
        if (why) *why = QStringLiteral("La Base Informativa non è raggiungibile: l'ingresso si annulla quando torna.");
        return false;
    }
    // Card 0, because the entry is named by its scan id; the record brings the place, user and
    // time of the annulment.
    ScanRecord by = recordOf(0);
    const AnnulOutcome o = annulEntry(*db, entryScanId, by);
    if (!o.result) {
        if (why) *why = reasonText(o.result);
        return false;
    }
    switch (o.verdict) {
    case AnnulOutcome::Verdict::Annulled:
    // Both verdicts count as success. `why` is written only when the answer is false.
    case AnnulOutcome::Verdict::Known: return true;
    case AnnulOutcome::Verdict::NotLive:
        if (why) *why = QStringLiteral("L'ingresso è già stato annullato.");
        return false;
    case AnnulOutcome::Verdict::Unknown:
        if (why) *why = QStringLiteral("L'ingresso non è nel registro.");
        return false;
    }
    return false;
}

bool DoorStation::tryReconnect() {
    Database* db = m_base();
    if (!db) {
        m_offline = true;
        return false;
    }
    // With nothing kept, a reachable base is enough to be online.
    if (m_offlineScans.empty()) {
        m_offline = false;
        return true;
    }
    const OfflineScans::Merged merged = m_offlineScans.merge(*db);
    // A failed merge means offline even though the base was handed over, so later scans queue
    // behind the kept ones.
    m_offline = !merged.result;
    return !m_offline;
}

// Offline the counts are all at their defaults, which looks like an event without guests; pass
// `result` to tell the two apart.
DoorCounts DoorStation::counts(DbResult* result) const {
    Database* db = m_offline ? nullptr : m_base();
    if (!db) {
        if (result) *result = DbResult::cannotOpen(QStringLiteral("the information base cannot be reached"));
        return {};
    }
    return doorCounts(*db, m_place.slot, result);
}

QList<CheckinRow> DoorStation::recent(int count, DbResult* result) const {
    Database* db = m_offline ? nullptr : m_base();
    if (!db) {
        if (result) *result = DbResult::cannotOpen(QStringLiteral("the information base cannot be reached"));
        return {};
    }
    return lastScans(*db, m_place.slot, m_place.station, count, result);
}

} // namespace zev::checkin
