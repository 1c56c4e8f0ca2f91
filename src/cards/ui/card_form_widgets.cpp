#include "cards/ui/card_form_widgets.h"

#include "utilities/texts.h"

#include <QComboBox>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace zev {

ReadOnlyCheckBox::ReadOnlyCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {}

void ReadOnlyCheckBox::setReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    setFocusPolicy(readOnly ? Qt::NoFocus : Qt::StrongFocus);
}

void ReadOnlyCheckBox::nextCheckState() {
    // Qt comes here for a click or the space key, so skipping the call keeps the state;
    // setChecked() from code does not pass here and still works while read-only.
    if (!m_readOnly) QCheckBox::nextCheckState();
}

namespace {
// The width of the caption part of a check box: its size hint without the text.
int checkBoxFrame(const QCheckBox& box) {
    QStyleOptionButton option;
    option.initFrom(&box);
    const int indicator = box.style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, &box);
    const int spacing = box.style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, &box);
    return indicator + spacing + 4;
}
} // namespace

ElidedCheckBox::ElidedCheckBox(const QString& text, QWidget* parent) : ReadOnlyCheckBox(text, parent) {
    // A check box would never be made narrower than its size hint; this one may, down to its minimum.
    setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
}

QSize ElidedCheckBox::sizeHint() const {
    // The whole caption: a renamed event must be seen renamed wherever the form has the room.
    const QSize whole = ReadOnlyCheckBox::sizeHint();
    return {checkBoxFrame(*this) + fontMetrics().horizontalAdvance(text()) + 2, whole.height()};
}

QSize ElidedCheckBox::minimumSizeHint() const {
    // Only a screen too narrow for the whole caption cuts it, to no fewer than some twelve characters.
    const QSize whole = sizeHint();
    return {std::min(whole.width(), checkBoxFrame(*this) + fontMetrics().averageCharWidth() * 12), whole.height()};
}

void ElidedCheckBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text = fontMetrics().elidedText(text(), Qt::ElideRight, std::max(0, width() - checkBoxFrame(*this)));
    painter.drawControl(QStyle::CE_CheckBox, option);
}

ElidedLabel::ElidedLabel(QWidget* parent, Qt::TextElideMode mode) : QLabel(parent), m_mode(mode) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QSize ElidedLabel::minimumSizeHint() const {
    const QSize whole = QLabel::minimumSizeHint();
    return {std::min(whole.width(), fontMetrics().averageCharWidth() * 12), whole.height()};
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), m_mode, area.width());
    style()->drawItemText(&painter, area, int(alignment()), palette(), isEnabled(), shown, foregroundRole());
    // A text that does not fit whole stands whole in the tooltip.
    const QString tip = shown == text() ? QString() : text();
    // Set only when it differs, because painting happens often and each setToolTip() sends the
    // widget a change event.
    if (toolTip() != tip) setToolTip(tip);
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
    // After the move to the bottom edge and the turn, x runs up the widget and y to the right, so
    // the rectangle takes height and width exchanged.
    p.drawText(QRect(0, 0, height(), width()), Qt::AlignCenter, m_text);
}

QString withAccessKey(const QString& caption, QChar key) {
    QString marked = caption;
    // Ampersands of the caption are doubled first, so that the marker inserted later stays single:
    // "Ricerca & C" with key C gives "Ri&cerca && C". A key that does not occur leaves the caption
    // without a marker.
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
    // Runs after the search, so an added entry that matches again is kept. Going backwards keeps
    // the indexes still to visit valid; a removal below `found` moves it down, from 3 to 2 when
    // entry 1 goes.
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
