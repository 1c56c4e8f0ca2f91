#pragma once
// The prompter of the tests: every prompt a form shows must have been expected, in order, with its answer.
// Prompts are recorded with what a person would have seen; a prompt that nobody expected, or that differs
// from the next expectation, fails the running test and answers Cancel.
#include "platform/prompter.h"

#include <QList>
#include <QQueue>

namespace zev {

class TestPrompter : public Prompter {
public:
    struct Prompt {
        PromptIcon icon;
        QString title;
        QString text;
        PromptButtons buttons;
    };
    struct Notice {
        QString title;
        QString text;
        int timeoutMs;
    };
    enum class ChoiceKind { Folder, OpenFile };
    struct Choice {
        ChoiceKind kind;
        QString title;
        QString startFolder;
        QString filter;
    };

    // The next prompt must show this icon, title and text; it is answered with `answer`.
    void expect(PromptIcon icon, const QString& title, const QString& text, PromptAnswer answer = PromptAnswer::Ok);
    // The next prompt may show anything; it is answered with `answer`.
    void expectAny(PromptAnswer answer = PromptAnswer::Ok);
    // The answers of the next folder and file choices; an empty text plays a cancelled dialog.
    void queueFolder(const QString& folder);
    void queueFile(const QString& file);

    const QList<Prompt>& prompts() const { return m_prompts; }
    const QList<Notice>& notices() const { return m_notices; }
    const QList<Choice>& choices() const { return m_choices; }

    // Fails the running test when an expected prompt or a queued choice was never asked for.
    bool verifyDone();

    PromptAnswer message(PromptIcon icon, const QString& title, const QString& text,
                         PromptButtons buttons = PromptButtons::Ok) override;
    void notice(const QString& title, const QString& text, int timeoutMs) override;
    QString chooseFolder(const QString& title, const QString& startFolder) override;
    QString chooseOpenFile(const QString& title, const QString& startFolder, const QString& filter) override;

private:
    struct Expectation {
        bool any;
        PromptIcon icon;
        QString title;
        QString text;
        PromptAnswer answer;
    };
    QString takeChoice(QQueue<QString>& queue, const Choice& choice);

    QQueue<Expectation> m_expected;
    QQueue<QString> m_folders;
    QQueue<QString> m_files;
    QList<Prompt> m_prompts;
    QList<Notice> m_notices;
    QList<Choice> m_choices;
};

QString promptIconName(PromptIcon icon);
QString promptButtonsName(PromptButtons buttons);
QString promptAnswerName(PromptAnswer answer);

} // namespace zev
