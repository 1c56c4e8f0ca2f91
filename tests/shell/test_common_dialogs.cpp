// The wait window, the confirmation dialog and the about box: their animations tick by tick, the
// confirmation's answers and its lack of any other way out, and pictures that may be missing.
#include "shell/about_animation.h"
#include "core/decision_result.h"
#include "core/session.h"
#include "shell/ui/about_box.h"
#include "shell/ui/common_dialogs.h"
#include "shell/ui/decision_dialog.h"
#include "support/key_buttons_check.h"
#include "shell/ui/wait_window.h"
#include "shell/wait_animation.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

using namespace zev;

namespace {

// Only visible windows count, so a window that has been closed but is still waiting for its
// deferred deletion is already left out.
QWidgetList openWindowsNamed(const QString& name) {
    QWidgetList found;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == name && window->isVisible()) found << window;
    return found;
}

// The pictures the dialogs name, written into a fresh imago folder.
bool writePictures(const QString& folder) {
    // The content is arbitrary, as the tests only ask whether an icon or picture was loaded.
    // save() picks the format from each file's suffix, and one failed write returns false and
    // stops the test in its setup.
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    for (const char* name : {"a_exit1.bmp", "a_save1.bmp", "_cancel.bmp", "sri.jpg"})
        if (!picture.save(folder + QLatin1Char('/') + QLatin1String(name))) return false;
    return true;
}

// Drops the access key marker, so "&Alt" and "Alt" compare equal. text() returns a copy, and the
// button keeps its marker.
QString caption(const QPushButton* button) {
    return button->text().remove(QLatin1Char('&'));
}

} // namespace

// Qt Test runs each slot once per row of the slot with the same name plus "_data", so the two
// names must change together.
class CommonDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void waitHeadingCycles_data();
    void waitHeadingCycles();
    void aboutLabelCycles_data();
    void aboutLabelCycles();

    void waitWindowShowsAndClosesByName();
    void decisionAnswers_data();
    void decisionAnswers();
    void decisionAccessKeys_data();
    void decisionAccessKeys();
    void decisionHasNoOtherWayOut();
    void decisionShowsQuestionAfterEmptyLine();
    void picturesMayBeMissing_data();
    void picturesMayBeMissing();
    void aboutBoxAnimatesItsLabel();
};

// The counter runs modulo 4, and a tick shows the heading for the old counter before moving it on.
// Tick 10 finds the counter at 1, shows one dot and leaves 2; tick 4 finds 3, shows three dots and
// wraps to 0. The heading before the first tick is the same as after tick 4.
void CommonDialogsTest::waitHeadingCycles_data() {
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<int>("counter");
    QTest::newRow("before the first tick") << 0 << "ATTENDERE PREGO ..." << 0;
    QTest::newRow("tick 1") << 1 << "ATTENDERE PREGO" << 1;
    QTest::newRow("tick 2") << 2 << "ATTENDERE PREGO ." << 2;
    QTest::newRow("tick 3") << 3 << "ATTENDERE PREGO .." << 3;
    QTest::newRow("tick 4") << 4 << "ATTENDERE PREGO ..." << 0;
    QTest::newRow("tick 5 starts again") << 5 << "ATTENDERE PREGO" << 1;
    QTest::newRow("tick 10") << 10 << "ATTENDERE PREGO ." << 2;
}

void CommonDialogsTest::waitHeadingCycles() {
    QFETCH(int, ticks);
    QFETCH(QString, heading);
    QFETCH(int, counter);
    WaitAnimation animation;
    for (int i = 0; i < ticks; ++i)
        animation.step();
    QCOMPARE(animation.heading(), heading);
    QCOMPARE(animation.counter(), counter);
}

// The cycle has 13 states, and the look after a tick belongs to the state the tick found, while
// the state column already holds the following one. In these rows state 0 is black, odd states are
// blue italic and the other even ones red upright. Tick 15 is 13 + 2, so it must repeat tick 2.
void CommonDialogsTest::aboutLabelCycles_data() {
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("colour");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<int>("state");
    QTest::newRow("before the first tick") << 0 << int(Qt::black) << false << 0;
    QTest::newRow("tick 1: state 0") << 1 << int(Qt::black) << false << 1;
    QTest::newRow("tick 2: state 1") << 2 << int(Qt::blue) << true << 2;
    QTest::newRow("tick 3: state 2") << 3 << int(Qt::red) << false << 3;
    QTest::newRow("tick 4: state 3") << 4 << int(Qt::blue) << true << 4;
    QTest::newRow("tick 11: state 10") << 11 << int(Qt::red) << false << 11;
    QTest::newRow("tick 12: state 11") << 12 << int(Qt::blue) << true << 12;
    // The wrap: this tick still draws state 12 in red but leaves state 0, so black returns only
    // one tick later.
    QTest::newRow("tick 13: state 12") << 13 << int(Qt::red) << false << 0;
    QTest::newRow("tick 14: state 0 again") << 14 << int(Qt::black) << false << 1;
    QTest::newRow("tick 15: second cycle") << 15 << int(Qt::blue) << true << 2;
}

void CommonDialogsTest::aboutLabelCycles() {
    QFETCH(int, ticks);
    QFETCH(int, colour);
    QFETCH(bool, italic);
    QFETCH(int, state);
    AboutAnimation animation;
    for (int i = 0; i < ticks; ++i)
        animation.step();
    QCOMPARE(int(animation.colour()), colour);
    QCOMPARE(animation.italic(), italic);
    QCOMPARE(animation.state(), state);
}

void CommonDialogsTest::waitWindowShowsAndClosesByName() {
    Session session;
    // QPointer turns null when its window is destroyed, which lets the end of the test tell a
    // deleted window from a hidden one. Two windows are opened because both carry the same name
    // and must close together.
    QPointer<WaitWindow> first = infomsg(QStringLiteral("Operazioni in corso ..."), session);
    QPointer<WaitWindow> second = infomsg(QStringLiteral("Ricerca  in corso ..."), session);
    QVERIFY(first && second);
    QCOMPARE(openWindowsNamed(QStringLiteral("infomsg")).size(), 2);

    QVERIFY(first->windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(first->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(first->findChild<QLabel*>("message")->text(), QStringLiteral("Operazioni in corso ..."));
    auto* version = first->findChild<QLineEdit*>("vrelease");
    QCOMPARE(version->text(), session.vrelease);
    QVERIFY(version->isReadOnly());
    QVERIFY(!version->isEnabled());

    auto* heading = first->findChild<QLabel*>("heading");
    QCOMPARE(heading->text(), QStringLiteral("ATTENDERE PREGO ..."));
    // The interval is only read. The steps below are made by hand, so the test neither waits 200
    // ms for a tick nor depends on timing.
    QCOMPARE(first->timer()->interval(), 200);
    QVERIFY(first->timer()->isActive());
    first->step();
    QCOMPARE(heading->text(), QStringLiteral("ATTENDERE PREGO"));
    first->step();
    QCOMPARE(heading->text(), QStringLiteral("ATTENDERE PREGO ."));

    // It does not close by itself; closing by name closes every one left open.
    QVERIFY(first->isVisible());
    closeInfomsg();
    QCOMPARE(openWindowsNamed(QStringLiteral("infomsg")).size(), 0);
    // Objects passed to deleteLater() are not destroyed until their DeferredDelete event is
    // delivered. No event loop is running here to do that, so the events are sent explicitly
    // before the pointers are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first && !second);
    // With no wait window left, the call must simply do nothing.
    closeInfomsg();
}

void CommonDialogsTest::decisionAnswers_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("answer");
    QTest::newRow("confirm button") << "confirm" << SUCCESS;
    QTest::newRow("refuse button") << "refuse" << FAIL;
    // Return falls on the refusing button, so a key pressed without reading cannot confirm a
    // deletion.
    QTest::newRow("Enter presses refuse") << "Enter" << FAIL;
}

void CommonDialogsTest::decisionAnswers() {
    QFETCH(QString, action);
    QFETCH(int, answer);
    bool seen = false;
    // decision() blocks in its own modal loop, so the action has to be queued before the call and
    // runs inside that loop. The locals captured by reference are still alive then, because the
    // function is waiting in decision().
    QTimer::singleShot(0, qApp, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog->objectName() != QLatin1String("decision")) return;
        seen = true;
        if (action == QLatin1String("Enter"))
            QTest::keyClick(dialog, Qt::Key_Return);
        else
            dialog->findChild<QPushButton*>(action)->click();
        // Never leave the test hanging in a dialog that the action did not close.
        if (dialog->isVisible()) {
            // The rescue click also answers FAIL, which is just what the "refuse" and "Enter" rows
            // expect. Without this reset a dialog that ignored the action would pass those rows.
            seen = false;
            dialog->findChild<QPushButton*>("refuse")->click();
        }
    });
    const int result =
        decision(nullptr, QStringLiteral("Conferma l'eliminazione della scheda in visione ? "), Session());
    QVERIFY2(seen, "the dialog was not left through the action");
    QCOMPARE(result, answer);
}

void CommonDialogsTest::decisionAccessKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("button");
    QTest::newRow("Alt+X") << int(Qt::Key_X) << "confirm";
    QTest::newRow("Alt+A") << int(Qt::Key_A) << "refuse";
}

// Looks at which button is held down, not at the answer, because the click has not happened yet
// when the check runs.
void CommonDialogsTest::decisionAccessKeys() {
    QFETCH(int, key);
    QFETCH(QString, button);
    DecisionDialog dialog(QStringLiteral("?"), QString());
    dialog.show();
    dialog.activateWindow();
    // Shortcuts are matched only in the active window, so the pending show and activation events
    // are handled before the key is sent.
    QCoreApplication::processEvents();
    // An access key presses its button at once and releases it, with the click, a moment later.
    QTest::keyClick(&dialog, Qt::Key(key), Qt::AltModifier);
    // Checks both directions: the button named in the row is down and every other one is up, so a
    // key claimed by the wrong button fails too.
    for (auto* each : dialog.findChildren<QPushButton*>())
        QCOMPARE(each->isDown(), each->objectName() == button);
}

void CommonDialogsTest::decisionHasNoOtherWayOut() {
    DecisionDialog dialog(QStringLiteral("Conferma la CLONAZIONE della scheda in visione ? "), QString());
    dialog.show();
    QCOMPARE(dialog.objectName(), QStringLiteral("decision"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("ATTENZIONE !!!"));
    QVERIFY(!dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!dialog.windowFlags().testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(caption(dialog.findChild<QPushButton*>("refuse")), QStringLiteral("Alt+A"));
    QCOMPARE(caption(dialog.findChild<QPushButton*>("confirm")), QStringLiteral("Alt+X"));
    // The keys say in words what they do.
    QCOMPARE(dialog.findChild<QPushButton*>("refuse")->toolTip(), QStringLiteral("Annulla"));
    QCOMPARE(dialog.findChild<QPushButton*>("confirm")->toolTip(), QStringLiteral("Conferma"));
    QCOMPARE(test::keyButtonsWithoutWords(&dialog), QStringList());

    // QDialog by default rejects on Escape, and close() returns false only when the close event
    // was refused. Both ways must leave the dialog open, or a caller would get an answer the user
    // never gave.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
    QVERIFY(!dialog.close());
    QVERIFY(dialog.isVisible());
    // Until a button is pressed the answer stands at FAIL, so an unanswered question counts as
    // refused.
    QCOMPARE(dialog.answer(), FAIL);

    dialog.findChild<QPushButton*>("confirm")->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.answer(), SUCCESS);
}

void CommonDialogsTest::decisionShowsQuestionAfterEmptyLine() {
    // Four repeats of 55 characters make a line of 220, meant to be wider than the question area
    // so that it has to wrap.
    const QString longLine = QStringLiteral("Alt+X = Considera sono quelli che NON HANNO CONFERMATO ").repeated(4);
    DecisionDialog dialog(longLine + QStringLiteral("\rAlt+A = Considera tutti gli invitati"), QString());
    dialog.show();
    auto* text = dialog.findChild<QPlainTextEdit*>("question");
    QVERIFY(text->isReadOnly());
    QCOMPARE(text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(text->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The dialog puts an empty line in front of the question, and the carriage return in the
    // caller's text comes back as a newline.
    QCOMPARE(text->toPlainText(),
             QStringLiteral("\n") + longLine + QStringLiteral("\nAlt+A = Considera tutti gli invitati"));
    // The long line wraps inside the area instead of running out of it.
    const QTextBlock line = text->document()->findBlockByNumber(1);
    QVERIFY(line.layout()->lineCount() > 1);
}

void CommonDialogsTest::picturesMayBeMissing_data() {
    QTest::addColumn<bool>("present");
    QTest::newRow("pictures present") << true;
    QTest::newRow("pictures missing") << false;
}

void CommonDialogsTest::picturesMayBeMissing() {
    QFETCH(bool, present);
    // In the "missing" row the folder exists but is empty, so it is the single files that cannot
    // be found, not the folder.
    QTemporaryDir imago;
    QVERIFY(imago.isValid());
    if (present) QVERIFY(writePictures(imago.path()));

    DecisionDialog decisionDialog(QStringLiteral("?"), imago.path());
    // Comparing with `present` tests both rows at once: an icon must be there with the files and
    // null without them.
    QCOMPARE(!decisionDialog.findChild<QPushButton*>("refuse")->icon().isNull(), present);
    QCOMPARE(!decisionDialog.findChild<QPushButton*>("confirm")->icon().isNull(), present);

    AboutBox about(imago.path(), QStringLiteral("Ente"));
    about.show();
    QCOMPARE(!about.findChild<QPushButton*>("close")->icon().isNull(), present);
    // isVisible() is true only once the window itself is shown, hence about.show() above. Without
    // its file the picture label is hidden, while the "zev" label stays in either case.
    QCOMPARE(about.findChild<QLabel*>("picture")->isVisible(), present);
    QVERIFY(about.findChild<QLabel*>("zev")->isVisible());
}

void CommonDialogsTest::aboutBoxAnimatesItsLabel() {
    AboutBox box(QString(), QStringLiteral("Ente di prova"));
    box.show();
    QCOMPARE(box.objectName(), QStringLiteral("sigillum"));
    QCOMPARE(box.windowTitle(), QStringLiteral("  Sigillum"));
    QVERIFY(box.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(box.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(box.findChild<QLabel*>("title")->text(), QStringLiteral("Zevaria"));
    QCOMPARE(box.findChild<QLabel*>("organisation")->text(), QStringLiteral("Ente di prova"));
    QCOMPARE(box.timer()->interval(), 150);
    QVERIFY(box.timer()->isActive());

    auto* zev = box.findChild<QLabel*>("zev");
    QCOMPARE(zev->text(), QStringLiteral("ZEV  "));
    // Reads the palette and font of the label itself, so it proves that the box applies the
    // animation's state to what is on screen.
    const auto looks = [zev](Qt::GlobalColor colour, bool italic) {
        return zev->palette().color(QPalette::WindowText) == QColor(colour) && zev->font().italic() == italic;
    };
    QVERIFY(looks(Qt::black, false));
    // The first step draws state 0, which looks like the start, so black stays for one tick. The
    // change to blue italic comes with the second step and red upright with the third.
    box.step();
    QVERIFY(looks(Qt::black, false));
    box.step();
    QVERIFY(looks(Qt::blue, true));
    box.step();
    QVERIFY(looks(Qt::red, false));

    auto* close = box.findChild<QPushButton*>("close");
    QCOMPARE(caption(close), QStringLiteral("Alt+X"));
    QCOMPARE(close->toolTip(), QStringLiteral("Chiudi"));
    QCOMPARE(test::keyButtonsWithoutWords(&box), QStringList());
    close->click();
    QVERIFY(!box.isVisible());
}

// Supplies the QApplication that widgets need before any can be created.
QTEST_MAIN(CommonDialogsTest)
#include "test_common_dialogs.moc"
