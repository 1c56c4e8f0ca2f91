// The real shell starts programs with an argument list and refuses what it cannot open, without asking the
// desktop to show an error of its own.
#include "platform/desktop_shell.h"

#include <QTemporaryDir>
#include <QTest>

using namespace zev;

// Starts a real process and tries paths and URLs that must be refused, judging DesktopShell by the
// bool each call returns.
class DesktopShellTest : public QObject {
    Q_OBJECT
private slots:
    void startsPrograms_data();
    void startsPrograms();
    void refusesWhatItCannotOpen();
};

void DesktopShellTest::startsPrograms_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("started");
    // A shell would split or expand the semicolon, spaces and $(x); the program true ignores its
    // arguments, so the row needs only a successful start.
    QTest::newRow("existing program") << "true" << QStringList{"a b; echo x", "$(x)"} << true;
    QTest::newRow("missing program") << "zev-no-such-program" << QStringList{} << false;
    // Two spaces are not an empty string, so a bare isEmpty() check would let this name through.
    QTest::newRow("blank program") << "  " << QStringList{} << false;
}

void DesktopShellTest::startsPrograms() {
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(bool, started);
    DesktopShell shell;
    QCOMPARE(shell.startProgram(program, arguments), started);
}

void DesktopShellTest::refusesWhatItCannotOpen() {
    DesktopShell shell;
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(!shell.openFile(folder.filePath("Exporting Lista del 23-09-2021.XLS")));
    // The folder does exist, so being there is not enough for openFile().
    QVERIFY(!shell.openFile(folder.path()));
    QVERIFY(!shell.openFile(QString()));
    QVERIFY(!shell.openUrl(QUrl()));
    // Without a scheme QUrl takes the host name as a relative path: the URL counts as valid and
    // still has to be refused.
    QVERIFY(!shell.openUrl(QUrl(QStringLiteral("www.example.org"))));
}

QTEST_GUILESS_MAIN(DesktopShellTest)
#include "test_desktop_shell.moc"
