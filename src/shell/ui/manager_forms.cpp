/*
 * Keeps one factory for each context and builds the form asked for, or a plain notice when none is
 * registered.
 */
#include "shell/ui/manager_forms.h"
#include "platform/ui/program_colours.h"

#include <QLabel>
#include <QVBoxLayout>

namespace zev {

// Registering a context again replaces its earlier factory.
void ManagerForms::set(const QString& context, Factory factory) { m_factories.insert(context, std::move(factory)); }

QWidget* ManagerForms::create(const QString& context, QWidget* parent) const {
    auto it = m_factories.constFind(context);
    if (it != m_factories.constEnd()) return (*it)(parent);
    auto* form = new QWidget(parent);
    // The object name is the context in small letters: UCM_AGENDA gives ucm_agenda.
    form->setObjectName(context.toLower());
    auto* layout = new QVBoxLayout(form);
    // The notice names the context itself, except for UCM_AGENDA, which appears as "Registro
    // Telefonate".
    auto* label = new QLabel(QStringLiteral("%1\n\nQuesto archivio sarà disponibile in una prossima versione.")
                                 .arg(context == QLatin1String("UCM_AGENDA") ? QStringLiteral("Registro Telefonate")
                                                                             : context),
                             form);
    label->setObjectName(QStringLiteral("placeholder"));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("font-size: 16pt; color: %1;").arg(colours::textOnWindow(colours::kTitle, label)));
    layout->addWidget(label);
    return form;
}

} // namespace zev
