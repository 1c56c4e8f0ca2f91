/*
 * Builds a column of radio buttons whose ids count from 1 and reports the id of the checked one.
 */
#include "printing/ui/option_group.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zev {

OptionGroup::OptionGroup(const QString& name, const QStringList& captions, QWidget* parent)
    : QWidget(parent), m_group(new QButtonGroup(this)) {
    setObjectName(name);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (int i = 0; i < captions.size(); ++i) {
        auto* option = new QRadioButton(captions.at(i), this);
        option->setObjectName(name + QString::number(i + 1));
        m_group->addButton(option, i + 1);
        layout->addWidget(option);
    }
    // Checks the first option, so a group with captions has a value from the start.
    setValue(1);
    connect(m_group, &QButtonGroup::idClicked, this, &OptionGroup::chosen);
}

int OptionGroup::value() const {
    return m_group->checkedId();
}

// A number without a button leaves the choice as it is. The signal `chosen` follows clicks only,
// so a value set here does not emit it.
void OptionGroup::setValue(int value) {
    if (QAbstractButton* option = m_group->button(value)) option->setChecked(true);
}

} // namespace zev
