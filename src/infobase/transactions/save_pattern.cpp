/*
 * Wraps a form's save in levels of the session: runSave opens its own level and closes it on each
 * return path, by end() or by rollback(), while confirmEdit and cancelEdit work on a level opened
 * earlier.
 */
#include "infobase/transactions/save_pattern.h"

namespace zev {

SaveResult runSave(DataSession& session, SaveOperation operation, std::initializer_list<Table*> tables,
                   const std::function<bool()>& change) {
    session.begin();
    if (!change()) {
        session.rollback();
        return {SaveResult::Outcome::Abandoned, operation, {}};
    }
    for (Table* t : tables) {
        if (DbResult r = t->commit(); !r) {
            session.rollback();
            return SaveResult::failure(operation, r);
        }
    }
    if (DbResult r = session.end(); !r) {
        // A failed end() leaves its level on the stack, so it is rolled back here to bring the
        // depth back.
        session.rollback();
        return SaveResult::failure(operation, r);
    }
    return {SaveResult::Outcome::Stored, operation, {}};
}

SaveResult confirmEdit(DataSession& session, SaveOperation operation, Table& table) {
    if (DbResult r = table.commit(); !r) return SaveResult::failure(operation, r);
    if (DbResult r = session.end(); !r) return SaveResult::failure(operation, r);
    return {SaveResult::Outcome::Stored, operation, {}};
}

DbResult cancelEdit(DataSession& session) { return session.rollback(); }

} // namespace zev
