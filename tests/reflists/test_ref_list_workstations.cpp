// Two workstations as two processes on one information base: a row modified here while the other deletes it,
// and a row the other adds, which the card form here offers after its next refresh.
#include "cards/ui/card_form.h"
#include "ref_list_fixture.h"
#include "support/fakes.h"

#include <QComboBox>

using namespace zev;
using namespace zev::test;

Q_DECLARE_METATYPE(zev::RefList)

namespace {

void bothLists() {
    QTest::addColumn<RefList>("list");
    QTest::newRow("usm_category") << RefList::Category;
    QTest::newRow("usm_classify") << RefList::Classify;
}

QStringList choices(const QComboBox* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->itemText(i);
    return out;
}

} // namespace

class TestRefListWorkstations : public QObject {
    Q_OBJECT
private slots:
    void rowDeletedElsewhereIsNotMadeAgain_data() { bothLists(); }
    void rowDeletedElsewhereIsNotMadeAgain();
    void cardFormOffersWhatTheOtherAdded();
};

void TestRefListWorkstations::rowDeletedElsewhereIsNotMadeAgain() {
    QFETCH(RefList, list);
    ListDesk d(list);
    QVERIFY(d.valid);
    d.addRow(QStringLiteral("A1"), QStringLiteral("PRIMA"));
    d.addRow(QStringLiteral("B2"), QStringLiteral("SECONDA"));
    d.open();
    d.clickRow(1);
    d.click(QStringLiteral("ModifyEntity"));
    d.type(QStringLiteral("Codice"), QStringLiteral("B3"));
    d.type(QStringLiteral("ALabel"), QStringLiteral("cambiata"));
    const QStringList other =
        runWorker({QStringLiteral("refdelete"), d.place.infoFolder(), refListTraits(list).table, QStringLiteral("b2")});
    QCOMPARE(other, QStringList{QStringLiteral("DELETED")});
    // No message, and no row made again under either code.
    d.click(QStringLiteral("Confirm"));
    QVERIFY(d.prompter.verifyDone());
    QCOMPARE(d.prompter.prompts().size(), 0);
    QCOMPARE(d.dialog->editor().state(), ListState::Looking);
    QCOMPARE(d.place.session().depth(), 0);
    QCOMPARE(d.stored(), QStringList{"A1|PRIMA"});
    QCOMPARE(d.grid()->rowCount(), 1);
    QCOMPARE(d.text(QStringLiteral("Codice")).trimmed(), QStringLiteral("A1"));
}

void TestRefListWorkstations::cardFormOffersWhatTheOtherAdded() {
    Workplace place;
    QVERIFY(place.open());
    place.addCard(QStringLiteral("ROSSI"), QStringLiteral("Mario"), QStringLiteral("VECCHIA"));
    Session session;
    session.gs_username = QStringLiteral("ROSSI");
    session.gs_infopath = place.infoFolder();
    TestPrompter prompter;
    FakeClock clock;
    CardForm form(nullptr, session, place.infoBase(), place.session(), prompter, clock, {});
    form.show();
    auto* category = form.findChild<QComboBox*>(QStringLiteral("categoria"));
    auto* classA = form.findChild<QComboBox*>(QStringLiteral("classea"));
    QVERIFY(category && classA);
    QVERIFY(!choices(category).contains(QStringLiteral("NUOVA CATEGORIA")));

    QCOMPARE(runWorker({QStringLiteral("refadd"), place.infoFolder(), QStringLiteral("category"), QStringLiteral("NC"),
                        QStringLiteral("nuova categoria")}),
             QStringList{QStringLiteral("ADDED")});
    QCOMPARE(runWorker({QStringLiteral("refadd"), place.infoFolder(), QStringLiteral("classify"), QStringLiteral("K1"),
                        QStringLiteral("classe uno")}),
             QStringList{QStringLiteral("ADDED")});
    form.refreshCard();
    QVERIFY(choices(category).contains(QStringLiteral("NUOVA CATEGORIA")));
    QVERIFY(choices(classA).contains(QStringLiteral("CLASSE UNO")));
    // The card keeps the text it was given, though no category holds it.
    QCOMPARE(category->currentText(), QStringLiteral("VECCHIA"));
    QVERIFY(prompter.verifyDone());
}

QTEST_MAIN(TestRefListWorkstations)
#include "test_ref_list_workstations.moc"
