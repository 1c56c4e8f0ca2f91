/*
 * Shows a small dialog with a title, a picture, the organisation and an animated label. The
 * constructor builds the widgets and starts a timer; each timeout runs step, which advances
 * m_animation, and showLabelState then copies its colour and slant to the label.
 */
#include "shell/ui/about_box.h"

#include "platform/ui/key_buttons.h"
#include "platform/ui/pictures.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace zev {

AboutBox::AboutBox(const QString& imagoFolder, const QString& organisation, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      m_timer(new QTimer(this)) {
    setObjectName(QStringLiteral("sigillum"));
    setWindowTitle(QStringLiteral("  Sigillum"));

    auto* title = new QLabel(QStringLiteral("Zevaria"), this);
    title->setObjectName(QStringLiteral("title"));
    title->setAlignment(Qt::AlignCenter);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    // Scaled from the font in use, so a 9 point default gives 18 here and 22.5 for the animated
    // label.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 2);
    title->setFont(titleFont);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("picture"));
    picture->setAlignment(Qt::AlignCenter);
    const QPixmap seal = imagoPixmap(imagoFolder, QStringLiteral("sri.jpg"));
    picture->setPixmap(seal);
    // A picture that could not be loaded is hidden, so the layout reserves no room for it.
    picture->setVisible(!seal.isNull());

    auto* owner = new QLabel(organisation, this);
    owner->setObjectName(QStringLiteral("organisation"));
    owner->setAlignment(Qt::AlignCenter);
    owner->setWordWrap(true);

    m_zev = new QLabel(AboutAnimation::label(), this);
    m_zev->setObjectName(QStringLiteral("zev"));
    m_zev->setAlignment(Qt::AlignCenter);
    QFont zevFont = m_zev->font();
    zevFont.setBold(true);
    zevFont.setPointSizeF(zevFont.pointSizeF() * 2.5);
    m_zev->setFont(zevFont);
    // Gives the label its first state without waiting for a timeout. It must follow the creation
    // of m_zev, which it dereferences.
    showLabelState();

    // The marker makes Alt+X press the button, and the caption shows just that key; the word for
    // it is passed to sayInWords.
    auto* closeButton =
        new QPushButton(imagoIcon(imagoFolder, QStringLiteral("_cancel.bmp")), QStringLiteral("Alt+&X"), this);
    closeButton->setObjectName(QStringLiteral("close"));
    sayInWords(closeButton, QStringLiteral("Chiudi"));
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(picture);
    layout->addWidget(owner);
    layout->addWidget(m_zev);
    layout->addLayout(buttons);

    m_timer->setInterval(AboutAnimation::intervalMs);
    connect(m_timer, &QTimer::timeout, this, &AboutBox::step);
    // The timer is a child of the dialog and is destroyed with it, so no timeout can reach a
    // deleted box.
    m_timer->start();
}

void AboutBox::step() {
    m_animation.step();
    showLabelState();
}

void AboutBox::showLabelState() {
    QPalette palette = m_zev->palette();
    palette.setColor(QPalette::WindowText, m_animation.colour());
    m_zev->setPalette(palette);
    // Starts from the label's current font and changes the slant alone, which preserves the size
    // and weight set in the constructor.
    QFont font = m_zev->font();
    font.setItalic(m_animation.italic());
    m_zev->setFont(font);
}

// The wheel has no meaning here; it is kept from reaching the window below.
void AboutBox::wheelEvent(QWheelEvent* event) {
    event->accept();
}

} // namespace zev
