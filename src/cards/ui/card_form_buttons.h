#pragma once
// The command buttons of the card form: search, the four editing commands, print, and the two buttons that browse
// while the card is looked at and confirm or cancel while it is edited.
#include <QWidget>

class QPushButton;

namespace zev {

struct CardControls;

class CardFormButtons : public QWidget {
    Q_OBJECT
public:
    explicit CardFormButtons(const QString& imagoFolder, QWidget* parent = nullptr);

    // Shows the buttons of a state: which stand on the form, and the captions, tooltips and pictures of the two
    // double-duty buttons.
    void apply(const CardControls& controls);

    QPushButton* select() const { return m_select; }
    QPushButton* seeker() const { return m_seeker; }
    QPushButton* add() const { return m_add; }
    QPushButton* clone() const { return m_clone; }
    QPushButton* modify() const { return m_modify; }
    QPushButton* kill() const { return m_kill; }
    QPushButton* print() const { return m_print; }
    QPushButton* previous() const { return m_previous; }
    QPushButton* next() const { return m_next; }

private:
    QPushButton* make(const QString& name, const QString& caption, QChar key, const QString& toolTip,
                      const QString& picture);

    QString m_imago;
    QPushButton* m_select = nullptr;
    QPushButton* m_seeker = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_clone = nullptr;
    QPushButton* m_modify = nullptr;
    QPushButton* m_kill = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
};

} // namespace zev
