#pragma once
// The prompter of the tests: every prompt a form shows must have been expected, in order, with its answer.
// Prompts are recorded with what a person would have seen; a prompt that nobody expected, or that differs
// from the next expectation, fails the running test and answers Cancel.
#include "platform/prompter.h"

#include <QList>
#include <QQueue>
#include <functional>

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
    enum class ChoiceKind { Folder, OpenFile, SaveFile };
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
    void queueSaveFile(const QString& file);

    // Printer choices and previews.
    struct Printing {
        QString title; // the document's
        int pages;     // its page count when the choice was shown
        QString file;  // the PDF it was printed into; empty when the choice was cancelled
        PrintOutcome outcome;
    };
    struct Preview {
        QString title;
        int pages;
    };
    // The next printer choice picks a printer that writes this PDF file; an empty text cancels the choice.
    void queuePrinter(const QString& pdfFile);
    // The next preview is expected; `look` is called with the document while the window would be open.
    void expectPreview(std::function<void(PagedDocument&)> look = {});
    const QList<Printing>& printings() const { return m_printings; }
    const QList<Preview>& previews() const { return m_previews; }

    const QList<Prompt>& prompts() const { return m_prompts; }
    const QList<Notice>& notices() const { return m_notices; }
    const QList<Choice>& choices() const { return m_choices; }

    // Called with every message box while it would be open, before it is answered: a test looks at the screen
    // behind the box there.
    std::function<void(const Prompt&)> whileShown;

    // Fails the running test when an expected prompt or a queued choice was never asked for.
    bool verifyDone();

    PromptAnswer message(PromptIcon icon, const QString& title, const QString& text,
                         PromptButtons buttons = PromptButtons::Ok) override;
    void notice(const QString& title, const QString& text, int timeoutMs) override;
    QString chooseFolder(const QString& title, const QString& startFolder) override;
    QString chooseOpenFile(const QString& title, const QString& startFolder, const QString& filter) override;
    QString chooseSaveFile(const QString& title, const QString& startPath, const QString& filter) override;
    PrintOutcome printDocument(PagedDocument& document) override;
    void previewDocument(PagedDocument& document) override;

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
    QQueue<QString> m_saveFiles;
    QQueue<QString> m_printers;
    QQueue<std::function<void(PagedDocument&)>> m_previewLooks;
    QList<Printing> m_printings;
    QList<Preview> m_previews;
    QList<Prompt> m_prompts;
    QList<Notice> m_notices;
    QList<Choice> m_choices;
};

QString promptIconName(PromptIcon icon);
QString promptButtonsName(PromptButtons buttons);
QString promptAnswerName(PromptAnswer answer);

} // namespace zev
