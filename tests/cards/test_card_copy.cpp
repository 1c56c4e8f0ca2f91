// The card-copy window: the four texts of a card with their line rules, the copy buttons that take the box as the
// user left it, and the closing check of "Alt+X".
#include "cards/card_copy.h"
#include "cards/ui/card_copy_dialog.h"
#include "infobase/connection/database.h"
#include "infobase/connection/paths.h"
#include "infobase/tables/row.h"
#include "platform/line_breaks.h"
#include "core/session.h"
#include "support/fakes.h"
#include "support/test_prompter.h"
#include "support/workplace.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace zev;

namespace {

const QString kHeading = QStringLiteral("* NOTE ") + QString(50, u'-') + QStringLiteral("  ");

// Builds a card row in memory, with no database behind it. Fields that a case leaves out are never
// set, and the "empty fields" case relies on them coming out as empty text.
Row cardWith(const QVariantMap& fields) {
    Row row(&schema::contatto());
    for (auto it = fields.begin(); it != fields.end(); ++it)
        row.set(it.key(), it.value());
    return row;
}

// Reads the value over a connection of its own, so it shows what reached the file and not what a
// table still holds as pending. If the file cannot be opened, the returned text carries the reason
// into the failed comparison.
QVariant storedMemory(const test::Workplace& w, const QString& field) {
    DbResult r;
    auto db = Database::openSqlite(paths::memoryFile(w.programFolder()), {}, &r);
    if (!db) return QStringLiteral("<cannot open: %1>").arg(r.text);
    return db->scalar(QStringLiteral("SELECT %1 FROM \"MEMORY\" WHERE deleted = 0").arg(db->dialect().quote(field)));
}

} // namespace

// A slot ending in _data fills the table for the slot of the same name, which Qt Test then runs
// once per row.
class CardCopyTest : public QObject {
    Q_OBJECT
private slots:
    void properNames_data();
    void properNames();
    void texts_data();
    void texts();
    void copyButtonsTakeTheBox();
    void closingCheck_data();
    void closingCheck();
};

// Each word gets a capital first letter and small letters after it. Only blanks part words here:
// "d'amico" gives "D'amico", and two blanks in a row stay two.
void CardCopyTest::properNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("proper");
    QTest::newRow("two words") << "anna maria"
                               << "Anna Maria";
    QTest::newRow("capitals") << "ANNA MARIA"
                              << "Anna Maria";
    QTest::newRow("two blanks") << "maria  grazia"
                                << "Maria  Grazia";
    QTest::newRow("apostrophe") << "d'amico"
                                << "D'amico";
    QTest::newRow("accent") << "élodie"
                            << "Élodie";
    QTest::newRow("empty") << ""
                           << "";
}

void CardCopyTest::properNames() {
    QFETCH(QString, name);
    QFETCH(QString, proper);
    QCOMPARE(properName(name), proper);
}

// The expected texts grow out of each other: text 2 adds the address, text 3 telephones and web
// data, text 4 the notes. The break that closes text 2 is the one that parts address and
// telephones in text 3.
void CardCopyTest::texts_data() {
    QTest::addColumn<QVariantMap>("card");
    QTest::addColumn<QStringList>("expected");
    // Each part of the name has its own rule: the title is trimmed, "anna MARIA " becomes "Anna
    // Maria" and " rossi" becomes "ROSSI".
    const QString full1 = "Dott. Anna Maria ROSSI\rDirigente\rComune di Roma\rProtocollo";
    const QString full3 = full1 + "\rVia Roma 1\r00100 Roma\rTel. Uff.: 06 123\rTel. Dir.: 06 456\rMobile   : 333 789"
                                  "\remail    : anna@comune.it\rwebsite  : www.comune.it";
    // The notes mix \n and \r\n and have outer blanks; both breaks must come out as one \r, and
    // the blanks must go.
    QTest::newRow("full card, fields with blanks")
        << QVariantMap{{"titolo", " Dott. "},
                       {"nome", "anna MARIA "},
                       {"cognome", " rossi"},
                       {"carica", "Dirigente "},
                       {"ente", "Comune di Roma"},
                       {"ufficio", "Protocollo"},
                       {"indirizzo", "Via Roma 1"},
                       {"cap", "00100"},
                       {"citta", " Roma "},
                       {"teluff", "06 123"},
                       {"telcasa", "06 456"},
                       {"cell", "333 789"},
                       {"email", " anna@comune.it "},
                       {"website", "www.comune.it"},
                       {"note", "  Prima\nSeconda\r\nTerza  "}}
        << QStringList{full1, full1 + "\rVia Roma 1\r00100 Roma\r", full3,
                       full3 + "\r\r" + kHeading + "\rPrima\rSeconda\rTerza"};
    // No title, a two-word name and a surname in small letters, no e-mail, nothing else: no line is left out.
    const QString bare1 = " Anna Maria ROSSI\r\r\r";
    // The empty address gives an empty line, and the blank that joins cap and citta stays alone on
    // the next. The blank after each colon stays too.
    const QString bare3 = bare1 + "\r\r \rTel. Uff.: \rTel. Dir.: \rMobile   : \remail    : \rwebsite  : ";
    // The name still starts with the blank that would follow a title, and the three breaks after
    // it stand for the empty carica, ente and ufficio.
    QTest::newRow("empty fields") << QVariantMap{{"nome", "anna maria"}, {"cognome", "rossi"}}
                                  << QStringList{bare1, bare1 + "\r\r \r", bare3, bare3 + "\r\r" + kHeading + "\r"};
}

void CardCopyTest::texts() {
    QFETCH(QVariantMap, card);
    QFETCH(QStringList, expected);
    const auto texts = cardCopyTexts(cardWith(card));
    // Each data row must list at least kCardCopyTexts strings, or expected[i] would read past the
    // end of the list.
    for (int i = 0; i < kCardCopyTexts; ++i)
        QCOMPARE(texts[i], expected[i]);
    for (const QString& text : texts)
        QVERIFY(!text.contains(u'\n'));
    // Only text 2 ends with a line break of its own (an empty last field ends the others with an empty line).
    if (QTest::currentDataTag() == QLatin1String("full card, fields with blanks")) {
        QVERIFY(texts[1].endsWith(u'\r'));
        for (int i : {0, 2, 3})
            QVERIFY(!texts[i].endsWith(u'\r'));
    }
}

void CardCopyTest::copyButtonsTakeTheBox() {
    test::Workplace place;
    QVERIFY(place.open());
    place.addCard({{"cognome", "BIANCHI"}, {"nome", "luca"}, {"email", "luca@ente.it"}, {"note", "Nota"}});
    const auto texts = cardCopyTexts(place.cards().row());
    Session session;
    TestPrompter prompter;
    FakeClipboard clipboard;
    {
        CardCopyDialog dialog({session, place.infoBase(), prompter}, clipboard);
        dialog.show();
        QCOMPARE(dialog.objectName(), QStringLiteral("usm_exchange_data"));
        QCOMPARE(dialog.windowTitle(), QString());
        QCOMPARE(dialog.findChild<QLabel*>("version")->text(), QStringLiteral("Versione 2.6 - Ult. Agg.: 16/06/2016"));
        for (int i = 1; i <= 4; ++i) {
            // Widgets count from 1 and the array from 0, so the box text3 holds texts[2].
            // toPlainText gives \n as line break, hence the converted text; the clipboard checks
            // below expect \r again.
            QCOMPARE(dialog.findChild<QPlainTextEdit*>(QStringLiteral("text%1").arg(i))->toPlainText(),
                     withLineFeeds(texts[i - 1]));
            QCOMPARE(dialog.findChild<QToolButton*>(QStringLiteral("copy%1").arg(i))->toolTip(),
                     QStringLiteral("Copia i dati della Scheda negli appunti."));
        }
        QTest::mouseClick(dialog.findChild<QToolButton*>("copy2"), Qt::LeftButton);
        QCOMPARE(clipboard.text(), texts[1]);

        auto* text3 = dialog.findChild<QPlainTextEdit*>("text3");
        // The cursor has to stand at the end first, or the new line would go in at the start of
        // the text.
        text3->moveCursor(QTextCursor::End);
        QTest::keyClick(text3, Qt::Key_Return);
        QTest::keyClicks(text3, "Aggiunta");
        QTest::mouseClick(dialog.findChild<QToolButton*>("copy3"), Qt::LeftButton);
        QCOMPARE(clipboard.text(), texts[2] + "\rAggiunta");
        QCOMPARE(prompter.notices().size(), 2);
        QCOMPARE(prompter.notices().last().text, QStringLiteral("Dati copiati negli appunti ..."));
        QCOMPARE(prompter.notices().last().timeoutMs, 2000);
        QTest::mouseClick(dialog.findChild<QPushButton*>("exit"), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
    }
    // Opened again, the texts are built afresh from the card, which the window never changed.
    CardCopyDialog again({session, place.infoBase(), prompter}, clipboard);
    QCOMPARE(again.findChild<QPlainTextEdit*>("text3")->toPlainText(), withLineFeeds(texts[2]));
    QVERIFY(!place.cards().hasChanges());
    QVERIFY(prompter.verifyDone());
}

// A backup folder equal to ibpath, letter case and outer blanks aside, is moved to a MORVANE
// folder below it; a different or empty one stays as it is.
void CardCopyTest::closingCheck_data() {
    QTest::addColumn<QString>("ibpath");
    QTest::addColumn<QString>("ibbackup");
    QTest::addColumn<QString>("stored");
    const QString sep = QDir::separator();
    const QString ib = QDir::toNativeSeparators("/srv/ib/");
    // With / as separator, /srv/ib/ becomes /srv/ib//MORVANE/: the folder keeps its closing
    // separator and another is added before the name.
    QTest::newRow("same folder") << ib << ib << ib + sep + "MORVANE" + sep;
    // The result keeps the capitals of ibbackup and loses its outer blanks: "  /SRV/IB/ " gives
    // /SRV/IB//MORVANE/.
    QTest::newRow("letter case and blanks") << ib << "  " + ib.toUpper() + " " << ib.toUpper() + sep + "MORVANE" + sep;
    QTest::newRow("another folder") << ib << QDir::toNativeSeparators("/srv/copia/")
                                    << QDir::toNativeSeparators("/srv/copia/");
    QTest::newRow("no backup folder") << ib << ""
                                      << "";
}

void CardCopyTest::closingCheck() {
    QFETCH(QString, ibpath);
    QFETCH(QString, ibbackup);
    QFETCH(QString, stored);
    test::Workplace place;
    QVERIFY(place.open());
    Table* memory = place.infoBase().memory();
    // Committed before the window opens, so the hasChanges check at the end can only report
    // changes the window left behind.
    QVERIFY(memory->setValue("ibpath", ibpath) && memory->setValue("ibbackup", ibbackup) && memory->commit());
    Session session;
    TestPrompter prompter;
    FakeClipboard clipboard;
    CardCopyDialog dialog({session, place.infoBase(), prompter}, clipboard);
    dialog.show();
    QTest::mouseClick(dialog.findChild<QPushButton*>("exit"), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    // Read from the file, this proves that the window committed its correction and did not just
    // set it in the table.
    QCOMPARE(storedMemory(place, "ibbackup").toString(), stored);
    QVERIFY(!memory->hasChanges());
}

QTEST_MAIN(CardCopyTest)
#include "test_card_copy.moc"
