/*
 * Offers the choice between going back to work and ending the session, with a check box that turns
 * the mirror copy off. The end button runs endTheSession(), which does the closing work while the
 * dialog is still open, then records the answer and accepts. openEndwork() wraps all this in one
 * modal call and hands back only the answer.
 */
#include "shell/ui/endwork_dialog.h"

#include "shell/environment.h"
#include "platform/ui/placement.h"
#include "core/session.h"
#include "shell/ui/common_dialogs.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zev {

namespace {

// The wait window shown while the copy runs.
class InfomsgIndicator final : public WaitIndicator {
public:
    explicit InfomsgIndicator(const Session& session) : m_session(session) {}
    void showWait(const QString& text) override { infomsg(text, m_session); }
    void hideWait() override { closeInfomsg(); }

private:
    // Held by reference, so the session must outlive the indicator; endTheSession() keeps the
    // indicator on its stack just for the length of the copy.
    const Session& m_session;
};

} // namespace

// The session and the information base are kept as references and used again when the end button
// is pressed, so both must outlive the dialog.
EndworkDialog::EndworkDialog(const Session& session, InfoBase& infoBase, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_session(session),
      m_infoBase(infoBase) {
    setObjectName(QStringLiteral("endwork"));
    setModal(true);

    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Raised);

    auto* heading = new QLabel(QStringLiteral("Termina Attivita'"), frame);
    heading->setObjectName(QStringLiteral("heading"));
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    // Scaled from the inherited size so that it follows the desktop's text size: a 10 point font
    // gives a 13 point heading and, further down, a 20 point product name.
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.3);
    heading->setFont(headingFont);
    auto* product = new QLabel(QStringLiteral("ZEV"), frame);
    product->setObjectName(QStringLiteral("product"));
    QFont productFont = product->font();
    productFont.setBold(true);
    productFont.setPointSizeF(productFont.pointSizeF() * 2.0);
    product->setFont(productFont);

    m_disableCopy = new QCheckBox(QStringLiteral(" DISABILITA LA COPIA"), frame);
    m_disableCopy->setObjectName(QStringLiteral("disableCopy"));
    // Only a central information base is mirrored; for any other kind the copy stays off and is not offered.
    if (!mirrorSwitchOffered(session.gs_ibtype)) {
        // Hiding the box is not enough: endTheSession() reads its check mark even when it is
        // invisible, so the mark is what keeps the copy off.
        m_disableCopy->setChecked(true);
        m_disableCopy->setVisible(false);
    }

    auto* end = new QPushButton(QStringLiteral("Fine Sessione di Lavoro"), frame);
    end->setObjectName(QStringLiteral("endSession"));
    auto* back = new QPushButton(QStringLiteral("Rientra in  ZEV"), frame);
    back->setObjectName(QStringLiteral("backToWork"));
    // Enter alone must not end the session.
    back->setDefault(true);
    connect(end, &QPushButton::clicked, this, &EndworkDialog::endTheSession);
    connect(back, &QPushButton::clicked, this, [this] {
        // The answer already starts as BackToWork, so leaving with Escape gives the same result as
        // this button.
        m_answer = endwork_result::BackToWork;
        reject();
    });

    auto* titles = new QHBoxLayout;
    titles->addWidget(heading);
    titles->addStretch();
    titles->addWidget(product);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(end);
    buttons->addWidget(back);
    auto* inner = new QVBoxLayout(frame);
    inner->addLayout(titles);
    inner->addWidget(m_disableCopy);
    inner->addLayout(buttons);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
}

void EndworkDialog::endTheSession() {
    InfomsgIndicator wait(m_session);
    // The session ends whatever the copy gives; what it did stays in the report for diagnostics.
    m_report = endSession(m_infoBase, m_disableCopy->isChecked(), &wait);
    // Set before accept(), since openEndwork() reads the answer as soon as exec() returns.
    m_answer = endwork_result::EndSession;
    accept();
}

int openEndwork(QWidget* parent, const Session& session, InfoBase& infoBase) {
    EndworkDialog dialog(session, infoBase, parent);
    // Sized before centring, because the position depends on the final size.
    dialog.adjustSize();
    centreOver(&dialog, parent);
    dialog.exec();
    return dialog.answer();
}

} // namespace zev
