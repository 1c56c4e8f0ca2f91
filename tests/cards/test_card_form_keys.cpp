// The card form from the keyboard: Tab walks the fields in the order they stand on screen.
#include "test_card_fixture.h"

#include <QApplication>

using namespace zev;
using namespace zev::test;

namespace {

// The focus chain from `start` onwards, as far as it stays inside `block`.
QList<QWidget*> tabWalk(QWidget* start, QWidget* block) {
    QList<QWidget*> walked;
    start->setFocus(Qt::TabFocusReason);
    for (QWidget* at = QApplication::focusWidget(); at && block->isAncestorOf(at) && !walked.contains(at);
         at = QApplication::focusWidget()) {
        walked << at;
        QTest::keyClick(at, Qt::Key_Tab);
    }
    return walked;
}

// Row by row, left to right: each next widget stands further right on the same line, or on a line below.
QString outOfReadingOrder(const QList<QWidget*>& walked, QWidget* block) {
    constexpr int kSameLine = 10; // pixels between the tops of two controls on one line of the form
    for (int i = 1; i < walked.size(); ++i) {
        const QRect a(walked[i - 1]->mapTo(block, QPoint(0, 0)), walked[i - 1]->size());
        const QRect b(walked[i]->mapTo(block, QPoint(0, 0)), walked[i]->size());
        const bool sameLine = std::abs(a.top() - b.top()) < kSameLine;
        if ((sameLine && b.left() <= a.left()) || (!sameLine && b.top() < a.top()))
            return walked[i - 1]->objectName() + QStringLiteral(" -> ") + walked[i]->objectName();
    }
    return {};
}

QStringList names(const QList<QWidget*>& widgets) {
    QStringList out;
    for (const QWidget* w : widgets)
        out << w->objectName();
    return out;
}

} // namespace

class TestCardFormKeys : public QObject {
    Q_OBJECT
private slots:
    void tabFollowsTheFieldsOnScreen_data();
    void tabFollowsTheFieldsOnScreen();
};

void TestCardFormKeys::tabFollowsTheFieldsOnScreen_data() {
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QStringList>("inOrder"); // some of the stops, in the order they must come
    QTest::newRow("card fields") << "CardFields"
                                 << "cognome"
                                 << QStringList{"cognome", "nome",  "titolo",    "sesso",   "cap",     "citta",
                                                "fax",     "email", "AddToCart", "website", "GoToWeb", "note"};
    QTest::newRow("event block") << "SlotGrid"
                                 << "e01" << QStringList{"e01",  "ce01", "cn01", "np01", "de01", "Sel_de01",
                                                         "nt01", "pr01", "ml01", "e02",  "e10",  "ml10"};
}

void TestCardFormKeys::tabFollowsTheFieldsOnScreen() {
    QFETCH(QString, block);
    QFETCH(QString, first);
    QFETCH(QStringList, inOrder);
    CardDesk d;
    QVERIFY(d.valid);
    d.place.addCard("ROSSI", "Mario");
    d.open();
    QApplication::setActiveWindow(d.form.get());
    QVERIFY(QTest::qWaitForWindowActive(d.form.get()));
    // Every field takes the focus while a card is modified.
    d.click("ModifyEntity");
    QWidget* area = d.widget(block);
    const QList<QWidget*> walked = tabWalk(d.widget(first), area);
    const QStringList stops = names(walked);
    int at = -1;
    for (const QString& name : inOrder) {
        const int next = stops.indexOf(name);
        QVERIFY2(next > at, qPrintable(name + QStringLiteral(" out of place in ") + stops.join(QLatin1Char(' '))));
        at = next;
    }
    const QString wrong = outOfReadingOrder(walked, area);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

QTEST_MAIN(TestCardFormKeys)
#include "test_card_form_keys.moc"
