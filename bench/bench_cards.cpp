// The card file on 100,000 cards as a user waits for it: the card form's Previous and Next with the redraw of
// the whole form, switching the category view filter, the mail list and the status of a large event; each
// beside the same reads done by raw SQL on the same file.
#include "printing/default_layouts.h"
#include "bench_fixture.h"
#include "cards/card_browsing.h"
#include "cards/mail_list.h"
#include "cards/ui/card_form.h"
#include "events/event_status.h"
#include "infobase/infobase.h"
#include "infobase/connection/paths.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "core/session.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QPushButton>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>

using namespace zev;
using namespace zev::bench;

namespace {

// The event with the most invitations in the generated data (a fifth of the cards).
constexpr int kLargeEvent = 1;

// The benchmark program's main makes the one QApplication that widgets need.
void ensureApplication() { Q_ASSERT(qobject_cast<QApplication*>(QCoreApplication::instance())); }

// Replies without waiting, so that a message raised while a button is pressed cannot hold up the
// timed loop.
class QuietPrompter final : public Prompter {
public:
    PromptAnswer message(PromptIcon, const QString&, const QString&, PromptButtons) override {
        return PromptAnswer::Ok;
    }
    void notice(const QString&, const QString&, int) override {}
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    QString chooseOpenFile(const QString&, const QString&, const QString&) override { return {}; }
};

// Each form benchmark makes its own desk, so the card position and the filter left by one do not
// carry over to the next. The form is declared last and therefore destroyed first, while the base,
// prompter and clock it was given still exist.
struct Desk {
    DataSession data;
    InfoBase infoBase{data};
    Session session;
    QuietPrompter prompter;
    SystemClock clock;
    std::unique_ptr<CardForm> form;

    // The form is made after the tables are open and the session has its folder. The events that
    // showing it raises are handled here, so they do not fall into the first timed round.
    Desk() {
        ensureApplication();
        const QString folder = seededFolder();
        infoBase.openProgramFolder(folder);
        printing::furnishLayouts(folder);
        infoBase.openContainer(folder);
        for (const QString& name : InfoBase::slotOrder())
            infoBase.open(name);
        session.gs_infopath = folder;
        form =
            std::make_unique<CardForm>(nullptr, FormContext{session, infoBase, prompter}, data, clock, CardFormHooks{});
        form->resize(1366, 720);
        form->show();
        QCoreApplication::processEvents();
    }
    Table& cards() { return *infoBase.table(QStringLiteral("contatto")); }
    QString shownCode() const { return form->findChild<QLabel*>(QStringLiteral("CardCode"))->text(); }
    // The button is found by its object name; findChild gives null for an unknown one, so the
    // names passed must match those set in the form. click() runs the directly connected slots
    // before it returns, so the repaint follows the step.
    void press(const char* button) {
        form->findChild<QPushButton*>(QString::fromLatin1(button))->click();
        // What the user sees: the whole form painted again.
        form->repaint();
    }
};

// The category whose cards come nearest to ten thousand.
QString tenThousandCategory(Database& db) {
    QString best;
    // -1 stands for no category yet. With categories of 9000 and 10400 cards the distances are
    // 1000 and 400, and the second one is kept.
    qint64 bestDistance = -1;
    db.select(QStringLiteral("SELECT k_categoria, count(*) FROM contatto WHERE deleted = 0 GROUP BY k_categoria"), {},
              [&](const Database::RowReader& r) {
                  const qint64 distance = std::llabs(r.integer(1) - 10000);
                  if (bestDistance < 0 || distance < bestDistance) {
                      bestDistance = distance;
                      best = r.text(0);
                  }
              });
    return best;
}

void CardForm_Next(benchmark::State& state) {
    Desk d;
    // In the middle of the card file, far from its last card.
    d.cards().seek(QStringLiteral("M"), Table::Match::Prefix, true);
    // The table was moved directly and not through the form's buttons, so the form is refreshed
    // before the first press.
    d.form->refreshCard();
    for (auto _ : state)
        d.press("NextEntity");
}
BENCHMARK(CardForm_Next)->Unit(benchmark::kMillisecond);

// Starts from the last card so that there are cards to go back through; each round moves one
// further, and no two presses start from the same place by design of the loop.
void CardForm_Previous(benchmark::State& state) {
    Desk d;
    d.cards().last();
    d.form->refreshCard();
    for (auto _ : state)
        d.press("PreviousEntity");
}
BENCHMARK(CardForm_Previous)->Unit(benchmark::kMillisecond);

// The step alone, without the form.
void CardStep_Next(benchmark::State& state) {
    Desk d;
    d.cards().first();
    // The position moves on with each round, so the figure is an average over successive cards.
    for (auto _ : state)
        benchmark::DoNotOptimize(d.cards().next());
}
BENCHMARK(CardStep_Next)->Unit(benchmark::kMicrosecond);

void Raw_CardStep_Next(benchmark::State& state) {
    RawDb raw(paths::infoBaseFile(seededFolder()));
    // The four fixed columns come first, so the card's own fields start at index 4, where the
    // reading loop below begins.
    std::string cols = "rid, k_v1, ver, deleted";
    for (const auto& f : schema::contatto().fields)
        cols += ", \"" + f.name.toStdString() + "\"";
    // The position is the pair of key and rid, because several cards can share a key. After key
    // "ROSSI" with rid 7 comes "ROSSI" with rid 9, and just after the last "ROSSI" the next
    // greater key. Comparing the key alone would skip the namesakes.
    const std::string sql = "SELECT " + cols +
                            " FROM contatto WHERE deleted = 0 AND (k_v1 > ?1 OR (k_v1 = ?1 AND rid > ?2)) "
                            "ORDER BY k_v1, rid LIMIT 1";
    sqlite3_stmt* s = raw.prepare(sql.c_str());
    // Key and rid live outside the loop: they carry the position from one round to the next.
    std::string key;
    long long rid = 0;
    for (auto _ : state) {
        sqlite3_bind_text(s, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(s, 2, rid);
        if (sqlite3_step(s) == SQLITE_ROW) {
            rid = sqlite3_column_int64(s, 0);
            // The text is copied into key before the reset, which makes SQLite's pointer invalid.
            key = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
            for (int i = 4; i < sqlite3_column_count(s); ++i)
                benchmark::DoNotOptimize(sqlite3_column_text(s, i));
        }
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
}
BENCHMARK(Raw_CardStep_Next)->Unit(benchmark::kMicrosecond);

// The timed part is the list's loss of focus, the repaint and the count of the filtered cards.
// Ticking the box is left out of it.
void CardForm_FilterOn(benchmark::State& state) {
    Desk d;
    const QString category = tenThousandCategory(*d.infoBase.container());
    auto* box = d.form->findChild<QCheckBox*>(QStringLiteral("VFilter"));
    auto* list = d.form->findChild<QComboBox*>(QStringLiteral("ComboVFilter"));
    list->setCurrentIndex(list->findText(category));
    qint64 cards = 0;
    for (auto _ : state) {
        // The box is cleared and ticked again in every round, so that each one starts from the
        // same state and not from the filter left on by the round before.
        state.PauseTiming();
        box->setChecked(false);
        box->setChecked(true);
        state.ResumeTiming();
        // sendEvent delivers before it returns and does not take ownership, so the event can live
        // on the stack.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(list, &out);
        d.form->repaint();
        cards = d.cards().count();
    }
    state.counters["cards"] = double(cards);
}
BENCHMARK(CardForm_FilterOn)->Unit(benchmark::kMillisecond);

// The reverse of CardForm_FilterOn: the filter is put on while the clock is stopped, and clearing
// the box with the repaint is what is timed.
void CardForm_FilterOff(benchmark::State& state) {
    Desk d;
    const QString category = tenThousandCategory(*d.infoBase.container());
    auto* box = d.form->findChild<QCheckBox*>(QStringLiteral("VFilter"));
    auto* list = d.form->findChild<QComboBox*>(QStringLiteral("ComboVFilter"));
    list->setCurrentIndex(list->findText(category));
    for (auto _ : state) {
        state.PauseTiming();
        box->setChecked(true);
        // The same focus event that CardForm_FilterOn times is sent here too, since ticking the
        // box is just the first half of the sequence used there.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(list, &out);
        state.ResumeTiming();
        box->setChecked(false);
        d.form->repaint();
    }
}
BENCHMARK(CardForm_FilterOff)->Unit(benchmark::kMillisecond);

void Raw_FilterOn(benchmark::State& state) {
    DataSession data;
    InfoBase ib(data);
    ib.openContainer(seededFolder());
    // The category is chosen by the same function as in the form benchmarks, so both sides filter
    // on the same cards.
    const std::string category = tenThousandCategory(*ib.container()).toStdString();
    RawDb raw(paths::infoBaseFile(seededFolder()));
    sqlite3_stmt* count = raw.prepare("SELECT count(*) FROM contatto WHERE deleted = 0 AND k_categoria = ?");
    sqlite3_stmt* first =
        raw.prepare("SELECT * FROM contatto WHERE deleted = 0 AND k_categoria = ? ORDER BY k_v1, rid LIMIT 1");
    for (auto _ : state) {
        // Two reads make up the comparison: how many cards the category has, and its first card in
        // key order.
        for (sqlite3_stmt* s : {count, first}) {
            sqlite3_bind_text(s, 1, category.c_str(), int(category.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(s) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_int64(s, 0));
            sqlite3_reset(s);
        }
    }
    sqlite3_finalize(count);
    sqlite3_finalize(first);
}
BENCHMARK(Raw_FilterOn)->Unit(benchmark::kMillisecond);

// Works on the container alone, without a form. Both the query and the joining of the addresses
// into one text are timed.
void MailList_LargeEvent(benchmark::State& state) {
    DataSession data;
    InfoBase ib(data);
    ib.openContainer(seededFolder());
    qint64 addresses = 0;
    for (auto _ : state) {
        const QStringList list = mailListAddresses(*ib.container(), kLargeEvent, false);
        benchmark::DoNotOptimize(mailListText(list));
        addresses = list.size();
    }
    state.counters["addresses"] = double(addresses);
}
BENCHMARK(MailList_LargeEvent)->Unit(benchmark::kMillisecond);

void Raw_MailList_LargeEvent(benchmark::State& state) {
    RawDb raw(paths::infoBaseFile(seededFolder()));
    // The event is written into the SQL as e01, while the benchmark above takes it from
    // kLargeEvent; the two must stay on the same event or the comparison means nothing. ORDER BY 1
    // sorts on the trimmed address.
    sqlite3_stmt* s = raw.prepare(
        "SELECT DISTINCT trim(email) FROM contatto WHERE deleted = 0 AND e01 = 1 AND trim(email) <> '' ORDER BY 1");
    for (auto _ : state) {
        // The text starts empty in each round, so that its growth is measured as well and rounds
        // do not add up.
        std::string text;
        while (sqlite3_step(s) == SQLITE_ROW) {
            text += reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            text += ", ";
        }
        sqlite3_reset(s);
        benchmark::DoNotOptimize(text);
    }
    sqlite3_finalize(s);
}
BENCHMARK(Raw_MailList_LargeEvent)->Unit(benchmark::kMillisecond);

void EventStatus_LargeEvent(benchmark::State& state) {
    DataSession data;
    InfoBase ib(data);
    ib.openContainer(seededFolder());
    // Declared outside the loop so that the last result is still there for the counter.
    EventStatus status;
    for (auto _ : state)
        status = readEventStatus(ib, kLargeEvent);
    state.counters["invited"] = double(status.invited);
}
BENCHMARK(EventStatus_LargeEvent)->Unit(benchmark::kMillisecond);

void Raw_EventStatus_LargeEvent(benchmark::State& state) {
    RawDb raw(paths::infoBaseFile(seededFolder()));
    // One pass gathers the four figures. SUM over no rows is NULL, which COALESCE turns into 0.
    sqlite3_stmt* s =
        raw.prepare("SELECT count(*), COALESCE(SUM(ce01), 0), COALESCE(SUM(cn01), 0), COALESCE(SUM(np01), 0) "
                    "FROM contatto WHERE deleted = 0 AND e01 = 1");
    for (auto _ : state) {
        // An aggregate without GROUP BY yields a single row, and its four figures are worked out
        // in this one step; reading one column is enough.
        if (sqlite3_step(s) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_int64(s, 0));
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
}
BENCHMARK(Raw_EventStatus_LargeEvent)->Unit(benchmark::kMillisecond);

} // namespace
