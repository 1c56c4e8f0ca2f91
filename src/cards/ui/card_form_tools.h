#pragma once
// The block of the card form beside the event grid: the e-mail cart box with its buttons, and the category
// view filter.
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QToolButton;

namespace zev {

struct Session;

class CardFormTools : public QWidget {
    Q_OBJECT
public:
    explicit CardFormTools(const QString& imagoFolder, QWidget* parent = nullptr);

    void showCart(const Session& session);
    void setCategories(const QStringList& descriptions);
    // The look of the filter: label and colour, the list available only while the box is ticked; `allowed`
    // false bars both while a card is edited.
    void showFilter(bool on, bool allowed);

    QPlainTextEdit* cart() const { return m_cart; }
    QToolButton* emptyCartButton() const { return m_empty; }
    QToolButton* copyCartButton() const { return m_copy; }
    QToolButton* mailButton() const { return m_mail; }
    QCheckBox* filterBox() const { return m_filter; }
    QComboBox* filterList() const { return m_list; }

private:
    QToolButton* pictureButton(const QString& name, const QString& picture, int fallback, const QString& toolTip,
                               const QString& what);

    QString m_imago;
    QPlainTextEdit* m_cart = nullptr;
    QToolButton* m_empty = nullptr;
    QToolButton* m_copy = nullptr;
    QToolButton* m_mail = nullptr;
    QCheckBox* m_filter = nullptr;
    QLabel* m_label = nullptr;
    QComboBox* m_list = nullptr;
};

} // namespace zev
