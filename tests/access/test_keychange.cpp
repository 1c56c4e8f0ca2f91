// The password change: the dialog's checks and record through its widgets, and the change asked for at login,
// confirmed, cancelled, and refused by a row that another workstation changed.
#include "access/password_store.h"
#include "access/ui/keychange_dialog.h"
#include "access/ui/login_dialog.h"
#include "support/fakes.h"
#include "support/test_prompter.h"
#include "support/workplace.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace zev;

namespace {

// Used both to build a request and to check the one the login dialog sends, so the two tests of
// the title cannot drift apart.
const QString kChangeTitle = QStringLiteral("Modifica Parola Chiave Utente Autorizzato");

// A request for the tests that open the dialog without a login. Day and month differ in both dates
// (6 May, 8 July), so a swapped order would show in the fields.
KeychangeRequest verdi() {
    KeychangeRequest r;
    r.title = kChangeTitle;
    r.userCode = QStringLiteral("VERDI");
    r.rights = QStringLiteral("110000");
    r.role = QStringLiteral("CONSULTAZIONE");
    r.initials = QStringLiteral("GV");
    r.validFrom = QDate(2020, 5, 6);
    r.validTo = QDate(2022, 7, 8);
    return r;
}

// Gives null when no descendant has both this name and this type. T may be a base class: the tests
// fetch check boxes as QWidget or QAbstractButton.
template <typename T> T* child(QWidget* parent, const char* name) {
    return parent->findChild<T*>(QLatin1String(name));
}

// Key clicks add to what a field already holds, so this is meant for fields that are still empty.
void typeTwice(QWidget* dialog, const QString& first, const QString& second) {
    QTest::keyClicks(child<QLineEdit>(dialog, "password"), first);
    QTest::keyClicks(child<QLineEdit>(dialog, "passwordAgain"), second);
}

// The click is delivered directly, so when this returns the button's handler has run to its end,
// including a password change opened from the login dialog.
void press(QWidget* dialog, const char* button) {
    QTest::mouseClick(child<QPushButton>(dialog, button), Qt::LeftButton);
}

// A workstation with the user VERDI (password SEGRETO) and a login dialog whose password change is the real
// keychange dialog, driven through its widgets by `drive`.
struct LoginFixture {
    // The order of the members matters: they are destroyed in reverse, so the login dialog goes
    // first, while the base, prompter and clock it was given still exist.
    test::Workplace w;
    TestPrompter prompter;
    // Differs from the row's udata and utime (2 January 2021, 09:00:00), so a test can see whether
    // a change has stamped the row anew.
    FakeClock clock{QDateTime(QDate(2021, 9, 23), QTime(18, 30, 15))};
    qint64 rid = 0;
    // Stays None when the login never reaches the password change, which the tests can tell from a
    // change that ended.
    DialogStatus changeStatus = DialogStatus::None;
    std::unique_ptr<LoginDialog> dialog;

    // Must succeed before the other methods are used: it creates the dialog they work on and sets
    // the rid by which stored() finds the row.
    bool open() {
        if (!w.open()) return false;
        Table& users = w.table(QStringLiteral("users"));
        users.append();
        users.setValue(QStringLiteral("uname"), QStringLiteral("VERDI"));
        users.setValue(QStringLiteral("uprofile"), QStringLiteral("CONSULTAZIONE"));
        users.setValue(QStringLiteral("sigla"), QStringLiteral("GV"));
        users.setValue(QStringLiteral("vdal"), QDate(2020, 1, 1));
        users.setValue(QStringLiteral("val"), QDate(2030, 1, 1));
        users.setValue(QStringLiteral("udata"), QDate(2021, 1, 2));
        users.setValue(QStringLiteral("utime"), QStringLiteral("09:00:00"));
        users.setValue(QStringLiteral("upass"), hashPassword(QStringLiteral("SEGRETO")).value_or(QString()));
        if (!users.commit()) return false;
        // Read after the commit, when the new row has its place in the table.
        rid = users.rid();
        const LoginServices services{w.infoBase(), prompter, clock, QString()};
        dialog = std::make_unique<LoginDialog>(services, QStringLiteral("Login"), 1, kServerStation,
                                               QStringLiteral("VERDI"), QString(), QString());
        dialog->show();
        return true;
    }

    // Call this before loginAskingChange: the handler runs inside the login dialog's confirm
    // click. The change dialog is opened with show(), which does not block, so `drive` can operate
    // it in the next statement.
    void driveChange(const std::function<void(KeychangeDialog&)>& drive) {
        dialog->setPasswordChange([this, drive](const KeychangeRequest& request, const NewPasswordStore& store) {
            QCOMPARE(request.title, kChangeTitle);
            QCOMPARE(request.userCode, QStringLiteral("VERDI"));
            KeychangeDialog change(request, store, prompter, QString(), dialog.get());
            change.show();
            drive(change);
            // The change dialog ends with this handler, so its status is copied out for the test
            // to read afterwards.
            changeStatus = change.status();
        });
    }

    // Ticks the boxes and logs in with "segreto" for the stored SEGRETO. On return the password
    // change is over as well, because it runs within the click on confirm.
    void loginAskingChange(bool alsoVerify = false) {
        if (alsoVerify) QTest::mouseClick(child<QWidget>(dialog.get(), "verifyInfoBase"), Qt::LeftButton);
        QTest::mouseClick(child<QWidget>(dialog.get(), "changePassword"), Qt::LeftButton);
        QTest::keyClicks(child<QLineEdit>(dialog.get(), "password"), QStringLiteral("segreto"));
        press(dialog.get(), "confirm");
    }

    // Opens a new cursor at each call, so a result kept from before a change can be compared with
    // one taken after it. A row that cannot be found gives an empty Row.
    Row stored() {
        std::unique_ptr<Table> cursor = w.infoBase().openCursor(QStringLiteral("users"));
        if (!cursor || !cursor->gotoRid(rid)) return {};
        return cursor->row();
    }
    // Passes the row's own udata and utime along with the digest, all from one read, so the three
    // belong together.
    bool accepts(const QString& password) {
        const Row r = stored();
        return checkPassword(password, r.text(QStringLiteral("upass")), r.date(QStringLiteral("udata")),
                             r.text(QStringLiteral("utime")))
            .accepted;
    }
};

} // namespace

// The first tests open the keychange dialog alone and need no information base; those from
// changeAtLoginStoresNewPassword on go through LoginFixture and check the stored row.
class TestKeychange : public QObject {
    Q_OBJECT

private slots:
    void showsTheUser();
    void refusesToConfirm_data();
    void refusesToConfirm();
    void confirmsWhateverTheLetterCase();
    void cancelAndWindowFrame();
    void changeAtLoginStoresNewPassword_data();
    void changeAtLoginStoresNewPassword();
    void cancelledChangeKeepsOldPassword();
    void rowChangedElsewhereIsNotOverwritten();
};

void TestKeychange::showsTheUser() {
    TestPrompter prompter;
    // No store is needed, since nothing is confirmed in this test.
    KeychangeDialog d(verdi(), nullptr, prompter, QString());
    d.show();
    QCOMPARE(d.objectName(), QStringLiteral("keychange"));
    QCOMPARE(d.windowTitle(), kChangeTitle);
    QCOMPARE(child<QLineEdit>(&d, "userCode")->text(), QStringLiteral("VERDI"));
    QVERIFY(child<QLineEdit>(&d, "userCode")->isReadOnly());
    QCOMPARE(child<QLineEdit>(&d, "initials")->text(), QStringLiteral("GV"));
    QVERIFY(child<QLineEdit>(&d, "initials")->isReadOnly());
    QCOMPARE(child<QLineEdit>(&d, "validFrom")->text(), QStringLiteral("06-05-2020"));
    QCOMPARE(child<QLineEdit>(&d, "validTo")->text(), QStringLiteral("08-07-2022"));
    QComboBox* role = child<QComboBox>(&d, "role");
    QCOMPARE(role->count(), 4);
    // The list entry is padded with blanks to 17 characters while the request says "CONSULTAZIONE"
    // without them, so the dialog must find the entry despite the padding.
    QCOMPARE(role->currentText(), QStringLiteral("CONSULTAZIONE    "));
    QVERIFY(!role->isEnabled());
    for (const char* name : {"password", "passwordAgain"}) {
        QLineEdit* field = child<QLineEdit>(&d, name);
        QVERIFY(field->text().isEmpty());
        QCOMPARE(field->echoMode(), QLineEdit::Password);
        QCOMPARE(field->maxLength(), 20);
    }
    QPushButton* confirm = child<QPushButton>(&d, "confirm");
    QPushButton* cancel = child<QPushButton>(&d, "cancel");
    // In a Qt button text the ampersand marks the shortcut: this one reads "Alt+C" on screen and
    // answers to Alt+C.
    QCOMPARE(confirm->text(), QStringLiteral("Alt+&C"));
    QCOMPARE(confirm->toolTip(), QStringLiteral("Conferma quanto digitato"));
    QCOMPARE(cancel->text(), QStringLiteral("Alt+&X"));
    QCOMPARE(cancel->toolTip(), QStringLiteral("Annulla e Chiude"));
}

void TestKeychange::refusesToConfirm_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("message");
    const QString missing = QStringLiteral("Campo/i della parola chiave non specificato !!!");
    QTest::newRow("both empty") << ""
                                << "" << missing;
    QTest::newRow("second empty") << "NUOVA"
                                  << "" << missing;
    // Three blanks count as an empty field. The message is the one for a missing password although
    // the fields also differ, so the check for blanks comes before the comparison.
    QTest::newRow("first blanks only") << "   "
                                       << "NUOVA" << missing;
    QTest::newRow("different") << "NUOVA"
                               << "NUOVE"
                               << "Chiavi di Accesso Diverse !";
}

void TestKeychange::refusesToConfirm() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, message);
    TestPrompter prompter;
    int stores = 0;
    // The store counts its calls and would report success, so a dialog that called it despite the
    // bad input would show up in the count.
    KeychangeDialog d(
        verdi(), [&](const QString&) { return ++stores > 0; }, prompter, QString());
    d.show();
    prompter.expect(PromptIcon::Exclamation, QStringLiteral("ATTENZIONE !!!"), message);
    typeTwice(&d, first, second);
    press(&d, "confirm");
    QVERIFY(prompter.verifyDone());
    QVERIFY(d.isVisible());
    QCOMPARE(stores, 0);
    // Refused input is not an outcome: the status stays None and the user may go on typing.
    QCOMPARE(d.status(), DialogStatus::None);
}

void TestKeychange::confirmsWhateverTheLetterCase() {
    TestPrompter prompter;
    QStringList stored;
    KeychangeDialog d(
        verdi(),
        [&](const QString& p) {
            stored << p;
            return true;
        },
        prompter, QString());
    d.show();
    typeTwice(&d, QStringLiteral("nuova"), QStringLiteral("NUOVA"));
    press(&d, "confirm");
    QVERIFY(prompter.verifyDone());
    QVERIFY(!d.isVisible());
    // Comparing the whole list shows that the store was called once, and with the password in
    // capitals.
    QCOMPARE(stored, QStringList{QStringLiteral("NUOVA")});
    const QString record = d.resultText();
    // The record has fixed positions: the user code fills 0 to 19, 21 blanks fill 20 to 40, and
    // the outcome stands at 20 + 21 = 41.
    QCOMPARE(record.size(), 254);
    QCOMPARE(record.mid(0, 20), QStringLiteral("VERDI").leftJustified(20));
    // The new password never travels in the record.
    QCOMPARE(record.mid(20, 21), QString(21, QLatin1Char(' ')));
    QCOMPARE(record.at(41), QChar('1'));
    QVERIFY(!record.contains(QStringLiteral("NUOVA")));
}

// Neither way out stores anything, but the record tells them apart: '3' for the cancel button, a
// blank for closing the window by its frame. The passwords match in both cases, so it is not the
// input that prevents the store.
void TestKeychange::cancelAndWindowFrame() {
    TestPrompter prompter;
    int stores = 0;
    const NewPasswordStore store = [&](const QString&) { return ++stores > 0; };
    {
        KeychangeDialog d(verdi(), store, prompter, QString());
        d.show();
        typeTwice(&d, QStringLiteral("NUOVA"), QStringLiteral("NUOVA"));
        press(&d, "cancel");
        QVERIFY(!d.isVisible());
        QCOMPARE(d.resultText().at(41), QChar('3'));
    }
    {
        KeychangeDialog d(verdi(), store, prompter, QString());
        d.show();
        typeTwice(&d, QStringLiteral("NUOVA"), QStringLiteral("NUOVA"));
        QVERIFY(d.close());
        QCOMPARE(d.resultText().at(41), QChar(' '));
    }
    QCOMPARE(stores, 0);
    QVERIFY(prompter.verifyDone());
}

// With both boxes ticked the change must win: the results expected are the same as for the change
// alone.
void TestKeychange::changeAtLoginStoresNewPassword_data() {
    QTest::addColumn<bool>("alsoVerify");
    QTest::newRow("change only") << false;
    QTest::newRow("both boxes ticked") << true;
}

void TestKeychange::changeAtLoginStoresNewPassword() {
    QFETCH(bool, alsoVerify);
    LoginFixture f;
    QVERIFY(f.open());
    f.driveChange([](KeychangeDialog& change) {
        typeTwice(&change, QStringLiteral("nuovachiave"), QStringLiteral("NUOVACHIAVE"));
        press(&change, "confirm");
    });
    f.loginAskingChange(alsoVerify);
    QVERIFY(f.prompter.verifyDone());
    QCOMPARE(f.changeStatus, DialogStatus::Confirmed);

    // The run admits nobody and asks for no verification; the box is unticked.
    QVERIFY(!f.dialog->isVisible());
    // The same '2' is expected after a cancelled or refused change, so the login's record does not
    // say how the change ended; changeStatus does.
    QCOMPARE(f.dialog->resultText().at(41), QChar('2'));
    QCOMPARE(f.dialog->resultText().at(40), QChar('0'));
    QVERIFY(!child<QAbstractButton>(f.dialog.get(), "changePassword")->isChecked());

    const Row r = f.stored();
    QVERIFY(isArgon2idDigest(r.text(QStringLiteral("upass"))));
    // The change stamps the row with the clock's date and time, replacing 2 January 2021,
    // 09:00:00.
    QCOMPARE(r.date(QStringLiteral("udata")), QDate(2021, 9, 23));
    QCOMPARE(r.text(QStringLiteral("utime")), QStringLiteral("18:30:15"));
    QVERIFY(f.accepts(QStringLiteral("NUOVACHIAVE")));
    // Checked separately, because accepting the new password does not yet show that the old one
    // has stopped working.
    QVERIFY(!f.accepts(QStringLiteral("SEGRETO")));
    QCOMPARE(f.w.session().depth(), 0);
}

void TestKeychange::cancelledChangeKeepsOldPassword() {
    LoginFixture f;
    QVERIFY(f.open());
    // Taken before the login, so the comparison below also covers the login itself: neither it nor
    // the cancelled change may alter a value of the row, the date and time included.
    const Row before = f.stored();
    f.driveChange([](KeychangeDialog& change) {
        typeTwice(&change, QStringLiteral("NUOVA"), QStringLiteral("NUOVA"));
        press(&change, "cancel");
    });
    f.loginAskingChange();
    QVERIFY(f.prompter.verifyDone());
    QCOMPARE(f.changeStatus, DialogStatus::Cancelled);
    QCOMPARE(f.dialog->resultText().at(41), QChar('2'));
    QVERIFY(f.stored().sameValues(before));
    QVERIFY(f.accepts(QStringLiteral("SEGRETO")));
}

// The other station commits after the login has been confirmed and before the new password is, so
// the store meets a row that is no longer the one the login worked with.
void TestKeychange::rowChangedElsewhereIsNotOverwritten() {
    LoginFixture f;
    QVERIFY(f.open());
    f.driveChange([&f](KeychangeDialog& change) {
        // While the user types, the administrator changes the row at another workstation.
        test::Station admin(f.w.infoFolder());
        Table& users = admin.table(QStringLiteral("users"));
        QVERIFY(users.gotoRid(f.rid));
        // Just the initials change, neither the password nor its date and time; even so the new
        // password must be refused.
        QVERIFY(users.setValue(QStringLiteral("sigla"), QStringLiteral("XX")));
        QVERIFY(users.commit());
        f.prompter.expect(
            PromptIcon::Exclamation, QStringLiteral("Messaggio per l'Utente"),
            QStringLiteral("Registrazione modifiche momentaneamente non possibile.\rRiprovare più tardi ...\rMotivo: un'altra stazione di lavoro ha modificato l'utente nel frattempo."));
        typeTwice(&change, QStringLiteral("NUOVA"), QStringLiteral("NUOVA"));
        press(&change, "confirm");
    });
    f.loginAskingChange();
    QVERIFY(f.prompter.verifyDone());
    // Refused stands for a valid entry that could not be stored, as opposed to Cancelled by the
    // user or None after bad input.
    QCOMPARE(f.changeStatus, DialogStatus::Refused);
    QCOMPARE(f.dialog->resultText().at(41), QChar('2'));
    // The administrator's change survives, and the old password below still works: the refused
    // store has written no part of the row.
    QCOMPARE(f.stored().text(QStringLiteral("sigla")), QStringLiteral("XX"));
    QVERIFY(f.accepts(QStringLiteral("SEGRETO")));
    QVERIFY(!f.accepts(QStringLiteral("NUOVA")));
    QCOMPARE(f.w.session().depth(), 0);
}

QTEST_MAIN(TestKeychange)
#include "test_keychange.moc"
