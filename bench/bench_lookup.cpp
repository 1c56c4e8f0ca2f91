// The name lookup and the advanced search on 100,000 cards: one keystroke in the lookup window (the search step
// and the list drawn again), and a search for a four-character fragment beside the same search in raw SQL.
#include "printing/default_layouts.h"
#include "bench_fixture.h"
#include "cards/card_search.h"
#include "cards/name_lookup.h"
#include "cards/name_lookup_model.h"
#include "cards/ui/name_lookup_dialog.h"
#include "infobase/infobase.h"
#include "infobase/connection/paths.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <string>

using namespace zev;
using namespace zev::bench;

namespace {

struct Workstation {
    DataSession session;
    InfoBase infoBase{session};
    QTemporaryDir programFolder;
    Table* cards = nullptr;
    Workstation() {
        infoBase.openProgramFolder(programFolder.path());
        printing::furnishLayouts(programFolder.path());
        infoBase.openContainer(seededFolder());
        cards = infoBase.open(QStringLiteral("contatto"));
        cards->setOrder(QStringLiteral("v1"));
        cards->first();
    }
};

// The benchmark program's main makes the one QApplication that widgets need.
void ensureWidgetApplication() { Q_ASSERT(qobject_cast<QApplication*>(QCoreApplication::instance())); }

// Typing and taking back a surname, over and over: every key is one search step from the beginning of the order.
const int kKeys[] = {'R',
                     'O',
                     'S',
                     'S',
                     lookup_key::Backspace,
                     lookup_key::Backspace,
                     'M',
                     'A',
                     'N',
                     lookup_key::Backspace,
                     lookup_key::Backspace,
                     lookup_key::Backspace,
                     lookup_key::Backspace,
                     'D',
                     'E',
                     ' ',
                     'L',
                     'U',
                     lookup_key::Backspace,
                     lookup_key::Backspace,
                     lookup_key::Backspace,
                     lookup_key::Backspace,
                     lookup_key::Backspace};
constexpr int kKeyCount = int(sizeof kKeys / sizeof kKeys[0]);

QKeyEvent keyEvent(int code) {
    switch (code) {
    case lookup_key::Backspace:
        return QKeyEvent(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    case ' ':
        return QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    default:
        return QKeyEvent(QEvent::KeyPress, code, Qt::NoModifier, QString(QChar(code)));
    }
}

void LookupKeystroke(benchmark::State& state) {
    ensureWidgetApplication();
    Workstation w;
    NameLookupDialog dialog(w.infoBase, *w.cards, kLookupByName, QStringLiteral("ROSSI"));
    dialog.resize(760, 460);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("SearchNames"));
    auto* list = dialog.findChild<QTableView*>(QStringLiteral("CardList"));
    int i = 0;
    for (auto _ : state) {
        QKeyEvent key = keyEvent(kKeys[i++ % kKeyCount]);
        QCoreApplication::sendEvent(box, &key);
        // The list is painted at once, as the screen would show it.
        list->viewport()->repaint();
    }
    state.counters["rows"] = dialog.model().rowCount();
}
BENCHMARK(LookupKeystroke)->Unit(benchmark::kMillisecond);

// The same keystroke without widgets: the search step and the rows of a list of 20 read again.
void LookupKeystrokeLogic(benchmark::State& state) {
    Workstation w;
    NameLookup lookup(*w.cards);
    lookup.open(kLookupByName, QStringLiteral("ROSSI"));
    lookup.enterBox(LookupBox::Names);
    NameLookupModel model(w.infoBase);
    model.setVisibleRows(20);
    int i = 0;
    for (auto _ : state) {
        lookup.press(kKeys[i++ % kKeyCount]);
        model.showAround(*w.cards);
        for (int r = 0; r < model.rowCount(); ++r)
            for (int c = 0; c < 3; ++c)
                benchmark::DoNotOptimize(model.data(model.index(r, c)));
    }
}
BENCHMARK(LookupKeystrokeLogic)->Unit(benchmark::kMillisecond);

// A search for a fragment, its result written to the qrs table.
void AdvancedSearch(benchmark::State& state, const char* fragment) {
    Workstation w;
    const SystemClock clock;
    CardSearch search(w.infoBase, clock);
    if (!search.start()) {
        state.SkipWithError("the result folder cannot be made");
        return;
    }
    for (auto _ : state) {
        if (search.search(QString::fromLatin1(fragment)) != CardSearch::Outcome::Found)
            state.SkipWithError("search failed");
    }
    state.counters["found"] = double(search.resultRows());
}
void AdvancedSearchDigits(benchmark::State& state) {
    AdvancedSearch(state, "3456");
}
void AdvancedSearchLetters(benchmark::State& state) {
    AdvancedSearch(state, "ross");
}
BENCHMARK(AdvancedSearchDigits)->Unit(benchmark::kMillisecond);
BENCHMARK(AdvancedSearchLetters)->Unit(benchmark::kMillisecond);

// The yardstick: one statement over the sixteen fields with SQLite's own upper() (ASCII only), every column of
// the rows found read, nothing written.
void Raw_AdvancedSearch(benchmark::State& state, const char* fragment) {
    RawDb raw(paths::infoBaseFile(seededFolder()));
    std::string where;
    for (const QString& f : cardSearchFields()) {
        if (!where.empty()) where += " OR ";
        where += "instr(upper(trim(\"" + f.toStdString() + "\")), ?1) > 0";
    }
    const std::string sql = "SELECT * FROM contatto WHERE deleted = 0 AND (" + where + ")";
    sqlite3_stmt* s = raw.prepare(sql.c_str());
    const std::string key = QString::fromLatin1(fragment).toUpper().toStdString();
    long long found = 0;
    for (auto _ : state) {
        sqlite3_bind_text(s, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
        found = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            ++found;
            for (int i = 0; i < sqlite3_column_count(s); ++i)
                benchmark::DoNotOptimize(sqlite3_column_text(s, i));
        }
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    state.counters["found"] = double(found);
}
void Raw_AdvancedSearchDigits(benchmark::State& state) {
    Raw_AdvancedSearch(state, "3456");
}
void Raw_AdvancedSearchLetters(benchmark::State& state) {
    Raw_AdvancedSearch(state, "ross");
}
BENCHMARK(Raw_AdvancedSearchDigits)->Unit(benchmark::kMillisecond);
BENCHMARK(Raw_AdvancedSearchLetters)->Unit(benchmark::kMillisecond);

} // namespace
