#pragma once
// Small pieces the card form is made of: a check box that can be read-only, a label written upwards, and the
// captions with their access keys.
#include <QCheckBox>
#include <QIcon>
#include <QLabel>
#include <QStyle>
#include <QWidget>

class QComboBox;

namespace zev {

// A check box that keeps its state against clicks and keys while read-only, and still looks like itself.
class ReadOnlyCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit ReadOnlyCheckBox(const QString& text, QWidget* parent = nullptr);
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

protected:
    void nextCheckState() override;

private:
    bool m_readOnly = false;
};

// A check box whose caption gives way when the form is narrow: it is cut with an ellipsis, and stands whole in the
// tooltip; text() keeps the whole caption.
class ElidedCheckBox : public ReadOnlyCheckBox {
    Q_OBJECT
public:
    explicit ElidedCheckBox(const QString& text, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A one-line label whose text gives way in the same manner (a long folder, a long stamp); text() keeps it whole.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr, Qt::TextElideMode mode = Qt::ElideRight);
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::TextElideMode m_mode;
};

// A caption written from bottom to top, for the headings at the side of a block.
class VerticalLabel : public QWidget {
    Q_OBJECT
public:
    explicit VerticalLabel(const QString& text, QWidget* parent = nullptr);
    QString text() const { return m_text; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

// The caption with Qt's access-key marker before the first occurrence of `key` (any letter case).
QString withAccessKey(const QString& caption, QChar key);

// Shows `text` in a drop-down list of fixed values: its own entry when it is one of them (compared upper-trimmed),
// otherwise an entry added for it, so that a value stored before the lists changed is still shown as stored.
void showInList(QComboBox* list, const QString& text);

} // namespace zev
