#pragma once
// The system clipboard, for text only; behind an interface so that tests can read what was copied.
#include <QString>

namespace zev {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Replaces the clipboard's text.
    virtual void setText(const QString& text) = 0;
    // The clipboard's current text; empty when it holds none.
    virtual QString text() const = 0;
};

} // namespace zev
