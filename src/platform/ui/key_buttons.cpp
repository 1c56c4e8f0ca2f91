#include "platform/ui/key_buttons.h"

#include <QAbstractButton>

namespace zev {

void sayInWords(QAbstractButton* button, const QString& words) {
    button->setToolTip(words);
    button->setAccessibleDescription(words);
}

} // namespace zev
