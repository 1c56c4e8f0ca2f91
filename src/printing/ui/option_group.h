#pragma once
// An option group of the print dialogs (`OrderType`, `ReportType`, `PrintType`): one option of several, its
// value 1 for the first. The options are radio buttons named after the group with their number (OrderType1...).
#include <QWidget>

class QButtonGroup;

namespace zev {

class OptionGroup : public QWidget {
    Q_OBJECT
public:
    OptionGroup(const QString& name, const QStringList& captions, QWidget* parent = nullptr);
    int value() const;
    void setValue(int value);

signals:
    // A person chose option `value`.
    void chosen(int value);

private:
    QButtonGroup* m_group;
};

} // namespace zev
