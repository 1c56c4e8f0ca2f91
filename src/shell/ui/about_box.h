#pragma once
// The about box `sigillum`: the product title, its picture, the organisation the system is installed for
// and the animated abbreviation "ZEV  ".
#include "shell/about_animation.h"

#include <QDialog>

class QLabel;
class QTimer;

namespace zev {

class AboutBox : public QDialog {
public:
    AboutBox(const QString& imagoFolder, const QString& organisation, QWidget* parent = nullptr);

    // One tick of the label's animation; the box's timer calls it every 150 milliseconds.
    void step();
    const AboutAnimation& animation() const { return m_animation; }
    QTimer* timer() const { return m_timer; }

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    void showLabelState();

    AboutAnimation m_animation;
    QLabel* m_zev = nullptr;
    QTimer* m_timer = nullptr;
};

} // namespace zev
