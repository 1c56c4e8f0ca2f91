// The call register list through its widgets: the period, typed or picked, the grid of the period's calls,
// Elimina with its question, the commands that need a call, and the commands a session may see.
#include "calls/agenda_model.h"
#include "calls/call_texts.h"
#include "calls/ui/agenda_form.h"
#include "test_call_fixture.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

using namespace zev;
using namespace zev::test;

namespace {

// The list window with its questions and date picker answered from queues. The hooks hold this
// object's address, so a List must stay where it was made. The tests store their calls first,
// because the constructor already builds and shows the form.
struct List {
    CallDesk& d;
    QList<QString> questions;
    QList<int> answers;
    QList<QDate> picked;        // the dates the picker was opened with
    QList<QDate> pickerAnswers;
    std::unique_ptr<AgendaForm> form;

    explicit List(CallDesk& desk) : d(desk) {
        CallHooks hooks;
        hooks.decision = [this](QWidget*, const QString& q) {
            questions << q;
            // An unanswered question is refused, so nothing is deleted unless a test has queued
            // SUCCESS.
            return answers.isEmpty() ? FAIL : answers.takeFirst();
        };
        hooks.pickDate = [this](QWidget*, const QDate& start) {
            picked << start;
            // With nothing queued the picker gives back the date it was opened with. A queued
            // QDate() is a real answer: no date.
            return pickerAnswers.isEmpty() ? start : pickerAnswers.takeFirst();
        };
        form = std::make_unique<AgendaForm>(nullptr, FormContext{d.session, d.place.infoBase(), d.prompter},
                                            d.place.session(), d.clock, hooks);
        form->resize(1000, 600);
        form->show();
    }
    // Finds a child of the form by object name and type, and gives null when either differs. The
    // default type is enough for visibility and for reading a property.
    template <typename T = QWidget> T* w(const char* name) const { return form->findChild<T*>(QString::fromLatin1(name)); }
    QTableView* grid() const { return w<QTableView>("Grid1"); }
    // Reads the names from the grid's model, row by row, so both the selection of calls and their
    // order are compared.
    QStringList who() const {
        QStringList out;
        for (int r = 0; r < grid()->model()->rowCount(); ++r)
            out << grid()->model()->index(r, AgendaModel::Who).data().toString();
        return out;
    }
    // Selecting the old text lets the first key replace it, and Return hands the bound over. An
    // empty text sends no keys, so the old text stays.
    void typeBound(const char* name, const QString& text) {
        auto* edit = w<QLineEdit>(name);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
};

} // namespace

class TestAgendaForm : public QObject {
    Q_OBJECT
private slots:
    void opensOnTodaysCalls();
    void typedBoundsChangeThePeriod();
    void pickedBoundsChangeThePeriod();
    void deleteAsksWithTheCallsMomentAndName();
    void commandsOnAnEmptyListSaySo();
    void consultOnlySessionOnlyBrowses();
};

void TestAgendaForm::opensOnTodaysCalls() {
    CallDesk d;
    QVERIFY(d.valid);
    // The desk's day is 22-12-2026: at(21, 18) is the evening before and at(22, 9, 15) is 09:15 of
    // the day itself. Calls on both sides of the day show that the two bounds shut them out.
    d.addCall(at(21, 18), QStringLiteral("IERI"), 0, QStringLiteral("Non compare"));
    d.addCall(at(22, 9, 15), QStringLiteral("OGGI"), 0, QStringLiteral("Prima riga\nseconda riga"));
    d.addCall(at(23, 9), QStringLiteral("DOMANI"));
    List l(d);
    QCOMPARE(l.w<QLineEdit>("dal")->text(), QStringLiteral("22-12-2026"));
    QCOMPARE(l.w<QLineEdit>("al")->text(), QStringLiteral("22-12-2026"));
    QCOMPARE(l.who(), QStringList{QStringLiteral("OGGI")});
    QAbstractItemModel* m = l.grid()->model();
    QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral(" Quando "));
    QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral(" Chi"));
    QCOMPARE(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral(" Cosa"));
    QCOMPARE(m->headerData(3, Qt::Horizontal).toString(), QStringLiteral(" Note"));
    QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("22-12-2026 09:15:00 AM"));
    // The line break stays in the cell's text, which is why the rows need the height checked next.
    QCOMPARE(m->index(0, 2).data().toString(), QStringLiteral("Prima riga\nseconda riga"));
    // Rows for several lines; columns that stay where they are.
    QVERIFY(l.grid()->rowHeight(0) >= 3 * l.grid()->fontMetrics().lineSpacing());
    QVERIFY(!l.grid()->horizontalHeader()->sectionsMovable());
    // A header section that is not Interactive cannot be resized by dragging.
    for (int c = 0; c < 4; ++c) QVERIFY(l.grid()->horizontalHeader()->sectionResizeMode(c) != QHeaderView::Interactive);
    // The first row is current from the start, so a command has a call to work on without a click.
    QCOMPARE(l.grid()->currentIndex().row(), 0);
    QCOMPARE(l.w("title")->property("text").toString(), QStringLiteral("Registro Telefonate, ..."));
    QCOMPARE(l.w("version")->property("text").toString(), QStringLiteral("Versione 2.3 - Ult. Agg.: 05/04/2013"));
    d.prompter.verifyDone();
}

void TestAgendaForm::typedBoundsChangeThePeriod() {
    CallDesk d;
    QVERIFY(d.valid);
    d.addCall(at(20, 9), QStringLiteral("VENTI"));
    d.addCall(at(22, 9), QStringLiteral("OGGI"));
    List l(d);
    l.typeBound("dal", QStringLiteral("20-12-2026"));
    // Both ends belong to the period: from the 20th to the 22nd takes in the calls of both days,
    // the earlier one first.
    QCOMPARE(l.who(), (QStringList{QStringLiteral("VENTI"), QStringLiteral("OGGI")}));
    // A text that is no date is refused and the bound stays.
    d.prompter.expect(PromptIcon::Stop, QStringLiteral("ATTENZIONE !!!"), QString::fromUtf8(call_texts::kBadDate));
    // Written in the right pattern, but February 2026 has 28 days, so the text names no date.
    l.typeBound("al", QStringLiteral("31-02-2026"));
    QCOMPARE(l.w<QLineEdit>("al")->text(), QStringLiteral("22-12-2026"));
    // The refused text left the period alone, so the same two calls are listed.
    QCOMPARE(l.who().size(), 2);
    // An emptied bound is open.
    l.typeBound("dal", QString());
    // The empty typing above sent no characters, so the field is cleared directly and Return then
    // hands over an empty bound.
    l.w<QLineEdit>("dal")->clear();
    QTest::keyClick(l.w<QLineEdit>("dal"), Qt::Key_Return);
    QCOMPARE(l.who().size(), 2);
    // With no lower bound, the upper one alone decides: the call of the 20th stays and that of the
    // 22nd goes.
    l.typeBound("al", QStringLiteral("21-12-2026"));
    QCOMPARE(l.who(), QStringList{QStringLiteral("VENTI")});
    // From the 22nd to the 21st is a period that ends before it starts. It is taken as typed and
    // holds no call.
    l.typeBound("dal", QStringLiteral("22-12-2026"));
    QCOMPARE(l.who(), QStringList());
    QVERIFY(d.prompter.verifyDone());
}

void TestAgendaForm::pickedBoundsChangeThePeriod() {
    CallDesk d;
    QVERIFY(d.valid);
    // The last argument of at() is the month, so this call falls on 1 November, far outside the
    // period shown at first.
    d.addCall(at(1, 9, 0, 0, 11), QStringLiteral("NOVEMBRE"));
    d.addCall(at(22, 9), QStringLiteral("OGGI"));
    List l(d);
    // Taken in order: the first date answers the lower bound's button, the null date the upper
    // one's.
    l.pickerAnswers = {QDate(2026, 11, 1), QDate()};
    l.w<QToolButton>("Sel_cdal")->click();
    // The picker starts from the date the bound holds at that moment, here the desk's day.
    QCOMPARE(l.picked, QList<QDate>{QDate(2026, 12, 22)});
    QCOMPARE(l.w<QLineEdit>("dal")->text(), QStringLiteral("01-11-2026"));
    QCOMPARE(l.who(), (QStringList{QStringLiteral("NOVEMBRE"), QStringLiteral("OGGI")}));
    // The picker giving back no date leaves the bound empty: open.
    l.w<QToolButton>("Sel_cal")->click();
    QCOMPARE(l.w<QLineEdit>("al")->text(), QString());
    QCOMPARE(l.who().size(), 2);
    QCOMPARE(l.w<QToolButton>("Sel_cal")->toolTip(), QStringLiteral(" Seleziona Data"));
}

void TestAgendaForm::deleteAsksWithTheCallsMomentAndName() {
    CallDesk d;
    QVERIFY(d.valid);
    d.addCall(at(22, 9), QStringLiteral("PRIMO"));
    const qint64 second = d.addCall(at(22, 15, 30), QStringLiteral("SECONDO"));
    // The title and first name are written into the stored record by its number, so that the
    // question has all three parts of the name to show.
    QVERIFY(d.calls().gotoRid(second));
    d.calls().setValue(QStringLiteral("titolo"), QStringLiteral("Avv."));
    d.calls().setValue(QStringLiteral("nome"), QStringLiteral("Rita"));
    QVERIFY(d.calls().commit());
    List l(d);
    // Row 1 is the later call, SECONDO; the question must speak of the selected row and not of the
    // first.
    l.grid()->selectRow(1);
    l.answers = {FAIL};
    l.w<QAbstractButton>("KillEntity")->click();
    // The moment is on a twelve-hour clock, 15:30 as 03:30 PM, and the name runs title, surname,
    // first name.
    QCOMPARE(l.questions, QStringList{QStringLiteral("Conferma l'eliminazione della voce selezionata ? \r"
                                                     "22-12-2026 03:30:00 PM - Avv. SECONDO Rita")});
    // Refused, so both calls are still stored.
    QCOMPARE(d.stored(QStringLiteral("cagenda")), qint64(2));
    // Selected again, so that the second attempt does not depend on where the refusal left the
    // selection.
    l.grid()->selectRow(1);
    l.answers = {SUCCESS};
    l.w<QAbstractButton>("KillEntity")->click();
    QCOMPARE(l.who(), QStringList{QStringLiteral("PRIMO")});
    QCOMPARE(d.stored(QStringLiteral("cagenda")), qint64(1));
    // The deleted row was the last one, and the current row moves to the one that remains.
    QCOMPARE(l.grid()->currentIndex().row(), 0);
    d.prompter.verifyDone();
}

void TestAgendaForm::commandsOnAnEmptyListSaySo() {
    CallDesk d;
    QVERIFY(d.valid);
    // A call of another day: the register holds something, but the period shown does not, and the
    // commands go by the period.
    d.addCall(at(20, 9), QStringLiteral("ALTRO"));
    List l(d);
    QCOMPARE(l.who(), QStringList());
    for (const char* name : {"ModifyEntity", "KillEntity"}) {
        // The message is announced before the click, because the prompter is called while the
        // click is being handled.
        d.prompter.expect(PromptIcon::Stop, QStringLiteral("ATTENZIONE !!!"), QString::fromUtf8(call_texts::kNoCall));
        l.w<QAbstractButton>(name)->click();
    }
    // The check for a call comes before the confirmation, so nothing was asked.
    QVERIFY(l.questions.isEmpty());
    QCOMPARE(d.stored(QStringLiteral("cagenda")), qint64(1));
    QVERIFY(d.prompter.verifyDone());
}

void TestAgendaForm::consultOnlySessionOnlyBrowses() {
    CallDesk d;
    QVERIFY(d.valid);
    d.addCall(at(20, 9), QStringLiteral("VENTI"));
    // Set before the list is made; further down, a second list is made for the second set of
    // rights.
    d.session.gs_viewonly = true;
    List l(d);
    for (const char* name : {"NewEntity", "ModifyEntity", "KillEntity"}) QVERIFY(!l.w(name)->isVisible());
    // Changing the period is browsing, so it works without any right to change calls.
    l.typeBound("dal", QStringLiteral("20-12-2026"));
    QCOMPARE(l.who(), QStringList{QStringLiteral("VENTI")});
    // A double click, which modifies elsewhere, opens nothing.
    QTest::mouseDClick(l.grid()->viewport(), Qt::LeftButton, {}, l.grid()->visualRect(l.grid()->model()->index(0, 1)).center());
    // A modify card would be a modal window, so none may be active after the double click.
    QVERIFY(!QApplication::activeModalWidget());
    // With the rights of a user who may only add.
    d.session.gs_viewonly = false;
    d.session.gs_modify = false;
    d.session.gs_kill = false;
    // Each command follows its own right: with modify and kill taken away, adding is still
    // offered.
    List user(d);
    QVERIFY(user.w("NewEntity")->isVisible());
    QVERIFY(!user.w("ModifyEntity")->isVisible());
    QVERIFY(!user.w("KillEntity")->isVisible());
}

QTEST_MAIN(TestAgendaForm)
#include "test_agenda_form.moc"
