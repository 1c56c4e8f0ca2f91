// The function keys and access keys in the real main window, with its menu bar and the card form in it, as the
// session driver and the wiring build them: the form's buttons own their keys, the pads keep the others.
#include "access/login_rules.h"
#include "cards/card_form_state.h"
#include "cards/ui/card_form.h"
#include "infobase/infobase.h"
#include "shell/ui/main_window.h"
#include "shell/ui/menu_bar.h"
#include "shell/ui/session_runner.h"
#include "shell/ui/wiring.h"
#include "support/admitted_session.h"
#include "support/fakes.h"
#include "support/test_prompter.h"
#include "support/workplace.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace zev;

namespace {

// Every warning about a shortcut that two owners claim fails the test that caused it.
QStringList g_ambiguous;
QtMessageHandler g_previousHandler = nullptr;
void watchShortcuts(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.contains(QLatin1String("Ambiguous shortcut"))) g_ambiguous << text;
    if (g_previousHandler) g_previousHandler(type, context, text);
}

// A workstation whose information base holds a user and three cards, started up to its card file.
struct Desk {
    test::Workplace place;
    test::AdmittedSession dialogs;
    TestPrompter prompter;
    FakeClock clock{QDateTime(QDate(2026, 12, 22), QTime(9, 0))};
    std::unique_ptr<SessionRunner> runner;
    Wiring wiring;

    bool start(const QString& rights = QStringLiteral("111000")) {
        dialogs.rights = rights;
        if (!place.openAsWorkstationOf(QStringLiteral("ROSSI"))) return false;
        // Event names as long as the field holds, which the event block must show on a narrow screen too.
        Table& gmemory = place.table(QStringLiteral("gmemory"));
        if (!gmemory.onRow()) gmemory.first();
        for (int e = 1; e <= 10; ++e)
            gmemory.setValue(QStringLiteral("de%1").arg(e, 2, 10, QLatin1Char('0')),
                             QStringLiteral("Inaugurazione dell'Anno Accademico %1").arg(e).left(40));
        if (!gmemory.commit()) return false;
        for (const char* name : {"ALFA", "BETA", "GAMMA"})
            if (!place.addCard(QString::fromLatin1(name), QStringLiteral("Anna"))) return false;
        place.close();
        runner = std::make_unique<SessionRunner>(dialogs, prompter, clock);
        wiring = wireSubsystems(*runner);
        if (runner->start(place.programFolder()) != SessionRunner::Start::Running) return false;
        window()->show();
        QApplication::setActiveWindow(window());
        return QTest::qWaitForWindowActive(window());
    }
    ~Desk() {
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        runner.reset();
    }
    MainWindow* window() const { return runner->window(); }
    CardForm* form() const { return qobject_cast<CardForm*>(window()->managerForm()); }
    QString shownSurname() const {
        const CardForm* f = form();
        auto* surname = f ? f->findChild<QWidget*>(QStringLiteral("cognome")) : nullptr;
        return surname ? surname->property("text").toString() : QString();
    }
    QMenu* pad(const char* id) const { return runner->menu()->pad(QString::fromLatin1(id)); }
    // A key as a person presses it: to the widget that has the focus in the active window.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window();
        QTest::keyClick(target, Qt::Key(key), modifiers);
    }
    void toAgenda() {
        QPointer<QWidget> cards = window()->managerForm();
        runner->switchContext(QStringLiteral("UCM_AGENDA"));
        runner->closeManagerForm();
        QTRY_VERIFY(cards.isNull() && window()->managerForm() != nullptr);
        QApplication::setActiveWindow(window());
    }
};

QString padTitle(QMenu* pad) {
    return pad ? pad->title() : QStringLiteral("<no pad>");
}

// Runs `act` on the next modal window once it is shown (the caller then opens it and waits in it), and records
// the window's name.
void onModal(QString* seen, std::function<void(QWidget*)> act) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, seen, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        *seen = modal->objectName();
        // The window manager of a desktop gives a new modal window the keyboard; the test platform does not.
        QApplication::setActiveWindow(modal);
        act(modal);
    });
    timer->start();
}

} // namespace

class TestCardFileKeys : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { g_previousHandler = qInstallMessageHandler(watchShortcuts); }
    void init() { g_ambiguous.clear(); }
    void cleanup() { QVERIFY2(g_ambiguous.isEmpty(), qPrintable(g_ambiguous.join(QLatin1Char('\n')))); }

    void buttonsOwnTheirKeysOnAShownCard_data();
    void buttonsOwnTheirKeysOnAShownCard();
    void padsKeepTheLettersNoButtonUses();
    void keysOpenThePadsInAFormWithoutSuchButtons_data();
    void keysOpenThePadsInAFormWithoutSuchButtons();
    void modifyPadAnswersF10WithoutTheChangeRight();
    void cardCaptionStandsInTheMainWindowsTitle();
    void renamedEventShowsWhenTheConfigurationCloses();
    void eventStatusAndDatePickerOpenFromTheCard();
    void cardFormFitsA1024By768Screen_data();
    void cardFormFitsA1024By768Screen();
    void eventNamesAndNumbersReadable_data();
    void eventNamesAndNumbersReadable();
};

// The card form opens the event status summary and the date picker of the other subsystems through the hooks the
// shell wires: both open from the card in the main window and do their work there.
void TestCardFileKeys::eventStatusAndDatePickerOpenFromTheCard() {
    Desk d;
    QVERIFY(d.start());
    QVERIFY(d.form());
    QString seen;
    QString heading;
    onModal(&seen, [&heading](QWidget* summary) {
        if (auto* label = summary->findChild<QLabel*>(QStringLiteral("heading"))) heading = label->text();
        summary->findChild<QPushButton*>(QStringLiteral("exit"))->click();
    });
    d.form()->findChild<QAbstractButton*>(QStringLiteral("es03"))->click();
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(seen, QStringLiteral("usm_get_event_status"));
    QVERIFY2(heading.contains(QStringLiteral("Inaugurazione dell'Anno Accademico 3")), qPrintable(heading));

    // The picker opens on today for an empty date, and Return gives today back into the card being modified.
    d.form()->findChild<QPushButton*>(QStringLiteral("ModifyEntity"))->click();
    QTRY_COMPARE(d.form()->state(), CardFormState::Editing);
    seen.clear();
    onModal(&seen, [](QWidget* picker) { QTest::keyClick(picker, Qt::Key_Return); });
    d.form()->findChild<QAbstractButton*>(QStringLiteral("Sel_de03"))->click();
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(seen, QStringLiteral("cal"));
    QCOMPARE(d.form()->findChild<QLineEdit*>(QStringLiteral("de03"))->text(), QStringLiteral("22-12-2026"));
    d.prompter.verifyDone();
}

void TestCardFileKeys::buttonsOwnTheirKeysOnAShownCard_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("surname"); // the card shown afterwards
    QTest::addColumn<int>("state");
    QTest::newRow("F8 next") << int(Qt::Key_F8) << 0 << "GAMMA" << int(CardFormState::Looking);
    QTest::newRow("Alt+S next") << int(Qt::Key_S) << int(Qt::AltModifier) << "GAMMA" << int(CardFormState::Looking);
    QTest::newRow("F7 previous") << int(Qt::Key_F7) << 0 << "ALFA" << int(CardFormState::Looking);
    QTest::newRow("Alt+P previous") << int(Qt::Key_P) << int(Qt::AltModifier) << "ALFA" << int(CardFormState::Looking);
    QTest::newRow("F10 modify") << int(Qt::Key_F10) << 0 << "BETA" << int(CardFormState::Editing);
    QTest::newRow("Alt+M modify") << int(Qt::Key_M) << int(Qt::AltModifier) << "BETA" << int(CardFormState::Editing);
    QTest::newRow("F11 add") << int(Qt::Key_F11) << 0 << "" << int(CardFormState::Adding);
    QTest::newRow("Alt+A add") << int(Qt::Key_A) << int(Qt::AltModifier) << "" << int(CardFormState::Adding);
}

void TestCardFileKeys::buttonsOwnTheirKeysOnAShownCard() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, surname);
    QFETCH(int, state);
    Desk d;
    QVERIFY(d.start());
    QVERIFY(d.form());
    QCOMPARE(d.shownSurname(), QStringLiteral("ALFA"));
    d.form()->findChild<QPushButton*>(QStringLiteral("NextEntity"))->click();
    QCOMPARE(d.shownSurname(), QStringLiteral("BETA"));

    d.press(key, Qt::KeyboardModifiers(modifiers));
    QTRY_COMPARE(int(d.form()->state()), state);
    QTRY_COMPARE(d.shownSurname(), surname);
    // One press did it all, and no pad opened besides.
    QVERIFY(!QApplication::activePopupWidget());
    d.prompter.verifyDone();
}

void TestCardFileKeys::padsKeepTheLettersNoButtonUses() {
    Desk d;
    QVERIFY(d.start());
    // Browsing: Precedente (P), Successiva (S), Modifica (M) and Aggiungi (A) own their letters.
    QCOMPARE(padTitle(d.pad("talvo")), QStringLiteral("Talvo"));
    QCOMPARE(padTitle(d.pad("modifica")), QStringLiteral("Modifica"));
    QCOMPARE(padTitle(d.pad("archivi")), QStringLiteral("Archivi di Base"));
    QCOMPARE(padTitle(d.pad("stampa")), QStringLiteral("Stampa"));
    QCOMPARE(padTitle(d.pad("manager")), QStringLiteral("MANA&GER >>"));
    // Editing: Conferma (C) and Annulla (A) are all that stand; the reduced bar's two pads get their letters back.
    d.press(Qt::Key_F10);
    QTRY_COMPARE(d.form()->state(), CardFormState::Editing);
    QTRY_COMPARE(padTitle(d.pad("modifica")), QStringLiteral("&Modifica"));
    d.press(Qt::Key_F7);
    QTRY_VERIFY(d.pad("talvo") && d.pad("talvo")->isVisible());
    d.pad("talvo")->close();
    // Annulla is Alt+A now.
    d.press(Qt::Key_A, Qt::AltModifier);
    QTRY_COMPARE(d.form()->state(), CardFormState::Looking);
    QTRY_COMPARE(padTitle(d.pad("modifica")), QStringLiteral("Modifica"));
    d.prompter.verifyDone();
}

void TestCardFileKeys::keysOpenThePadsInAFormWithoutSuchButtons_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("pad");
    QTest::addColumn<QString>("rights");
    // The call list's Modifica (Alt+M) and Aggiungi (Alt+A) stand only with their rights.
    QTest::newRow("F7 Talvo") << int(Qt::Key_F7) << "talvo" << "111000";
    QTest::newRow("F8 Stampa") << int(Qt::Key_F8) << "stampa" << "111000";
    QTest::newRow("F10 Modifica") << int(Qt::Key_F10) << "modifica" << "000000";
    QTest::newRow("F11 Archivi di Base") << int(Qt::Key_F11) << "archivi" << "000000";
}

void TestCardFileKeys::keysOpenThePadsInAFormWithoutSuchButtons() {
    QFETCH(int, key);
    QFETCH(QString, pad);
    QFETCH(QString, rights);
    Desk d;
    QVERIFY(d.start(rights));
    d.toAgenda();
    QCOMPARE(padTitle(d.pad("stampa")), QStringLiteral("&Stampa"));
    d.press(key);
    QMenu* menu = d.pad(qPrintable(pad));
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(QApplication::activePopupWidget(), menu);
}

void TestCardFileKeys::modifyPadAnswersF10WithoutTheChangeRight() {
    Desk d;
    QVERIFY(d.start(QStringLiteral("100000")));
    QVERIFY(!d.form()->findChild<QPushButton*>(QStringLiteral("ModifyEntity"))->isVisible());
    QCOMPARE(padTitle(d.pad("modifica")), QStringLiteral("&Modifica"));
    d.press(Qt::Key_F10);
    QTRY_VERIFY(d.pad("modifica")->isVisible());
    QCOMPARE(d.form()->state(), CardFormState::Looking);
}

void TestCardFileKeys::cardCaptionStandsInTheMainWindowsTitle() {
    Desk d;
    QVERIFY(d.start());
    QCOMPARE(d.window()->windowTitle(), QStringLiteral("ALFA ANNA - || ZEV - Zevaria ||"));
    d.press(Qt::Key_F8);
    QTRY_COMPARE(d.window()->windowTitle(), QStringLiteral("BETA ANNA - || ZEV - Zevaria ||"));
    // A new card has no name yet: the program's title alone.
    d.press(Qt::Key_F11);
    QTRY_COMPARE(d.window()->windowTitle(), QStringLiteral("|| ZEV - Zevaria ||"));
    d.press(Qt::Key_A, Qt::AltModifier);
    QTRY_COMPARE(d.window()->windowTitle(), QStringLiteral("ALFA ANNA - || ZEV - Zevaria ||"));
    // Another manager form: the card's caption goes with the card form.
    d.toAgenda();
    QCOMPARE(d.window()->windowTitle(), QStringLiteral("|| ZEV - Zevaria ||"));
}

void TestCardFileKeys::renamedEventShowsWhenTheConfigurationCloses() {
    Desk d;
    QVERIFY(d.start());
    auto* invited = d.form()->findChild<QAbstractButton*>(QStringLiteral("e01"));
    QCOMPARE(invited->text(), QStringLiteral("Inaugurazione dell'Anno Accademico 1"));
    QAction* gsets = d.pad("talvo")->findChild<QAction*>(QStringLiteral("gsets"));
    QVERIFY(gsets);
    bool edited = false;
    QTimer::singleShot(0, qApp, [&edited] {
        auto* dialog = QApplication::activeModalWidget();
        auto* name = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("de01")) : nullptr;
        if (!name) return;
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Concerto di Primavera"));
        dialog->findChild<QPushButton*>(QStringLiteral("exit"))->click();
        edited = true;
    });
    gsets->trigger();
    QVERIFY(edited);
    // At once, on the card still shown, without moving to another.
    QCOMPARE(invited->text(), QStringLiteral("Concerto di Primavera"));
    QCOMPARE(d.shownSurname(), QStringLiteral("ALFA"));
}

void TestCardFileKeys::cardFormFitsA1024By768Screen_data() {
    QTest::addColumn<int>("press"); // the key that brings the state whose controls are checked
    QTest::newRow("browsing") << 0;
    QTest::newRow("editing") << int(Qt::Key_F10);
}

// The main window with its menu bar at 1024x768 shows every control of the card form, with no scroll bar.
void TestCardFileKeys::cardFormFitsA1024By768Screen() {
    QFETCH(int, press);
    Desk d;
    QVERIFY(d.start());
    d.window()->showNormal();
    d.window()->resize(1024, 768);
    if (press) d.press(press);
    QTRY_COMPARE(d.window()->size(), QSize(1024, 768));
    auto* scroll = d.form()->findChild<QScrollArea*>(QStringLiteral("CardScroll"));
    QVERIFY(scroll);
    QTRY_VERIFY(scroll->widget()->size() == scroll->viewport()->size());
    QVERIFY(!scroll->horizontalScrollBar()->isVisible());
    QVERIFY(!scroll->verticalScrollBar()->isVisible());
    const QRect visible = scroll->viewport()->rect();
    int checked = 0;
    for (QWidget* w : scroll->widget()->findChildren<QWidget*>()) {
        if (w->objectName().isEmpty() || !w->isVisible() || w->objectName().startsWith(QLatin1String("qt_"))) continue;
        const QRect shown(w->mapTo(scroll->viewport(), QPoint(0, 0)), w->size());
        QVERIFY2(visible.contains(shown), qPrintable(w->objectName()));
        // A control squeezed below what it needs to show its text is cut too.
        QVERIFY2(w->width() >= w->minimumSizeHint().width() || w->minimumSizeHint().width() <= 0,
                 qPrintable(w->objectName()));
        ++checked;
    }
    QVERIFY(checked > 100);
}

void TestCardFileKeys::eventNamesAndNumbersReadable_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("wholeNames");
    QTest::newRow("1280x800") << QSize(1280, 800) << true;
    QTest::newRow("1024x768") << QSize(1024, 768) << false;
}

// The event names take the width they need where the screen has it (a renamed event is seen renamed), and stand
// whole in their tooltips where it has not; a fax number with its prefix and a slot's note stay readable.
void TestCardFileKeys::eventNamesAndNumbersReadable() {
    QFETCH(QSize, screen);
    QFETCH(bool, wholeNames);
    Desk d;
    QVERIFY(d.start());
    d.window()->showNormal();
    d.window()->resize(screen);
    QTRY_COMPARE(d.window()->size(), screen);
    auto* scroll = d.form()->findChild<QScrollArea*>(QStringLiteral("CardScroll"));
    QTRY_VERIFY(scroll->widget()->size() == scroll->viewport()->size());
    // Room for a caption: the box's width less the indicator and its spacing.
    const auto captionRoom = [](QCheckBox* box) {
        QStyleOptionButton option;
        option.initFrom(box);
        return box->width() - box->style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, box) -
               box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, box);
    };
    for (int e = 1; e <= 10; ++e) {
        auto* box = d.form()->findChild<QCheckBox*>(QStringLiteral("e%1").arg(e, 2, 10, QLatin1Char('0')));
        QVERIFY(box);
        const QString name = QStringLiteral("Inaugurazione dell'Anno Accademico %1").arg(e).left(40);
        QCOMPARE(box->text(), name);
        QCOMPARE(box->toolTip(), name);
        if (wholeNames) QVERIFY2(captionRoom(box) >= box->fontMetrics().horizontalAdvance(name), qPrintable(name));
    }
    auto* fax = d.form()->findChild<QLineEdit*>(QStringLiteral("fax"));
    QVERIFY(fax->width() >= fax->fontMetrics().horizontalAdvance(QStringLiteral("+39 0543 7123456")) + 8);
    for (int e = 1; e <= 10; ++e) {
        auto* note = d.form()->findChild<QLineEdit*>(QStringLiteral("nt%1").arg(e, 2, 10, QLatin1Char('0')));
        QVERIFY(note->width() >= note->fontMetrics().horizontalAdvance(QStringLiteral("tavolo 12 a destra")) + 8);
    }
}

QTEST_MAIN(TestCardFileKeys)
#include "test_card_file_keys.moc"
