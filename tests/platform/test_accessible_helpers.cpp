// The names the forms give their controls: a caption without its access-key marks and colon, an event row's field
// by event and column, an empty cell by its column; and what a screen reader then reads of them.
#include "cards/ui/slot_grid.h"
#include "platform/ui/accessible_names.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

using namespace zev;

class TestAccessibleHelpers : public QObject {
    Q_OBJECT
private slots:
    void nameFromCaption_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("name");
        QTest::newRow("access key") << "&Codice" << "Codice";
        QTest::newRow("blanks and colon") << " Descrizione : " << "Descrizione";
        QTest::newRow("literal ampersand") << "Tom && Jerry" << "Tom & Jerry";
        QTest::newRow("key only") << "Alt+&X" << "Alt+X";
        QTest::newRow("empty") << "" << "";
    }
    void nameFromCaption() {
        QFETCH(QString, caption);
        QFETCH(QString, name);
        QCOMPARE(zev::nameFromCaption(caption), name);
    }

    // A field is named by its label, which moves the focus to it; its tool tip is its description, not its name.
    void aLabelNamesItsField() {
        QWidget form;
        auto* label = new QLabel(QStringLiteral("&Cognome:"), &form);
        auto* field = new QLineEdit(&form);
        field->setToolTip(QStringLiteral("In maiuscolo"));
        nameByLabel(label, field);
        QCOMPARE(label->buddy(), field);
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(field);
        QCOMPARE(read->text(QAccessible::Name), QStringLiteral("Cognome"));
        QCOMPARE(read->text(QAccessible::Description), QStringLiteral("In maiuscolo"));
    }

    // The event rows' fields say their event and column, with an en dash between them.
    void eventRowFieldsSayEventAndColumn_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("name");
        QTest::newRow("persons") << "np03" << QString::fromUtf8("Evento 3 \u2013 Persone");
        QTest::newRow("date") << "de10" << QString::fromUtf8("Evento 10 \u2013 Data");
        QTest::newRow("date picker") << "Sel_de01" << QString::fromUtf8("Evento 1 \u2013 Seleziona data");
        QTest::newRow("confirmed no") << "cn05" << QString::fromUtf8("Evento 5 \u2013 Conferma NO");
        QTest::newRow("mail list") << "ml06" << QString::fromUtf8("Evento 6 \u2013 Crea la Mail List");
    }
    void eventRowFieldsSayEventAndColumn() {
        QFETCH(QString, field);
        QFETCH(QString, name);
        SlotGrid grid(QString{});
        auto* w = grid.findChild<QWidget*>(field);
        QVERIFY(w);
        QCOMPARE(QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name), name);
    }

    // The invitation box is captioned with the event's name, which its name carries beside the event's number.
    void invitationSaysTheEventsName() {
        SlotGrid grid(QString{});
        grid.setEventNames({QStringLiteral("Festa della Repubblica")});
        QCOMPARE(grid.findChild<QWidget*>(QStringLiteral("e01"))->accessibleName(),
                 QString::fromUtf8("Evento 1 \u2013 Invitato: Festa della Repubblica"));
        QCOMPARE(grid.findChild<QWidget*>(QStringLiteral("e02"))->accessibleName(),
                 QString::fromUtf8("Evento 2 \u2013 Invitato"));
    }

    // A grid's cell is read by its text; an empty one says its column.
    void emptyCellsSayTheirColumn() {
        QTableWidget grid(1, 2);
        grid.setHorizontalHeaderLabels({QStringLiteral(" Codice"), QStringLiteral(" Descrizione")});
        grid.setItem(0, 0, new QTableWidgetItem(QStringLiteral("A1")));
        nameEmptyCells(&grid);
        QCOMPARE(grid.item(0, 0)->data(Qt::AccessibleTextRole), QVariant());
        QCOMPARE(grid.item(0, 1)->data(Qt::AccessibleTextRole).toString(), QStringLiteral("Descrizione (vuoto)"));
    }
};

QTEST_MAIN(TestAccessibleHelpers)
#include "test_accessible_helpers.moc"
