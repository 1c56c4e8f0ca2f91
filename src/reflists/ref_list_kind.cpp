/*
 * Holds the differences between the two lists as two constant records and picks one by list. The
 * editor and the dialog read their table, captions, messages and card fields from the record they
 * get.
 */
#include "reflists/ref_list_kind.h"
#include "infobase/tables/schema.h"

namespace zev {

const RefListTraits& refListTraits(RefList list) {
    // Built on the first call and kept until the program ends, so callers may hold the returned
    // reference, as RefListEditor does. The values are positional and must follow the member order
    // of RefListTraits.
    static const RefListTraits category{QStringLiteral("usm_category"),
                                        tables::category,
                                        QStringLiteral("Categoria"),
                                        QStringLiteral(" Codice"),
                                        QStringLiteral("Codice già presente."),
                                        QStringLiteral("Codice già presente."),
                                        QStringLiteral("CatList"),
                                        QStringLiteral("r06_lista_categorie"),
                                        {fields::contatto::categoria}};
    // The class list writes one of its messages without the accent, and its heading with two blanks.
    static const RefListTraits classify{QStringLiteral("usm_classify"),
                                        tables::classify,
                                        QStringLiteral("Classe"),
                                        QStringLiteral("  Codice"),
                                        QStringLiteral("Codice gia' presente."),
                                        QStringLiteral("Codice già presente."),
                                        QStringLiteral("ClaList"),
                                        QStringLiteral("r06_lista_classi"),
                                        {fields::contatto::classea, fields::contatto::classeb}};
    return list == RefList::Category ? category : classify;
}

} // namespace zev
