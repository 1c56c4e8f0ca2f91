/*
 * Lays out the e-mail cart with its three buttons above the line of the category filter. The class
 * connects no signals itself: its owner takes the widgets from the accessors and calls back with
 * showCart(), setCategories() and showFilter() when something is to be shown. The tick of the
 * filter box is not set here, so the owner must keep it in step with what it passes to
 * showFilter().
 */
#include "cards/ui/card_form_tools.h"

#include "cards/card_browsing.h"
#include "cards/ui/card_form_widgets.h"
#include "cards/ui/email_cart_box.h"
#include "platform/ui/accessible_names.h"
#include "platform/ui/pictures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace zev {

CardFormTools::CardFormTools(const QString& imagoFolder, QWidget* parent) : QWidget(parent), m_imago(imagoFolder) {
    setObjectName(QStringLiteral("CardFormTools"));

    auto* cartGroup = new QGroupBox(QStringLiteral("Carrello lista email"), this);
    cartGroup->setObjectName(QStringLiteral("CartGroup"));
    m_cart = createEmailCartBox(cartGroup);
    m_empty = pictureButton(QStringLiteral("EmptyCart"), QStringLiteral("_cancel.bmp"), QStyle::SP_DialogResetButton,
                            QStringLiteral("SVUOTA carrello lista email."), QStringLiteral("Svuota il carrello"));
    m_copy = pictureButton(QStringLiteral("CopyCart"), QStringLiteral("form.bmp"), QStyle::SP_DialogSaveButton,
                           QStringLiteral("Copia negli APPUNTI la lista delle e-mail."),
                           QStringLiteral("Copia la lista delle e-mail negli appunti"));
    m_mail = pictureButton(QStringLiteral("SendMail"), QStringLiteral("email.bmp"), QStyle::SP_DialogApplyButton,
                           QStringLiteral("Apri il cliente di POSTA ELETTRONICA predefinito."),
                           QStringLiteral("Apri la posta elettronica"));
    auto* cartButtons = new QVBoxLayout;
    cartButtons->addWidget(m_mail);
    cartButtons->addWidget(m_copy);
    cartButtons->addWidget(m_empty);
    cartButtons->addStretch();
    // The buttons were made as children of the whole block; setting this layout on the group makes
    // them children of the group.
    auto* cartLayout = new QHBoxLayout(cartGroup);
    cartLayout->addWidget(m_cart, 1);
    cartLayout->addLayout(cartButtons);

    // The box has no caption of its own: the text stands in a separate label, which showFilter()
    // can recolour without styling the box.
    m_filter = new QCheckBox(this);
    m_filter->setObjectName(QStringLiteral("VFilter"));
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("LVFilter"));
    m_label->setBuddy(m_filter);
    m_list = new QComboBox(this);
    m_list->setObjectName(QStringLiteral("ComboVFilter"));
    m_list->setEditable(false);
    m_list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_list->setMinimumContentsLength(20);
    nameControl(m_list, QStringLiteral("Categoria del filtro di visualizzazione"));
    auto* filterLine = new QHBoxLayout;
    filterLine->addWidget(m_filter);
    filterLine->addWidget(m_label);
    filterLine->addWidget(m_list, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cartGroup, 1);
    layout->addLayout(filterLine);
    // Starts with the look of a filter that is off but may be switched on.
    showFilter(false, true);
}

// Qt::TabFocus keeps a mouse click from taking the focus away from where the user was.
QToolButton* CardFormTools::pictureButton(const QString& name, const QString& picture, int fallback,
                                          const QString& toolTip, const QString& what) {
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setIcon(imagoIcon(m_imago, picture, QStyle::StandardPixmap(fallback)));
    button->setToolTip(toolTip);
    nameControl(button, what);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

void CardFormTools::showCart(const Session& session) {
    showEmailCart(m_cart, session);
}

// Refilling loses the earlier choice: the first description becomes current, or none if the list
// is empty. This changes the index from code, so currentIndexChanged fires but activated does not.
void CardFormTools::setCategories(const QStringList& descriptions) {
    m_list->clear();
    m_list->addItems(descriptions);
}

// The label follows `on` alone, so a filter in force still reads as on while a card is edited.
// With on = true and allowed = false, box and list are both barred; with on = false and allowed =
// true, only the box can be used.
void CardFormTools::showFilter(bool on, bool allowed) {
    m_label->setText(viewFilterLabel(on));
    m_label->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;")
                               .arg(QString::fromLatin1(on ? kFilterOnColour : kFilterOffColour)));
    m_filter->setEnabled(allowed);
    m_list->setEnabled(allowed && on);
}

} // namespace zev
