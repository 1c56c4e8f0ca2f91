#pragma once
// The real clipboard of the desktop session.
#include "platform/clipboard.h"

namespace zev {

class QtClipboard final : public Clipboard {
public:
    void setText(const QString& text) override;
    QString text() const override;
};

} // namespace zev
