#pragma once
// Reads a layout file. A layout that is missing, unreadable or wrong gives a message naming the file and the
// fault, and no layout: a run then prints nothing.
#include "printing/layout.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace zev::printing {

struct LayoutResult {
    std::optional<Layout> layout;
    QString error; // for the person: names the file and what is wrong with it
    explicit operator bool() const { return layout.has_value(); }
};

// The file of the layout `name` in `folder` (the program folder's layouts/): name plus ".json".
QString layoutFile(const QString& folder, const QString& name);
LayoutResult loadLayout(const QString& path);
// `fileName` only names the source in messages.
LayoutResult parseLayout(const QByteArray& json, const QString& fileName);

} // namespace zev::printing
