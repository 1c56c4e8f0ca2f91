// Function keys as Alt chords, and the control-key diagnostics.
#include "shell/ui/hot_keys.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace zev;

class TestHotKeys : public QObject {
    Q_OBJECT
private slots:
    void chords_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("chord");
        QTest::newRow("F2") << int(Qt::Key_F2) << int(Qt::Key_2);
        QTest::newRow("F5") << int(Qt::Key_F5) << int(Qt::Key_5);
        QTest::newRow("F6 has none") << int(Qt::Key_F6) << 0;
        QTest::newRow("F7 first pad") << int(Qt::Key_F7) << int(Qt::Key_P);
        QTest::newRow("F8 print pad") << int(Qt::Key_F8) << int(Qt::Key_S);
        QTest::newRow("F9 insert") << int(Qt::Key_F9) << int(Qt::Key_I);
        QTest::newRow("F10 modify") << int(Qt::Key_F10) << int(Qt::Key_M);
        QTest::newRow("F11 archives") << int(Qt::Key_F11) << int(Qt::Key_A);
        QTest::newRow("F12 close") << int(Qt::Key_F12) << int(Qt::Key_X);
    }
    void chords() {
        // A chord of 0 is how chordOf() reports a key without one, so the F6 row checks that
        // result and not a key code.
        QFETCH(int, key);
        QFETCH(int, chord);
        QCOMPARE(HotKeys::chordOf(key), chord);
    }

    // F12 presses the button whose access key is X in the active window, whatever has the focus there.
    void functionKeyPressesTheButtonOfItsAccessKey() {
        int depth = 0;
        // Only the fourth callback is filled in, and depth counts its runs.
        HotKeys keys({{}, {}, {}, [&] { ++depth; }});
        // Installed on the application, the filter sees a key before the focused field does; on
        // the field alone it would miss keys typed elsewhere.
        qApp->installEventFilter(&keys);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* field = new QLineEdit(&window);
        // The ampersand gives the button the shortcut Alt+X, the chord that the F12 row expects.
        auto* close = new QPushButton(QStringLiteral("Alt+&X"), &window);
        layout->addWidget(field);
        layout->addWidget(close);
        window.show();
        QApplication::setActiveWindow(&window);
        field->setFocus();
        // Qt matches shortcuts against the active window, so the key must wait for the activation.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QSignalSpy clicked(close, &QPushButton::clicked);
        QTest::keyClick(field, Qt::Key_F12);
        // Polling runs the event loop, so a click that arrives after the key press still counts.
        QTRY_COMPARE(clicked.count(), 1);
        // The key itself never reaches the field.
        QVERIFY(field->text().isEmpty());
        QTest::keyClick(field, Qt::Key_F8, Qt::ControlModifier);
        // With Ctrl, F8 runs the fourth callback once, inside the key event, instead of acting as
        // the chord with S.
        QCOMPARE(depth, 1);
        qApp->removeEventFilter(&keys);
    }
};

QTEST_MAIN(TestHotKeys)
#include "test_hot_keys.moc"
