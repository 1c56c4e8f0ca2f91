#pragma once
// The function keys of the whole session: F2 to F12 send the Alt chord of a menu pad or a button's access
// key to the active window, and four control keys serve diagnostics. Where a button of the active form and a
// menu pad share a letter the button has it (the menu bar drops the pad's), so that on a shown card F7 and F8
// step, F10 modifies and F11 adds; in a form without such buttons the same keys open the pads.
#include <QObject>
#include <functional>

namespace zev {

struct HotKeyActions {
    std::function<void()> writeListing;      // Ctrl+F5
    std::function<void()> defaultMenuBar;    // Ctrl+F6
    std::function<void()> defaultErrors;     // Ctrl+F7
    std::function<void()> showDepth;         // Ctrl+F8
};

class HotKeys : public QObject {
    Q_OBJECT
public:
    explicit HotKeys(HotKeyActions actions, QObject* parent = nullptr);
    // The Alt chord a function key stands for (0 when it stands for none).
    static int chordOf(int functionKey);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool sendChord(int key);
    HotKeyActions m_actions;
    bool m_sending = false;
};

} // namespace zev
