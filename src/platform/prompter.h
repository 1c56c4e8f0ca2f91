#pragma once
// Every message box, confirmation, notice, file or folder choice of the system goes through one
// injected Prompter, so that tests can answer them in advance and see what a person would have seen.
#include <QString>
#include <QStringList>

namespace zev {

enum class PromptIcon { None, Information, Question, Exclamation, Stop };
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class PromptAnswer { Ok, Cancel, Yes, No };
// How a printer choice ended.
enum class PrintOutcome { Printed, Cancelled, Failed };

class PagedDocument; // platform/paged_document.h

class Prompter {
public:
    virtual ~Prompter() = default;
    // A modal message box; returns the button pressed (Cancel/No when it was closed otherwise).
    virtual PromptAnswer message(PromptIcon icon, const QString& title, const QString& text,
                                 PromptButtons buttons = PromptButtons::Ok) = 0;
    // A transient notice that disappears by itself after timeoutMs.
    virtual void notice(const QString& title, const QString& text, int timeoutMs) = 0;
    // A folder choice; an empty text when the person cancelled.
    virtual QString chooseFolder(const QString& title, const QString& startFolder) = 0;
    // A file to open; an empty text when the person cancelled.
    virtual QString chooseOpenFile(const QString& title, const QString& startFolder, const QString& filter) = 0;
    // A file to write; an empty text when the person cancelled. A prompter without a screen cancels.
    virtual QString chooseSaveFile(const QString& title, const QString& startPath, const QString& filter) {
        (void)title, (void)startPath, (void)filter;
        return {};
    }
    // The printer choice (the system's print dialog), then the document on the printer chosen. Cancelling the
    // choice prints nothing. Failed: the document's error() says why. A prompter without a screen cancels.
    virtual PrintOutcome printDocument(PagedDocument& document) {
        (void)document;
        return PrintOutcome::Cancelled;
    }
    // The preview window of the document, until the person closes it: the pages are drawn when they are looked at,
    // with zoom, page navigation, printing (printDocument) and saving as PDF. A prompter without a screen shows none.
    virtual void previewDocument(PagedDocument& document) { (void)document; }

    // Shorthands for the system's two standard boxes.
    void stop(const QString& text) { message(PromptIcon::Stop, QStringLiteral("ATTENZIONE !!!"), text); }
    void exclamation(const QString& title, const QString& text) { message(PromptIcon::Exclamation, title, text); }
};

} // namespace zev
