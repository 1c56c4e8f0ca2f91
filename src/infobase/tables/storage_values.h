#pragma once
// How field values travel to and from storage: dates as ISO texts, flags and numbers as integers,
// texts never NULL.
#include "infobase/tables/schema.h"

#include <QDate>
#include <QDateTime>
#include <QVariant>

namespace zev::storage {

// The text cut to at most `width` UTF-16 units, the measure of the fixed-width fields, at a boundary between
// characters: a character made of several units is kept whole or left out whole. A width of 0 or less cuts nothing.
QString fitWidth(const QString& text, int width);

// ISO dates "2021-09-23" and moments "2021-09-23T15:04:05", which sort as text; the empty text for none, and an
// invalid value for a text that is not of that form.
QString dateToText(const QDate& date);
QDate dateFromText(const QString& text);
QString momentToText(const QDateTime& moment);
QDateTime momentFromText(const QString& text);

QVariant toStorage(const FieldDef& field, const QVariant& value);
QVariant fromStorage(const FieldDef& field, const QVariant& stored);
// A key or text for binding that is never NULL.
inline QVariant text(const QString& s) { return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s); }

} // namespace zev::storage
