/*
 * Shows a frameless modal form with the organisation's name painted upwards along its left edge
 * and three ways to go on. Each button stores its AccessChoice in m_choice and then accepts the
 * dialog, so the caller runs the form first and reads choice() afterwards. Escape is swallowed in
 * keyPressEvent(); other keys keep their usual dialog meaning.
 */
#include "shell/ui/access_form.h"

#include "platform/ui/placement.h"
#include "platform/ui/pictures.h"
#include "platform/ui/program_colours.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace zev {

QString installationOrganisation() { return QStringLiteral("UFFICIO DEL CERIMONIALE"); }

namespace {

// The organisation's name, written from the bottom up along the form's edge.
class VerticalLabel : public QWidget {
public:
    VerticalLabel(const QString& text, QWidget* parent) : QWidget(parent), m_text(text) {
        setObjectName(QStringLiteral("organisation"));
        QFont f = font();
        f.setPointSize(11);
        f.setBold(true);
        setFont(f);
        // The text is turned on its side, so one line's height becomes the strip's width: a height
        // of 18 gives 30 pixels. The font must be set before this, since fontMetrics() measures
        // the current one.
        setFixedWidth(fontMetrics().height() + 12);
    }
    QString text() const { return m_text; }
    // Tall enough for the whole name at any text size (the desktop's scaling enlarges it).
    QSize minimumSizeHint() const override {
        // The name's length runs vertically and so becomes the height. The 16 extra pixels leave 8
        // at each end, matching the 8 that paintEvent() keeps below the text.
        return {width(), fontMetrics().horizontalAdvance(m_text) + 16};
    }
    QSize sizeHint() const override { return minimumSizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(QColor(QLatin1String(colours::kTitle)));
        // Moves the origin to the foot of the strip before turning it, so that text drawn at 0, 0
        // climbs from there. After the turn the letters lie to the left of the baseline: with a
        // width of 30 and an ascent of 14 it stands at 15 + 7 - 2 = 20, and they reach back to 6.
        p.translate(width() / 2 + fontMetrics().ascent() / 2 - 2, height() - 8);
        p.rotate(-90);
        p.drawText(0, 0, m_text);
    }

private:
    QString m_text;
};

} // namespace

AccessForm::AccessForm(const QString& imagoFolder, const QString& organisation, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("access"));
    setModal(true);
    // The #access selector matches the object name set above and keeps the border off the child
    // widgets.
    setStyleSheet(QStringLiteral("#access { background: %1; border: 1px solid %2; }")
                      .arg(QLatin1String(colours::kAccessBackground), QLatin1String(colours::kTitle)));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 12, 12);
    outer->addWidget(new VerticalLabel(organisation, this));
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 12, 0, 0);
    outer->addLayout(column);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("picture"));
    const QPixmap pix = imagoPixmap(imagoFolder, QStringLiteral("sri.jpg"));
    if (!pix.isNull()) picture->setPixmap(pix.scaledToWidth(420, Qt::SmoothTransformation));
    picture->setAlignment(Qt::AlignCenter);
    column->addWidget(picture);

    auto* title = new QLabel(QStringLiteral("Zevaria"), this);
    title->setObjectName(QStringLiteral("title"));
    title->setStyleSheet(QStringLiteral("font-size: 28pt; font-weight: bold; color: %1;").arg(QLatin1String(colours::kTitle)));
    auto* subtitle = new QLabel(QStringLiteral("Management"), this);
    subtitle->setObjectName(QStringLiteral("subtitle"));
    subtitle->setStyleSheet(QStringLiteral("font-size: 14pt; font-style: italic; color: %1;").arg(QLatin1String(colours::kSubtitle)));
    column->addWidget(title, 0, Qt::AlignHCenter);
    column->addWidget(subtitle, 0, Qt::AlignHCenter);
    column->addSpacing(12);

    auto* buttons = new QHBoxLayout;
    auto add = [&](const char* name, const QString& caption, AccessChoice choice) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // Without this a focused button would take Enter for itself. With it off, Enter goes to
        // the default button, the work session, even when another button has the focus.
        b->setAutoDefault(false);
        b->setMinimumHeight(32);
        // The choice is captured by value because add() has returned long before a click. It is
        // stored before accept(), which ends the dialog and lets the caller read it.
        connect(b, &QPushButton::clicked, this, [this, choice] {
            m_choice = choice;
            accept();
        });
        buttons->addWidget(b);
        return b;
    };
    add("settings", QStringLiteral("Imposta ..."), AccessChoice::Settings);
    QPushButton* start = add("workSession", QStringLiteral("Inizio Sessione Lavoro >>"), AccessChoice::WorkSession);
    add("consultOnly", QStringLiteral("Solo Consultazione >>"), AccessChoice::ConsultOnly);
    start->setDefault(true);
    start->setFocus();
    column->addLayout(buttons);
    // The form takes its final size first, as centring depends on it.
    adjustSize();
    centreOver(this, parent);
}

void AccessForm::keyPressEvent(QKeyEvent* event) {
    // The form has no close box and no way out but its three buttons.
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}

} // namespace zev
