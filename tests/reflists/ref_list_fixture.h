/*
 * Drives a reference-list dialog on a temporary base without anyone at the screen. The constructor
 * opens the base, fills the session and installs hooks that record questions and print requests. A
 * test adds its rows, calls open(), acts on child widgets found by object name, and checks the
 * result through stored(), which reads with a cursor of its own. open() has to come before any
 * widget access, because it creates the dialog.
 */
#pragma once
// A category or class dialog on a fresh information base, with a session, a test prompter and a confirmation
// dialog that answers from a queue.
#include "core/decision_result.h"
#include "core/session.h"
#include "infobase/tables/table.h"
#include "reflists/ui/ref_list_dialog.h"
#include "support/test_prompter.h"
#include "support/workplace.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <memory>

// Lets a RefList travel in the columns of data-driven tests; the macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(zev::RefList)

namespace zev::test {

class ListDesk {
public:
    // A constructor cannot report a failed check to the test, so the result is kept in valid,
    // which each case verifies first.
    explicit ListDesk(RefList which) : list(which) {
        valid = place.open();
        session.gs_username = QStringLiteral("ROSSI");
        session.gs_infopath = place.infoFolder();
        // Answers are used up one per question. With none left the reply is FAIL, so an unplanned
        // question declines.
        hooks.decision = [this](const QString& question) {
            questions << question;
            return answers.isEmpty() ? FAIL : answers.takeFirst();
        };
        hooks.print = [this](bool preview) { prints << preview; };
    }

    Table& table() { return place.table(refListTraits(list).table); }
    void addRow(const QString& code, const QString& description) {
        std::unique_ptr<Table> t = place.infoBase().openCursor(refListTraits(list).table);
        t->append();
        t->setValue(QStringLiteral("hcode"), code);
        t->setValue(QStringLiteral("hdesc"), description);
        QVERIFY(t->commit());
    }
    // The stored rows as "code|description", in code order.
    QStringList stored() {
        QStringList out;
        std::unique_ptr<Table> t = place.infoBase().openCursor(refListTraits(list).table);
        t->setOrder(QStringLiteral("hcode"));
        for (bool on = t->first(); on; on = t->next())
            out << t->text(QStringLiteral("hcode")).trimmed() + QLatin1Char('|') +
                       t->text(QStringLiteral("hdesc")).trimmed();
        return out;
    }

    // A second call replaces the earlier dialog, so pointers to its widgets must not be kept.
    RefListDialog& open() {
        dialog = std::make_unique<RefListDialog>(list, FormContext{session, place.infoBase(), prompter}, hooks);
        dialog->show();
        return *dialog;
    }
    template <typename T = QWidget> T* widget(const QString& name) const { return dialog->findChild<T*>(name); }
    bool visible(const QString& name) const {
        QWidget* w = widget(name);
        return w && w->isVisibleTo(dialog.get());
    }
    void click(const QString& name) {
        auto* b = widget<QAbstractButton>(name);
        QVERIFY2(b, qPrintable(name));
        // Checked first because click() would also fire a hidden button, which no user could
        // press.
        QVERIFY2(b->isVisibleTo(dialog.get()) && b->isEnabled(), qPrintable(name + QStringLiteral(" is not usable")));
        b->click();
    }
    void type(const QString& name, const QString& text) {
        auto* edit = widget<QLineEdit>(name);
        QVERIFY2(edit && !edit->isReadOnly(), qPrintable(name));
        edit->selectAll();
        // Deletes the selected old text, so an empty argument simply clears the field.
        QTest::keyClick(edit, Qt::Key_Delete);
        // Key by key, letters outside ASCII too.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    QString text(const QString& name) const { return widget<QLineEdit>(name)->text(); }
    QTableWidget* grid() const { return widget<QTableWidget>(QStringLiteral("Grid1")); }
    void clickRow(int row) {
        QTableWidget* g = grid();
        const QRect cell = g->visualItemRect(g->item(row, 0));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
    }

    RefList list;
    Workplace place;
    bool valid = false;
    Session session;
    TestPrompter prompter;
    RefListHooks hooks;
    QList<int> answers;
    QStringList questions;
    QList<bool> prints;
    // Declared last and so destroyed first, while the session, base and prompter it was given
    // still exist.
    std::unique_ptr<RefListDialog> dialog;
};

// Both lists as the rows of a data-driven test: the category list and the class list.
inline void bothLists() {
    // The column name has to match the QFETCH(RefList, list) of the cases.
    QTest::addColumn<RefList>("list");
    QTest::newRow("usm_category") << RefList::Category;
    QTest::newRow("usm_classify") << RefList::Classify;
}

} // namespace zev::test
