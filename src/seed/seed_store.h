#pragma once
// Fills an information base with generated cards, calls, lists and event names, as workstations would
// store them: through the table store, in short commits, so that several seeders may run at once.
#include <QString>
#include <functional>

namespace zev {
class InfoBase;
}

namespace zev::seed {

struct SeedReport {
    qint64 cards = 0;
    qint64 calls = 0;
    QString error; // empty when everything was stored
};

// Whether generated cards may go into the base: only when every card it holds was generated (stored by the
// seeder's own author, which no user may be), so that they never mix with an office's own cards.
struct SeedRoom {
    bool allowed = false;
    QString reason; // why not; empty when allowed
};
SeedRoom roomForSeeding(InfoBase& infoBase);

SeedReport seedInformationBase(InfoBase& infoBase, qint64 cards, quint64 seed,
                               const std::function<void(qint64 stored)>& progress = {});

} // namespace zev::seed
