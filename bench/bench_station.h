#pragma once
// One workstation's cursor on the card table, and the store's own work that the benchmarks of either backend time
// the same way (the file store's and the server's figures stand side by side).
#include "infobase/transactions/data_session.h"
#include "infobase/infobase.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <string>

namespace zev::bench {

struct Station {
    DataSession session;
    InfoBase infoBase{session};
    Table* cards = nullptr;
    // `place`: a folder or a server target.
    explicit Station(const QString& place);
};

// The columns a cursor reads, for a raw yardstick to read the same.
std::string cardColumns();

// The surname prefixes a seek looks for in turn.
extern const char* const kPrefixes[8];

// One step forward or back per iteration from the middle of the file, going round at its ends.
void stepThroughCards(benchmark::State& state, Station& s, bool forward);
// One prefix seek per iteration.
void seekPrefixes(benchmark::State& state, Station& s);
// One change of a card stored per iteration.
void storeChangedCards(benchmark::State& state, Station& s);

} // namespace zev::bench
