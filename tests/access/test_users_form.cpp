// The user administration form `users`: its list and rights, Add / Modify / Delete through the editor record,
// every message of its failure table, and the faults of the original procedure that are not built.
#include "access/password_store.h"
#include "access/ui/logauth_dialog.h"
#include "users_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>

using namespace zev;
using namespace zev::test;

namespace {

// Title of the refusals expected in these tests. The save failures use another title, "Messaggio
// per l'Utente", so the two kinds of message can't be mistaken for each other.
const QString kAttention = QStringLiteral("ATTENZIONE !!!");
const QString kProtected = QStringLiteral("L'AMMINISTRATORE non può essere eliminato !");
// Expected for both Add and Modify when code and role already belong to another row.
// addingIsRefused also compares against it to choose the icon.
const QString kPresent = QStringLiteral("Utente Autorizzato già presente !");

// Reads the boxes right1 to right6 in order, so rights "101001" come back as true, false, true,
// false, false, true. It serves the form and the editor dialog alike, as both name their boxes
// this way. The widget must own all six, because the lookup result is used at once.
QList<bool> rightBoxes(const QWidget* form) {
    QList<bool> out;
    for (int i = 1; i <= 6; ++i)
        out << form->findChild<QCheckBox*>(QStringLiteral("right%1").arg(i))->isChecked();
    return out;
}

} // namespace

// Apart from editorDialog, which drives the real dialog directly, each test builds its own
// UsersDesk. It opens the form, prepares the editor's answer and the expected prompts, clicks a
// command by object name and then compares the stored rows. Answers and prompts have to be in
// place before the click, since the command runs to its end inside it. Qt Test runs a slot ending
// in _data first and then calls its namesake once per row of that table.
class TestUsersForm : public QObject {
    Q_OBJECT
private slots:
    void listAndRightsFollowTheRow();
    void addingAUser();
    void addingIsRefused_data();
    void addingIsRefused();
    void modifyWritesTheChosenRow();
    void modifyWithEmptyPasswordsKeepsThePassword();
    void modifyIsRefused();
    void emptyDatesLetTheUserIn();
    void administratorIsKept_data();
    void administratorIsKept();
    void deletingAUser();
    void nothingIsStoredIntoACardBeingEdited_data();
    void nothingIsStoredIntoACardBeingEdited();
    void failedCommitsAreTold_data();
    void failedCommitsAreTold();
    void printing();
    void keyboardComesBackAfterTheEditor();
    void editorDialog();
};

void TestUsersForm::listAndRightsFollowTheRow() {
    UsersDesk d;
    QVERIFY(d.valid);
    d.open();
    QCOMPARE(d.form->windowTitle(), QStringLiteral("Sicurezza e Autorizzazioni"));
    QCOMPARE(d.form->findChild<QLabel*>(QStringLiteral("Heading"))->text(), QStringLiteral("Lista UTENTI autorizzati"));
    QStringList headings;
    for (int c = 0; c < d.grid()->columnCount(); ++c)
        headings << d.grid()->horizontalHeaderItem(c)->text();
    // The headings are compared exactly, including the blank each one starts with.
    QCOMPARE(headings, (QStringList{" Profile", " Codice Utente", " Sigla", " Val. Dal", " Val. Al", " Nome Utente"}));
    d.addUser(QStringLiteral("ROSSI"), QStringLiteral("UTENTE OPERATIVO"), QStringLiteral("101001"));
    QVERIFY(d.prompter.verifyDone());
    // Two rows after one addition: CAPO, the administrator, is there from the start in every desk.
    QCOMPARE(d.grid()->rowCount(), 2);
    // The full name takes the rest of the grid's width, also once the list was filled again.
    const QHeaderView* header = d.grid()->horizontalHeader();
    // Position plus size is the right edge of the last column, which must meet the viewport's
    // edge. The comparison is retried because the widths may settle only once pending layout
    // events have run.
    QTRY_COMPARE(header->sectionViewportPosition(5) + header->sectionSize(5), d.grid()->viewport()->width());
    const int rossi = d.rowOf(QStringLiteral("ROSSI"));
    QCOMPARE(d.grid()->item(rossi, 0)->text(), QStringLiteral("UTENTE OPERATIVO"));
    // The test passed only code, role and rights. Initials, dates and full name are the defaults
    // that addUser fills in, and other tests build on them.
    QCOMPARE(d.grid()->item(rossi, 2)->text(), QStringLiteral("RO"));
    QCOMPARE(d.grid()->item(rossi, 3)->text(), QStringLiteral("01/01/2021"));
    QCOMPARE(d.grid()->item(rossi, 4)->text(), QStringLiteral("31/12/2030"));
    QCOMPARE(d.grid()->item(rossi, 5)->text(), QStringLiteral("ROSSI NOME"));
    // CAPO is chosen first so that all six boxes are on. When ROSSI is chosen next, boxes 2, 4 and
    // 5 have to be switched off again, so boxes that were only ever switched on would fail here.
    d.clickRow(d.rowOf(QStringLiteral("CAPO")));
    QCOMPARE(rightBoxes(d.form.get()), (QList<bool>{true, true, true, true, true, true}));
    d.clickRow(rossi);
    QCOMPARE(rightBoxes(d.form.get()), (QList<bool>{true, false, true, false, false, true}));
    // The boxes show; they do not change anything.
    auto* box = d.form->findChild<QCheckBox*>(QStringLiteral("right2"));
    // Box 2 is off for ROSSI, so a box that reacted to the click would now be on.
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(!box->isChecked());
}

// Follows one new user from the editor's record to the stored row. The input is deliberately
// untidy, with blanks around code, class list and password and small letters in the names, so that
// the stored values show what the form does to each field.
void TestUsersForm::addingAUser() {
    UsersDesk d;
    QVERIFY(d.valid);
    d.open();
    d.editorConfirms(
        [](UserEditorRecord& r) {
            r.userCode = QStringLiteral(" bianchi ");
            r.fullName = QStringLiteral("Gino Bianchi");
            r.role = QStringLiteral("SUPER UTENTE");
            r.rights = QStringLiteral("110100");
            r.initials = QStringLiteral("GB");
            r.validFrom = QDate(2021, 9, 1);
            r.validTo = QDate(2022, 8, 31);
            r.classList = QStringLiteral(" k1;k2 ");
        },
        QStringLiteral(" SEGRETA "));
    d.click(QStringLiteral("AddUser"));
    QVERIFY(d.prompter.verifyDone());
    QCOMPARE(d.requests.size(), 1);
    QCOMPARE(d.requests[0].caption, QStringLiteral("Inserimento Nuovo Utente Autorizzato"));
    // For an addition the editor starts from an empty record: no code, rights of ten blanks and no
    // valid dates.
    QCOMPARE(d.requests[0].userCode, QString());
    QCOMPARE(d.requests[0].rights, QString(10, QLatin1Char(' ')));
    QVERIFY(!d.requests[0].validFrom.isValid());
    // The code was typed as " bianchi ". Finding the row under BIANCHI shows that it was trimmed
    // and put in capitals before it was stored.
    const Row row = d.storedRow(QStringLiteral("BIANCHI"));
    QVERIFY(row.rid != 0);
    QCOMPARE(row.text(QStringLiteral("luname")).trimmed(), QStringLiteral("GINO BIANCHI"));
    QCOMPARE(row.text(QStringLiteral("uprofile")).trimmed(), QStringLiteral("SUPER UTENTE"));
    // Not trimmed on purpose: the column holds the six flags followed by four blanks, ten
    // characters in all.
    QCOMPARE(row.text(QStringLiteral("urights")), QStringLiteral("110100    "));
    QCOMPARE(row.text(QStringLiteral("sigla")).trimmed(), QStringLiteral("GB"));
    QCOMPARE(row.date(QStringLiteral("vdal")), QDate(2021, 9, 1));
    QCOMPARE(row.date(QStringLiteral("val")), QDate(2022, 8, 31));
    // The class list no field shows is stored as the other codes are: trimmed, in capitals.
    QCOMPARE(row.text(QStringLiteral("clist")), QStringLiteral("K1;K2"));
    // Date and time of the password come from the desk's clock, not from the computer's, which is
    // why fixed values can be expected.
    QCOMPARE(row.date(QStringLiteral("udata")), QDate(2021, 9, 23));
    QCOMPARE(row.text(QStringLiteral("utime")).trimmed(), QStringLiteral("10:00:00"));
    // Stored as its Argon2id string, never as typed.
    const QString upass = row.text(QStringLiteral("upass"));
    QVERIFY(isArgon2idDigest(upass));
    QVERIFY(!upass.contains(QStringLiteral("SEGRETA")));
    // The password was typed as " SEGRETA " and is accepted as "segreta", so neither the outer
    // blanks nor the case count. The check also takes the stored date and time, so the three
    // columns have to be read from the same row.
    QVERIFY(checkPassword(QStringLiteral("segreta"), upass, row.date(QStringLiteral("udata")),
                          row.text(QStringLiteral("utime")))
                .accepted);
    QCOMPARE(d.grid()->rowCount(), 2);
    // The same code with another role is another user.
    d.addUser(QStringLiteral("BIANCHI"), QStringLiteral("CONSULTAZIONE"));
    QVERIFY(d.prompter.verifyDone());
    // Code and role together identify a user, so the second BIANCHI is a third row and not a
    // duplicate.
    QCOMPARE(d.grid()->rowCount(), 3);
}

// Each row gives what the editor returns and the message the form must answer with. Code and role
// matter only when the status is Confirmed; the other statuses end the command before the search
// for a duplicate can decide anything.
void TestUsersForm::addingIsRefused_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("role");
    // Carried as int and cast back to DialogStatus when the editor's answer is prepared.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message"); // information or stop, by the message
    // The editor compares the two passwords and reports Refused. Telling the user is left to the
    // form, with a wording of its own for Add.
    QTest::newRow("passwords differ") << "NUOVO"
                                      << "UTENTE OPERATIVO" << int(DialogStatus::Refused)
                                      << "Le due Chiavi di Accesso NON SONO UGUALI !";
    QTest::newRow("code and role present") << "ROSSI"
                                           << "UTENTE OPERATIVO" << int(DialogStatus::Confirmed) << kPresent;
    // " rossi " becomes ROSSI before the search, so it meets the row already there. Comparing the
    // text as typed would let a second ROSSI in.
    QTest::newRow("code in small letters with blanks")
        << " rossi "
        << "UTENTE OPERATIVO" << int(DialogStatus::Confirmed) << kPresent;
    QTest::newRow("cancelled") << "NUOVO"
                               << "UTENTE OPERATIVO" << int(DialogStatus::Cancelled) << "";
    // Closing the window gives the status None and the cancel button gives Cancelled. The form
    // treats both alike: nothing is stored.
    QTest::newRow("closed from the window frame") << "NUOVO"
                                                  << "UTENTE OPERATIVO" << int(DialogStatus::None) << "";
}

void TestUsersForm::addingIsRefused() {
    QFETCH(QString, code);
    QFETCH(QString, role);
    QFETCH(int, status);
    QFETCH(QString, message);
    UsersDesk d;
    QVERIFY(d.valid);
    d.open();
    d.addUser(QStringLiteral("ROSSI"), QStringLiteral("UTENTE OPERATIVO"));
    // Taken after ROSSI was added, so the comparison at the end covers the row that the duplicates
    // collide with.
    const QStringList before = d.stored();
    d.editorConfirms(
        [=](UserEditorRecord& r) {
            r.userCode = code;
            r.role = role;
            r.initials = QStringLiteral("NN");
        },
        QStringLiteral("X"), static_cast<DialogStatus>(status));
    // A user already present is reported as information, the other refusals as a stop. Without a
    // message no prompt is expected at all.
    if (message == kPresent)
        d.prompter.expect(PromptIcon::Information, kAttention, message);
    else if (!message.isEmpty())
        d.prompter.expect(PromptIcon::Stop, kAttention, message);
    d.click(QStringLiteral("AddUser"));
    QVERIFY(d.prompter.verifyDone());
    QCOMPARE(d.stored(), before);
    // Depth 0 means that the refused command left no transaction open. One left behind would hold
    // back later changes, as nothingIsStoredIntoACardBeingEdited shows.
    QCOMPARE(d.place.session().depth(), 0);
}

// Changes the code and the role, the very pair that identifies a user. The form must therefore
// remember which row was chosen; searching by the new values would find nothing, or another user.
void TestUsersForm::modifyWritesTheChosenRow() {
    UsersDesk d;
    QVERIFY(d.valid);
    d.open();
    d.addUser(QStringLiteral("ROSSI"), QStringLiteral("UTENTE OPERATIVO"), QStringLiteral("100000"));
    d.addUser(QStringLiteral("VERDI"), QStringLiteral("CONSULTAZIONE"), QStringLiteral("000100"));
    d.clickRow(d.rowOf(QStringLiteral("ROSSI")));
    // A new code and a new role: the chosen row takes them, nothing else changes and no row is added.
    d.editorConfirms([](UserEditorRecord& r) {
        r.userCode = QStringLiteral("ROSSINI");
        r.role = QStringLiteral("SUPER UTENTE");
        r.rights = QStringLiteral("111000");
        r.fullName = QStringLiteral("mario rossini");
    });
    d.click(QStringLiteral("ModifyUser"));
    QVERIFY(d.prompter.verifyDone());
    // The last request is the one this change sent to the editor. It must carry the row's values
    // from before the change, here ROSSI with its old role.
    QCOMPARE(d.requests.last().caption, QStringLiteral("Modifica Utente Autorizzato"));
    QCOMPARE(d.requests.last().userCode, QStringLiteral("ROSSI"));
    QCOMPARE(d.requests.last().role, QStringLiteral("UTENTE OPERATIVO"));
    // Only the six flags are compared, leaving out any padding after them.
    QCOMPARE(d.requests.last().rights.left(6), QStringLiteral("100000"));
    QCOMPARE(d.requests.last().validTo, QDate(2030, 12, 31));
    // Each line is role, code, full name and rights. Three lines mean that no row was added,
    // VERDI's line that no other row was touched, and MARIO ROSSINI that full names too are stored
    // in capitals.
    QCOMPARE(d.stored(),
             (QStringList{"AMMINISTRATORE|CAPO|ANNA CAPO|111111    ", "SUPER UTENTE|ROSSINI|MARIO ROSSINI|111000    ",
                          "CONSULTAZIONE|VERDI|VERDI NOME|000100    "}));
    // The rights boxes show the row as stored now.
    QCOMPARE(rightBoxes(d.form.get()), (QList<bool>{true, true, true, false, false, false}));
}

void TestUsersForm::modifyWithEmptyPasswordsKeepsThePassword() {
    UsersDesk d;
    QVERIFY(d.valid);
    d.open();
    d.addUser(QStringLiteral("ROSSI"), QStringLiteral("UTENTE OPERATIVO"), QStringLiteral("100000"),
              QStringLiteral("PRIMA"));
    const Row before = d.storedRow(QStringLiteral("ROSSI"));
    d.clickRow(d.rowOf(QStringLiteral("ROSSI")));
    // One hour passes before the change. Without it a password time written again would still read
    // 10:00:00, and the comparison of utime below would prove nothing.
    d.clock.advanceSeconds(3600);
    // No password is given here, which is how the editor's record looks when both password fields
    // were left empty.
    d.editorConfirms([](UserEditorRecord& r) { r.fullName = QStringLiteral("ALTRO NOME"); });
    d.click(QStringLiteral("ModifyUser"));
    QVERIFY(d.prompter.verifyDone());
    Row after = d.storedRow(QStringLiteral("ROSSI"));
    QCOMPARE(after.text(QStringLiteral("luname")).trimmed(), QStringLiteral("ALTRO NOME"));
    // The stored digest must be the same text, not merely one that accepts the same password.
    // Hashing the old password again would normally give a different string, because Argon2id
    // strings carry a salt.
    QCOMPARE(after.text(QStringLiteral("upass")), before.text(QStringLiteral("upass")));
    QCOMPARE(after.text(QStringLiteral("utime")), before.text(QStringLiteral("utime")));
    QVERIFY(checkPassword(QStringLiteral("PRIMA"), after.text(QStringLiteral("upass")),
                          after.date(QStringLiteral("udata")), after.text(QStringLiteral("utime")))
                .accepted);
    // A typed password sets a new one.
    d.editorConfirms({}, QStringLiteral("SECONDA"));
    // No row is clicked again: this second change relies on ROSSI still being the current row
    // after the first one.
    d.click(QStringLiteral("ModifyUser"));
    QVERIFY(d.prompter.verifyDone());
    after = d.storedRow(QStringLiteral("ROSSI"));
    // The clock started at 10:00:00 and was moved on by 3600 seconds, so a password set now
    // carries 11:00:00.
    QCOMPARE(after.text(QStringLiteral("utime")).trimmed(), QStringLiteral("11:00:00"));
    QVERIFY(checkPassword(QStringLiteral("SECONDA"), after.text(QStringLiteral("upass")),
                          after.date(QStringLiteral("udata")), after.text(QStringLiteral("utime")))
                .accepted);
    // The old password must stop working, otherwise the new one would merely have been added to
    // it.
    QVERIFY(!checkPassword(QStringLiteral("PRIMA"), after.text(QStringLiteral("upass")),
                           after.date(QStringLiteral("udata")), after.text(QStringLiteral("utime")))
                 .accepted);
}

// Runs four attempts on the same chosen row, ROSSI: a duplicate, differing passwords, a cancelled
// editor and a row that has vanished. The first three must leave the table as it was. The last one
// removes ROSSI itself and so has to stay at the end.
void TestUsersForm::modifyIsRefused() {
    UsersDesk d;
    QVERIFY(d.valid);
    d.open();
    d.addUser(QStringLiteral("ROSSI"), QStringLiteral("UTENTE OPERATIVO"));
    d.addUser(QStringLiteral("VERDI"), QStringLiteral("CONSULTAZIONE"));
    const QStringList before = d.stored();
    d.clickRow(d.rowOf(QStringLiteral("ROSSI")));
    // The code and role of another row: that row is not overwritten.
    d.editorConfirms([](UserEditorRecord& r) {
        // Small letters again, so the duplicate is found only if the code is put in capitals
        // before the search.
        r.userCode = QStringLiteral("verdi");
        r.role = QStringLiteral("CONSULTAZIONE");
        r.fullName = QStringLiteral("INTRUSO");
    });
    d.prompter.expect(PromptIcon::Information, kAttention, kPresent);
    d.click(QStringLiteral("ModifyUser"));
    QVERIFY(d.prompter.verifyDone());
    QCOMPARE(d.stored(), before);
    // The passwords differ.
    d.editorConfirms({}, {}, DialogStatus::Refused);
    // Modify words this message differently from Add, and the text is compared exactly.
    d.prompter.expect(PromptIcon::Stop, kAttention, QStringLiteral("Le due PassWord di Accesso non sono uguali !"));
    d.click(QStringLiteral("ModifyUser"));
    QVERIFY(d.prompter.verifyDone());
    // Cancelled.
    d.editorConfirms({}, {}, DialogStatus::Cancelled);
    d.click(QStringLiteral("ModifyUser"));
    QVERIFY(d.prompter.verifyDone());
    QCOMPARE(d.stored(), before);
    // The row went while the editor was open: nothing is made again.
    d.editorAnswers << [&d](const UserEditorRequest&) {
        // A second station on the same folder deletes and commits while the form still waits for
        // the editor's answer. The chosen row is thus gone by the time the form comes to store the
        // change.
        Station other(d.place.infoFolder());
        Table& users = other.table(QStringLiteral("users"));
        // Leaves the cursor standing on ROSSI for the deletion that follows. It relies on the row
        // being there, as it was added above.
        for (bool on = users.first(); on; on = users.next())
            if (users.text(QStringLiteral("uname")).trimmed() == QLatin1String("ROSSI")) break;
        users.markDeleted();
        users.commit();
        UserEditorRecord r;
        // The record is complete and confirmed, so the missing row is the only reason left for the
        // form to refuse it.
        r.status = DialogStatus::Confirmed;
        r.userCode = QStringLiteral("ROSSI");
        r.role = QStringLiteral("UTENTE OPERATIVO");
        r.initials = QStringLiteral("RO");
        return r.text();
    };
    d.prompter.expect(PromptIcon::Information, kAttention, QStringLiteral("Utente Autorizzato non presente !"));
    d.click(QStringLiteral("ModifyUser"));
    QVERIFY(d.prompter.verifyDone());
    // CAPO and VERDI remain. A third row would mean that the confirmed record had been inserted as
    // a new user.
    QCOMPARE(d.stored().size(), 2);
    // A rid of 0 is how storedRow reports that there is no such user.
    QCOMPARE(d.storedRow(QStringLiteral("ROSSI")).rid, 0);
}

void TestUsersForm::emptyDatesLetTheUserIn() {
    UsersDesk d;
    QVERIFY(d.valid);
    d.open();
    // Puts a login through decideLogin with a fresh cursor, so it sees what is stored and not what
    // the form holds. It uses the desk's clock, the same one that fills in the starting date, and
    // returns the message of the refusal, if there is one.
    const auto admitted = [&d](const QString& code) {
        LoginAttempt attempt;
        attempt.userCode = code;
        attempt.password = QStringLiteral("CHIAVE");
        std::unique_ptr<Table> users = d.place.infoBase().openCursor(QStringLiteral("users"));
        return decideLogin(users.get(), attempt, d.clock).message;
    };
    const auto noDates = [](UserEditorRecord& r) {
        r.validFrom = QDate();
        r.validTo = QDate();
    };
    // Added without dates: valid from today, with no end.
    d.addUser(QStringLiteral("ROSSI"), QStringLiteral("UTENTE OPERATIVO"));
    // addUser gave ROSSI dates of its own. This change removes them and also sets the password
    // CHIAVE, which the helper logs in with.
    d.clickRow(d.rowOf(QStringLiteral("ROSSI")));
    d.editorConfirms(noDates, QStringLiteral("CHIAVE"));
    d.click(QStringLiteral("ModifyUser"));
    QVERIFY(d.prompter.verifyDone());
    Row row = d.storedRow(QStringLiteral("ROSSI"));
    QCOMPARE(row.date(QStringLiteral("vdal")), d.clock.today());
    // "No end" is stored as a real date, 31/12/9999, so that a comparison with today admits the
    // user. An empty date is refused, as the second half of the test shows.
    QCOMPARE(row.date(QStringLiteral("val")), QDate(9999, 12, 31));
    QCOMPARE(admitted(QStringLiteral("ROSSI")), QString());
    // A user stored without dates before: the next change gives it them, and it can log in again.
    {
        // Written straight into the table, past the form, since the form would fill the dates in.
        // The inner block closes this station before the form is used again.
        Station other(d.place.infoFolder());
        Table& users = other.table(QStringLiteral("users"));
        for (bool on = users.first(); on; on = users.next())
            if (users.text(QStringLiteral("uname")).trimmed() == QLatin1String("ROSSI")) break;
        users.setValue(QStringLiteral("vdal"), QDate());
        users.setValue(QStringLiteral("val"), QDate());
        QVERIFY(users.commit());
    }
    QCOMPARE(admitted(QStringLiteral("ROSSI")), QStringLiteral("L'Utente risulta NON ATTIVO!!!"));
    // Opened again so that the form works on the row as the other station left it, and not on the
    // one it had read before.
    d.open();
    d.clickRow(d.rowOf(QStringLiteral("ROSSI")));
    d.editorConfirms({}, QStringLiteral("CHIAVE"));
    d.click(QStringLiteral("ModifyUser"));
    QVERIFY(d.prompter.verifyDone());
    // The editor was handed the empty date as it is. The end date is therefore filled in when the
    // change is stored, not when the editor is opened.
    QVERIFY(!d.requests.last().validTo.isValid());
    row = d.storedRow(QStringLiteral("ROSSI"));
    QCOMPARE(row.date(QStringLiteral("val")), QDate(9999, 12, 31));
    QCOMPARE(admitted(QStringLiteral("ROSSI")), QString());
}

// Covers three separate rules: the user named AMMINISTRATORE is never deleted, nobody deletes
// himself, and the role must keep at least one holder. Each refusal is set up so that only the
// rule it is about can cause it.
void TestUsersForm::administratorIsKept_data() {
    QTest::addColumn<QString>("setup"); // users added first, "code:role" separated by ","
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("action"); // delete, or the role it is moved to
    QTest::addColumn<bool>("refused");
    // The role here is an ordinary one and CAPO still administers, so only the code itself can
    // protect this user.
    QTest::newRow("deleting the user AMMINISTRATORE, whatever its role") << "AMMINISTRATORE:UTENTE OPERATIVO"
                                                                         << "AMMINISTRATORE"
                                                                         << "delete" << true;
    // ALTRO is a second administrator, so the refusal can't come from CAPO being the last one. It
    // comes from CAPO being the user of the session.
    QTest::newRow("deleting himself") << "ALTRO:AMMINISTRATORE"
                                      << "CAPO"
                                      << "delete" << true;
    // CAPO2 is no user but a mark for the test body, which puts ROSSI into the session and then
    // aims at CAPO. Otherwise the rule against deleting oneself would already refuse, and the
    // last-administrator rule would go untested.
    QTest::newRow("deleting the last administrator") << "ROSSI:UTENTE OPERATIVO"
                                                     << "CAPO2"
                                                     << "delete" << true;
    QTest::newRow("moving the last administrator") << "ROSSI:UTENTE OPERATIVO"
                                                   << "CAPO"
                                                   << "UTENTE OPERATIVO" << true;
    // Allowed because ALTRO is not the session's user and CAPO keeps the role. The row after it
    // does the same for a change of role.
    QTest::newRow("deleting an administrator who is not the last") << "ALTRO:AMMINISTRATORE"
                                                                   << "ALTRO"
                                                                   << "delete" << false;
    QTest::newRow("moving an administrator who is not the last") << "ALTRO:AMMINISTRATORE"
                                                                 << "ALTRO"
                                                                 << "CONSULTAZIONE" << false;
}

void TestUsersForm::administratorIsKept() {
    QFETCH(QString, setup);
    QFETCH(QString, target);
    QFETCH(QString, action);
    QFETCH(bool, refused);
    UsersDesk d;
    QVERIFY(d.valid);
    d.open();
    // "ALTRO:AMMINISTRATORE" gives the code ALTRO and the role AMMINISTRATORE. Further users would
    // follow after a comma.
    for (const QString& user : setup.split(QLatin1Char(','))) {
        const QStringList parts = user.split(QLatin1Char(':'));
        d.addUser(parts[0], parts[1]);
    }
    if (target == QLatin1String("CAPO2")) {
        // The session's user is not the last administrator: another user of his (not administrator) logs in.
        d.session.gs_username = QStringLiteral("ROSSI");
        d.session.gs_ruolo = QStringLiteral("UTENTE OPERATIVO");
        target = QStringLiteral("CAPO");
    }
    QVERIFY(d.prompter.verifyDone());
    const QStringList before = d.stored();
    d.clickRow(d.rowOf(target));
    if (refused) d.prompter.expect(PromptIcon::Stop, kAttention, kProtected);
    if (action == QLatin1String("delete")) {
        // The yes is prepared for the refused rows as well. A deletion that got as far as asking
        // would then go through and show up in the stored rows.
        d.answers = {SUCCESS};
        d.click(QStringLiteral("DeleteUser"));
    } else {
        d.editorConfirms([action](UserEditorRecord& r) { r.role = action; });
        d.click(QStringLiteral("ModifyUser"));
    }
    QVERIFY(d.prompter.verifyDone());
    if (refused) {
        QCOMPARE(d.stored(), before);
        // The refusal has to come before the question: the user is not asked to confirm something
        // that will not be done.
        QVERIFY(d.questions.isEmpty());
    } else {
        QVERIFY(d.stored() != before);
    }
}

void TestUsersForm::deletingAUser() {
    UsersDesk d;
    QVERIFY(d.valid);
    d.open();
    d.addUser(QStringLiteral("ROSSI"), QStringLiteral("UTENTE OPERATIVO"));
    d.addUser(QStringLiteral("VERDI"), QStringLiteral("UTENTE OPERATIVO"));
    d.clickRow(d.rowOf(QStringLiteral("VERDI")));
    // FAIL is the answer "no" to the confirmation, SUCCESS the answer "yes".
    d.answers = {FAIL};
    d.click(QStringLiteral("DeleteUser"));
    QCOMPARE(d.questions, QStringList{QStringLiteral("Conferma l'eliminazione di VERDI ? ")});
    QCOMPARE(d.stored().size(), 3);
    // The first row becomes current even after a "no", so VERDI has to be clicked again before the
    // second attempt. Without that click the command would act on the first row.
    QCOMPARE(d.grid()->currentRow(), 0);
    d.clickRow(d.rowOf(QStringLiteral("VERDI")));
    d.answers = {SUCCESS};
    d.click(QStringLiteral("DeleteUser"));
    QCOMPARE(d.stored().size(), 2);
    // A rowOf of -1 means that the user has gone from the grid too, not only from the table.
    QCOMPARE(d.rowOf(QStringLiteral("VERDI")), -1);
    QCOMPARE(d.grid()->currentRow(), 0);
    QVERIFY(d.prompter.verifyDone());
}

void TestUsersForm::nothingIsStoredIntoACardBeingEdited_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("add") << "AddUser";
    QTest::newRow("modify") << "ModifyUser";
    QTest::newRow("delete") << "DeleteUser";
}

// The editing bar of a card offers the user administration too. A change stored inside the card's transaction
// would vanish when the card is cancelled: the commands say so before anything is typed, and store nothing.
void TestUsersForm::nothingIsStoredIntoACardBeingEdited() {
    QFETCH(QString, command);
    UsersDesk d;
    QVERIFY(d.valid);
    d.open();
    d.addUser(QStringLiteral("ROSSI"), QStringLiteral("UTENTE OPERATIVO"));
    d.clickRow(d.rowOf(QStringLiteral("ROSSI")));
    // Adding ROSSI may already have left requests behind, so the count is compared with this value
    // and not with zero.
    const int asked = int(d.requests.size());
    const QStringList before = d.stored();
    // Opening a transaction on the session stands for the card being edited. That is the state the
    // commands have to notice.
    d.place.session().begin();
    d.prompter.expect(PromptIcon::Exclamation, QStringLiteral("Messaggio per l'Utente"),
                      QStringLiteral("Registrazione modifiche momentaneamente non possibile.\rRiprovare più tardi ...\r"
                                     "Motivo: una scheda è in corso di modifica: confermarla o annullarla prima."));
    d.editorConfirms([](UserEditorRecord& r) {
        // One answer serves two commands. For Add the code arrives empty and gets a whole new
        // user; for Modify it is ROSSI and only the full name changes. Delete uses the yes
        // prepared below instead.
        if (r.userCode.isEmpty()) {
            r.userCode = QStringLiteral("NUOVO");
            r.role = QStringLiteral("CONSULTAZIONE");
            r.initials = QStringLiteral("NU");
        }
        r.fullName = QStringLiteral("ALTRO");
    });
    d.answers = {SUCCESS};
    d.click(command);
    QVERIFY(d.prompter.verifyDone());
    // Neither the editor nor the question was opened. The answers prepared above are therefore
    // still waiting, and the second click further down uses them.
    QCOMPARE(d.requests.size(), asked);
    QVERIFY(d.questions.isEmpty());
    // The card is cancelled: the users are as they were.
    QVERIFY(d.place.session().rollback());
    QCOMPARE(d.stored(), before);
    // Once the card is done with, the same command works.
    d.click(command);
    QVERIFY(d.prompter.verifyDone());
    QVERIFY(d.stored() != before);
}

void TestUsersForm::failedCommitsAreTold_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("add") << "AddUser";
    QTest::newRow("modify") << "ModifyUser";
    QTest::newRow("delete") << "DeleteUser";
}

// Another workstation holds the information base while the change is stored: every command says so with the
// save-failure message of the user administration, and nothing is stored.
void TestUsersForm::failedCommitsAreTold() {
    QFETCH(QString, command);
    UsersDesk d;
    QVERIFY(d.valid);
    d.open();
    d.addUser(QStringLiteral("ROSSI"), QStringLiteral("UTENTE OPERATIVO"));
    d.clickRow(d.rowOf(QStringLiteral("ROSSI")));
    const QStringList before = d.stored();
    // Kept apart because the lines of stored() show role, code, name and rights but no password. A
    // failed change that still wrote the new password would otherwise go unnoticed.
    const QString upass = d.storedRow(QStringLiteral("ROSSI")).text(QStringLiteral("upass"));
    if (command == QLatin1String("AddUser"))
        d.editorConfirms(
            [](UserEditorRecord& r) {
                r.userCode = QStringLiteral("VERDI");
                r.role = QStringLiteral("CONSULTAZIONE");
                r.initials = QStringLiteral("VE");
            },
            QStringLiteral("CHIAVE"));
    else if (command == QLatin1String("ModifyUser"))
        d.editorConfirms([](UserEditorRecord& r) { r.fullName = QStringLiteral("ALTRO"); }, QStringLiteral("NUOVA"));
    d.answers = {SUCCESS};
    {
        // Holds the write lock on the folder as another workstation would, only for the length of
        // this block, so that the checks afterwards run with the base free again. held() is
        // checked first, since without the lock the command would simply succeed.
        WriteLock lock(d.place.infoFolder());
        QVERIFY(lock.held());
        d.prompter.expect(
            PromptIcon::Exclamation, QStringLiteral("Messaggio per l'Utente"),
            QStringLiteral("Registrazione modifiche momentaneamente non possibile.\rRiprovare più tardi "
                           "...\rMotivo: la Base Informativa è occupata da un'altra stazione di lavoro."));
        d.click(command);
        QVERIFY(d.prompter.verifyDone());
    }
    QCOMPARE(d.stored(), before);
    QCOMPARE(d.storedRow(QStringLiteral("ROSSI")).text(QStringLiteral("upass")), upass);
    // The failed commit must be undone completely. A transaction left open would make the next
    // command believe that a card is being edited.
    QCOMPARE(d.place.session().depth(), 0);
    // Still CAPO and ROSSI: a failed addition is not listed and a failed deletion does not take
    // its row away.
    QCOMPARE(d.grid()->rowCount(), 2);
}

void TestUsersForm::printing() {
    UsersDesk d;
    QVERIFY(d.valid);
    d.open();
    d.click(QStringLiteral("PrintUsers"));
    QCOMPARE(d.prints, 1);
    auto* print = d.form->findChild<QAbstractButton*>(QStringLiteral("PrintUsers"));
    // The ampersand is Qt's mark for an access key, so the button reads "Alt+P" with the P
    // underlined and answers to that combination.
    QCOMPARE(print->text(), QStringLiteral("Alt+&P"));
    QCOMPARE(print->toolTip(), QStringLiteral("Stampa la Lista degli Utenti"));
}

void TestUsersForm::keyboardComesBackAfterTheEditor() {
    UsersDesk d;
    QVERIFY(d.valid);
    d.open();
    d.form->activateWindow();
    // The form has to be the active window to begin with, otherwise there would be no keyboard to
    // come back to it.
    QVERIFY(QTest::qWaitForWindowActive(d.form.get()));
    // The editor is a window of its own that takes the keyboard while it is open.
    d.editorAnswers << [](const UserEditorRequest&) {
        QDialog editor;
        editor.show();
        editor.activateWindow();
        // QVERIFY leaves the function around it with a plain return, which does not compile in a
        // lambda that returns a QString. The small lambda without a result takes that return. A
        // failure is still recorded, but the editor is closed all the same.
        [&] { QVERIFY(QTest::qWaitForWindowActive(&editor)); }();
        editor.close();
        return QString();
    };
    d.click(QStringLiteral("AddUser"));
    // Window activation arrives through the event loop, so the state is polled and not read once.
    QTRY_VERIFY(d.form->isActiveWindow());
    // So its access keys answer again.
    d.editorAnswers << [](const UserEditorRequest&) { return QString(); };
    // Qt answers access keys only in the active window, so this is the practical proof that the
    // keyboard is back. The first request came from AddUser; Alt+M must bring the second.
    QTest::keyClick(d.form.get(), Qt::Key_M, Qt::AltModifier);
    QTRY_COMPARE(d.requests.size(), 2);
}

// Tests the real dialog, which the other tests replace with prepared answers. All the blocks share
// one request and one prompter, and the second and third change the request's initials, so their
// order matters. Each block makes a new dialog, as its result belongs to one opening.
void TestUsersForm::editorDialog() {
    TestPrompter prompter;
    UserEditorRequest request;
    request.caption = QString::fromUtf8(kModifyUserCaption);
    request.userCode = QStringLiteral("ROSSI");
    request.fullName = QStringLiteral("MARIO ROSSI");
    request.rights = QStringLiteral("101000    ");
    request.role = QStringLiteral("SUPER UTENTE");
    request.initials = QStringLiteral("MR");
    request.validFrom = QDate(2021, 1, 2);
    request.validTo = QDate(2030, 12, 31);
    request.classList = QStringLiteral(" x1 ; y2");
    {
        LogauthDialog dialog(request, prompter, QString());
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Modifica Utente Autorizzato"));
        QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("ucode"))->text(), QStringLiteral("ROSSI"));
        // The password field starts empty even for an existing user, so leaving it alone can mean
        // "keep the password".
        QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("upass"))->text(), QString());
        QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("upass"))->echoMode(), QLineEdit::Password);
        QCOMPARE(dialog.findChild<QComboBox*>(QStringLiteral("ruolo"))->currentText(), QStringLiteral("SUPER UTENTE"));
        // Day 2 and month 1 differ, so a field that swapped them would show 01/02/2021 and fail.
        QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("vdal"))->text(), QStringLiteral("02/01/2021"));
        QCOMPARE(rightBoxes(&dialog), (QList<bool>{true, false, true, false, false, false}));
        // Turns the rights from 101000 into 101001. The result holds just the six flags, without
        // the blanks the request had after them.
        dialog.findChild<QCheckBox*>(QStringLiteral("right6"))->setChecked(true);
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("upass")), QStringLiteral("nuova"));
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("upass2")), QStringLiteral("nuova"));
        dialog.findChild<QAbstractButton*>(QStringLiteral("confirm"))->click();
        // The dialog hands its result back as text, and fromText is the way to read it. The
        // prepared editor answers in the other tests are written in the same form with text().
        const UserEditorRecord r = UserEditorRecord::fromText(dialog.resultText());
        QCOMPARE(r.status, DialogStatus::Confirmed);
        QCOMPARE(r.password, QStringLiteral("NUOVA"));
        QCOMPARE(r.rights, QStringLiteral("101001"));
        QCOMPARE(r.role, QStringLiteral("SUPER UTENTE"));
        QCOMPARE(r.validTo, QDate(2030, 12, 31));
        QCOMPARE(r.fullName, QStringLiteral("MARIO ROSSI"));
        // The dialog has no field for the class list and returns it exactly as it came. Trimming
        // and capitals are applied later, when the form stores the user.
        QCOMPARE(r.classList, QStringLiteral(" x1 ; y2"));
    }
    {
        // Initials missing: the editor says so and stays open.
        request.initials.clear();
        LogauthDialog dialog(request, prompter, QString());
        dialog.show();
        prompter.expect(PromptIcon::Exclamation, QStringLiteral("Messaggio per l'Utente"),
                        QStringLiteral("Informazioni specificate incomplete !\rSpecificare: Sigla"));
        dialog.findChild<QAbstractButton*>(QStringLiteral("confirm"))->click();
        QVERIFY(prompter.verifyDone());
        QVERIFY(dialog.isVisible());
        // The focus goes to the missing field, so the user can type at once what the message asks
        // for.
        QCOMPARE(dialog.focusWidget(), dialog.findChild<QLineEdit*>(QStringLiteral("sigla")));
        // With the initials filled in, the next confirmation gets past the check for completeness
        // and reaches the comparison of the passwords.
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("sigla")), QStringLiteral("mr"));
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("upass")), QStringLiteral("uno"));
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("upass2")), QStringLiteral("due"));
        dialog.findChild<QAbstractButton*>(QStringLiteral("confirm"))->click();
        // No prompt is expected for the differing passwords: the dialog only reports Refused, and
        // the form chooses the message according to the command.
        QCOMPARE(UserEditorRecord::fromText(dialog.resultText()).status, DialogStatus::Refused);
        // A refused result is the status alone. None of the typed fields, passwords included, goes
        // back with it.
        QCOMPARE(dialog.resultText().trimmed(), QStringLiteral("2"));
    }
    {
        // A date that is no real day is said so, rather than stored as no date (which would make the user invalid).
        request.initials = QStringLiteral("MR");
        LogauthDialog dialog(request, prompter, QString());
        dialog.show();
        auto* to = dialog.findChild<QLineEdit*>(QStringLiteral("val"));
        to->clear();
        // Typed as digits only, for 31 February 2030: every part is in a plausible range, but the
        // day does not exist.
        QTest::keyClicks(to, QStringLiteral("31022030"));
        prompter.expect(PromptIcon::Exclamation, QStringLiteral("Messaggio per l'Utente"),
                        QStringLiteral("Data non valida !"));
        dialog.findChild<QAbstractButton*>(QStringLiteral("confirm"))->click();
        QVERIFY(prompter.verifyDone());
        QVERIFY(dialog.isVisible());
        // Still None: the rejected confirmation left no result behind, so closing the window now
        // would store nothing.
        QCOMPARE(UserEditorRecord::fromText(dialog.resultText()).status, DialogStatus::None);
    }
    {
        LogauthDialog dialog(request, prompter, QString());
        dialog.show();
        // The cancel button is a choice of its own and reports Cancelled.
        dialog.findChild<QAbstractButton*>(QStringLiteral("cancel"))->click();
        QCOMPARE(UserEditorRecord::fromText(dialog.resultText()).status, DialogStatus::Cancelled);
    }
    {
        LogauthDialog dialog(request, prompter, QString());
        dialog.show();
        // reject() is what QDialog calls for Escape and for closing the window. It must not pass
        // for the cancel button, so the status stays None.
        dialog.reject();
        QCOMPARE(UserEditorRecord::fromText(dialog.resultText()).status, DialogStatus::None);
    }
    QVERIFY(prompter.verifyDone());
}

// The class with Q_OBJECT is declared in a .cpp file, so its moc code has to be included after it;
// without that line the program would not link.
QTEST_MAIN(TestUsersForm)
#include "test_users_form.moc"
