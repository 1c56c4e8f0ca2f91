#pragma once
// The real prompter: the desktop's message boxes and file dialogs, with the system's Italian button texts.
#include "platform/prompter.h"

#include <QPointer>
#include <QWidget>

namespace zev {

class QtPrompter final : public Prompter {
public:
    // Boxes are shown over `parent`, or over the active window while no parent is set.
    explicit QtPrompter(QWidget* parent = nullptr);
    void setParentWidget(QWidget* parent);

    PromptAnswer message(PromptIcon icon, const QString& title, const QString& text,
                         PromptButtons buttons = PromptButtons::Ok) override;
    void notice(const QString& title, const QString& text, int timeoutMs) override;
    QString chooseFolder(const QString& title, const QString& startFolder) override;
    QString chooseOpenFile(const QString& title, const QString& startFolder, const QString& filter) override;
    QString chooseSaveFile(const QString& title, const QString& startPath, const QString& filter) override;
    PrintOutcome printDocument(PagedDocument& document) override;
    void previewDocument(PagedDocument& document) override;

private:
    QWidget* owner() const;

    QPointer<QWidget> m_parent;
};

} // namespace zev
