// The real prompter's boxes: Italian buttons, the answer of each button, and Cancel/No when a box is
// dismissed; the transient notice that closes by itself or on a key.
#include "platform/ui/qt_prompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QStyle>
#include <QTest>
#include <QTimer>

using namespace zev;

// Drives the prompter's modal boxes and its transient notice with nobody at the screen. A message
// box blocks its caller until it closes, so each box test schedules a BoxDriver first; the driver
// then runs inside the box's event loop, records what the box shows and closes it. Back in the
// test, the record and the returned answer are compared with the expected ones. A notice does not
// block, so its tests find the window through openNotice and end it by timer or key. The metatype
// declarations let the prompter's enums travel through the data columns.
Q_DECLARE_METATYPE(zev::PromptIcon)
Q_DECLARE_METATYPE(zev::PromptButtons)
Q_DECLARE_METATYPE(zev::PromptAnswer)

namespace {

// Acts on the message box from inside its own event loop, once it is up, and notes what it showed.
struct BoxDriver {
    // Must stay the first member, because the tests fill it through BoxDriver{...}. A caption has
    // to equal the button's text exactly; one that matches no button presses nothing.
    QString press; // a button caption, "<Esc>" or "<close>"
    // Stays false when no message box was up as the timer fired. The other fields then still hold
    // their defaults, so tests check this one first.
    bool found = false;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QStringList captions;
    int width = 0;
    int needed = 0; // the caption in a bold title font, beside an icon and three buttons of a title bar

    void schedule() {
        // A zero timer waits for an event loop to run, and the next one is the box's own. Hence
        // schedule() comes before message(), and the driver must outlive the box because the
        // lambda holds this.
        QTimer::singleShot(0, qApp, [this] { act(); });
    }

    void act() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        found = true;
        icon = box->icon();
        title = box->windowTitle();
        text = box->text();
        for (QAbstractButton* button : box->buttons())
            captions << button->text();
        // Taken with the window frame, since the caption sits in the title bar and not in the
        // box's contents.
        width = box->frameGeometry().width();
        QFont bold = box->font();
        bold.setBold(true);
        // The icon and the three buttons each count as a square as wide as the bar is high: a
        // 150-pixel caption under a 24-pixel bar needs 150 + 4 * 24 = 246.
        needed = QFontMetrics(bold).horizontalAdvance(title) +
                 4 * box->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, box);
        if (press == QLatin1String("<Esc>")) {
            QTest::keyClick(box, Qt::Key_Escape);
        } else if (press == QLatin1String("<close>")) {
            // What the window frame's close box sends.
            QCloseEvent close;
            // Marks the event as coming from the window system, as a click on the frame's close
            // box would.
            QSpontaneKeyEvent::setSpontaneous(&close);
            // sendEvent would clear the spontaneous mark again, so the event goes through notify
            // directly.
            qApp->notify(box, &close);
        } else {
            for (QAbstractButton* button : box->buttons())
                if (button->text() == press) button->click();
        }
        // Never leave the test hanging in a box that the action did not close.
        if (box->isVisible()) box->done(0);
    }
};

// Checks visibility as well as the name, because a closed notice can remain among the top-level
// widgets until its deferred deletion. Gives null when none is showing.
QWidget* openNotice() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("notice") && window->isVisible()) return window;
    return nullptr;
}

} // namespace

class QtPrompterTest : public QObject {
    Q_OBJECT
private slots:
    void answersTheButtonPressed_data();
    void answersTheButtonPressed();
    void showsIconTitleAndText_data();
    void showsIconTitleAndText();
    void boxIsWideEnoughForItsCaption_data();
    void boxIsWideEnoughForItsCaption();
    void noticeClosesWhenItsTimeIsUp();
    void noticeClosesOnAKey();
};

void QtPrompterTest::answersTheButtonPressed_data() {
    QTest::addColumn<PromptButtons>("buttons");
    QTest::addColumn<QString>("press");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<PromptAnswer>("answer");
    const QStringList ok{"OK"}, okCancel{"OK", "Annulla"}, yesNo{"Sì", "No"}, yesNoCancel{"Sì", "No", "Annulla"};
    QTest::newRow("ok") << PromptButtons::Ok << "OK" << ok << PromptAnswer::Ok;
    // Dismissing a box that has only OK still answers Cancel, so a caller can tell it from a press
    // of OK.
    QTest::newRow("ok, Esc") << PromptButtons::Ok << "<Esc>" << ok << PromptAnswer::Cancel;
    QTest::newRow("ok, close box") << PromptButtons::Ok << "<close>" << ok << PromptAnswer::Cancel;
    QTest::newRow("ok/cancel, OK") << PromptButtons::OkCancel << "OK" << okCancel << PromptAnswer::Ok;
    QTest::newRow("ok/cancel, Annulla") << PromptButtons::OkCancel << "Annulla" << okCancel << PromptAnswer::Cancel;
    QTest::newRow("ok/cancel, Esc") << PromptButtons::OkCancel << "<Esc>" << okCancel << PromptAnswer::Cancel;
    QTest::newRow("yes/no, Sì") << PromptButtons::YesNo << "Sì" << yesNo << PromptAnswer::Yes;
    QTest::newRow("yes/no, No") << PromptButtons::YesNo << "No" << yesNo << PromptAnswer::No;
    // Without an Annulla button, dismissal counts as No; the yes/no/cancel box answers Cancel to
    // the same key.
    QTest::newRow("yes/no, Esc") << PromptButtons::YesNo << "<Esc>" << yesNo << PromptAnswer::No;
    QTest::newRow("yes/no, close box") << PromptButtons::YesNo << "<close>" << yesNo << PromptAnswer::No;
    QTest::newRow("yes/no/cancel, No") << PromptButtons::YesNoCancel << "No" << yesNoCancel << PromptAnswer::No;
    QTest::newRow("yes/no/cancel, Annulla")
        << PromptButtons::YesNoCancel << "Annulla" << yesNoCancel << PromptAnswer::Cancel;
    QTest::newRow("yes/no/cancel, Esc") << PromptButtons::YesNoCancel << "<Esc>" << yesNoCancel << PromptAnswer::Cancel;
}

void QtPrompterTest::answersTheButtonPressed() {
    QFETCH(PromptButtons, buttons);
    QFETCH(QString, press);
    QFETCH(QStringList, captions);
    QFETCH(PromptAnswer, answer);

    QtPrompter prompter;
    BoxDriver driver{press};
    driver.schedule();
    const PromptAnswer given =
        prompter.message(PromptIcon::Question, QStringLiteral("Domanda"), QStringLiteral("Procedere ?"), buttons);
    QVERIFY(driver.found);
    // Both lists are sorted, so the test fixes which buttons appear but not their order, which may
    // vary with the style.
    driver.captions.sort();
    captions.sort();
    QCOMPARE(driver.captions, captions);
    QCOMPARE(given, answer);
}

void QtPrompterTest::showsIconTitleAndText_data() {
    QTest::addColumn<PromptIcon>("icon");
    QTest::addColumn<int>("boxIcon");
    QTest::newRow("information") << PromptIcon::Information << int(QMessageBox::Information);
    QTest::newRow("question") << PromptIcon::Question << int(QMessageBox::Question);
    QTest::newRow("exclamation") << PromptIcon::Exclamation << int(QMessageBox::Warning);
    QTest::newRow("stop") << PromptIcon::Stop << int(QMessageBox::Critical);
    QTest::newRow("none") << PromptIcon::None << int(QMessageBox::NoIcon);
}

void QtPrompterTest::showsIconTitleAndText() {
    QFETCH(PromptIcon, icon);
    QFETCH(int, boxIcon);
    QtPrompter prompter;
    BoxDriver driver{QStringLiteral("OK")};
    driver.schedule();
    // No buttons are passed, so this relies on the default set holding an OK for the driver to
    // press.
    prompter.message(icon, QStringLiteral("Messaggio per l'Utente"),
                     QStringLiteral("Aggiunta momentaneamente non possibile.\rRiprovare più tardi ..."));
    QVERIFY(driver.found);
    QCOMPARE(int(driver.icon), boxIcon);
    QCOMPARE(driver.title, QStringLiteral("Messaggio per l'Utente"));
    // The system's single carriage returns become visible line breaks.
    QCOMPARE(driver.text, QStringLiteral("Aggiunta momentaneamente non possibile.\nRiprovare più tardi ..."));
}

// In the first two rows the caption is longer than the text, so a box sized to its text alone
// could be too narrow; the third covers the opposite case.
void QtPrompterTest::boxIsWideEnoughForItsCaption_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("stop with a short text") << "ATTENZIONE !!!"
                                            << "Ok ?";
    QTest::newRow("a long caption over a short text") << "Messaggio per l'Utente"
                                                      << "Data non valida !";
    QTest::newRow("the text the wider") << "Messaggio"
                                        << "Eliminazione momentaneamente non possibile.\rRiprovare più tardi ...";
}

void QtPrompterTest::boxIsWideEnoughForItsCaption() {
    QFETCH(QString, title);
    QFETCH(QString, text);
    QtPrompter prompter;
    BoxDriver driver{QStringLiteral("OK")};
    driver.schedule();
    prompter.message(PromptIcon::Stop, title, text);
    QVERIFY(driver.found);
    QVERIFY2(driver.width >= driver.needed, qPrintable(QStringLiteral("%1 < %2").arg(driver.width).arg(driver.needed)));
}

void QtPrompterTest::noticeClosesWhenItsTimeIsUp() {
    QtPrompter prompter;
    prompter.notice(QString(), QStringLiteral("Lista delle email copiata negli APPUNTI..."), 3000);
    // The guarded pointer turns null when the widget is destroyed, which lets the last check prove
    // deletion and not just hiding.
    QPointer<QWidget> notice = openNotice();
    QVERIFY(notice);
    QVERIFY(notice->windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(notice->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(notice->findChild<QLabel*>("noticeText")->text(),
             QStringLiteral("Lista delle email copiata negli APPUNTI..."));

    auto* timer = notice->findChild<QTimer*>("noticeTimer");
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 3000);
    // Fires the timeout by name instead of waiting three seconds; the signal is private to QTimer
    // and cannot be emitted from here.
    QMetaObject::invokeMethod(timer, "timeout");
    QVERIFY(!notice->isVisible());
    // Deferred deletions wait for control to return to an event loop, which does not happen inside
    // this test, so they are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!notice);
}

void QtPrompterTest::noticeClosesOnAKey() {
    QWidget form;
    form.show();
    QtPrompter prompter(&form);
    prompter.notice(QStringLiteral("Avviso"), QStringLiteral("Dati copiati negli appunti ..."), 2000);
    QPointer<QWidget> notice = openNotice();
    QVERIFY(notice);
    QCOMPARE(notice->findChild<QLabel*>("noticeTitle")->text(), QStringLiteral("Avviso"));
    // The key goes to the form below; the notice never holds the focus.
    QTest::keyClick(&form, Qt::Key_A);
    // Checked right after the key, well before the 2000 ms are up, so it is the key and not the
    // timer that closed the notice.
    QVERIFY(!notice->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!notice);
}

QTEST_MAIN(QtPrompterTest)
#include "test_qt_prompter.moc"
