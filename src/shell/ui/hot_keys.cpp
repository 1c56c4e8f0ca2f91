#include "shell/ui/hot_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

// Qt's own entry to its shortcut map, the one its test library uses to deliver a typed key chord; it is
// what makes a chord reach every menu pad, action and button mnemonic exactly as a typed one would.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text = QString(), bool autorep = false, ushort count = 1);

namespace zev {

HotKeys::HotKeys(HotKeyActions actions, QObject* parent) : QObject(parent), m_actions(std::move(actions)) {}

int HotKeys::chordOf(int functionKey) {
    switch (functionKey) {
    case Qt::Key_F2: return Qt::Key_2;
    case Qt::Key_F3: return Qt::Key_3;
    case Qt::Key_F4: return Qt::Key_4;
    case Qt::Key_F5: return Qt::Key_5;
    case Qt::Key_F7: return Qt::Key_P;
    case Qt::Key_F8: return Qt::Key_S;
    case Qt::Key_F9: return Qt::Key_I;
    case Qt::Key_F10: return Qt::Key_M;
    case Qt::Key_F11: return Qt::Key_A;
    case Qt::Key_F12: return Qt::Key_X;
    default: return 0;
    }
}

bool HotKeys::sendChord(int key) {
    QWidget* target = QApplication::focusWidget();
    if (!target) target = QApplication::activeWindow();
    if (!target) return false;
    const QString text = QString(QChar(key)).toLower();
    m_sending = true;
    if (!qt_sendShortcutOverrideEvent(target, 0, key, Qt::AltModifier, text)) {
        // No shortcut took it: the widget with the focus gets the chord itself.
        QKeyEvent press(QEvent::KeyPress, key, Qt::AltModifier, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::AltModifier, text);
        QApplication::sendEvent(target, &release);
    }
    m_sending = false;
    return true;
}

bool HotKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || m_sending || !watched->isWidgetType()) return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier) {
        std::function<void()>* action = nullptr;
        switch (key->key()) {
        case Qt::Key_F5: action = &m_actions.writeListing; break;
        case Qt::Key_F6: action = &m_actions.defaultMenuBar; break;
        case Qt::Key_F7: action = &m_actions.defaultErrors; break;
        case Qt::Key_F8: action = &m_actions.showDepth; break;
        default: break;
        }
        if (action && *action) {
            (*action)();
            return true;
        }
        return false;
    }
    if (mods == Qt::NoModifier) {
        const int chord = chordOf(key->key());
        if (chord != 0) {
            // The key is eaten whether or not anything answers the chord, as the keyboard buffer is cleared.
            sendChord(chord);
            return true;
        }
    }
    return false;
}

} // namespace zev
