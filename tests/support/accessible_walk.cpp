/*
 * Walks an accessibility tree depth first and reports on the focusable elements met. The public
 * functions hand walk a callback that only gathers, while walk decides which elements are visited
 * and builds their paths. Nothing is kept between calls. A window that is not shown is skipped at
 * its root, so an empty list means something only beside a count above zero.
 */
#include "support/accessible_walk.h"

#include <QAccessible>
#include <QMap>
#include <QMetaEnum>
#include <QObject>
#include <QWidget>
#include <functional>

namespace zev::test {

namespace {

// Deep enough for any form; a cycle in a broken tree stops here instead of running for ever.
constexpr int kMaxDepth = 60;

// An element without a QObject behind it gets a fixed word and a role the enum has no key for gets
// "?", so a step is never blank: (cell)[Cell], for example.
QString step(QAccessibleInterface* iface) {
    QString what;
    if (QObject* object = iface->object())
        what = object->objectName().isEmpty() ? QString::fromLatin1(object->metaObject()->className())
                                              : object->objectName();
    else
        what = QStringLiteral("(cell)");
    const char* role = QMetaEnum::fromType<QAccessible::Role>().valueToKey(iface->role());
    return what + QLatin1Char('[') + QString::fromLatin1(role ? role : "?") + QLatin1Char(']');
}

void walk(QAccessibleInterface* iface, const QString& path, int depth,
          const std::function<void(QAccessibleInterface*, const QString&)>& visit) {
    if (!iface || !iface->isValid() || depth > kMaxDepth) return;
    // An invisible element closes its whole branch: what lies below it is not visited either.
    if (iface->state().invisible) return;
    const QString here = path.isEmpty() ? step(iface) : path + QLatin1Char('/') + step(iface);
    // The parent is visited before its children, so paths are gathered in tree order.
    visit(iface, here);
    const int children = iface->childCount();
    for (int i = 0; i < children; ++i)
        walk(iface->child(i), here, depth + 1, visit);
}

} // namespace

QStringList unnamedFocusableControls(QAccessibleInterface* root) {
    QStringList out;
    walk(root, QString(), 0, [&out](QAccessibleInterface* iface, const QString& path) {
        // A name made only of spaces counts as empty.
        if (iface->state().focusable && iface->text(QAccessible::Name).trimmed().isEmpty()) out << path;
    });
    return out;
}

QStringList unnamedFocusableControls(QWidget* window) {
    return unnamedFocusableControls(QAccessible::queryAccessibleInterface(window));
}

QStringList sharedNames(QWidget* window) {
    QMap<QString, QStringList> byName;
    walk(QAccessible::queryAccessibleInterface(window), QString(), 0, [&byName](QAccessibleInterface* iface, const QString& path) {
        if (!iface->state().focusable || !iface->object()) return;
        const QString name = iface->text(QAccessible::Name).trimmed();
        if (!name.isEmpty()) byName[name] << path;
    });
    QStringList out;
    // The map is sorted by name, so the report's order does not follow the tree. Two buttons both
    // named Chiudi give one entry: "Chiudi": path1, path2.
    for (auto it = byName.cbegin(); it != byName.cend(); ++it)
        if (it.value().size() > 1) out << QLatin1Char('"') + it.key() + QStringLiteral("\": ") + it.value().join(QStringLiteral(", "));
    return out;
}

int focusableControlCount(QWidget* window) {
    int count = 0;
    walk(QAccessible::queryAccessibleInterface(window), QString(), 0, [&count](QAccessibleInterface* iface, const QString&) {
        if (iface->state().focusable) ++count;
    });
    return count;
}

} // namespace zev::test
