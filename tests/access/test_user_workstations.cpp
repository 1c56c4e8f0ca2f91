// Two workstations as two processes on one users table: the same user changed on both, and logins on the other
// workstation, which see a change only when they happen.
#include "users_fixture.h"

using namespace zev;
using namespace zev::test;

class TestUserWorkstations : public QObject {
    Q_OBJECT
private slots:
    void sameUserChangedOnBoth();
    void loginsSeeChangesOnlyWhenTheyHappen();
    void lastAdministratorStaysAcrossWorkstations_data();
    void lastAdministratorStaysAcrossWorkstations();
};

void TestUserWorkstations::sameUserChangedOnBoth() {
    UsersDesk d;
    QVERIFY(d.valid);
    d.open();
    d.addUser(QStringLiteral("ROSSI"), QStringLiteral("UTENTE OPERATIVO"));
    Worker other({QStringLiteral("usermodify"), d.place.infoFolder(), QStringLiteral("ROSSI"), QStringLiteral("DA LA"),
                  QStringLiteral("wait")});
    QCOMPARE(other.readLine(), QStringLiteral("READY"));
    d.clickRow(d.rowOf(QStringLiteral("ROSSI")));
    d.editorConfirms([](UserEditorRecord& r) { r.fullName = QStringLiteral("DA QUA"); });
    d.click(QStringLiteral("ModifyUser"));
    QVERIFY(d.prompter.verifyDone());
    other.send(QStringLiteral("GO"));
    QCOMPARE(other.readLine(), QStringLiteral("PROMPT Messaggio per l'Utente|Registrazione modifiche momentaneamente "
                                              "non possibile./Riprovare più tardi .../Motivo: un'altra stazione di lavoro "
                                              "ha modificato l'utente nel frattempo."));
    QCOMPARE(other.readLine(), QStringLiteral("NOW DA QUA"));
    QCOMPARE(other.finish(), 0);
    QCOMPARE(d.storedRow(QStringLiteral("ROSSI")).text(QStringLiteral("luname")).trimmed(), QStringLiteral("DA QUA"));
}

void TestUserWorkstations::loginsSeeChangesOnlyWhenTheyHappen() {
    UsersDesk d;
    QVERIFY(d.valid);
    // The other workstation's clock is the real one: the validity runs around today.
    const QDate today = QDate::currentDate();
    d.open();
    d.editorConfirms(
        [today](UserEditorRecord& r) {
            r.userCode = QStringLiteral("ROSSI");
            r.role = QStringLiteral("UTENTE OPERATIVO");
            r.rights = QStringLiteral("110000");
            r.initials = QStringLiteral("MR");
            r.validFrom = today.addDays(-10);
            r.validTo = today.addDays(10);
        },
        QStringLiteral("CHIAVE"));
    d.click(QStringLiteral("AddUser"));
    QVERIFY(d.prompter.verifyDone());
    const QStringList login{QStringLiteral("login"), d.place.infoFolder(), QStringLiteral("rossi"),
                            QStringLiteral("chiave")};
    QCOMPARE(runWorker(login), QStringList{QStringLiteral("ADMITTED 110000|UTENTE OPERATIVO")});

    // New rights count from the next login on.
    d.clickRow(d.rowOf(QStringLiteral("ROSSI")));
    d.editorConfirms([](UserEditorRecord& r) { r.rights = QStringLiteral("100000"); });
    d.click(QStringLiteral("ModifyUser"));
    QCOMPARE(runWorker(login), QStringList{QStringLiteral("ADMITTED 100000|UTENTE OPERATIVO")});

    // Made invalid: no further login.
    d.editorConfirms([today](UserEditorRecord& r) { r.validTo = today.addDays(-1); });
    d.click(QStringLiteral("ModifyUser"));
    QCOMPARE(runWorker(login), QStringList{QStringLiteral("REFUSED L'Utente risulta NON ATTIVO!!!")});

    // Deleted: no further login either.
    d.editorConfirms([today](UserEditorRecord& r) { r.validTo = today.addDays(10); });
    d.click(QStringLiteral("ModifyUser"));
    QCOMPARE(runWorker(login), QStringList{QStringLiteral("ADMITTED 100000|UTENTE OPERATIVO")});
    d.answers = {SUCCESS};
    d.click(QStringLiteral("DeleteUser"));
    QCOMPARE(d.storedRow(QStringLiteral("ROSSI")).rid, 0);
    QCOMPARE(runWorker(login), QStringList{QStringLiteral("REFUSED Nome Utente Errato !!!")});
    QVERIFY(d.prompter.verifyDone());
}

void TestUserWorkstations::lastAdministratorStaysAcrossWorkstations_data() {
    QTest::addColumn<bool>("deleting"); // or moving to another role
    QTest::newRow("deleted here") << true;
    QTest::newRow("moved to another role here") << false;
}

// Two administrators, each removed at another workstation while the other is being removed here: the write here
// finds that nobody else holds the role any more and stores nothing.
void TestUserWorkstations::lastAdministratorStaysAcrossWorkstations() {
    QFETCH(bool, deleting);
    UsersDesk d;
    QVERIFY(d.valid);
    d.open();
    d.addUser(QStringLiteral("ALTRO"), QStringLiteral("AMMINISTRATORE"));
    d.clickRow(d.rowOf(QStringLiteral("ALTRO")));
    const auto otherRemovesCapo = [&d] {
        QCOMPARE(runWorker({QStringLiteral("userdelete"), d.place.infoFolder(), QStringLiteral("CAPO")}),
                 QStringList{QStringLiteral("DELETED")});
    };
    d.prompter.expect(PromptIcon::Stop, QStringLiteral("ATTENZIONE !!!"),
                      QStringLiteral("L'AMMINISTRATORE non può essere eliminato !"));
    if (deleting) {
        // The other workstation acts while the question is open here.
        d.hooks.decision = [&](const QString&) {
            otherRemovesCapo();
            return SUCCESS;
        };
        d.open();
        d.clickRow(d.rowOf(QStringLiteral("ALTRO")));
        d.click(QStringLiteral("DeleteUser"));
    } else {
        d.editorAnswers << [&](const UserEditorRequest& q) {
            otherRemovesCapo();
            UserEditorRecord r;
            r.status = DialogStatus::Confirmed;
            r.userCode = q.userCode;
            r.role = QStringLiteral("UTENTE OPERATIVO");
            r.initials = q.initials;
            return r.text();
        };
        d.click(QStringLiteral("ModifyUser"));
    }
    QVERIFY(d.prompter.verifyDone());
    QCOMPARE(d.stored(), QStringList{QStringLiteral("AMMINISTRATORE|ALTRO|ALTRO NOME|110000    ")});
    QCOMPARE(d.place.session().depth(), 0);
}

QTEST_MAIN(TestUserWorkstations)
#include "test_user_workstations.moc"
