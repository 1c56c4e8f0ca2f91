// The user editor's record: built by one side and read back by the other through the same codec, at the
// positions the user administration reads.
#include "access/user_record.h"

#include <QTest>

using namespace zev;

// Checks the record from three sides: the raw text at fixed offsets, the round trip through text()
// and fromText(), and the decision confirmUserEditor() takes before a record is handed on. Each
// test builds its own record, so no state passes between them.
class TestUserRecord : public QObject {
    Q_OBJECT
private slots:
    void fieldsStandAtTheirPositions();
    // Qt Test pairs a slot with its table by name: the _data slot supplies the rows and is not run
    // as a test itself. Renaming one without the other leaves QFETCH without its columns.
    void readsBackWhatItWrote_data();
    void readsBackWhatItWrote();
    void statusOnlyRecords_data();
    void statusOnlyRecords();
    void editorConfirmation_data();
    void editorConfirmation();
};

// Reads the text by literal offsets instead of through fromText(), because a field shifted equally
// in writer and reader would still pass the round trip below.
void TestUserRecord::fieldsStandAtTheirPositions() {
    UserEditorRecord r;
    r.status = DialogStatus::Confirmed;
    // The small letters and surrounding blanks are deliberate: the code must be written as
    // "BIANCHI", trimmed and in capitals. The role further down is trimmed too.
    r.userCode = QStringLiteral(" bianchi ");
    r.password = QStringLiteral("SEGRETO");
    r.rights = QStringLiteral("101101");
    r.role = QStringLiteral("  UTENTE OPERATIVO  ");
    r.initials = QStringLiteral("GB");
    r.validFrom = QDate(2021, 1, 2);
    r.validTo = QDate(2030, 12, 31);
    // Fills its 50-character field to the brim, so the blank expected at index 200 shows that the
    // name does not spill over.
    r.fullName = QString(50, QLatin1Char('N'));
    r.classList = QStringLiteral("A1;b2");
    const QString t = r.text();
    QCOMPARE(t.size(), 254);
    // 1-based positions as the record is defined: mid(position - 1, width).
    QCOMPARE(t.mid(0, 20), QStringLiteral("BIANCHI").leftJustified(20));
    QCOMPARE(t.mid(20, 20), QStringLiteral("SEGRETO").leftJustified(20));
    QCOMPARE(t.at(40), QLatin1Char(' '));
    // The status character stands at index 41, which is position 42 counted from 1; '1' means
    // confirmed.
    QCOMPARE(t.at(41), QLatin1Char('1'));
    QCOMPARE(t.mid(42, 18), QStringLiteral("101101").leftJustified(18));
    QCOMPARE(t.mid(60, 39), QStringLiteral("UTENTE OPERATIVO").leftJustified(39));
    // These 20 characters stay blank even in a confirmed record with every field set here.
    QCOMPARE(t.mid(99, 20), QString(20, QLatin1Char(' ')));
    QCOMPARE(t.mid(119, 10), QStringLiteral("GB").leftJustified(10));
    QCOMPARE(t.mid(129, 10), QStringLiteral("02/01/2021"));
    QCOMPARE(t.mid(139, 10), QStringLiteral("31/12/2030"));
    QCOMPARE(t.at(149), QLatin1Char(' '));
    QCOMPARE(t.mid(150, 50), QString(50, QLatin1Char('N')));
    QCOMPARE(t.at(200), QLatin1Char(' '));
    QCOMPARE(t.mid(201, 40), QStringLiteral("A1;b2").leftJustified(40));
    // The tail brings the text to its fixed length: 241 + 13 = 254.
    QCOMPARE(t.mid(241), QString(13, QLatin1Char(' ')));
}

void TestUserRecord::readsBackWhatItWrote_data() {
    QTest::addColumn<QString>("fullName");
    QTest::addColumn<QString>("classList");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    // Exactly 50 characters with the accented letter counted as one, so the width is measured in
    // characters and not in encoded bytes. The dates add a leap day and the last year that fits
    // four digits.
    QTest::newRow("a full name of 50 characters")
        << QStringLiteral("MARIA ANTONIETTA DE' BONIFACI DELLA ROVERE E LUÒNI") << QStringLiteral("X")
        << QDate(2020, 2, 29) << QDate(9999, 12, 31);
    // The leading blanks must survive, so the reader may not trim the left side of the class list.
    QTest::newRow("a class list with blanks and small letters, carried unchanged")
        << QStringLiteral("ROSSI") << QStringLiteral("  a1, b2 ;c3") << QDate(2021, 9, 23) << QDate(2021, 9, 23);
    // Invalid dates must come back invalid, and an empty class list must come back empty.
    QTest::newRow("no dates") << QStringLiteral("VERDI") << QString() << QDate() << QDate();
}

void TestUserRecord::readsBackWhatItWrote() {
    QFETCH(QString, fullName);
    QFETCH(QString, classList);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    // Guards the table itself: a longer name could not fit the field, and the row would fail for a
    // reason unrelated to the codec.
    QCOMPARE(fullName.size() <= 50, true);
    UserEditorRecord r;
    r.status = DialogStatus::Confirmed;
    // Code and password are 20 characters and the initials 10, the full width of their fields, so
    // a cut of one character would show. The code is already in capitals because writing changes
    // small letters.
    r.userCode = QStringLiteral("USER.CODE.OF.TWENTY1");
    r.password = QStringLiteral("UNA CHIAVE DI VENTI!");
    r.rights = QStringLiteral("010011");
    r.role = QStringLiteral("AMMINISTRATORE");
    r.initials = QStringLiteral("ABCDEFGHIJ");
    r.validFrom = from;
    r.validTo = to;
    r.fullName = fullName;
    r.classList = classList;
    const UserEditorRecord back = UserEditorRecord::fromText(r.text());
    QCOMPARE(back.status, DialogStatus::Confirmed);
    QCOMPARE(back.userCode, r.userCode);
    QCOMPARE(back.password, r.password);
    QCOMPARE(back.rights, r.rights);
    QCOMPARE(back.role, r.role);
    QCOMPARE(back.initials, r.initials);
    QCOMPARE(back.validFrom, from);
    QCOMPARE(back.validTo, to);
    QCOMPARE(back.fullName, fullName);
    QCOMPARE(back.classList, classList);
}

void TestUserRecord::statusOnlyRecords_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QChar>("at42");
    QTest::newRow("passwords differ") << int(DialogStatus::Refused) << QChar(u'2');
    QTest::newRow("cancelled") << int(DialogStatus::Cancelled) << QChar(u'3');
    QTest::newRow("closed from the window frame") << int(DialogStatus::None) << QChar(u' ');
}

void TestUserRecord::statusOnlyRecords() {
    QFETCH(int, status);
    QFETCH(QChar, at42);
    UserEditorRecord r;
    r.status = static_cast<DialogStatus>(status);
    r.userCode = QStringLiteral("ROSSI");
    r.password = QStringLiteral("NON SCRITTA");
    const QString t = r.text();
    QCOMPARE(t.size(), 254);
    QCOMPARE(t.at(41), at42);
    // Only a confirmed record carries the fields, the password least of all.
    QCOMPARE(QString(t).remove(41, 1).trimmed(), QString());
    QCOMPARE(UserEditorRecord::fromText(t).status, r.status);
    // A short or empty text reads as a record closed without a status.
    QCOMPARE(UserEditorRecord::fromText(QString()).status, DialogStatus::None);
}

void TestUserRecord::editorConfirmation_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("initials");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("again");
    QTest::addColumn<QString>("missing"); // the fields the message names; empty: the editor closes
    QTest::addColumn<int>("status");
    const int ok = int(DialogStatus::Confirmed), refused = int(DialogStatus::Refused);
    QTest::newRow("complete") << "UTENTE"
                              << "ROSSI"
                              << "MR"
                              << "A"
                              << "A"
                              << "" << ok;
    // Blanks around either password are ignored when the two are compared.
    QTest::newRow("passwords equal but for blanks") << "UTENTE"
                                                    << "ROSSI"
                                                    << "MR"
                                                    << " A"
                                                    << "A "
                                                    << "" << ok;
    // An empty password is accepted as long as the repetition is empty too.
    QTest::newRow("both passwords empty") << "UTENTE"
                                          << "ROSSI"
                                          << "MR"
                                          << ""
                                          << ""
                                          << "" << ok;
    // Differing passwords close the editor with a refused record and no message.
    QTest::newRow("passwords differ") << "UTENTE"
                                      << "ROSSI"
                                      << "MR"
                                      << "A"
                                      << "B"
                                      << "" << refused;
    // The 0 only fills the column: the status is not compared when a field is missing.
    QTest::newRow("no role") << ""
                             << "ROSSI"
                             << "MR"
                             << "A"
                             << "A"
                             << "Ruolo Operativo" << 0;
    QTest::newRow("blank code") << "UTENTE"
                                << "   "
                                << "MR"
                                << "A"
                                << "A"
                                << "Codice Utente" << 0;
    // Missing fields are looked at before the passwords, so the editor stays open here instead of
    // closing as refused.
    QTest::newRow("no initials, passwords differing too") << "UTENTE"
                                                          << "ROSSI"
                                                          << ""
                                                          << "A"
                                                          << "B"
                                                          << "Sigla" << 0;
    // The names come in a fixed order, code, role, initials, whichever fields are empty.
    QTest::newRow("nothing filled") << ""
                                    << ""
                                    << ""
                                    << ""
                                    << ""
                                    << "Codice Utente, Ruolo Operativo, Sigla" << 0;
}

void TestUserRecord::editorConfirmation() {
    QFETCH(QString, role);
    QFETCH(QString, code);
    QFETCH(QString, initials);
    QFETCH(QString, password);
    QFETCH(QString, again);
    QFETCH(QString, missing);
    QFETCH(int, status);
    const bool stays = !missing.isEmpty();
    // Rights, dates, full name and class list are left unset, so the "complete" row also shows
    // that they are not required.
    UserEditorRecord typed;
    typed.role = role;
    typed.userCode = code;
    typed.initials = initials;
    typed.password = password;
    const EditorConfirmation c = confirmUserEditor(typed, again);
    QCOMPARE(c.stayOpen, stays);
    // The whole message is compared, for example "Informazioni specificate incomplete
    // !\rSpecificare: Sigla"; when the editor closes it must be empty.
    QCOMPARE(c.message,
             stays ? QStringLiteral("Informazioni specificate incomplete !\rSpecificare: ") + missing : QString());
    if (!stays) QCOMPARE(int(c.record.status), status);
}

QTEST_MAIN(TestUserRecord)
#include "test_user_record.moc"
