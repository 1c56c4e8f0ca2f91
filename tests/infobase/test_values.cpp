// What the store takes as a text value, the same on a folder and on a server: no control character but tab, CR
// and LF, and no more characters than the field holds. A value it does not take is refused at the commit with the
// field named, and nothing of it is stored or cut.
#include "core/save_messages.h"
#include "infobase/tables/value_rules.h"
#include "support/workplace.h"

#include <QDir>
#include <QTest>

using namespace zev;

namespace {

QString withControl(const char* before, char16_t control, const char* after) {
    return QString::fromUtf8(before) + QChar(control) + QString::fromUtf8(after);
}

} // namespace

class TestValues : public QObject {
    Q_OBJECT
private slots:
    void refusedAtTheCommit_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("reason");
        QTest::newRow("NUL in a text") << "cognome" << withControl("ROS", 0, "SI")
                                       << "Motivo: il campo cognome contiene un carattere di controllo (codice 0) alla "
                                          "posizione 4, che non si può registrare.";
        QTest::newRow("NUL in a memo") << "note" << withControl("riga uno\n", 0, "") << "codice 0";
        QTest::newRow("escape") << "nome" << withControl("", 0x1b, "MARIO") << "codice 27";
        QTest::newRow("surname one too long") << "cognome" << QString(36, QLatin1Char('A'))
                                              << "Motivo: il campo cognome ammette al massimo 35 caratteri, il valore ne ha 36.";
        QTest::newRow("event note too long") << "nt03" << QString(41, QChar(u'è')) << "al massimo 40 caratteri";
    }
    // Added or changed, inside a transaction or not: refused at the commit, the buffer kept for the user to correct,
    // and storage as it was.
    void refusedAtTheCommit() {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, reason);
        test::Workplace w;
        QVERIFY(w.open());
        const qint64 number = w.addCard(QStringLiteral("BIANCHI"), QStringLiteral("ANNA"));
        Table& cards = w.cards();
        cards.setOrder(QStringLiteral("v0"));
        QVERIFY(cards.seek(number));
        const QString stored = cards.value(field).toString();
        for (const bool inTransaction : {false, true}) {
            if (inTransaction) w.session().begin();
            // A new card.
            cards.append();
            cards.setValue(QStringLiteral("cognome"), QStringLiteral("NUOVO"));
            cards.setValue(field, value);
            DbResult r = cards.commit();
            QCOMPARE(r.kind, DbResult::Kind::Refused);
            QCOMPARE(r.field, field);
            QCOMPARE(r.table, QStringLiteral("contatto"));
            QVERIFY2(saveFailureMessage(SaveOperation::Addition, r).contains(reason), qPrintable(failureReason(r)));
            QCOMPARE(cards.value(field).toString(), value);
            QVERIFY(cards.hasChanges());
            cards.revert();
            // A stored card.
            QVERIFY(cards.seek(number));
            cards.setValue(field, value);
            r = cards.commit();
            QCOMPARE(r.kind, DbResult::Kind::Refused);
            QCOMPARE(cards.value(field).toString(), value);
            cards.revert();
            if (inTransaction) QVERIFY(w.session().end());
        }
        test::Station other(w.infoFolder());
        QCOMPARE(other.table(QStringLiteral("contatto")).count(), 1);
        QCOMPARE(other.storedCard(number, QStringLiteral("cognome")).toString(), QStringLiteral("BIANCHI"));
        QCOMPARE(other.storedCard(number, field).toString(), stored);
        // A change of every row is refused the same way.
        const DbResult all = cards.updateAll(Filter(), {{QStringLiteral("nt03"), value + QString(41, QLatin1Char('x'))}});
        QCOMPARE(all.kind, DbResult::Kind::Refused);
        QCOMPARE(all.field, QStringLiteral("nt03"));
        QCOMPARE(other.storedCard(number, QStringLiteral("nt03")).toString(), QString());
    }

    // What the store takes it keeps as it was given, on either store: the full width, accents, tab, CR and LF.
    void keptAsGiven() {
        test::Workplace w;
        QVERIFY(w.open());
        const QString surname = QString(34, QChar(u'Ò')) + QLatin1Char('Z');
        const QString note = QStringLiteral("uno\tdue\r\ntre\rquattro\n");
        const qint64 number = w.addCard({{QStringLiteral("cognome"), surname}, {QStringLiteral("note"), note}});
        QVERIFY(number > 0);
        test::Station other(w.infoFolder());
        QCOMPARE(other.storedCard(number, QStringLiteral("cognome")).toString(), surname);
        QCOMPARE(other.storedCard(number, QStringLiteral("note")).toString(), note);
    }

    // The folder of the base goes away under an open session (a share that was disconnected): a commit says the
    // base is out of reach, not read-only, keeps the change in its buffer, and stores it once the folder is back.
    void vanishedFolderIsOutOfReach() {
        test::Workplace w;
        if (w.onServer()) QSKIP("a server that goes away is infobase.test_server's serverGoneMidSession");
        QVERIFY(w.open());
        const qint64 number = w.addCard(QStringLiteral("ROSSI"), QStringLiteral("ANNA"));
        Table& cards = w.cards();
        cards.setOrder(QStringLiteral("v0"));
        QVERIFY(cards.seek(number));
        const QString folder = w.root() + QStringLiteral("ib");
        const QString away = w.root() + QStringLiteral("ib-scollegata");
        QVERIFY(QDir().rename(folder, away));
        cards.setValue(QStringLiteral("citta"), QStringLiteral("ROMA"));
        const DbResult r = cards.commit();
        QCOMPARE(r.kind, DbResult::Kind::CannotOpen);
        QVERIFY2(failureReason(r).contains(QStringLiteral("non è raggiungibile")), qPrintable(failureReason(r)));
        QVERIFY(cards.hasChanges());
        QVERIFY(QDir().rename(away, folder));
        QVERIFY(cards.commit());
        test::Station other(w.infoFolder());
        QCOMPARE(other.storedCard(number, QStringLiteral("citta")).toString(), QStringLiteral("ROMA"));
    }

    // A value stored before the rule (by an older program) does not stop a change of another field of its row.
    void oldValueDoesNotStopAnotherField() {
        const TableDef& def = schema::contatto();
        Row before(&def);
        before.set(QStringLiteral("cognome"), QString(40, QLatin1Char('X')));
        Row after = before;
        after.set(QStringLiteral("citta"), QStringLiteral("ROMA"));
        QVERIFY(values::checkRow(def, after, &before));
        QCOMPARE(values::checkRow(def, after).field, QStringLiteral("cognome"));
    }
};

QTEST_GUILESS_MAIN(TestValues)
#include "test_values.moc"
