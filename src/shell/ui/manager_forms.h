#pragma once
// The manager forms by context. Each subsystem registers the form of its context; a context whose form
// is not there yet gets a plain form that says which one will stand there.
#include <QHash>
#include <QString>
#include <QWidget>
#include <functional>

namespace zev {

class ManagerForms {
public:
    using Factory = std::function<QWidget*(QWidget* parent)>;
    void set(const QString& context, Factory factory);
    bool has(const QString& context) const { return m_factories.contains(context); }
    QWidget* create(const QString& context, QWidget* parent) const;

private:
    QHash<QString, Factory> m_factories;
};

} // namespace zev
