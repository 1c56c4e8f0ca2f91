// The advanced card search: what a key finds, the result table and its folder, GetCard's loop and the window.
#include "cards/card_search.h"
#include "cards/ui/card_search_dialog.h"
#include "shell/environment.h"
#include "support/fakes.h"
#include "support/test_prompter.h"
#include "support/workplace.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTest>

using namespace zev;

namespace {

// Stores a fixed set of cards in a fresh workplace before each test function and checks what the
// card search finds in them, what it keeps on disk, and how it is driven without and through its
// window. The table of cards supplies both the stored data and, by position, the ids that the
// tests expect back. Search, result table and window communicate through the search object: a
// window puts its outcome in xfeedback, and the next window opened on the same object shows the
// key and result left there. The search must be started before use, since starting creates the
// folder and table that results go into.
struct CardSpec {
    const char* cognome;
    const char* nome;
    const char* field;
    const char* value;
};
// The order matters. init() appends the ids in this order, so m_ids[0] is ROSSI, m_ids[1] BIANCHI
// and m_ids[2] VERDI in the tests below, and it marks the last entry deleted. A new card therefore
// belongs before CANCELLATO and after the cards used by index, and its text must not match a key
// whose expected list leaves it out.
const CardSpec kCards[] = {
    {"ROSSI", "Mario", "teluff", "06 7654321"},
    {"BIANCHI", "Anna", "cell", "333 4567890"},
    {"VERDI", "Carla", "note", "Richiamare al 4567, sconto 100% sui biglietti"},
    {"Dellò", "Nicolò", "email", "nicolo.dello@example.it"},
    {"NERI", "Paolo", "ufficio", "  Ufficio  Stampa  "},
    {"STRAUß", "Hans", "indirizzo", "Via Roma 12"},
    {"GIALLI", "Rita", "citta", "Frascati"},
    {"BLU", "Ada", "carica", "Direttore Generale"},
    {"GRIGI", "Elio", "note", "codice X Y"},
    // Marked deleted below: it is never found, though its number matches.
    {"CANCELLATO", "Ugo", "teluff", "06 7654321"},
};

// Keeps the calls in one list in the order they came, so a test can check that the hide follows
// the show, and not only that both happened.
class RecordingWait final : public WaitIndicator {
public:
    void showWait(const QString& text) override { log << QStringLiteral("show ") + text; }
    void hideWait() override { log << QStringLiteral("hide"); }
    QStringList log;
};

// Asks for one line more than resultRows() reports, so a line beyond the count would show up in
// the set. A set ignores row order but also merges equal surnames, which is why keysFind()
// compares the row count as well.
QSet<QString> surnames(CardSearch& search) {
    QSet<QString> out;
    for (const SearchResultLine& l : search.resultLines(0, int(search.resultRows()) + 1))
        out << l.cognome;
    return out;
}

} // namespace

// The workplace and the ids are new for each test function, but the clock belongs to the one test
// object and is not set back: after oldResultFoldersAreRemoved() the later functions run with it
// 25 hours ahead.
class TestCardSearch : public QObject {
    Q_OBJECT
private slots:
    void init() {
        m_place = std::make_unique<test::Workplace>();
        QVERIFY(m_place->open());
        m_ids.clear();
        // Each card gets a surname, a name and one further field, the one its table entry names.
        // The texts go through fromUtf8 because DELLÒ's and STRAUß's entries hold letters outside
        // ASCII, while field names are plain Latin-1.
        for (const CardSpec& c : kCards)
            m_ids << m_place->addCard({{QStringLiteral("cognome"), QString::fromUtf8(c.cognome)},
                                       {QStringLiteral("nome"), QString::fromUtf8(c.nome)},
                                       {QString::fromLatin1(c.field), QString::fromUtf8(c.value)}});
        Table& cards = m_place->cards();
        cards.setOrder(QStringLiteral("v0"));
        // The id of the last card added is CANCELLATO's. The card must be the current row before
        // it can be marked, and the mark is committed so that the search meets it as stored data.
        QVERIFY(cards.seek(m_ids.last()));
        QVERIFY(cards.markDeleted());
        QVERIFY(cards.commit());
    }
    void cleanup() { m_place.reset(); }

    void keysFind_data();
    void keysFind();
    void startMakesAFolderWithTheBlankTable();
    void resultHoldsEveryFieldAndSecondSearchReplacesIt();
    void emptyKeyIsRefused();
    void getCardLoop();
    void oldResultFoldersAreRemoved();
    void windowSearchesAndReopens();
    void windowRefusesAnEmptyKeyAndCloses();
    void resultListFromTheKeyboard();

private:
    // Replaces the search held by the test object, so a reference from an earlier call is no
    // longer valid after the next one. getCardLoop() relies on this to begin each case with a
    // blank result.
    CardSearch& started() {
        m_search = std::make_unique<CardSearch>(m_place->infoBase(), m_clock);
        const DbResult r = m_search->start();
        if (!r) qWarning() << r.text;
        return *m_search;
    }
    QString cacheFolder() const { return m_place->programFolder() + QStringLiteral("cache/"); }

    std::unique_ptr<test::Workplace> m_place;
    std::unique_ptr<CardSearch> m_search;
    QList<qint64> m_ids;
    // Begins at the real time because oldResultFoldersAreRemoved() dates its files from the system
    // clock, and their ages are only meaningful if both clocks agree at the start.
    FakeClock m_clock{QDateTime::currentDateTime()};
};

void TestCardSearch::keysFind_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("found");
    // ROSSI's 06 7654321 has the same digits in another order and must stay out; BIANCHI matches
    // inside 333 4567890 and VERDI inside the text of a note.
    QTest::newRow("digits in phone numbers and notes") << "4567" << QStringList{"BIANCHI", "VERDI"};
    // CANCELLATO holds this very number, so a single hit also proves that deleted cards are left
    // out.
    QTest::newRow("digits in a number only") << "7654321" << QStringList{"ROSSI"};
    QTest::newRow("digits in the address") << "ROMA 12" << QStringList{QString::fromUtf8("STRAUß")};
    QTest::newRow("small letters, at the beginning") << "ross" << QStringList{"ROSSI"};
    QTest::newRow("in the middle") << "oss" << QStringList{"ROSSI"};
    QTest::newRow("at the end") << "SSI" << QStringList{"ROSSI"};
    QTest::newRow("accented small letters") << QString::fromUtf8("dellò") << QStringList{QString::fromUtf8("Dellò")};
    QTest::newRow("accented capitals") << QString::fromUtf8("NICOLÒ") << QStringList{QString::fromUtf8("Dellò")};
    // Upper-casing turns ß into SS, so the key and the stored surname both become STRAUSS. The
    // result still shows the surname as it was stored, with ß.
    QTest::newRow("sharp s in capitals") << "strauss" << QStringList{QString::fromUtf8("STRAUß")};
    QTest::newRow("surrounding blanks trimmed") << "  stampa  " << QStringList{"NERI"};
    QTest::newRow("inner blanks kept") << "UFFICIO  STAMPA" << QStringList{"NERI"};
    // NERI's field has two blanks between the words. The key is compared blank for blank, so one
    // blank does not match there.
    QTest::newRow("one blank is not two") << "UFFICIO STAMPA" << QStringList{};
    QTest::newRow("e-mail") << "@EXAMPLE" << QStringList{QString::fromUtf8("Dellò")};
    QTest::newRow("percent is a character") << "0%" << QStringList{"VERDI"};
    // As an SQL LIKE wildcard this key would match every card; taken literally it matches only the
    // note with "100%".
    QTest::newRow("percent alone") << "%" << QStringList{"VERDI"};
    QTest::newRow("underscore is a character") << "_" << QStringList{};
    // ROSSI's name is Mario, so this key would be found if surname and name were put together with
    // nothing between them.
    QTest::newRow("not across two fields") << "ROSSIMARIO" << QStringList{};
    // GIALLI does hold Frascati, in citta; the empty result shows that this field takes no part in
    // the search.
    QTest::newRow("city is not searched") << "FRASCATI" << QStringList{};
    QTest::newRow("title of the post") << "generale" << QStringList{"BLU"};
    QTest::newRow("nothing") << "ZZZZ" << QStringList{};
    // A key holding the control character that parts the fields in the search key finds nothing rather than
    // a match across two fields; no keyboard types it.
    // The separator of the searched fields never joins two of them (no card holds it: the store refuses it).
    QTest::newRow("separator in the key") << QStringLiteral("grigi\x01elio") << QStringList{};
}

void TestCardSearch::keysFind() {
    QFETCH(QString, key);
    QFETCH(QStringList, found);
    CardSearch& search = started();
    // Found means that the search ran, not that it matched: the rows expecting an empty list get
    // the same outcome, with zero rows and the text " Trovate 0.".
    QCOMPARE(search.search(key), CardSearch::Outcome::Found);
    QCOMPARE(surnames(search), QSet<QString>(found.begin(), found.end()));
    QCOMPARE(search.resultRows(), found.size());
    QCOMPARE(search.rinfoback, QStringLiteral(" Trovate %1.").arg(found.size()));
    // Checks the trimming directly. For "  stampa  " the found card alone would prove nothing, as
    // NERI's field has two blanks on both sides of that word too.
    QCOMPARE(search.rlink, key.trimmed().toUpper());
    if (found.isEmpty()) QCOMPARE(search.currentCardId(), 0);
}

void TestCardSearch::startMakesAFolderWithTheBlankTable() {
    CardSearch& search = started();
    // lqrs() ends with a separator, since file names are appended to it directly. It may use the
    // platform's own separators, so both paths are brought to one form before they are compared.
    const QString folder = QDir::fromNativeSeparators(search.lqrs());
    QVERIFY(folder.startsWith(QDir::fromNativeSeparators(cacheFolder())));
    QCOMPARE(QDir(folder).dirName().size(), 9);
    QVERIFY(QFile::exists(folder + QStringLiteral("qrs.db")));
    QVERIFY(search.rlink.isEmpty());
    QVERIFY(search.rinfoback.isEmpty());
    QCOMPARE(search.xfeedback, kSearchClosed);
    // One blank row: choosing before any search gives no card.
    QCOMPARE(search.resultRows(), 1);
    QCOMPARE(search.resultLines(0, 5).size(), 1);
    QCOMPARE(search.currentCardId(), 0);
    // A second search started in the same millisecond gets a folder of its own.
    CardSearch other(m_place->infoBase(), m_clock);
    QVERIFY(other.start());
    QVERIFY(other.lqrs() != search.lqrs());
}

void TestCardSearch::resultHoldsEveryFieldAndSecondSearchReplacesIt() {
    CardSearch& search = started();
    QCOMPARE(search.search(QStringLiteral("4567")), CardSearch::Outcome::Found);
    const QString folder = search.lqrs();
    QCOMPARE(search.search(QStringLiteral("rossi")), CardSearch::Outcome::Found);
    // The second search writes into the same folder, so a path taken after the first one stays
    // good.
    QCOMPARE(search.lqrs(), folder);
    QCOMPARE(surnames(search), QSet<QString>{QStringLiteral("ROSSI")});
    search.setCurrentRow(0);
    QCOMPARE(search.currentCardId(), m_ids[0]);
    // The search gives up its table before the test opens the same file on a connection of its
    // own. Closing leaves the folder in place.
    search.close();

    // The table on disk holds every field of the card, one row per card found.
    DataSession session;
    DbResult r;
    auto db = Database::openSqlite(folder + QStringLiteral("qrs.db"), {}, &r);
    QVERIFY2(db, qPrintable(r.text));
    for (const FieldDef& f : schema::contatto().fields)
        QVERIFY2(db->columnsOf(QStringLiteral("qrs")).contains(f.name), qPrintable(f.name));
    // One row, not three: the two cards found for 4567 were replaced, not added to.
    QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM qrs")).toInt(), 1);
    QCOMPARE(db->scalar(QStringLiteral("SELECT teluff FROM qrs")).toString(), QStringLiteral("06 7654321"));
    QCOMPARE(db->scalar(QStringLiteral("SELECT cnt_ide FROM qrs")).toLongLong(), m_ids[0]);
}

void TestCardSearch::emptyKeyIsRefused() {
    CardSearch& search = started();
    QCOMPARE(search.search(QStringLiteral("rossi")), CardSearch::Outcome::Found);
    QCOMPARE(search.search(QStringLiteral("   ")), CardSearch::Outcome::EmptyKey);
    // The result before stays.
    QCOMPARE(search.rlink, QStringLiteral("ROSSI"));
    QCOMPARE(search.resultRows(), 1);
    // The row count cannot tell ROSSI's result from a blank table, which also has one row; this
    // text can, as it is empty until a search has run.
    QCOMPARE(search.rinfoback, QStringLiteral(" Trovate 1."));
}

// Passes a function in place of the window, so the loop is tested without any widgets. Each call
// plays one step. For "search 4567", "choose 1" the first call asks to be opened again, the second
// picks row 1, and the loop returns m_ids[2], VERDI.
void TestCardSearch::getCardLoop() {
    struct Case {
        const char* name;
        QStringList steps; // "search KEY", "choose ROW", "close"
        qint64 expected;
    };
    const QList<Case> cases = {
        {"search then choose", {"search rossi", "choose 0"}, m_ids[0]},
        {"search then close", {"search rossi", "close"}, 0},
        {"choose before any search", {"choose 0"}, 0},
        {"choose in an empty result", {"search zzzz", "choose 0"}, 0},
        {"two searches, choose the second", {"search 4567", "search 7654321", "choose 0"}, m_ids[0]},
        {"choose the second row", {"search 4567", "choose 1"}, m_ids[2]},
    };
    for (const Case& c : cases) {
        CardSearch& search = started();
        int opened = 0;
        QStringList keysSeen;
        const qint64 id = runCardSearch(search, [&](CardSearch& s) {
            // The loop must reset the feedback before each opening. That is why "close" needs no
            // branch below: a step that sets nothing leaves the search closed, and the result is
            // 0.
            QCOMPARE(s.xfeedback, kSearchClosed);
            keysSeen << s.rlink;
            // value() gives an empty string past the last step, so one opening too many acts as a
            // close and ends the loop; the count checked afterwards then reveals it.
            const QString step = c.steps.value(opened++);
            if (step.startsWith(QLatin1String("search "))) {
                // Both step words with their blank are seven characters long, so mid(7) yields the
                // key here and the row number below.
                if (s.search(step.mid(7)) == CardSearch::Outcome::Found) s.xfeedback = kSearchAgain;
            } else if (step.startsWith(QLatin1String("choose "))) {
                s.setCurrentRow(step.mid(7).toInt());
                s.xfeedback = kSearchChosen;
            }
        });
        QVERIFY2(id == c.expected, c.name);
        QVERIFY2(opened == c.steps.size(), c.name);
        // The key of a search stands in the box when the window opens again.
        if (c.steps.size() > 1 && c.steps[0].startsWith(QLatin1String("search ")))
            QVERIFY2(keysSeen.value(1) == c.steps[0].mid(7).toUpper(), c.name);
        QVERIFY(!search.isOpen());
    }
}

void TestCardSearch::oldResultFoldersAreRemoved() {
    const QString cache = cacheFolder();
    auto makeFolder = [&](const QString& name, const QString& file, qint64 ageSeconds) {
        QVERIFY(QDir().mkpath(cache + name));
        QFile f(cache + name + QLatin1Char('/') + file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.flush();
        // The age is set last, after the flush, because writing the content would stamp the file
        // with the present time again.
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime));
    };
    // The four folders differ in one condition each. Only the first is two days old, has a qrs.db
    // and is named like a result folder. The second is an hour old, the third holds another file,
    // and print_run also has nine characters, so length alone does not qualify a name.
    makeFolder(QStringLiteral("0ABCDEFGH"), QStringLiteral("qrs.db"), 2 * 24 * 3600);
    makeFolder(QStringLiteral("0ABCDEFGJ"), QStringLiteral("qrs.db"), 3600);
    makeFolder(QStringLiteral("0ABCDEFGK"), QStringLiteral("report.db"), 2 * 24 * 3600);
    makeFolder(QStringLiteral("print_run"), QStringLiteral("qrs.db"), 2 * 24 * 3600);
    CardSearch& search = started();
    QVERIFY(!QDir(cache + QStringLiteral("0ABCDEFGH")).exists());
    QVERIFY(QDir(cache + QStringLiteral("0ABCDEFGJ")).exists());
    QVERIFY(QDir(cache + QStringLiteral("0ABCDEFGK")).exists());
    QVERIFY(QDir(cache + QStringLiteral("print_run")).exists());
    QVERIFY(QFile::exists(search.lqrs() + QStringLiteral("qrs.db")));

    // A day later the next search removes the one before.
    const QString before = search.lqrs();
    search.close();
    // Moving the clock ages the folder without touching its files: its table was written at about
    // the starting time, so it now counts as 25 hours old.
    m_clock.advanceSeconds(25 * 3600);
    CardSearch next(m_place->infoBase(), m_clock);
    QVERIFY(next.start());
    QVERIFY(!QDir(before).exists());
    QVERIFY(QDir(next.lqrs()).exists());
}

void TestCardSearch::windowSearchesAndReopens() {
    CardSearch& search = started();
    TestPrompter prompter;
    RecordingWait wait;
    {
        CardSearchDialog dialog(search, prompter, &wait);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Ricerca Scheda"));
        dialog.show();
        auto* key = dialog.findChild<QLineEdit*>(QStringLiteral("rlink"));
        QVERIFY(key);
        QTest::keyClicks(key, QStringLiteral(" 4567 "));
        QTest::keyClick(key, Qt::Key_Return);
        // A search ends the window; its result is shown by the next one opened on the same search
        // object.
        QVERIFY(!dialog.isVisible());
        QCOMPARE(search.xfeedback, kSearchAgain);
        QCOMPARE(wait.log, (QStringList{QStringLiteral("show Ricerca  in corso ..."), QStringLiteral("hide")}));
    }
    {
        // Opened again: the key in capitals, the result line, the list on its first row.
        CardSearchDialog dialog(search, prompter, &wait);
        dialog.show();
        QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("rlink"))->text(), QStringLiteral("4567"));
        QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("rinfoback"))->text(), QStringLiteral(" Trovate 2."));
        auto* list = dialog.findChild<QTableView*>(QStringLiteral("ResultList"));
        QCOMPARE(list->model()->rowCount(), 2);
        QCOMPARE(list->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral(" COGNOME"));
        QCOMPARE(list->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral(" NOME"));
        QCOMPARE(list->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("CARICA"));
        QCOMPARE(list->currentIndex().row(), 0);
        QCOMPARE(list->palette().color(QPalette::Highlight), QColor(128, 255, 128));
        // A double click on the second row chooses it.
        const QRect second = list->visualRect(list->model()->index(1, 0));
        // A person's double click begins with a press, as here.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
        QVERIFY(!dialog.isVisible());
        QCOMPARE(search.xfeedback, kSearchChosen);
        QCOMPARE(search.currentCardId(), m_ids[2]);
    }
    {
        // "Visualizza Scheda" chooses the current row.
        CardSearchDialog dialog(search, prompter, nullptr);
        dialog.show();
        auto* list = dialog.findChild<QTableView*>(QStringLiteral("ResultList"));
        list->selectRow(0);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("VisualizzaScheda")), Qt::LeftButton);
        QCOMPARE(search.xfeedback, kSearchChosen);
        // Row 0 is BIANCHI, the other card found for 4567, so this differs from the card chosen by
        // the double click above.
        QCOMPARE(search.currentCardId(), m_ids[1]);
    }
    QVERIFY(prompter.verifyDone());
}

void TestCardSearch::windowRefusesAnEmptyKeyAndCloses() {
    CardSearch& search = started();
    TestPrompter prompter;
    CardSearchDialog dialog(search, prompter, nullptr);
    dialog.show();
    // The prompt has to be announced before the click that raises it.
    prompter.expect(PromptIcon::Stop, QStringLiteral("ATTENZIONE !!!"),
                    QStringLiteral("Occorre specificare almeno una chiave di ricerca !!"));
    QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("rlink")), QStringLiteral("   "));
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("Ricerca")), Qt::LeftButton);
    QVERIFY(dialog.isVisible());
    QVERIFY(prompter.verifyDone());
    QCOMPARE(search.resultRows(), 1);
    // "Chiudi", like the close box, ends the search without a choice.
    search.xfeedback = kSearchAgain;
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("Chiudi")), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(search.xfeedback, kSearchClosed);
    CardSearchDialog again(search, prompter, nullptr);
    again.show();
    // Set to another value first, so that the closed state checked next must come from closing the
    // window and cannot be left over from the button.
    search.xfeedback = kSearchAgain;
    again.close();
    QCOMPARE(search.xfeedback, kSearchClosed);
}

void TestCardSearch::resultListFromTheKeyboard() {
    CardSearch& search = started();
    TestPrompter prompter;
    {
        CardSearchDialog dialog(search, prompter, nullptr);
        dialog.show();
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("rlink")), QStringLiteral("4567"));
        QTest::keyClick(dialog.findChild<QLineEdit*>(QStringLiteral("rlink")), Qt::Key_Return);
    }
    CardSearchDialog dialog(search, prompter, nullptr);
    dialog.show();
    // Focus moves only within an active window; without this, focusWidget() could be null and the
    // Tab checks would have nothing to work on.
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto* list = dialog.findChild<QTableView*>(QStringLiteral("ResultList"));
    list->setFocus(Qt::TabFocusReason);
    // Tab leaves the list for the next control, and Shift+Tab comes back to it.
    QTest::keyClick(list, Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != list);
    // The focus must not land on a child of the list either, such as its viewport. A table view by
    // default uses Tab to step through its cells, which would keep the user inside it.
    QVERIFY(!list->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), list);
    // The arrows move the row, Return opens its card.
    QTest::keyClick(list, Qt::Key_Down);
    // The window opens on row 0, so one Down reaches row 1, which is VERDI's.
    QCOMPARE(list->currentIndex().row(), 1);
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(search.xfeedback, kSearchChosen);
    QCOMPARE(search.currentCardId(), m_ids[2]);
    QVERIFY(prompter.verifyDone());
}

QTEST_MAIN(TestCardSearch)
#include "test_card_search.moc"
