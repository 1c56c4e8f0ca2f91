/*
 * Plays the user in tests: answers are queued in advance, and each box, choice, printing or
 * preview takes the next one from the queue of its kind. What was asked is recorded before or
 * along with the answer, so a test can inspect it afterwards. A request with no answer queued
 * fails the running test and gets a cancelling or empty reply, so that the calling code can go on.
 * Order is checked within a queue, not between queues. A final verifyDone() reports the answers
 * nobody asked for.
 */
#include "support/test_prompter.h"

#include "platform/paged_document.h"

#include <QPdfWriter>
#include <QTest>

namespace zev {

namespace {

// qFail records the failure and returns, so callers must still return a value themselves. The
// location reported is this helper's, which is why the messages have to identify the prompt.
void fail(const QString& message) {
    QTest::qFail(qPrintable(message), __FILE__, __LINE__);
}

// Shows line breaks and surrounding blanks, which decide many a mismatch in the system's texts.
QString shown(const QString& text) {
    // Works on a copy, since replace() changes the string in place. A carriage return and line
    // feed come out as the four visible characters \r\n.
    return QLatin1Char('"') +
           QString(text)
               .replace(QLatin1Char('\r'), QLatin1String("\\r"))
               .replace(QLatin1Char('\n'), QLatin1String("\\n")) +
           QLatin1Char('"');
}

bool offers(PromptButtons buttons, PromptAnswer answer) {
    switch (buttons) {
    case PromptButtons::Ok:
        return answer == PromptAnswer::Ok;
    case PromptButtons::OkCancel:
        return answer == PromptAnswer::Ok || answer == PromptAnswer::Cancel;
    case PromptButtons::YesNo:
        return answer == PromptAnswer::Yes || answer == PromptAnswer::No;
    case PromptButtons::YesNoCancel:
        // Of the four answers that promptAnswerName knows, Ok alone has no button here.
        return answer != PromptAnswer::Ok;
    }
    // Reached only by a value outside the cases above; false makes message() report the answer as
    // not on offer.
    return false;
}

} // namespace

QString promptIconName(PromptIcon icon) {
    switch (icon) {
    case PromptIcon::None:
        return QStringLiteral("None");
    case PromptIcon::Information:
        return QStringLiteral("Information");
    case PromptIcon::Question:
        return QStringLiteral("Question");
    case PromptIcon::Exclamation:
        return QStringLiteral("Exclamation");
    case PromptIcon::Stop:
        return QStringLiteral("Stop");
    }
    // A value without a case still gets a printable name, so a failure message can be built.
    return QStringLiteral("?");
}

QString promptButtonsName(PromptButtons buttons) {
    switch (buttons) {
    case PromptButtons::Ok:
        return QStringLiteral("Ok");
    case PromptButtons::OkCancel:
        return QStringLiteral("OkCancel");
    case PromptButtons::YesNo:
        return QStringLiteral("YesNo");
    case PromptButtons::YesNoCancel:
        return QStringLiteral("YesNoCancel");
    }
    return QStringLiteral("?");
}

QString promptAnswerName(PromptAnswer answer) {
    switch (answer) {
    case PromptAnswer::Ok:
        return QStringLiteral("Ok");
    case PromptAnswer::Cancel:
        return QStringLiteral("Cancel");
    case PromptAnswer::Yes:
        return QStringLiteral("Yes");
    case PromptAnswer::No:
        return QStringLiteral("No");
    }
    return QStringLiteral("?");
}

// Icon, title and text must match exactly. The buttons are not part of the expectation; message()
// only checks that the answer is among them.
void TestPrompter::expect(PromptIcon icon, const QString& title, const QString& text, PromptAnswer answer) {
    m_expected.enqueue({false, icon, title, text, answer});
}

// Takes its place in the same queue as expect(). Icon, title and text go unchecked, but the answer
// must still be a button of the box.
void TestPrompter::expectAny(PromptAnswer answer) {
    m_expected.enqueue({true, PromptIcon::None, {}, {}, answer});
}

void TestPrompter::queueFolder(const QString& folder) {
    m_folders.enqueue(folder);
}

void TestPrompter::queueFile(const QString& file) {
    m_files.enqueue(file);
}

void TestPrompter::queueSaveFile(const QString& file) {
    m_saveFiles.enqueue(file);
}

// The name is the PDF file that printDocument() writes; an empty one stands for a cancelled
// printer choice.
void TestPrompter::queuePrinter(const QString& pdfFile) {
    m_printers.enqueue(pdfFile);
}

void TestPrompter::expectPreview(std::function<void(PagedDocument&)> look) {
    // Calling an empty std::function throws, so one that does nothing is stored instead; the
    // preview is still expected.
    m_previewLooks.enqueue(look ? std::move(look) : [](PagedDocument&) {});
}

PromptAnswer TestPrompter::message(PromptIcon icon, const QString& title, const QString& text, PromptButtons buttons) {
    m_prompts.append({icon, title, text, buttons});
    // Called before the queue is looked at, so the hook sees unexpected boxes too and can still
    // queue the answer to this one.
    if (whileShown) whileShown(m_prompts.last());
    const QString actual = QStringLiteral("%1 box titled %2 with %3 buttons: %4")
                               .arg(promptIconName(icon), shown(title), promptButtonsName(buttons), shown(text));
    if (m_expected.isEmpty()) {
        fail(QStringLiteral("Unexpected prompt: %1").arg(actual));
        // Cancel is returned after each failure here, even when the box has no such button.
        return PromptAnswer::Cancel;
    }
    // Taken off the queue before the comparison: a box that differs uses up its expectation, and
    // the next box is held against the following one.
    const Expectation next = m_expected.dequeue();
    if (!next.any && (next.icon != icon || next.title != title || next.text != text)) {
        fail(QStringLiteral("Prompt differs from the expected one.\n   Expected: %1 box titled %2: %3\n   Actual:   %4")
                 .arg(promptIconName(next.icon), shown(next.title), shown(next.text), actual));
        return PromptAnswer::Cancel;
    }
    // Catches a test that answers with a missing button, such as Yes to an OkCancel box.
    if (!offers(buttons, next.answer)) {
        fail(QStringLiteral("Expected answer %1 is not a button of the prompt: %2")
                 .arg(promptAnswerName(next.answer), actual));
        return PromptAnswer::Cancel;
    }
    return next.answer;
}

// Notices are only recorded: none has to be expected, and none fails the test.
void TestPrompter::notice(const QString& title, const QString& text, int timeoutMs) {
    m_notices.append({title, text, timeoutMs});
}

// Shared by the three choosers, each passing its own queue. The choice is recorded first, so it is
// listed even when nothing was queued and the result is empty.
QString TestPrompter::takeChoice(QQueue<QString>& queue, const Choice& choice) {
    m_choices.append(choice);
    if (queue.isEmpty()) {
        fail(QStringLiteral("Unexpected %1 choice titled %2 starting in %3")
                 .arg(choice.kind == ChoiceKind::Folder   ? QStringLiteral("folder")
                      : choice.kind == ChoiceKind::OpenFile ? QStringLiteral("file")
                                                            : QStringLiteral("save file"),
                      shown(choice.title), shown(choice.startFolder)));
        return {};
    }
    return queue.dequeue();
}

QString TestPrompter::chooseFolder(const QString& title, const QString& startFolder) {
    return takeChoice(m_folders, {ChoiceKind::Folder, title, startFolder, {}});
}

QString TestPrompter::chooseOpenFile(const QString& title, const QString& startFolder, const QString& filter) {
    return takeChoice(m_files, {ChoiceKind::OpenFile, title, startFolder, filter});
}

QString TestPrompter::chooseSaveFile(const QString& title, const QString& startPath, const QString& filter) {
    // The whole start path goes into the field that holds the start folder for the other two
    // kinds.
    return takeChoice(m_saveFiles, {ChoiceKind::SaveFile, title, startPath, filter});
}

PrintOutcome TestPrompter::printDocument(PagedDocument& document) {
    // Counted before the queue is consulted, so cancelled printings are recorded with their page
    // count as well.
    const int pages = document.pageCount();
    if (m_printers.isEmpty()) {
        fail(QStringLiteral("Unexpected printer choice for %1 (%2 pages)").arg(shown(document.title())).arg(pages));
        m_printings.append({document.title(), pages, {}, PrintOutcome::Cancelled});
        return PrintOutcome::Cancelled;
    }
    const QString file = m_printers.dequeue();
    if (file.isEmpty()) {
        m_printings.append({document.title(), pages, {}, PrintOutcome::Cancelled});
        return PrintOutcome::Cancelled;
    }
    // Declared outside the block because the writer must be gone, and its file closed, before the
    // outcome reaches a caller that may open the PDF.
    bool ok;
    {
        QPdfWriter writer(file);
        writer.setTitle(document.title());
        writer.setResolution(300);
        ok = document.print(writer);
    }
    const PrintOutcome outcome = ok ? PrintOutcome::Printed : PrintOutcome::Failed;
    m_printings.append({document.title(), pages, file, outcome});
    return outcome;
}

void TestPrompter::previewDocument(PagedDocument& document) {
    // A long list is counted while its window shows page 1: its count is not known yet (-1).
    m_previews.append({document.title(), document.countsAside() ? -1 : document.pageCount()});
    // The preview has already been recorded at this point, expected or not.
    if (m_previewLooks.isEmpty()) {
        fail(QStringLiteral("Unexpected preview of %1").arg(shown(document.title())));
        return;
    }
    // Runs the test's look at once, so the document is used only during this call.
    m_previewLooks.dequeue()(document);
}

// Meant for the end of a test: true when nothing is left in any queue. The queues are not emptied,
// so a second call reports the same leftovers again.
bool TestPrompter::verifyDone() {
    QStringList left;
    for (const Expectation& e : std::as_const(m_expected))
        left << (e.any ? QStringLiteral("any prompt")
                       : QStringLiteral("%1 box titled %2: %3")
                             .arg(promptIconName(e.icon), shown(e.title), shown(e.text)));
    for (const QString& folder : std::as_const(m_folders))
        left << QStringLiteral("folder choice %1").arg(shown(folder));
    for (const QString& file : std::as_const(m_files))
        left << QStringLiteral("file choice %1").arg(shown(file));
    for (const QString& file : std::as_const(m_saveFiles))
        left << QStringLiteral("save file choice %1").arg(shown(file));
    for (const QString& file : std::as_const(m_printers))
        left << QStringLiteral("printer choice %1").arg(shown(file));
    // A queued look has no text to show, so each one adds the same line; two left over give two
    // lines.
    for (qsizetype i = 0; i < m_previewLooks.size(); ++i)
        left << QStringLiteral("a preview");
    if (left.isEmpty()) return true;
    // Everything left over goes into a single failure, one entry to a line.
    fail(QStringLiteral("Expected but never shown:\n   %1").arg(left.join(QStringLiteral("\n   "))));
    return false;
}

} // namespace zev
