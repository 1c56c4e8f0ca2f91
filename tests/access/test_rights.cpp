// The rights string and the roles.
#include "access/rights.h"

#include <QTest>

using namespace zev;

// A rights string is read by position, counted from 1, and only the character '1' grants. The
// tests cover reading it, writing it from the check boxes and the role names kept beside it.
class TestRights : public QObject {
    Q_OBJECT

private slots:
    void derivation_data();
    void derivation();
    void defaultGrantsNothing();
    void laterPositions();
    void buildFromCheckBoxes_data();
    void buildFromCheckBoxes();
    void captions();
    void roles();
    void administratorRole_data();
    void administratorRole();
    void storedRole_data();
    void storedRole();
};

void TestRights::derivation_data() {
    QTest::addColumn<QString>("rights");
    QTest::addColumn<bool>("canAdd");
    QTest::addColumn<bool>("canModify");
    QTest::addColumn<bool>("canDelete");

    QTest::newRow("empty") << "" << false << false << false;
    QTest::newRow("only position 1") << "1" << true << false << false;
    // A string that ends early is allowed: position 3 does not exist here, so deleting is not
    // granted.
    QTest::newRow("short") << "11" << true << true << false;
    QTest::newRow("first three") << "111" << true << true << true;
    QTest::newRow("alternating") << "0101010101" << false << true << false;
    QTest::newRow("blank in between") << "1 1" << true << false << true;
    // The string must not be trimmed before reading. The blank holds position 1, so adding is
    // refused, and the two ones stay at 2 and 3.
    QTest::newRow("leading blank shifts nothing") << " 11" << false << true << true;
    // Y, X and T sit in the first three positions and grant nothing; the ones after them belong to
    // other positions.
    QTest::newRow("other marks are no grant") << "YXT1111111" << false << false << false;
    QTest::newRow("full") << "111111    " << true << true << true;
}

void TestRights::derivation() {
    QFETCH(QString, rights);
    QFETCH(bool, canAdd);
    QFETCH(bool, canModify);
    QFETCH(bool, canDelete);
    const Rights r = Rights::fromString(rights);
    QCOMPARE(r.canAdd, canAdd);
    QCOMPARE(r.canModify, canModify);
    QCOMPARE(r.canDelete, canDelete);
}

void TestRights::defaultGrantsNothing() {
    const Rights r;
    QVERIFY(!r.canAdd && !r.canModify && !r.canDelete);
}

void TestRights::laterPositions() {
    // Positions 1 to 4 are zero, 5 and 6 are one. SeeReserved and NotesAndDeadlines are therefore
    // granted, PrintReports and Insert are not.
    const QString rights = QStringLiteral("000011");
    QVERIFY(!hasRight(rights, Right::PrintReports));
    QVERIFY(hasRight(rights, Right::SeeReserved));
    QVERIFY(!hasRight(rights, Right::Insert));
    QVERIFY(hasRight(rights, Right::NotesAndDeadlines));
    // Five characters have no position 6, so the right is refused even though everything present
    // is granted.
    QVERIFY(!hasRight(QStringLiteral("11111"), Right::NotesAndDeadlines));
}

void TestRights::buildFromCheckBoxes_data() {
    QTest::addColumn<QList<bool>>("boxes");
    QTest::addColumn<QString>("expected");

    QTest::newRow("none") << QList<bool>{false, false, false, false, false, false} << "000000    ";
    QTest::newRow("first only") << QList<bool>{true, false, false, false, false, false} << "100000    ";
    QTest::newRow("last only") << QList<bool>{false, false, false, false, false, true} << "000001    ";
    // Boxes 1, 3, 4 and 6 are ticked, giving 101101, and four blanks fill the string up to ten
    // characters.
    QTest::newRow("mixed") << QList<bool>{true, false, true, true, false, true} << "101101    ";
}

void TestRights::buildFromCheckBoxes() {
    QFETCH(QList<bool>, boxes);
    QFETCH(QString, expected);
    std::array<bool, kNamedRights> granted{};
    // std::copy does not check the size of the target, so a row must not have more than
    // kNamedRights boxes. A shorter row would fail in boxes.at below.
    std::copy(boxes.cbegin(), boxes.cend(), granted.begin());
    const QString rights = rightsString(granted);
    QCOMPARE(rights, expected);
    // What is written is read back as the same six rights.
    for (int position = 1; position <= kNamedRights; ++position)
        QCOMPARE(hasRight(rights, static_cast<Right>(position)), boxes.at(position - 1));
}

void TestRights::captions() {
    // The order is part of the contract: a caption's place in the list is the position of its
    // right, so "Visione Dati Riservati", fifth here, belongs to position 5.
    QCOMPARE(rightCaptions(), QStringList({"Inserimento Dati", "Variazione Dati", "Eliminazione", "Stampa Reports",
                                           "Visione Dati Riservati", "Ins. Note/Scadenze"}));
    QCOMPARE(fullRightsString(), QStringLiteral("111111    "));
}

void TestRights::roles() {
    QCOMPARE(roleNames(), QStringList({"AMMINISTRATORE", "UTENTE OPERATIVO", "CONSULTAZIONE", "SUPER UTENTE"}));
    // The offered names are the plain ones in the same order, filled with blanks to a common
    // width: AMMINISTRATORE has 14 letters and gets 3 blanks, CONSULTAZIONE has 13 and gets 4,
    // which makes 17 for both.
    QCOMPARE(isl_ruoli(),
             QStringList({"AMMINISTRATORE   ", "UTENTE OPERATIVO ", "CONSULTAZIONE    ", "SUPER UTENTE     "}));
    for (const QString& offered : isl_ruoli())
        QCOMPARE(offered.size(), kRoleWidth);
}

void TestRights::administratorRole_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("administrator");

    QTest::newRow("as offered") << "AMMINISTRATORE   " << true;
    QTest::newRow("as stored") << "AMMINISTRATORE" << true;
    // Outer blanks and case do not matter, so the padded and the plain form name the same role.
    QTest::newRow("lower case, blanks") << "  amministratore " << true;
    // Despite its name, the super user does not count as an administrator.
    QTest::newRow("super user") << "SUPER UTENTE" << false;
    QTest::newRow("operating user") << "UTENTE OPERATIVO " << false;
    // The whole name has to match: one letter less, or the extra 2 in the next row, is another
    // role.
    QTest::newRow("prefix only") << "AMMINISTRATOR" << false;
    QTest::newRow("longer") << "AMMINISTRATORE2" << false;
    QTest::newRow("empty") << "" << false;
}

void TestRights::administratorRole() {
    QFETCH(QString, role);
    QFETCH(bool, administrator);
    QCOMPARE(isAdministratorRole(role), administrator);
}

void TestRights::storedRole_data() {
    QTest::addColumn<QString>("offered");
    QTest::addColumn<QString>("stored");

    const QStringList names = roleNames();
    const QStringList offered = isl_ruoli();
    // The rows pair the two lists by index, which works only while roleNames and isl_ruoli keep
    // the same order.
    for (int i = 0; i < names.size(); ++i)
        QTest::newRow(qPrintable(names.at(i))) << offered.at(i) << names.at(i);
    // This text has neither the case nor the width of an offered name, so roleFromOffered must
    // trim and raise it rather than look it up as it stands.
    QTest::newRow("lower case") << "super utente  "
                                << "SUPER UTENTE";
}

void TestRights::storedRole() {
    QFETCH(QString, offered);
    QFETCH(QString, stored);
    QCOMPARE(roleFromOffered(offered), stored);
}

// No application object is needed here either, and the .moc include again has to follow the class.
QTEST_APPLESS_MAIN(TestRights)
#include "test_rights.moc"
