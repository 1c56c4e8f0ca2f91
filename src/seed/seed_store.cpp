/*
 * Seeding runs in two stages: the category and class lists and the event names go in first, then
 * the cards in batches, each with its calls. A batch needs two commits, cards before calls,
 * because a call refers to its card by a number that exists only after the cards are committed.
 * Every commit goes through one retry helper, and a failed one is reverted so that its rows do not
 * linger in the table's buffer. The check whether a base may be seeded stands apart: seeding does
 * not repeat it, so a caller asks for it beforehand.
 */
#include "seed/seed_store.h"

#include "infobase/queries/card_authors.h"
#include "infobase/infobase.h"
#include "infobase/tables/schema.h"
#include "seed/seed_data.h"

#include <QDateTime>
#include <QThread>

namespace zev::seed {

namespace {

// Cards per commit: 1,200 cards are stored as 500, 500 and 200.
constexpr qint64 kBatch = 500;
// The author stamped on every generated card. roomForSeeding tells generated cards by this code,
// so after a change the cards stored under the old one would count as somebody else's.
const QString kUser = QStringLiteral("SEED");

// Another seeder may be storing at the same moment: a busy base is tried again.
DbResult commitPatiently(Table& t, const Table::CommitCheck& check = {}) {
    DbResult r;
    // Only a busy base is retried; success and every other failure return at once. The pauses grow
    // from 20 to 69 ms and start over every 50 attempts, so 200 attempts sleep about 9 seconds in
    // all, on the calling thread. After that the last busy result goes to the caller.
    for (int attempt = 0; attempt < 200; ++attempt) {
        r = t.commit(check);
        if (r || r.kind != DbResult::Kind::Busy) return r;
        QThread::msleep(20 + attempt % 50);
    }
    return r;
}

// Each entry has a commit of its own, so a code that is already there costs only that entry. The
// check passed to the commit looks the code up in the database and turns a duplicate into a
// conflict, which makes seeding the same base again harmless to its lists.
DbResult storeList(Table& t, const QList<QPair<QString, QString>>& entries) {
    for (const auto& [code, description] : entries) {
        t.append();
        t.setValue(fields::reflist::hcode, code);
        t.setValue(fields::reflist::hdesc, description);
        const QString c = code;
        DbResult r = commitPatiently(t, [&t, c](Database& db) {
            return Table::existsIn(db, t.def(), fields::reflist::hcode, c)
                       ? DbResult::conflict(QStringLiteral("exists"))
                       : DbResult::success();
        });
        if (!r) {
            // Without the revert the refused row would still be pending when the next entry is
            // committed.
            t.revert();
            if (r.kind != DbResult::Kind::Conflict) return r;
        }
    }
    return DbResult::success();
}

// One event name that is not blank is enough to leave the whole row alone, the organisation
// included, so names given by an office are not mixed with generated ones.
DbResult storeEventNames(Table& g) {
    if (!g.first()) return DbResult::error(QStringLiteral("gmemory has no row"));
    for (int e = 1; e <= schema::kEventCount; ++e)
        if (!g.text(fields::gmemory::de + schema::slotNumber(e)).trimmed().isEmpty()) return DbResult::success();
    const QStringList names = Generator::eventNames();
    if (g.text(fields::gmemory::orga).trimmed().isEmpty())
        g.setValue(fields::gmemory::orga, QStringLiteral("PREFETTURA DI ROMA - UFFICIO DEL CERIMONIALE"));
    // Events count from 1 and the list from 0: event 1 takes names[0].
    for (int e = 1; e <= schema::kEventCount && e <= names.size(); ++e)
        g.setValue(fields::gmemory::de + schema::slotNumber(e), names[e - 1]);
    DbResult r = commitPatiently(g);
    if (!r) g.revert(); // another seeder named them first
    return r.kind == DbResult::Kind::Conflict ? DbResult::success() : r;
}

} // namespace

// Each refusal returns with a reason while allowed is still false; it becomes true only after all
// the checks have passed.
SeedRoom roomForSeeding(InfoBase& infoBase) {
    SeedRoom room;
    Database* db = infoBase.container();
    std::unique_ptr<Table> users = infoBase.openCursor(tables::users);
    if (!db || !users) {
        room.reason = QStringLiteral("the information base is not open");
        return room;
    }
    // A user of the same code would make cards that look generated.
    users->setFilter(Filter::sameText(fields::users::uname, kUser));
    if (users->first()) {
        room.reason = QStringLiteral("a user with the code %1 exists: generated cards could not be told from theirs").arg(kUser);
        return room;
    }
    DbResult r;
    // The result is looked at before the count, so that a failed query is reported and not taken
    // for a number of cards. An empty base has 0 other cards and passes.
    const qint64 others = cardsNotCreatedBy(*db, kUser, &r);
    if (!r) {
        room.reason = r.text;
        return room;
    }
    if (others > 0) {
        room.reason = QStringLiteral("the information base holds %1 cards that were not generated: generated cards go "
                                     "only into a base of generated cards")
                          .arg(others);
        return room;
    }
    room.allowed = true;
    return room;
}

// An error ends the run but does not undo earlier batches, which are already committed. With cards
// at 0 or below only the lists and event names are stored.
SeedReport seedInformationBase(InfoBase& infoBase, qint64 cards, quint64 seed,
                               const std::function<void(qint64)>& progress) {
    SeedReport report;
    Table* category = infoBase.open(tables::category);
    Table* classify = infoBase.open(tables::classify);
    Table* gmemory = infoBase.open(tables::gmemory);
    Table* contatto = infoBase.open(tables::contatto);
    Table* cagenda = infoBase.open(tables::cagenda);
    if (!category || !classify || !gmemory || !contatto || !cagenda) {
        report.error = QStringLiteral("the information base is not open");
        return report;
    }
    // The dates hang on the current day, so the same seed gives other dates when it is run on
    // another day.
    Generator generator(seed, QDate::currentDate());
    DbResult r = storeList(*category, Generator::categories());
    if (r) r = storeList(*classify, Generator::classes());
    if (r) r = storeEventNames(*gmemory);
    if (!r) {
        report.error = r.text;
        return report;
    }

    while (report.cards < cards) {
        const qint64 batch = std::min(kBatch, cards - report.cards);
        // The rows are kept until their numbers are known, because the calls copy the caller's
        // name and category from them.
        QList<QVariantMap> made;
        const QDateTime now = QDateTime::currentDateTime();
        for (qint64 i = 0; i < batch; ++i) {
            made << generator.card();
            contatto->append();
            for (auto it = made.last().cbegin(); it != made.last().cend(); ++it) contatto->setValue(it.key(), it.value());
            contatto->setValue(fields::contatto::created, now);
            contatto->setValue(fields::contatto::createdby, kUser);
            contatto->setValue(fields::contatto::modify, now);
            contatto->setValue(fields::contatto::modifyby, kUser);
            contatto->setValue(fields::contatto::howmany, 1);
        }
        r = commitPatiently(*contatto);
        if (!r) {
            contatto->revert();
            report.error = r.text;
            return report;
        }
        // One commit numbers its new cards one after the other; the last one is current.
        const qint64 last = contatto->integer(fields::contatto::cnt_ide);
        for (qint64 i = 0; i < batch; ++i) {
            // With last 1500 and a batch of 500, i = 0 gives card 1001 and i = 499 gives 1500, so
            // made[i] is the row stored under this number.
            const qint64 number = last - batch + 1 + i;
            // Two calls a card on average (none to four), so that a base of 100,000 cards holds 200,000 calls.
            const int calls = int((quint64(number) * 2654435761u + seed) % 5);
            // The multiplier leaves 1 when divided by 5, so with seed 0 the cards 1 to 5 get 1, 2,
            // 3, 4 and 0 calls: ten for five cards.
            for (int c = 0; c < calls; ++c) {
                cagenda->append();
                const QVariantMap call = generator.call(number, made[int(i)]);
                for (auto it = call.cbegin(); it != call.cend(); ++it) cagenda->setValue(it.key(), it.value());
                ++report.calls;
            }
        }
        // One call without a card for each batch of at least 50: 1,020 cards make batches of 500,
        // 500 and 20, and so two such calls.
        if (batch >= 50) {
            cagenda->append();
            const QVariantMap call = generator.unlinkedCall();
            for (auto it = call.cbegin(); it != call.cend(); ++it) cagenda->setValue(it.key(), it.value());
            ++report.calls;
        }
        r = commitPatiently(*cagenda);
        if (!r) {
            cagenda->revert();
            report.error = r.text;
            return report;
        }
        report.cards += batch;
        // Reports the running total, not the size of the batch, and only once both commits have
        // succeeded.
        if (progress) progress(report.cards);
    }
    return report;
}

} // namespace zev::seed
