#pragma once
// One entrance at the door: its event and name, its scans decided by the store, its last scans with their
// annulment, the live counts, and the file that keeps its scans while the information base is out of reach.
#include "checkin/door_scan.h"
#include "checkin/offline_scans.h"

#include <QList>
#include <functional>

namespace zev {

class Clock;
class Database;

namespace checkin {

class DoorStation {
public:
    // `base` hands the information base, or null while it cannot be reached.
    DoorStation(std::function<Database*()> base, const Clock& clock, QString offlineFile);

    void setPlace(const DoorPlace& place) { m_place = place; }
    const DoorPlace& place() const { return m_place; }

    // A scan: decided by the store, or kept in the workstation's file while the base cannot be reached.
    DoorResult scan(const QString& code);
    // Cancels an entry of the last scans (by its scan id); false and the reason when it cannot.
    bool annul(const QString& entryScanId, QString* why = nullptr);

    // True while the last try to reach the base failed and scans are kept aside.
    bool offline() const { return m_offline; }
    int keptScans() const { return int(m_offlineScans.pending().size()); }
    // Called every second or so: merges the kept scans once the base is back; answers whether it is.
    bool tryReconnect();

    DoorCounts counts(DbResult* result = nullptr) const;
    QList<CheckinRow> recent(int count = 20, DbResult* result = nullptr) const;

    // A walk-in let in by the office: a card found by name, or one just made, invited or not.
    DoorResult checkInWalkIn(qint64 card);

private:
    DoorResult decided(const ScanRecord& scan);
    ScanRecord recordOf(qint64 card) const;

    std::function<Database*()> m_base;
    const Clock& m_clock;
    OfflineScans m_offlineScans;
    DoorPlace m_place;
    bool m_offline = false;
};

} // namespace checkin
} // namespace zev
