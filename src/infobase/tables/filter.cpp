/*
 * Decides in memory whether a row passes a filter. The conditions are tried in list order and the
 * first that fails ends the test. Texts go through the helpers in `keys`, numbers through
 * toLongLong.
 */
#include "infobase/tables/filter.h"

#include "infobase/tables/keys.h"

namespace zev {

bool Filter::matches(const Row& row) const {
    for (const auto& c : all) {
        // An unknown field gives an invalid value, read as the empty text or 0: Equals 0 then
        // holds, and so does NotEquals 5.
        const QVariant v = row.value(c.field);
        switch (c.op) {
        case Condition::Op::SameText:
            if (!keys::sameText(v.toString(), c.value.toString())) return false;
            break;
        case Condition::Op::StartsWith:
            if (!keys::startsWithText(v.toString(), c.value.toString())) return false;
            break;
        case Condition::Op::Contains:
            if (!keys::containsText(v.toString(), c.value.toString())) return false;
            break;
        case Condition::Op::Equals:
            if (v.toLongLong() != c.value.toLongLong()) return false;
            break;
        case Condition::Op::NotEquals:
            if (v.toLongLong() == c.value.toLongLong()) return false;
            break;
        }
    }
    return true;
}

// Order counts: the same two conditions swapped make an unequal filter.
bool Filter::operator==(const Filter& other) const {
    if (all.size() != other.all.size()) return false;
    for (int i = 0; i < all.size(); ++i)
        if (all[i].field != other.all[i].field || all[i].op != other.all[i].op || all[i].value != other.all[i].value)
            return false;
    return true;
}

} // namespace zev
