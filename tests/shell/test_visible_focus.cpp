// Focus is always visible: every control of the card file and of the call register that Tab reaches looks
// different while it has the focus, so that a person who works with the keyboard sees where the next key goes.
#include "shell/ui/main_window.h"
#include "shell/ui/session_runner.h"
#include "shell/ui/wiring.h"
#include "support/admitted_session.h"
#include "support/fakes.h"
#include "support/test_prompter.h"
#include "support/workplace.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QTest>

using namespace zev;

namespace {

QImage look(QWidget* w) {
    QCoreApplication::processEvents();
    return w->grab().toImage();
}

// The controls of `form` that Tab reaches and that look the same with the focus as without it.
QStringList focusNotShown(QWidget* window, QWidget* form) {
    QStringList out;
    // As after a Tab: the style shows the focus to a person who works with the keyboard.
    window->setAttribute(Qt::WA_KeyboardFocusChange);
    QWidget* elsewhere = nullptr;
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy()) continue;
        if (!elsewhere) {
            elsewhere = w;
            continue;
        }
        elsewhere->setFocus(Qt::TabFocusReason);
        const QImage without = look(w);
        w->setFocus(Qt::TabFocusReason);
        if (QApplication::focusWidget() != w) {
            out << w->objectName() + QStringLiteral(" (takes no focus)");
            continue;
        }
        const QImage with = look(w);
        if (with == without) out << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                                : w->objectName());
    }
    return out;
}

} // namespace

class TestVisibleFocus : public QObject {
    Q_OBJECT
private slots:
    void everyControlShowsItsFocus_data() {
        QTest::addColumn<QString>("context");
        QTest::addColumn<bool>("editing");
        QTest::newRow("card file") << "UCM_ZEV" << false;
        QTest::newRow("card file, a new card") << "UCM_ZEV" << true;
        QTest::newRow("call register") << "UCM_AGENDA" << false;
    }
    void everyControlShowsItsFocus() {
        QFETCH(QString, context);
        QFETCH(bool, editing);
        test::Workplace place;
        QVERIFY(place.openAsWorkstationOf(QStringLiteral("ROSSI")));
        QVERIFY(place.addCard(QStringLiteral("VERDI"), QStringLiteral("Lia")));
        place.close();
        test::AdmittedSession dialogs;
        dialogs.rights = QStringLiteral("111111");
        TestPrompter prompter;
        FakeClock clock{QDateTime(QDate(2026, 12, 22), QTime(9, 0))};
        SessionRunner runner(dialogs, prompter, clock);
        const Wiring wiring = wireSubsystems(runner);
        QCOMPARE(runner.start(place.programFolder()), SessionRunner::Start::Running);
        MainWindow* window = runner.window();
        window->show();
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        if (context == QLatin1String("UCM_AGENDA")) {
            test::menuCommand(runner, QStringLiteral("manager_ucm_agenda"))->trigger();
            QTRY_VERIFY(runner.currentContext() == context && window->managerForm() &&
                        window->managerForm()->isVisible());
        }
        if (editing) {
            auto* add = window->managerForm()->findChild<QAbstractButton*>(QStringLiteral("NewEntity"));
            QVERIFY(add);
            add->click();
        }
        const QStringList unseen = focusNotShown(window, window->managerForm());
        QVERIFY2(unseen.isEmpty(), qPrintable(QStringLiteral("focus not shown on: ") + unseen.join(u' ')));
        QVERIFY(prompter.verifyDone());
    }
};

QTEST_MAIN(TestVisibleFocus)
#include "test_visible_focus.moc"
