#include "platform/ui/key_buttons.h"

#include <QAbstractButton>

namespace zev {

void sayInWords(QAbstractButton* button, const QString& words) {
    button->setToolTip(words);
    button->setAccessibleDescription(words);
    // The caption says only the key: a screen reader says what the button does.
    button->setAccessibleName(words.trimmed());
}

} // namespace zev
