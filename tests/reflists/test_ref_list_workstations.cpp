// Two workstations as two processes on one information base: a row modified here while the other deletes it,
// and rows the other adds, renames and deletes, which the card form here offers after its next refresh and a
// print dialog as soon as it opens.
#include "cards/ui/card_form.h"
#include "printing/print_dialog_fixture.h"
#include "printing/ui/contacts_print_dialog.h"
#include "ref_list_fixture.h"
#include "support/fakes.h"

#include <QComboBox>

using namespace zev;
using namespace zev::test;
using zev::testing::PrintDesk;

namespace {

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
    void codeTakenElsewhereMeanwhileIsRefused_data() { bothLists(); }
    void codeTakenElsewhereMeanwhileIsRefused();
    void listsFollowWhatTheOtherChanged();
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

void TestRefListWorkstations::codeTakenElsewhereMeanwhileIsRefused() {
    QFETCH(RefList, list);
    ListDesk d(list);
    QVERIFY(d.valid);
    const RefListTraits& t = refListTraits(list);
    d.addRow(QStringLiteral("A1"), QStringLiteral("PRIMA"));
    d.open();
    // The other workstation stores the code while this one is typing it.
    d.click(QStringLiteral("AddEntity"));
    d.type(QStringLiteral("Codice"), QStringLiteral("nw"));
    QCOMPARE(runWorker({"refadd", d.place.infoFolder(), t.table, "NW", "loro"}), QStringList{"ADDED"});
    d.prompter.expect(PromptIcon::Stop, QStringLiteral("ATTENZIONE !!!"), t.addedCodePresent);
    d.click(QStringLiteral("Confirm"));
    QVERIFY(d.prompter.verifyDone());
    QCOMPARE(d.dialog->editor().state(), ListState::Adding);
    d.click(QStringLiteral("Annul"));
    // The same for a change of code.
    d.click(QStringLiteral("ModifyEntity"));
    d.type(QStringLiteral("Codice"), QStringLiteral("b2"));
    QCOMPARE(runWorker({"refadd", d.place.infoFolder(), t.table, "B2", "altra"}), QStringList{"ADDED"});
    d.prompter.expect(PromptIcon::Stop, QStringLiteral("ATTENZIONE !!!"), t.changedCodePresent);
    d.click(QStringLiteral("Confirm"));
    QVERIFY(d.prompter.verifyDone());
    QCOMPARE(d.dialog->editor().state(), ListState::Editing);
    d.click(QStringLiteral("Annul"));
    QCOMPARE(d.stored(), (QStringList{"A1|PRIMA", "B2|ALTRA", "NW|LORO"}));
    QCOMPARE(d.place.session().depth(), 0);
}

void TestRefListWorkstations::listsFollowWhatTheOtherChanged() {
    PrintDesk desk;
    test::Workplace& place = desk.place;
    const qint64 card = place.addCard(QStringLiteral("ROSSI"), QStringLiteral("Mario"), QStringLiteral("SPORT"));
    Session session;
    session.gs_username = QStringLiteral("ROSSI");
    session.gs_infopath = place.infoFolder();
    TestPrompter prompter;
    FakeClock clock;
    CardForm form(nullptr, {session, place.infoBase(), prompter}, place.session(), clock, {});
    form.show();
    auto* category = form.findChild<QComboBox*>(QStringLiteral("categoria"));
    auto* classA = form.findChild<QComboBox*>(QStringLiteral("classea"));
    QVERIFY(category && classA);
    QCOMPARE(choices(category), (QStringList{"", "ASSOCIAZIONI", "CULTURA", "SPORT"}));
    // What the card form and a print dialog opened now offer (the same set), categories then classes.
    QStringList printed;
    const auto offered = [&] {
        form.refreshCard();
        ContactsPrintDialog dialog(nullptr, desk.context());
        const QStringList inCard = choices(category).mid(1) + QStringList{QStringLiteral("|")} + choices(classA).mid(1);
        QStringList categories = choices(dialog.findChild<QComboBox*>(QStringLiteral("categoria")));
        QStringList classes = choices(dialog.findChild<QComboBox*>(QStringLiteral("Classe")));
        categories.sort();
        classes.sort();
        printed = categories + QStringList{QStringLiteral("|")} + classes;
        return inCard;
    };
    const QString folder = place.infoFolder();

    QCOMPARE(runWorker({"refadd", folder, "category", "MUS", "musei"}), QStringList{"ADDED"});
    QCOMPARE(runWorker({"refadd", folder, "classify", "K1", "classe uno"}), QStringList{"ADDED"});
    QCOMPARE(offered(),
             (QStringList{"ASSOCIAZIONI", "CULTURA", "MUSEI", "SPORT", "|", "CLASSE UNO", "PREFETTURA", "SCUOLA"}));
    QCOMPARE(printed, offered());

    QCOMPARE(runWorker({"refrename", folder, "category", "SPO", "sport e tempo libero"}), QStringList{"RENAMED"});
    QCOMPARE(runWorker({"refrename", folder, "classify", "k1", "prima classe"}), QStringList{"RENAMED"});
    // The card form shows the card's own category at the end of its list, as it is no longer among the rows.
    QCOMPARE(offered(), (QStringList{"ASSOCIAZIONI", "CULTURA", "MUSEI", "SPORT E TEMPO LIBERO", "SPORT", "|",
                                     "PREFETTURA", "PRIMA CLASSE", "SCUOLA"}));
    QCOMPARE(printed, (QStringList{"ASSOCIAZIONI", "CULTURA", "MUSEI", "SPORT E TEMPO LIBERO", "|", "PREFETTURA",
                                   "PRIMA CLASSE", "SCUOLA"}));

    QCOMPARE(runWorker({"refdelete", folder, "category", "CUL"}), QStringList{"DELETED"});
    QCOMPARE(runWorker({"refdelete", folder, "classify", "SCU"}), QStringList{"DELETED"});
    QCOMPARE(offered(), (QStringList{"ASSOCIAZIONI", "MUSEI", "SPORT E TEMPO LIBERO", "SPORT", "|", "PREFETTURA",
                                     "PRIMA CLASSE"}));
    QCOMPARE(printed,
             (QStringList{"ASSOCIAZIONI", "MUSEI", "SPORT E TEMPO LIBERO", "|", "PREFETTURA", "PRIMA CLASSE"}));

    // The card keeps the text it was given, though no category holds it any more.
    QCOMPARE(category->currentText(), QStringLiteral("SPORT"));
    Station other(folder);
    QCOMPARE(other.storedCard(card, QStringLiteral("categoria")).toString().trimmed(), QStringLiteral("SPORT"));
    QVERIFY(prompter.verifyDone());
    QVERIFY(desk.prompter.verifyDone());
}

QTEST_MAIN(TestRefListWorkstations)
#include "test_ref_list_workstations.moc"
