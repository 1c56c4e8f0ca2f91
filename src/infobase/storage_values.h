#pragma once
// How field values travel to and from storage: dates as ISO texts, flags and numbers as integers,
// texts never NULL.
#include "infobase/schema.h"

#include <QVariant>

namespace zev::storage {

QVariant toStorage(const FieldDef& field, const QVariant& value);
QVariant fromStorage(const FieldDef& field, const QVariant& stored);
// A key or text for binding that is never NULL.
inline QVariant text(const QString& s) { return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s); }

} // namespace zev::storage
