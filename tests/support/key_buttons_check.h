#pragma once
// The buttons of a window whose caption is only an access key ("Alt+X") and that do not say in words what they
// do, both as tool tip and as accessible description: their object names, or their captions when unnamed.
#include <QAbstractButton>
#include <QRegularExpression>
#include <QStringList>
#include <QWidget>

namespace zev::test {

inline QStringList keyButtonsWithoutWords(const QWidget* window) {
    static const QRegularExpression keyOnly(QStringLiteral("^Alt\\+\\S+$"));
    QStringList out;
    for (const QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        const QString caption = QString(b->text()).remove(QLatin1Char('&')).trimmed();
        if (!keyOnly.match(caption).hasMatch()) continue;
        if (b->toolTip().trimmed().isEmpty() || b->accessibleDescription() != b->toolTip())
            out << (b->objectName().isEmpty() ? caption : b->objectName()) + QStringLiteral("[") + b->toolTip() +
                       QStringLiteral("/") + b->accessibleDescription() + QStringLiteral("]");
    }
    return out;
}

} // namespace zev::test
