#pragma once
// The card's own fields on the card form: identity, address and contacts, the two marks and the notes, with
// the buttons that act on them (the address into the e-mail cart, the web site, the notes and card-copy windows).
// The panel shows a row and reports each change the user makes; it stores nothing itself.
#include <QHash>
#include <QStringList>
#include <QVariant>
#include <QWidget>

class QComboBox;
class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace zev {

class ReadOnlyCheckBox;
class Row;

class CardFields : public QWidget {
    Q_OBJECT
public:
    CardFields(const QString& imagoFolder, QWidget* parent = nullptr);

    // The descriptions offered by the category list and the two class lists.
    void setChoices(const QStringList& categories, const QStringList& classes);
    void load(const Row& card);
    void setEditable(bool editable);
    void focusSurname();

    QToolButton* addToCartButton() const { return m_addToCart; }
    QToolButton* webButton() const { return m_web; }
    QToolButton* notesButton() const { return m_notes; }
    QToolButton* copyButton() const { return m_copy; }
    QToolButton* historyButton() const { return m_history; }

signals:
    // A change typed or chosen by the user, already in the field's form (capitals for the surname).
    void fieldEdited(const QString& field, const QVariant& value);

private:
    QLineEdit* addText(const QString& field, int maxLength);
    QComboBox* addList(const QString& field);
    ReadOnlyCheckBox* addMark(const QString& caption, const QString& field);
    void placeLabel(QGridLayout* grid, int row, int column, const QString& caption, QWidget* buddy,
                    const QString& field);
    QToolButton* makeAddToCart();
    QToolButton* makeWeb();
    QToolButton* pictureButton(const QString& name, const QString& picture, int fallback, const QString& toolTip,
                               const QString& what);

    QString m_imago;
    bool m_loading = false;
    QHash<QString, QLineEdit*> m_texts;
    QHash<QString, QComboBox*> m_lists;
    QHash<QString, ReadOnlyCheckBox*> m_marks;
    QPlainTextEdit* m_note = nullptr;
    QToolButton* m_addToCart = nullptr;
    QToolButton* m_web = nullptr;
    QToolButton* m_notes = nullptr;
    QToolButton* m_history = nullptr;
    QToolButton* m_copy = nullptr;
};

} // namespace zev
