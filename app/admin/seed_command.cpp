// zev-admin seed: generated cards and calls, into a base that holds no card of the office's own.
#include "admin/command.h"

#include "seed/seed_store.h"

#include <QElapsedTimer>
#include <cstdio>

namespace zev::admin {

namespace {

// Numbers are checked first, then the right to add and change, then whether the base may be
// filled; seeding starts after all three.
int seedCards(const Invocation& in) {
    bool ok = false;
    const qint64 cards = in.value(QStringLiteral("cards")).toLongLong(&ok);
    if (!ok || cards <= 0) return fail(QStringLiteral("--cards needs a number greater than 0"));
    const bool hasSeed = in.isSet(QStringLiteral("seed"));
    // Without --seed, ok keeps the true left by the card count and the seed is 1, so a plain run
    // repeats the same seed. The usage text states this default and must follow any change here.
    const quint64 seedValue = hasSeed ? in.value(QStringLiteral("seed")).toULongLong(&ok) : 1;
    if (hasSeed && !ok) return fail(QStringLiteral("--seed needs a whole number"));
    Station s;
    DbResult r = s.open(true);
    if (!r) return fail(r.text);
    if (!admitted(s.session, s.infoBase.table(QStringLiteral("users")), in.access(), CommandNeed::AddAndChange))
        return 1;
    // Generated cards never go among the office's own: only a base that holds nothing but generated cards is filled.
    const seed::SeedRoom room = seed::roomForSeeding(s.infoBase);
    // This refusal has to stay ahead of seedInformationBase, or generated cards could end up among
    // real ones.
    if (!room.allowed) return fail(room.reason);
    QElapsedTimer timer;
    timer.start();
    // Progress goes to stderr, one line at counts that are multiples of 10000: 20000 prints, 20001
    // does not.
    const seed::SeedReport rep = seed::seedInformationBase(s.infoBase, cards, seedValue, [&](qint64 stored) {
        if (stored % 10000 == 0) std::fprintf(stderr, "  %lld schede\n", static_cast<long long>(stored));
    });
    // The count in the message tells how far the run got before the error, as cards may already
    // have been added by then.
    if (!rep.error.isEmpty()) return fail(QStringLiteral("after %1 cards: %2").arg(rep.cards).arg(rep.error));
    say(QStringLiteral("%1 schede e %2 telefonate aggiunte in %3 s")
            .arg(rep.cards)
            .arg(rep.calls)
            .arg(timer.elapsed() / 1000.0, 0, 'f', 1));
    return 0;
}

} // namespace

const Command& seedCommand() {
    static const Command c{
        QStringLiteral("seed"),
        QStringLiteral("  seed --cards N [--seed S]       add N generated cards with their calls (repeatable from S, default 1); only\n"
                       "                                  into a base that holds no card but generated ones\n"),
        {QStringLiteral("cards"), QStringLiteral("seed"), QStringLiteral("user"), QStringLiteral("password")},
        false,
        seedCards};
    return c;
}

} // namespace zev::admin
