/*
 * Opens the card table of a folder or server base and runs the loops that the benchmarks time on
 * it. The loops share the Station's single cursor, which starts in order v1, and each first places
 * it or seeks with it.
 */
#include "bench_station.h"

#include "infobase/tables/schema.h"
#include "infobase/tables/table.h"

#include <QDateTime>

namespace zev::bench {

Station::Station(const QString& place) {
    infoBase.openContainer(place);
    cards = infoBase.open(QStringLiteral("contatto"));
    cards->setOrder(QStringLiteral("v1"));
}

std::string cardColumns() {
    std::string cols = "rid, ver, deleted";
    for (const auto& f : schema::contatto().fields) cols += ", \"" + f.name.toStdString() + "\"";
    return cols;
}

const char* const kPrefixes[8] = {"ROSS", "BIAN", "DE L", "FERR", "COLO", "MART", "D'AN", "ESPO"};

void stepThroughCards(benchmark::State& state, Station& s, bool forward) {
    // Placed before the loop, so this seek is not timed.
    s.cards->seek(QStringLiteral("M"), Table::Match::Prefix, true);
    for (auto _ : state) {
        const bool on = forward ? s.cards->next() : s.cards->previous();
        if (!on) forward ? s.cards->first() : s.cards->last();
        benchmark::DoNotOptimize(s.cards->row());
    }
}

void seekPrefixes(benchmark::State& state, Station& s) {
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(s.cards->seek(QString::fromLatin1(kPrefixes[i++ % 8]), Table::Match::Prefix, true));
}

void storeChangedCards(benchmark::State& state, Station& s) {
    s.cards->seek(QStringLiteral("R"), Table::Match::Prefix, true);
    int i = 0;
    for (auto _ : state) {
        // The growing number makes the text differ at each iteration, so there is a change to
        // store each time. The cursor is not moved in between.
        s.cards->setValue(QStringLiteral("note"), QStringLiteral("nota %1").arg(i++));
        s.cards->setValue(QStringLiteral("modify"), QDateTime::currentDateTime());
        if (!s.cards->commit()) state.SkipWithError("commit failed");
    }
}

} // namespace zev::bench
