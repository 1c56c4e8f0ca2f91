#include "cards/ui/card_form_widgets.h"

#include "utilities/texts.h"

#include <QComboBox>
#include <QPainter>

namespace zev {

ReadOnlyCheckBox::ReadOnlyCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {}

void ReadOnlyCheckBox::setReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    setFocusPolicy(readOnly ? Qt::NoFocus : Qt::StrongFocus);
}

void ReadOnlyCheckBox::nextCheckState() {
    if (!m_readOnly) QCheckBox::nextCheckState();
}

VerticalLabel::VerticalLabel(const QString& text, QWidget* parent) : QWidget(parent), m_text(text) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

QSize VerticalLabel::sizeHint() const {
    const QFontMetrics fm(font());
    return {fm.height() + 4, fm.horizontalAdvance(m_text) + 8};
}

void VerticalLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    p.translate(0, height());
    p.rotate(-90);
    p.drawText(QRect(0, 0, height(), width()), Qt::AlignCenter, m_text);
}

QString withAccessKey(const QString& caption, QChar key) {
    QString marked = caption;
    marked.replace(QLatin1Char('&'), QStringLiteral("&&"));
    if (key.isNull()) return marked;
    const int at = marked.indexOf(key, 0, Qt::CaseInsensitive);
    if (at >= 0) marked.insert(at, QLatin1Char('&'));
    return marked;
}

void showInList(QComboBox* list, const QString& text) {
    // The entry added for a value outside the list is kept in the item data, so that it is dropped again when
    // another card is shown.
    constexpr int kAddedRole = Qt::UserRole + 1;
    const QString wanted = text.trimmed();
    int found = -1;
    for (int i = 0; i < list->count(); ++i) {
        if (sameText(list->itemText(i), wanted)) {
            found = i;
            break;
        }
    }
    for (int i = list->count() - 1; i >= 0; --i)
        if (i != found && list->itemData(i, kAddedRole).toBool()) {
            list->removeItem(i);
            if (found > i) --found;
        }
    if (found < 0) {
        list->addItem(wanted);
        found = list->count() - 1;
        list->setItemData(found, true, kAddedRole);
    }
    list->setCurrentIndex(found);
}

} // namespace zev
