#pragma once
// Every message box, confirmation, notice, file or folder choice of the system goes through one
// injected Prompter, so that tests can answer them in advance and see what a person would have seen.
#include <QString>
#include <QStringList>

namespace zev {

enum class PromptIcon { None, Information, Question, Exclamation, Stop };
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class PromptAnswer { Ok, Cancel, Yes, No };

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

    // Shorthands for the system's two standard boxes.
    void stop(const QString& text) { message(PromptIcon::Stop, QStringLiteral("ATTENZIONE !!!"), text); }
    void exclamation(const QString& title, const QString& text) { message(PromptIcon::Exclamation, title, text); }
};

} // namespace zev
