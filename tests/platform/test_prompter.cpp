// The test prompter itself: answers in order, records what was shown, and fails a test on a wrong prompt.
#include "support/test_prompter.h"

#include <QTest>

using namespace zev;

// Checks the scripted prompter that other tests rely on. Answers are set up first through
// expect(), expectAny() and the queue functions; the prompter calls then use them up, and
// verifyDone() tells whether any expectation is left. The failing cases turn the prompter's own
// test failure into an expected one, so they pass only when it complains.
class TestPrompterTest : public QObject {
    Q_OBJECT
private slots:
    void answersExpectedPromptsInOrder();
    void failsOnWrongPrompt_data();
    void failsOnWrongPrompt();
};

void TestPrompterTest::answersExpectedPromptsInOrder() {
    TestPrompter prompter;
    prompter.expect(PromptIcon::Question, QStringLiteral("Conferma"), QStringLiteral("Procedere ?"), PromptAnswer::No);
    // Takes the next message whatever its icon and texts, which is why the Stop box with "x" and
    // "y" below gets Yes.
    prompter.expectAny(PromptAnswer::Yes);
    prompter.queueFolder(QStringLiteral("/dati/"));
    // An empty name is a queued cancel, which is different from having nothing queued; that case
    // fails the test.
    prompter.queueFile(QString());

    QCOMPARE(prompter.message(PromptIcon::Question, QStringLiteral("Conferma"), QStringLiteral("Procedere ?"),
                              PromptButtons::YesNo),
             PromptAnswer::No);
    QCOMPARE(prompter.message(PromptIcon::Stop, QStringLiteral("x"), QStringLiteral("y"), PromptButtons::YesNoCancel),
             PromptAnswer::Yes);
    // A notice needs no expectation and no answer; it is only recorded, with its time.
    prompter.notice(QString(), QStringLiteral("Dati copiati negli appunti ..."), 2000);
    QCOMPARE(prompter.chooseFolder(QStringLiteral("Cartella"), QStringLiteral("/")), QStringLiteral("/dati/"));
    QCOMPARE(prompter.chooseOpenFile(QStringLiteral("File"), QStringLiteral("/dati/"), QStringLiteral("*.XLS")),
             QString());
    QVERIFY(prompter.verifyDone());

    QCOMPARE(prompter.prompts().size(), 2);
    QCOMPARE(prompter.prompts().at(1).icon, PromptIcon::Stop);
    QCOMPARE(prompter.prompts().at(1).buttons, PromptButtons::YesNoCancel);
    // Notices and choices have lists of their own, so prompts() above holds just the two messages.
    QCOMPARE(prompter.notices().size(), 1);
    QCOMPARE(prompter.notices().first().timeoutMs, 2000);
    QCOMPARE(prompter.choices().size(), 2);
    // Folder and file choices share one list in call order: index 0 is the folder, index 1 the
    // file.
    QCOMPARE(prompter.choices().at(1).filter, QStringLiteral("*.XLS"));
}

void TestPrompterTest::failsOnWrongPrompt_data() {
    QTest::addColumn<QString>("case_");
    QTest::newRow("nothing expected") << "unexpected";
    QTest::newRow("other text") << "text";
    QTest::newRow("other icon") << "icon";
    QTest::newRow("answer not a button") << "answer";
    QTest::newRow("file nobody queued") << "file";
    QTest::newRow("expectation left over") << "leftover";
}

void TestPrompterTest::failsOnWrongPrompt() {
    QFETCH(QString, case_);
    TestPrompter prompter;
    const QString title = QStringLiteral("ATTENZIONE !!!");
    const QString text = QStringLiteral("Prima Scheda dell'Archivio");
    if (case_ == "text") prompter.expect(PromptIcon::Stop, title, QStringLiteral("Ultima Scheda dell'Archivio"));
    if (case_ == "icon") prompter.expect(PromptIcon::Exclamation, title, text);
    // The message() call below names no buttons, so the default set applies, and Yes is not in it.
    if (case_ == "answer") prompter.expect(PromptIcon::Stop, title, text, PromptAnswer::Yes);
    if (case_ == "leftover") prompter.expect(PromptIcon::Stop, title, text);

    // The prompter's own failure must be the expected one: when it does not fail, the QVERIFY passes
    // unexpectedly (XPASS) and the test fails.
    QEXPECT_FAIL("", "the prompter must fail the test", Continue);
    // Both start values differ from the results checked below, so a call that gave no answer
    // cannot pass for a cancelled one.
    PromptAnswer answer = PromptAnswer::Ok;
    QString chosen = QStringLiteral("not asked");
    if (case_ == "file")
        chosen = prompter.chooseOpenFile(title, QString(), QString());
    else if (case_ != "leftover")
        answer = prompter.message(PromptIcon::Stop, title, text);
    // With "leftover" no message is asked, so this call is what must fail. In the other cases it
    // must not fail again: the expected failure covers one only, and a second would count as real.
    const bool done = prompter.verifyDone();
    // Uses up the expected failure if the prompter has not; otherwise it is a plain pass.
    QVERIFY(true);

    if (case_ == "file") {
        QCOMPARE(chosen, QString());
    } else if (case_ == "leftover") {
        QVERIFY(!done);
    } else {
        // A wrong prompt is answered as if the person had cancelled it.
        QCOMPARE(answer, PromptAnswer::Cancel);
        // The wrong prompt is recorded all the same, so a test can look at what was asked.
        QCOMPARE(prompter.prompts().size(), 1);
    }
}

QTEST_GUILESS_MAIN(TestPrompterTest)
#include "test_prompter.moc"
