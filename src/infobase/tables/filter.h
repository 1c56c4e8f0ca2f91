#pragma once
// A filter on a table: conditions that all must hold. The store turns it into SQL for the stored rows
// and evaluates it in C++ for the rows that wait in a buffer, so both give the same answer.
#include "infobase/tables/row.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace zev {

struct Condition {
    enum class Op {
        SameText,   // upper-trimmed texts equal
        StartsWith, // upper-trimmed text begins with the upper-trimmed value
        Contains,   // upper-trimmed text contains the upper-trimmed value
        Equals,     // numbers (integers, flags) equal
        NotEquals,  // numbers differ
    };
    QString field;
    Op op = Op::SameText;
    QVariant value;
};

struct Filter {
    QList<Condition> all; // every condition must hold; an empty filter keeps every row

    bool isEmpty() const { return all.isEmpty(); }
    bool matches(const Row& row) const;

    static Filter sameText(const QString& field, const QString& value) {
        return Filter{{Condition{field, Condition::Op::SameText, value}}};
    }
    Filter& add(const QString& field, Condition::Op op, const QVariant& value) {
        all.append(Condition{field, op, value});
        return *this;
    }
    bool operator==(const Filter& other) const;
};

} // namespace zev
