/*
 * Builds a frameless banner over the whole screen, with picture, title and release text centred
 * between two stretches. The constructor does all the work and the caller only has to show the
 * widget.
 */
#include "shell/ui/topgate.h"

#include "platform/ui/pictures.h"
#include "platform/ui/program_colours.h"

#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

namespace zev {

Topgate::Topgate(const QString& imagoFolder, const QString& vrelease, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("topgate"));
    // A QWidget subclass does not paint its style sheet background without this attribute. The
    // selectors below match the object names, so the two must change together.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#topgate { background: %1; } QLabel#label { color: %2; font-size: 22pt; font-weight: bold; }"
                                 " QLineEdit#vrelease { background: transparent; color: %3; border: none; font-size: 11pt; }")
                      .arg(QLatin1String(colours::kTopgateBackground), QLatin1String(colours::kTopgateTitle), QLatin1String(colours::kTopgateRelease)));
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("picture"));
    const QPixmap pix = imagoPixmap(imagoFolder, QStringLiteral("globoa.jpg"));
    // A picture that cannot be loaded leaves the label empty; otherwise the width follows the
    // height, so 800 by 600 becomes 480 by 360.
    if (!pix.isNull()) picture->setPixmap(pix.scaledToHeight(360, Qt::SmoothTransformation));
    picture->setAlignment(Qt::AlignCenter);
    layout->addWidget(picture);
    auto* label = new QLabel(QStringLiteral("ZEV: Zevaria management"), this);
    label->setObjectName(QStringLiteral("label"));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    auto* release = new QLineEdit(vrelease, this);
    release->setObjectName(QStringLiteral("vrelease"));
    release->setAccessibleName(QStringLiteral("Versione del programma"));
    release->setReadOnly(true);
    release->setAlignment(Qt::AlignCenter);
    release->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(release);
    layout->addStretch();
    // The full screen geometry, taskbar included, unlike the available geometry given to the main
    // window.
    if (QScreen* screen = this->screen()) setGeometry(screen->geometry());
}

} // namespace zev
