#include "checkin/walk_in.h"

#include "infobase/tables/schema.h"
#include "infobase/tables/table.h"
#include "infobase/transactions/data_session.h"

namespace zev::checkin {

qint64 addWalkInCard(Database& db, const WalkIn& who, const QString& user, const QDateTime& when, DbResult* result) {
    namespace f = fields::contatto;
    // A cursor of its own, so the card form's position and buffer stay as they are.
    DataSession session;
    Table cards(session, db, schema::contatto());
    cards.append();
    cards.setValue(f::cognome, who.cognome.trimmed());
    cards.setValue(f::nome, who.nome.trimmed());
    cards.setValue(f::ente, who.ente.trimmed());
    cards.setValue(f::categoria, QString::fromUtf8(kWalkInCategory));
    cards.setValue(f::created, when);
    cards.setValue(f::createdby, user);
    const DbResult r = cards.commit();
    if (result) *result = r;
    return r ? cards.integer(f::cnt_ide) : 0;
}

} // namespace zev::checkin
