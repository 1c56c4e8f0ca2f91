// The login dialog through its widgets: what it shows, the message of each refusal, cancel and the window
// frame, the two server boxes and the record the dialog hands back.
#include "access/password_store.h"
#include "access/ui/login_dialog.h"
#include "support/fakes.h"
#include "support/test_prompter.h"
#include "support/workplace.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>

using namespace zev;

namespace {

const QString kTitle = QStringLiteral("Digitare i codici di accesso riservati");

// Returns void because QVERIFY leaves the function without a value when it fails. The default last
// day keeps a user valid; only the expired user passes its own.
void addUser(Table& users, const QString& code, const QString& password, const QDate& to = QDate(2030, 12, 31)) {
    users.append();
    users.setValue(QStringLiteral("uname"), code);
    users.setValue(QStringLiteral("uprofile"), QStringLiteral("UTENTE OPERATIVO"));
    users.setValue(QStringLiteral("urights"), QStringLiteral("111000"));
    users.setValue(QStringLiteral("sigla"), QStringLiteral("GB"));
    users.setValue(QStringLiteral("vdal"), QDate(2020, 1, 1));
    users.setValue(QStringLiteral("val"), to);
    users.setValue(QStringLiteral("udata"), QDate(2021, 1, 2));
    users.setValue(QStringLiteral("utime"), QStringLiteral("09:00:00"));
    users.setValue(QStringLiteral("upass"), hashPassword(password).value_or(QString()));
    QVERIFY(users.commit());
}

// One workstation with two users, a prompter and a clock, and a login dialog over them.
struct Fixture {
    test::Workplace w;
    TestPrompter prompter;
    // The default time has to lie within BIANCHI's period, which ends with 2030, and after
    // SCADUTO's last day, 1 January 2021.
    FakeClock clock;
    // Last member, so it is destroyed before the services it was built with.
    std::unique_ptr<LoginDialog> dialog;

    // The server station is the default because the two check boxes are shown only there. The
    // users are committed before the dialog is built over them.
    bool open(int stationType = kServerStation) {
        if (!w.open()) return false;
        Table& users = w.table(QStringLiteral("users"));
        addUser(users, QStringLiteral("BIANCHI"), QStringLiteral("SEGRETO"));
        // Same password as BIANCHI, so the validity period is the only thing that can have this
        // user refused.
        addUser(users, QStringLiteral("SCADUTO"), QStringLiteral("SEGRETO"), QDate(2021, 1, 1));
        const LoginServices services{w.infoBase(), prompter, clock, w.programFolder() + QStringLiteral("imago")};
        dialog = std::make_unique<LoginDialog>(services, kTitle, 1, stationType, QStringLiteral("BIANCHI"), QString(),
                                               QStringLiteral("UTENTE OPERATIVO"));
        dialog->show();
        return true;
    }
    template <typename T> T* find(const QString& name) { return dialog->findChild<T*>(name); }
    QLineEdit* userCode() { return find<QLineEdit>(QStringLiteral("userCode")); }
    QLineEdit* password() { return find<QLineEdit>(QStringLiteral("password")); }
    // The dialog opens with BIANCHI filled in, so the code is cleared first; otherwise NERI would
    // be typed into the existing text. The password is not cleared, which suits one call for each
    // dialog.
    void type(const QString& code, const QString& pass) {
        userCode()->clear();
        QTest::keyClicks(userCode(), code);
        QTest::keyClicks(password(), pass);
    }
    void press(const QString& button) { QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton); }
};

} // namespace

// Each test opens a Fixture of its own, so no rows, typed text or expected prompts pass from one
// to the next.
class TestLoginDialog : public QObject {
    Q_OBJECT

private slots:
    void opensAsTheSystemShowsIt();
    void refusalShowsItsMessage_data();
    void refusalShowsItsMessage();
    void admitsWhatIsTypedInLowerCase();
    void cancelGivesStatusThree();
    void windowFrameGivesNoStatus();
    void clientStationHasNoBoxes();
    void verificationBox_data();
    void verificationBox();
    void usersNotOpenKeepsTheDialog();
};

void TestLoginDialog::opensAsTheSystemShowsIt() {
    Fixture f;
    QVERIFY(f.open());
    QCOMPARE(f.dialog->objectName(), QStringLiteral("login"));
    QCOMPARE(f.dialog->windowTitle(), kTitle);
    QCOMPARE(f.userCode()->text(), QStringLiteral("BIANCHI"));
    QVERIFY(f.password()->text().isEmpty());
    QCOMPARE(f.password()->echoMode(), QLineEdit::Password);
    QCOMPARE(f.password()->maxLength(), 20);
    // Each character is shown as "*".
    QCOMPARE(f.password()->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, f.password()), 42);
    // focusWidget() names the child that gets the focus when the window is active, so the check
    // does not need the test window to be the active one.
    QCOMPARE(f.dialog->focusWidget(), f.userCode());

    QCheckBox* verify = f.find<QCheckBox>(QStringLiteral("verifyInfoBase"));
    QCheckBox* change = f.find<QCheckBox>(QStringLiteral("changePassword"));
    // Checked before use because find() gives null for a missing widget, and the lines below
    // dereference both pointers.
    QVERIFY(verify && change);
    QCOMPARE(verify->text(), QStringLiteral("Verifica Base Informativa "));
    QCOMPARE(change->text(), QStringLiteral("Cambia Chiave di Accesso"));
    QVERIFY(verify->isVisible() && !verify->isChecked());
    QVERIFY(change->isVisible() && !change->isChecked());
    QCOMPARE(f.find<QPushButton>(QStringLiteral("cancel"))->toolTip(), QStringLiteral("Annulla e Chiude"));
    QCOMPARE(f.find<QPushButton>(QStringLiteral("confirm"))->toolTip(), QStringLiteral("Conferma quanto digitato"));
    QVERIFY(f.find<QPushButton>(QStringLiteral("confirm"))->text().isEmpty());

    // The password field takes twenty characters at most, raised.
    QTest::keyClicks(f.password(), QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    // Of the 26 letters typed, a to t fill the twenty places and come out raised; u to z are
    // dropped.
    QCOMPARE(f.password()->text(), QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
}

void TestLoginDialog::refusalShowsItsMessage_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QChar>("status");

    // Three blanks count as no password, so this is answered before the digest is looked at.
    QTest::newRow("no password") << "BIANCHI"
                                 << "   "
                                 << "Specificare una Password !!!" << QChar('2');
    QTest::newRow("unknown code") << "NERI"
                                  << "SEGRETO"
                                  << "Nome Utente Errato !!!" << QChar('2');
    // Differs from the real password in its last letter only.
    QTest::newRow("wrong password") << "BIANCHI"
                                    << "SEGRETA"
                                    << "Chiave di Accesso Errata !!!" << QChar('2');
    // The password is right, so the refusal comes from the period alone. Its status is blank where
    // the other refusals give 2, the same value as when the window is closed by its frame.
    QTest::newRow("not active") << "SCADUTO"
                                << "SEGRETO"
                                << "L'Utente risulta NON ATTIVO!!!" << QChar(' ');
}

void TestLoginDialog::refusalShowsItsMessage() {
    QFETCH(QString, code);
    QFETCH(QString, password);
    QFETCH(QString, message);
    QFETCH(QChar, status);

    Fixture f;
    QVERIFY(f.open());
    // The message appears during the confirm click, so the expectation has to be in place first.
    f.prompter.expect(PromptIcon::Stop, QStringLiteral("ATTENZIONE !!!"), message);
    f.type(code, password);
    f.press(QStringLiteral("confirm"));
    QVERIFY(f.prompter.verifyDone());
    QVERIFY(!f.dialog->isVisible());
    QCOMPARE(f.dialog->resultText().at(41), status);
    // BIANCHI's row holds rights, and none of them may reach the record of a refused attempt.
    QCOMPARE(f.dialog->record().rights, QString());
}

void TestLoginDialog::admitsWhatIsTypedInLowerCase() {
    Fixture f;
    QVERIFY(f.open());
    f.type(QStringLiteral("bianchi"), QStringLiteral("segreto"));
    // The field itself has raised the letters, before confirm is pressed; the decision then gets
    // the same spelling as the stored code.
    QCOMPARE(f.userCode()->text(), QStringLiteral("BIANCHI"));
    QCOMPARE(f.password()->text(), QStringLiteral("SEGRETO"));
    f.press(QStringLiteral("confirm"));
    QVERIFY(f.prompter.verifyDone());
    QVERIFY(!f.dialog->isVisible());
    QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
    // Goes through the text and back, so what is checked is what a caller of the dialog would
    // read, not its internal record.
    const LoginRecord back = LoginRecord::fromText(f.dialog->resultText());
    QCOMPARE(back.status, DialogStatus::Confirmed);
    QCOMPARE(back.userCode, QStringLiteral("BIANCHI"));
    QCOMPARE(back.rights, QStringLiteral("111000"));
    QCOMPARE(back.role, QStringLiteral("UTENTE OPERATIVO"));
    QCOMPARE(back.initials, QStringLiteral("GB"));
    // The box is visible but was not clicked. That is Unused, a different value from a box ticked
    // and then cleared.
    QCOMPARE(back.verification, VerificationRequest::Unused);
}

void TestLoginDialog::cancelGivesStatusThree() {
    Fixture f;
    QVERIFY(f.open());
    // Valid credentials, so only the cancel button keeps this from being a successful login.
    f.type(QStringLiteral("BIANCHI"), QStringLiteral("SEGRETO"));
    f.press(QStringLiteral("cancel"));
    QVERIFY(f.prompter.verifyDone());
    QVERIFY(!f.dialog->isVisible());
    QCOMPARE(f.dialog->record().status, DialogStatus::Cancelled);
    QCOMPARE(f.dialog->resultText().at(41), QChar('3'));
}

void TestLoginDialog::windowFrameGivesNoStatus() {
    Fixture f;
    QVERIFY(f.open());
    f.type(QStringLiteral("BIANCHI"), QStringLiteral("SEGRETO"));
    QVERIFY(f.dialog->close());
    QVERIFY(!f.dialog->isVisible());
    QCOMPARE(f.dialog->resultText().at(41), QChar(' '));
    // Nothing that was typed may leak out: the whole record is blanks, the user code included.
    QCOMPARE(f.dialog->resultText().trimmed(), QString());
}

void TestLoginDialog::clientStationHasNoBoxes() {
    Fixture f;
    QVERIFY(f.open(kClientStation));
    // The boxes still exist on a client station and are merely hidden, so find() returns them and
    // isVisible() is the right question.
    QVERIFY(!f.find<QCheckBox>(QStringLiteral("verifyInfoBase"))->isVisible());
    QVERIFY(!f.find<QCheckBox>(QStringLiteral("changePassword"))->isVisible());
    f.type(QStringLiteral("BIANCHI"), QStringLiteral("SEGRETO"));
    f.press(QStringLiteral("confirm"));
    QCOMPARE(f.dialog->record().status, DialogStatus::Confirmed);
    QCOMPARE(f.dialog->resultText().at(40), QChar(' '));
}

void TestLoginDialog::verificationBox_data() {
    QTest::addColumn<int>("clicks");
    // Counted from one, so it is index 40 in the text; the status is at index 41, just after it.
    QTest::addColumn<QChar>("position41");
    QTest::newRow("never used") << 0 << QChar(' ');
    QTest::newRow("ticked") << 1 << QChar('1');
    // Two clicks leave the box as it began, yet the record holds 0 and not a blank: it tells
    // whether the box was used as well as how it was left.
    QTest::newRow("ticked and unticked") << 2 << QChar('0');
}

void TestLoginDialog::verificationBox() {
    QFETCH(int, clicks);
    QFETCH(QChar, position41);
    Fixture f;
    QVERIFY(f.open());
    QCheckBox* verify = f.find<QCheckBox>(QStringLiteral("verifyInfoBase"));
    for (int i = 0; i < clicks; ++i)
        QTest::mouseClick(verify, Qt::LeftButton);
    f.type(QStringLiteral("BIANCHI"), QStringLiteral("SEGRETO"));
    f.press(QStringLiteral("confirm"));
    QCOMPARE(f.dialog->record().status, DialogStatus::Confirmed);
    QCOMPARE(f.dialog->resultText().at(40), position41);
}

void TestLoginDialog::usersNotOpenKeepsTheDialog() {
    Fixture f;
    QVERIFY(f.open());
    // Closed after the dialog opened and before confirm, so the dialog meets the missing table
    // only when it decides the attempt.
    f.w.infoBase().closeTable(QStringLiteral("users"));
    f.type(QStringLiteral("BIANCHI"), QStringLiteral("SEGRETO"));
    f.press(QStringLiteral("confirm"));
    // No prompt was expected: the dialog stays open without a message and without a status, so the
    // user can try again.
    QVERIFY(f.prompter.verifyDone());
    QVERIFY(f.dialog->isVisible());
    QCOMPARE(f.dialog->record().status, DialogStatus::None);
}

// Builds the QApplication that the dialog's widgets need.
QTEST_MAIN(TestLoginDialog)
#include "test_login_dialog.moc"
