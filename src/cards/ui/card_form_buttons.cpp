/*
 * Builds the row of command buttons and fits it to the state of the form. The constructor makes
 * the nine buttons through make and lays them out once; apply later changes only visibility,
 * captions, pictures and tooltips. Clicks are not handled here: the owner connects to the buttons
 * it gets from the accessors. Because the previous and next buttons keep their identity while
 * their captions change, a handler connected to one of them has to serve both of its duties.
 */
#include "cards/ui/card_form_buttons.h"

#include "cards/card_form_state.h"
#include "cards/ui/card_form_widgets.h"
#include "platform/ui/pictures.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>

namespace zev {

CardFormButtons::CardFormButtons(const QString& imagoFolder, QWidget* parent) : QWidget(parent), m_imago(imagoFolder) {
    setObjectName(QStringLiteral("CardFormButtons"));
    m_select = make(QStringLiteral("SelectEntity"), QStringLiteral("Ricerca"), QLatin1Char('R'),
                    QStringLiteral("Ricerca"), {});
    m_seeker = make(QStringLiteral("Seeker"), QStringLiteral("Ric. Avanzata"), QLatin1Char('Z'),
                    QStringLiteral("Ricerca per un numero o un e-mail. "), {});
    m_add = make(QStringLiteral("NewEntity"), QStringLiteral("Aggiungi"), QLatin1Char('A'), QStringLiteral("Aggiungi"),
                 QStringLiteral("wznewg.bmp"));
    m_clone = make(QStringLiteral("CloneEntity"), QStringLiteral("Duplica"), QLatin1Char('C'),
                   QStringLiteral("Clona la scheda in Visione"), {});
    m_modify = make(QStringLiteral("ModifyEntity"), QStringLiteral("Modifica"), QLatin1Char('M'),
                    QStringLiteral("Modifica"), QStringLiteral("wzeditg.bmp"));
    m_kill = make(QStringLiteral("KillEntity"), QStringLiteral("Elimina"), QLatin1Char('E'), QStringLiteral("Elimina"),
                  QStringLiteral("wzdelete.bmp"));
    m_print = make(QStringLiteral("PrintEntity"), QStringLiteral("Stampa"), QLatin1Char('T'),
                   QStringLiteral("Stampa Scheda"), QStringLiteral("wzprint.bmp"));
    m_previous = make(QStringLiteral("PreviousEntity"), QStringLiteral("Precedente"), QLatin1Char('P'),
                      QStringLiteral("Precedente"), QStringLiteral("aleft.bmp"));
    m_next = make(QStringLiteral("NextEntity"), QStringLiteral("Successiva"), QLatin1Char('S'),
                  QStringLiteral("Successiva"), QStringLiteral("aright.bmp"));
    // These three were made with an empty picture name, so make left them without an icon and they
    // take one from the widget style.
    m_seeker->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    m_select->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    m_clone->setIcon(style()->standardIcon(QStyle::SP_FileLinkIcon));

    // Browsing and confirming sit at the right end, where the hand goes back to after every card.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* b : {m_select, m_seeker})
        layout->addWidget(b);
    layout->addSpacing(12);
    for (QPushButton* b : {m_add, m_clone, m_modify, m_kill})
        layout->addWidget(b);
    layout->addSpacing(12);
    layout->addWidget(m_print);
    // The stretch takes up the room that hidden buttons give back, so the last two buttons stay at
    // the right edge in any state.
    layout->addStretch();
    layout->addWidget(m_previous);
    layout->addWidget(m_next);
    // Confirm and Cancel stand where Previous and Next were, at a size that fits all four captions.
    for (QPushButton* b : {m_previous, m_next})
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("Successiva")) + 60);
}

// The button becomes a child of this panel, which deletes it. The object name stays the same when
// apply changes the caption, so look a button up by name and not by its text.
QPushButton* CardFormButtons::make(const QString& name, const QString& caption, QChar key, const QString& toolTip,
                                   const QString& picture) {
    auto* button = new QPushButton(withAccessKey(caption, key), this);
    button->setObjectName(name);
    button->setToolTip(toolTip);
    // Inside a dialog a push button is auto-default, and Enter could then press it; switching this
    // off keeps Enter from starting a command there.
    button->setAutoDefault(false);
    if (!picture.isEmpty()) button->setIcon(imagoIcon(m_imago, picture));
    button->setIconSize(QSize(20, 20));
    button->setMinimumHeight(32);
    return button;
}

void CardFormButtons::apply(const CardControls& c) {
    m_select->setVisible(c.searchButtons);
    m_seeker->setVisible(c.searchButtons);
    m_add->setVisible(c.newButtons);
    m_clone->setVisible(c.newButtons);
    m_modify->setVisible(c.modifyButton);
    m_kill->setVisible(c.killButton);
    m_print->setVisible(c.printButton);
    const std::pair<QPushButton*, const CaptionedButton*> twins[] = {{m_previous, &c.previous}, {m_next, &c.next}};
    for (const auto& [button, look] : twins) {
        const QString caption = withAccessKey(look->caption, look->accessKey);
        // The caption decides whether the picture is loaded again, so applying the same state
        // twice does not reload it. A state that needs another picture must therefore also bring
        // another caption or access key.
        if (button->text() != caption) {
            button->setText(caption);
            button->setIcon(imagoIcon(m_imago, look->picture));
        }
        button->setToolTip(look->toolTip);
        // Both buttons come out of apply enabled whatever they were before, so a caller that wants
        // one disabled has to do that after apply.
        button->setEnabled(true);
    }
}

} // namespace zev
