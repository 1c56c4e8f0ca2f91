/*
 * Lets a test work the user administration form through its widgets and then check what reached
 * the storage. UsersDesk opens a workplace, stores the first administrator and ties the form's
 * hooks to queues that a test fills beforehand. Once valid is true, open() has to come before the
 * grid and click helpers, because they look inside the form it makes. When the form calls a hook,
 * the request, question or print is recorded and the next queued answer is handed back. The stored
 * users are read through a fresh cursor, so they can be compared with what the grid shows.
 */
#pragma once
// The user administration form on a fresh information base with its first administrator, an editor that hands
// back queued records and a confirmation dialog that answers from a queue.
#include "access/first_admin.h"
#include "access/ui/users_form.h"
#include "core/decision_result.h"
#include "infobase/tables/table.h"
#include "support/fakes.h"
#include "support/test_prompter.h"
#include "support/workplace.h"

#include <QAbstractButton>
#include <QTableWidget>
#include <QTest>
#include <functional>
#include <memory>

namespace zev::test {

class UsersDesk {
public:
    UsersDesk() {
        // The administrator is created only when the place has opened, so valid is true only if
        // both steps succeeded.
        valid = place.open() && createAdministrator(place.infoBase(), place.session(), QStringLiteral("CAPO"),
                                                    QStringLiteral("Anna Capo"), QStringLiteral("capo1"), clock)
                                    .ok();
        session.gs_username = QStringLiteral("CAPO");
        session.gs_ruolo = QStringLiteral("AMMINISTRATORE");
        hooks.editor = [this](const UserEditorRequest& request) {
            requests << request;
            // With nothing queued the editor hands back an empty text; the request is still
            // recorded.
            if (editorAnswers.isEmpty()) return QString();
            return editorAnswers.takeFirst()(request);
        };
        hooks.decision = [this](const QString& question) {
            questions << question;
            // An unanswered question gets FAIL, so a forgotten answer never counts as a
            // confirmation.
            return answers.isEmpty() ? FAIL : answers.takeFirst();
        };
        hooks.print = [this] { ++prints; };
    }

    // A confirmed record: the request's values with these changes.
    using Change = std::function<void(UserEditorRecord&)>;
    // Queues one answer without calling the form. Answers are used in the order queued, one for
    // each editor request.
    void editorConfirms(const Change& change, const QString& password = {},
                        DialogStatus status = DialogStatus::Confirmed) {
        editorAnswers << [change, password, status](const UserEditorRequest& q) {
            UserEditorRecord r;
            r.status = status;
            r.userCode = q.userCode;
            r.fullName = q.fullName;
            // At most six characters of the rights are kept: "11000011" becomes "110000".
            r.rights = q.rights.left(6);
            r.role = q.role;
            r.initials = q.initials;
            r.validFrom = q.validFrom;
            r.validTo = q.validTo;
            r.classList = q.classList;
            r.password = password;
            // Runs last, so a change wins over every value copied above, the password and status
            // included.
            if (change) change(r);
            return r.text();
        };
    }
    // Queues a confirmed record and clicks AddUser at once. The queue should be empty before the
    // call, or the click takes an older answer. Code "CAPO" gives initials "CA" and name "CAPO
    // NOME".
    void addUser(const QString& code, const QString& role, const QString& rights = QStringLiteral("110000"),
                 const QString& password = QStringLiteral("CHIAVE")) {
        editorConfirms(
            [=](UserEditorRecord& r) {
                r.userCode = code;
                r.role = role;
                r.rights = rights;
                r.initials = code.left(2);
                r.fullName = code + QStringLiteral(" NOME");
                r.validFrom = QDate(2021, 1, 1);
                r.validTo = QDate(2030, 12, 31);
            },
            password);
        click(QStringLiteral("AddUser"));
    }

    UsersForm& open() {
        form = std::make_unique<UsersForm>(FormContext{session, place.infoBase(), prompter}, clock, hooks);
        form->show();
        return *form;
    }
    QTableWidget* grid() const { return form->findChild<QTableWidget*>(QStringLiteral("Grid1")); }
    // Column 0 holds the role and column 1 the code. An empty role accepts the first row with the
    // code; -1 means no row, which clickRow refuses.
    int rowOf(const QString& code, const QString& role = {}) const {
        for (int i = 0; i < grid()->rowCount(); ++i)
            if (grid()->item(i, 1)->text() == code && (role.isEmpty() || grid()->item(i, 0)->text() == role)) return i;
        return -1;
    }
    void clickRow(int row) {
        QVERIFY(row >= 0);
        const QRect cell = grid()->visualItemRect(grid()->item(row, 0));
        // The viewport receives the mouse in an item view, and the cell's rectangle is in its
        // coordinates.
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
    }
    void click(const QString& name) {
        auto* b = form->findChild<QAbstractButton*>(name);
        QVERIFY2(b && b->isVisibleTo(form.get()), qPrintable(name));
        b->click();
    }
    // The stored users as "role|code|name|rights", in storage order.
    QStringList stored() {
        QStringList out;
        std::unique_ptr<Table> t = place.infoBase().openCursor(QStringLiteral("users"));
        for (bool on = t->first(); on; on = t->next())
            out << QStringList{t->text(QStringLiteral("uprofile")).trimmed(),
                               t->text(QStringLiteral("uname")).trimmed(), t->text(QStringLiteral("luname")).trimmed(),
                               t->text(QStringLiteral("urights"))}
                       .join(QLatin1Char('|'));
        return out;
    }
    Row storedRow(const QString& code) {
        std::unique_ptr<Table> t = place.infoBase().openCursor(QStringLiteral("users"));
        // The first match in storage order wins; an unknown code gives an empty Row.
        for (bool on = t->first(); on; on = t->next())
            if (t->text(QStringLiteral("uname")).trimmed() == code) return t->row();
        return {};
    }

    Workplace place;
    FakeClock clock;
    bool valid = false;
    Session session;
    TestPrompter prompter;
    UsersFormHooks hooks;
    QList<std::function<QString(const UserEditorRequest&)>> editorAnswers;
    QList<UserEditorRequest> requests;
    QList<int> answers;
    QStringList questions;
    int prints = 0;
    // Declared last, so the form is destroyed before the session, prompter and queues it works
    // with.
    std::unique_ptr<UsersForm> form;
};

} // namespace zev::test
