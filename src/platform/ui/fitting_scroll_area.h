#pragma once
// A scroll area that asks for the whole size of what it shows, as long as that fits on the screen: a dialog is
// as large as its contents on a large screen and scrolls them, instead of reaching beyond the screen, when the
// screen is small or the desktop enlarges everything.
#include <QScrollArea>

namespace zev {

class FittingScrollArea : public QScrollArea {
public:
    explicit FittingScrollArea(QWidget* parent = nullptr);
    QSize sizeHint() const override;
};

} // namespace zev
