#pragma once
// The rebuild of the information base: a verified copy first, then, with the base held exclusively,
// the rows marked deleted removed for good, the index tags made anew and the file compacted.
// Every error is recorded by the error monitor and its step skipped; the rebuild always runs to its end.
#include "infobase/connection/location.h"
#include "infobase/error_monitor.h"

#include <QString>

namespace zev {

class InfoBase;

struct RebuildReport {
    bool copied = false;    // the IBBK copy was written and verified
    bool exclusive = false; // the base could be had alone
    qint64 removed = 0;     // rows marked deleted that are gone now
    qint64 historyPurged = 0; // history rows older than the years the settings keep them
};

// Does nothing unless `isServer`. `xi_onlyset` only sets the container up: the index tags are made anew
// only when the last error recorded was one of a damaged index.
// The base must pass the full check first; `justVerified` says that the caller verified it while holding it
// alone and holds it still, so that the check is not made twice in a row.
RebuildReport SetInfoBase(InfoBase& infoBase, const InfoBaseLocation& where, bool xi_onlyset, bool isServer,
                          ErrorMonitor& monitor, bool justVerified = false);
RebuildReport SetInfoBase(InfoBase& infoBase, const QString& folder, bool xi_onlyset, bool isServer,
                          ErrorMonitor& monitor, bool justVerified = false);

} // namespace zev
