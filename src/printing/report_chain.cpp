/*
 * Turns a report request into the plan of a run: the source table, the filter steps with their
 * conditions, the sort keys, and the title and other variables for the page. chainFor finds the
 * list entry for the kind of report, lets its builder fill a ReportChain and then adds what all
 * lists have in common, such as layout and printer. Most builders work through a Title, which
 * grows piece by piece, and a Builder, which copies the title into each step; a piece therefore
 * has to be added before the step it belongs to. No rows are read here.
 */
#include "printing/report_chain.h"

#include "infobase/tables/schema.h"
#include "printing/report_lists.h"

#include "utilities/dates.h"

namespace zev::printing {

namespace {

using report_work::Condition;
using report_work::SortKey;

// Codes typed in any case and with blanks around them give the same text: " ab " becomes "AB".
QString upperTrim(const QString& text) { return text.trimmed().toUpper(); }

// The two-digit ending of the per-event fields and variables: 3 gives 03, 10 gives 10.
QString slot(int event) { return QStringLiteral("%1").arg(event, 2, 10, QLatin1Char('0')); }

// A yes/no field counts as set when it holds 1.
Condition flagSet(const QString& field) {
    Condition c;
    c.kind = Condition::Kind::NumberEquals;
    c.field = field;
    c.number = 1;
    return c;
}

// The title as the steps build it: the category step replaces it, the class piece goes after it as it stands,
// every later piece after the title without its surrounding blanks.
class Title {
public:
    explicit Title(QString start) : m_text(std::move(start)) {}
    void replace(const QString& text) { m_text = text; }
    // Nothing is trimmed here: "Lista Completa " and " Classe: A" leave two blanks in the middle.
    void appendAsItStands(const QString& piece) { m_text += piece; }
    // Only the title is trimmed, so the blank at the start of the piece is what parts the two:
    // "Lista Completa " and " VIP " give "Lista Completa VIP ", and the next piece drops the last
    // blank again.
    void append(const QString& piece) { m_text = m_text.trimmed() + piece; }
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

class Builder {
public:
    // Keeps references only: chain and title must outlive the builder, and the title is read anew
    // at each step.
    Builder(ReportChain& chain, Title& title) : m_chain(chain), m_title(title) {}
    // Records a step whether it filters or not, so the chain shows the filters that were left off
    // too.
    void step(const QString& result, const QString& what, bool active, QList<Condition> conditions = {}) {
        FilterStep s;
        s.result = result;
        s.what = what;
        s.active = active;
        // An inactive step loses its conditions here, so callers may pass them without checking
        // first.
        if (active) s.conditions = std::move(conditions);
        s.titleAfter = m_title.text();
        m_chain.steps << s;
    }

private:
    ReportChain& m_chain;
    Title& m_title;
};

// The source of the contact and participant lists. An event number above 0 puts the np field of
// that event into howmanyFrom, 3 giving the ending 03; 0 leaves howmanyFrom as it was.
report_work::Source cardsAsWorkTable(int howmanyEvent) {
    report_work::Source s;
    s.table = tables::contatto;
    s.upperFields = {fields::contatto::cognome, fields::contatto::nome, fields::contatto::titolo,
                     fields::contatto::categoria};
    s.keyFields = {fields::contatto::categoria, fields::contatto::classea, fields::contatto::classeb};
    if (howmanyEvent > 0) s.howmanyFrom = fields::contatto::np + slot(howmanyEvent);
    return s;
}

// Names no upper-case fields, and the category as the only key field. Labels, invitations, event
// cards and the single card start from it.
report_work::Source cardsAsStored() {
    report_work::Source s;
    s.table = tables::contatto;
    s.keyFields = {fields::contatto::categoria};
    return s;
}

// Replaces the title in both branches, so the text a Title starts with never shows in a list that
// runs this step. For the same reason it has to come before every step that adds a piece.
void categoryStep(Builder& b, Title& title, const ReportRequest& r, const QString& result) {
    if (r.categoryFilter) {
        title.replace(QStringLiteral("Lista Categoria: ") + upperTrim(r.category));
        Condition c;
        c.kind = Condition::Kind::KeyEquals;
        c.field = fields::contatto::categoria;
        c.text = upperTrim(r.category);
        b.step(result, fields::contatto::categoria, true, {c});
    } else {
        title.replace(QStringLiteral("Lista Completa "));
        b.step(result, fields::contatto::categoria, false);
    }
}

void classStep(Builder& b, Title& title, const ReportRequest& r, const QString& result) {
    if (r.classFilter) {
        title.appendAsItStands(QStringLiteral(" Classe: ") + upperTrim(r.classe));
        Condition c;
        // One code is looked for in two fields, so this is a single condition with a list of
        // fields rather than one condition for each.
        c.kind = Condition::Kind::AnyKeyEquals;
        c.fields = {fields::contatto::classea, fields::contatto::classeb};
        c.text = upperTrim(r.classe);
        b.step(result, QStringLiteral("classe"), true, {c});
    } else {
        b.step(result, QStringLiteral("classe"), false);
    }
}

// Keys and title piece come from the same order number, so that the title names the order the keys
// give.
void sortStep(ReportChain& chain, Title& title, int order, const QString& result) {
    title.append(orderTitlePiece(order));
    chain.sort = sortKeys(order);
    chain.sortResult = result;
}

// Events count from 1 and the names from 0: event 3 reads entry 2. A number outside the list gives
// an empty name instead of a read past its end.
QString eventName(const ChainContext& context, int event) {
    return event >= 1 && event <= context.eventNames.size() ? context.eventNames.at(event - 1).trimmed() : QString();
}

// The groups a list ordered by category shows: a heading at each category (GruppoCategoria) and, in the order by
// category and organisation, at each organisation too (GruppoEnte).
void groupingVariables(ReportChain& chain, int order) {
    // Both variables are written for every order, blank when not in force, so that a value set by
    // an earlier run does not stay: order 2 sets the first, order 3 both, any other neither.
    chain.variables.insert(QStringLiteral("GruppoCategoria"), order == 2 || order == 3 ? QStringLiteral("1") : QString());
    chain.variables.insert(QStringLiteral("GruppoEnte"), order == 3 ? QStringLiteral("1") : QString());
}

void headerAndFooter(ReportChain& chain, const ChainContext& context) {
    chain.variables.insert(QStringLiteral("HeaderLabel"), context.pheader);
    chain.variables.insert(QStringLiteral("FooterLabel"), context.pfooter);
}

} // namespace

namespace chains {

// The steps follow a fixed order: category, class, VIP, SVIP, sort. With only VIP ticked and order
// 1 the title ends as "Lista Completa VIP per Cognome, Nome e Titolo".
ReportChain contacts(const ReportRequest& r, const ChainContext& context) {
    ReportChain chain;
    chain.workTable = QStringLiteral("xcontatto");
    chain.source = cardsAsWorkTable(0);
    Title title(QStringLiteral(" "));
    Builder b(chain, title);
    categoryStep(b, title, r, QStringLiteral("ZEVList000"));
    classStep(b, title, r, QStringLiteral("ZEVList00"));
    if (r.vip) title.append(QStringLiteral(" VIP "));
    b.step(QStringLiteral("ZEVList00a"), fields::contatto::vip, r.vip, {flagSet(fields::contatto::vip)});
    if (r.svip) title.append(QStringLiteral(" SVIP "));
    b.step(QStringLiteral("ZEVList01"), fields::contatto::svip, r.svip, {flagSet(fields::contatto::svip)});
    sortStep(chain, title, r.order, QStringLiteral("ZEVList02"));
    groupingVariables(chain, r.order);
    chain.variables.insert(QStringLiteral("DynaTitle"), title.text());
    headerAndFooter(chain, context);
    chain.variables.insert(QStringLiteral("pca_categoria"), r.category);
    chain.variables.insert(QStringLiteral("pca_classe"), r.classe);
    return chain;
}

ReportChain participants(const ReportRequest& r, const ChainContext& context) {
    const bool simple = r.kind == ReportKind::ParticipantsSimple;
    // The event filter can be on without a usable number: eventFilter is then true and chosen
    // false, and the code below has to tell this case from both a chosen event and no event filter
    // at all.
    const bool chosen = r.eventFilter && r.event >= 1 && r.event <= 10;
    ReportChain chain;
    chain.workTable = QStringLiteral("xcontatto");
    chain.source = cardsAsWorkTable(chosen ? r.event : 0);
    Title title{QString()};
    QString subtitle;
    Builder b(chain, title);
    categoryStep(b, title, r, QStringLiteral("EList01a"));
    classStep(b, title, r, QStringLiteral("EList01"));
    if (r.eventFilter) {
        // With no event ticked, event 1 stands in; the subtitle says that none was chosen.
        const int event = chosen ? r.event : 1;
        const QString nn = slot(event);
        title.append(QStringLiteral(" ") + eventName(context, event));
        subtitle = chosen ? eventName(context, event) : QStringLiteral("?");
        if (simple) {
            b.step(QStringLiteral("Elist02"), fields::contatto::e + nn, chosen, {flagSet(fields::contatto::e + nn)});
        } else {
            // Invited and confirmed make one step with one or two conditions. For event 4 with
            // confirmed ticked they ask for the e and ce fields ending in 04, and the step is
            // described as "e04 ce04".
            QList<Condition> invited{flagSet(fields::contatto::e + nn)};
            if (r.confirmed) invited << flagSet(fields::contatto::ce + nn);
            b.step(QStringLiteral("Elist02"), r.confirmed ? QStringLiteral("e%1 ce%1").arg(nn) : fields::contatto::e + nn,
                   true, invited);
            const bool present = chosen && r.present;
            if (present) title.append(QStringLiteral(" Presenti"));
            Condition took;
            // Presence is read from a number, not a flag: a card took part when its np field for
            // the event is above 0.
            took.kind = Condition::Kind::NumberAbove;
            took.field = fields::contatto::np + nn;
            took.number = 0;
            b.step(QStringLiteral("Elist03"), fields::contatto::np + nn, present, {took});
            b.step(QStringLiteral("Elist03a"), fields::contatto::svip, r.svip, {flagSet(fields::contatto::svip)});
            b.step(QStringLiteral("Elist04"), fields::contatto::vip, r.vip, {flagSet(fields::contatto::vip)});
        }
    } else if (simple) {
        // Without the event filter one inactive step stands for all the event steps, under the
        // result name the last of them would have had: Elist02 in the simple list, Elist04 in the
        // full one.
        b.step(QStringLiteral("Elist02"), QStringLiteral("evento"), false);
    } else {
        b.step(QStringLiteral("Elist04"), QStringLiteral("evento"), false);
    }
    // The simple list is sorted by name whatever order the request asks for. groupingVariables
    // below gets the same 1, so that it shows no group headings over rows that are not sorted for
    // them.
    sortStep(chain, title, simple ? 1 : r.order, QStringLiteral("Elist05"));
    // The event whose answers the list counts (sceltoNN set): the one chosen, or event 1 standing in for it.
    // Report variables outlive the run: each one is set afresh, blank when it is not in force.
    const int counted = r.eventFilter ? (chosen ? r.event : 1) : 0;
    // Event 4 sets scelto04 to 1 and writes the other nine blank. Without the event filter counted
    // is 0, which matches no event, and all ten are blank.
    for (int e = 1; e <= 10; ++e)
        chain.variables.insert(QStringLiteral("scelto") + slot(e), e == counted ? QStringLiteral("1") : QString());
    chain.variables.insert(QStringLiteral("sceltoEvento"), counted > 0 ? QStringLiteral("1") : QString());
    groupingVariables(chain, simple ? 1 : r.order);
    // The event the columns of the list answer for, named on the page.
    for (int e = 1; e <= 10; ++e)
        chain.variables.insert(QStringLiteral("evento") + slot(e), eventName(context, e));
    // In this builder report type 2 changes the printed title only; the steps keep the titles they
    // were recorded with.
    const bool names = !simple && r.reportType == 2;
    chain.variables.insert(QStringLiteral("DynaTitle"), names ? QStringLiteral("Lista Nominativi") : title.text());
    chain.variables.insert(QStringLiteral("DynaSubTitle"), subtitle);
    chain.variables.insert(QStringLiteral("pca_categoria"), r.category);
    chain.variables.insert(QStringLiteral("pca_classe"), r.classe);
    return chain;
}

ReportChain labels(const ReportRequest& r, const ChainContext& context) {
    ReportChain chain;
    chain.workTable = QStringLiteral("LBLList0");
    chain.source = cardsAsStored();
    // No piece is ever added, so the steps carry an empty title; DynaTitle is written blank below
    // to clear what an earlier run may have left in it.
    Title title{QString()};
    Builder b(chain, title);
    Condition category;
    category.kind = Condition::Kind::KeyEquals;
    category.field = fields::contatto::categoria;
    category.text = upperTrim(r.category);
    b.step(QStringLiteral("LBLList"), fields::contatto::categoria, r.categoryFilter, {category});
    // The event number alone switches this filter. Outside 1 to 10 the step is inactive and drops
    // its condition, so a field name built from such a number never gets into the conditions.
    const bool event = r.event >= 1 && r.event <= 10;
    b.step(QStringLiteral("LBLList"), fields::contatto::e + slot(r.event), event,
           {flagSet(fields::contatto::e + slot(r.event))});
    chain.sortResult = QStringLiteral("LBLList");
    // The order is fixed; the request's own order is not looked at.
    chain.sort = {{fields::contatto::cognome, false}, {fields::contatto::nome, false}};
    chain.variables.insert(QStringLiteral("DynaTitle"), QString());
    headerAndFooter(chain, context);
    chain.variables.insert(QStringLiteral("pca_categoria"), r.category);
    return chain;
}

ReportChain invitations(const ReportRequest& r, const ChainContext& context) {
    ReportChain chain;
    chain.workTable = QStringLiteral("xinviti");
    chain.source = cardsAsStored();
    chain.source.cardKeys = true;
    Title title{QString()};
    // The choices come from viewFilter and viewOrder of the request, not from its category and
    // order as in the other lists of cards.
    Builder b(chain, title);
    Condition category;
    category.kind = Condition::Kind::KeyEquals;
    category.field = fields::contatto::categoria;
    category.text = upperTrim(r.viewFilter);
    // A view filter of nothing but blanks counts as none.
    b.step(QStringLiteral("xinviti"), fields::contatto::categoria, !r.viewFilter.trimmed().isEmpty(), {category});
    chain.sortResult = QStringLiteral("inviti");
    // v0 sorts by card number and v2 by the organisation key; any other text, an empty one too,
    // sorts by the name key.
    if (r.viewOrder == QLatin1String("v0"))
        chain.sort = {{fields::contatto::cnt_ide, false}};
    else if (r.viewOrder == QLatin1String("v2"))
        chain.sort = {{report_work::kOrganisationKey, false}};
    else
        chain.sort = {{report_work::kNameKey, false}};
    chain.checkEmpty = false;
    headerAndFooter(chain, context);
    return chain;
}

// The cards of one event for its badges and place cards: those invited, or only those who confirmed, or only those
// who came; by surname and name. EventName is the event as gmemory names it.
ReportChain eventCards(const ReportRequest& r, const ChainContext& context) {
    // The event step is active in every case, and the confirmed and present steps narrow it
    // further, each only with a chosen event. For event 3 with both ticked the conditions are on
    // the e, ce and np fields ending in 03.
    ReportChain chain;
    chain.workTable = QStringLiteral("xcartellini");
    chain.source = cardsAsStored();
    Title title{QString()};
    Builder b(chain, title);
    Condition category;
    category.kind = Condition::Kind::KeyEquals;
    category.field = fields::contatto::categoria;
    category.text = upperTrim(r.category);
    b.step(QStringLiteral("CRTList01"), fields::contatto::categoria, r.categoryFilter, {category});
    // An event is always chosen (the dialog and the command ask for one); a request without one keeps no card.
    const bool chosen = r.event >= 1 && r.event <= 10;
    const QString nn = slot(chosen ? r.event : 1);
    QList<Condition> invited{flagSet(fields::contatto::e + nn)};
    // Without an event, number 1 serves for the field names only. Its condition is replaced here,
    // or the cards invited to event 1 would come out in place of none.
    if (!chosen) {
        Condition none; // card numbers start at 1
        none.kind = Condition::Kind::NumberEquals;
        none.field = fields::contatto::cnt_ide;
        none.number = 0;
        invited = {none};
    }
    b.step(QStringLiteral("CRTList02"), fields::contatto::e + nn, true, invited);
    b.step(QStringLiteral("CRTList03"), fields::contatto::ce + nn, chosen && r.confirmed,
           {flagSet(fields::contatto::ce + nn)});
    Condition took;
    took.kind = Condition::Kind::NumberAbove;
    took.field = fields::contatto::np + nn;
    took.number = 0;
    b.step(QStringLiteral("CRTList04"), fields::contatto::np + nn, chosen && r.present, {took});
    chain.sortResult = QStringLiteral("CRTList05");
    chain.sort = {{fields::contatto::cognome, false}, {fields::contatto::nome, false}};
    const QString event = chosen ? eventName(context, r.event) : QString();
    chain.variables.insert(QStringLiteral("DynaTitle"), event);
    chain.variables.insert(QStringLiteral("EventName"), event);
    headerAndFooter(chain, context);
    return chain;
}

ReportChain calls(const ReportRequest& r, const ChainContext& context) {
    ReportChain chain;
    chain.workTable = tables::cagenda;
    chain.source.table = tables::cagenda;
    Title title(QStringLiteral("Telefonate/Note dal ") + dateText(r.from) + QStringLiteral(" al ") + dateText(r.to) +
                QStringLiteral("."));
    Builder b(chain, title);
    QList<Condition> period;
    // An invalid date adds no condition, which leaves the period open at that end; with both dates
    // invalid the step is inactive and every row passes.
    if (r.from.isValid()) {
        Condition c;
        c.kind = Condition::Kind::DayFrom;
        c.field = QStringLiteral("when");
        // Year, month and day in eight digits with leading zeros, a form in which text order is
        // also date order.
        c.text = r.from.toString(QStringLiteral("yyyyMMdd"));
        period << c;
    }
    if (r.to.isValid()) {
        Condition c;
        c.kind = Condition::Kind::DayTo;
        c.field = QStringLiteral("when");
        c.text = r.to.toString(QStringLiteral("yyyyMMdd"));
        period << c;
    }
    b.step(QStringLiteral("xcagenda"), QStringLiteral("when"), !period.isEmpty(), period);
    chain.sortResult = QStringLiteral("xcagenda");
    chain.sort = {{QStringLiteral("when"), true}};
    chain.variables.insert(QStringLiteral("DynaTitle"), title.text());
    headerAndFooter(chain, context);
    chain.variables.insert(QStringLiteral("pca_dal"), dateText(r.from));
    chain.variables.insert(QStringLiteral("pca_al"), dateText(r.to));
    return chain;
}

ReportChain card(const ReportRequest& r, const ChainContext& context) {
    // One card needs no filter steps and no sort keys: onlyCard alone picks it.
    ReportChain chain;
    chain.workTable = QStringLiteral("cCard0");
    chain.source = cardsAsStored();
    // No current card is number 0, which no card carries: the sheet is printed empty.
    chain.source.onlyCard = r.card > 0 ? r.card : 0;
    chain.sortResult = QStringLiteral("cCard");
    chain.blankRowWhenEmpty = true;
    chain.checkEmpty = false;
    chain.variables.insert(QStringLiteral("DynaTitle01"), QStringLiteral("ZEV"));
    chain.variables.insert(QStringLiteral("DynaTitle02"), QString());
    chain.variables.insert(QStringLiteral("xPage"), QStringLiteral("0"));
    // The sheet names the ten events as the office calls them (evento01..evento10); a blank name leaves the
    // layout's "Evento N".
    for (int e = 1; e <= 10; ++e)
        chain.variables.insert(QStringLiteral("evento") + slot(e), eventName(context, e));
    return chain;
}

// The category and class lists: every row, code and description, in description order.
ReportChain referenceList(const ReportRequest& r, const ChainContext& context) {
    // The two lists differ only in table and result names. Any kind other than Categories gives
    // the class list.
    const bool categories = r.kind == ReportKind::Categories;
    ReportChain chain;
    chain.workTable = categories ? QStringLiteral("xcategory") : QStringLiteral("xclassify");
    chain.source.table = categories ? tables::category : tables::classify;
    chain.source.fields = {fields::reflist::hcode, fields::reflist::hdesc};
    chain.sortResult = categories ? QStringLiteral("CatList") : QStringLiteral("ClaList");
    chain.sort = {{fields::reflist::hdesc, false}};
    // An empty list still gives its page, with the headings over no rows.
    chain.checkEmpty = false;
    headerAndFooter(chain, context);
    return chain;
}

// The authorised users by role and user code. Every field of users but the password: a digest has no place in
// the workstation's work files.
ReportChain userList(const ReportRequest&, const ChainContext& context) {
    // The request is not looked at, as this list has neither filters nor a choice of order. The
    // fields are named one by one, so one added to the table later stays out until it is named
    // here too.
    ReportChain chain;
    chain.workTable = QStringLiteral("xusers");
    chain.source.table = tables::users;
    chain.source.fields = {fields::users::uname,   fields::users::luname,   fields::users::udata,
                           fields::users::utime,   fields::users::urights,  fields::users::uprofile,
                           fields::users::sigla,   fields::users::vdal,     fields::users::val,
                           fields::users::clist};
    chain.sortResult = QStringLiteral("LUsers");
    chain.sort = {{fields::users::uprofile, false}, {fields::users::uname, false}};
    headerAndFooter(chain, context);
    return chain;
}

} // namespace chains

// Gathers the conditions of the active steps into one list, in step order: category and VIP
// together give two conditions, and a chain with no filter on gives an empty list.
QList<report_work::Condition> ReportChain::allConditions() const {
    QList<report_work::Condition> all;
    for (const FilterStep& s : steps)
        if (s.active) all << s.conditions;
    return all;
}

// Only 2 and 3 are told apart; any other number, 0 included, falls to the order by name.
// orderTitlePiece switches on the same numbers, and the two must be changed together, or the title
// would name an order the rows do not have.
QList<report_work::SortKey> sortKeys(int order) {
    switch (order) {
    case 2:
        return {{fields::contatto::categoria, false},
                {fields::contatto::cognome, false},
                {fields::contatto::nome, false},
                {fields::contatto::titolo, false}};
    case 3:
        // The flag is set for carica alone, the key that the title piece for this order marks with
        // "(Disc.)".
        return {{fields::contatto::categoria, false}, {fields::contatto::ente, false}, {fields::contatto::carica, true}};
    default:
        return {{fields::contatto::cognome, false}, {fields::contatto::nome, false}, {fields::contatto::titolo, false}};
    }
}

QString orderTitlePiece(int order) {
    switch (order) {
    case 2: return QStringLiteral(" per Categoria, Cognome, Nome e Titolo");
    case 3: return QStringLiteral(" per Categoria, Ente, Carica (Disc.)");
    default: return QStringLiteral(" per Cognome, Nome e Titolo");
    }
}

// A kind without a list entry gives an empty name. chainFor asks the same layoutOf, so both give
// one layout for one request.
QString layoutName(const ReportRequest& r) {
    const ReportList* list = reportList(r.kind);
    return list ? list->layoutOf(r) : QString();
}

// A kind without a list entry gives a chain as it is constructed, with nothing filled in.
// Otherwise the builder runs first and the fields below are set after it, replacing anything it
// put there; a new builder need not care for them.
ReportChain chainFor(const ReportRequest& request, const ChainContext& context) {
    const ReportList* list = reportList(request.kind);
    if (!list) return {};
    ReportChain chain = list->chain(request, context);
    chain.layout = list->layoutOf(request);
    chain.caption = list->caption;
    chain.exportPiece = list->exportPiece;
    chain.stock = request.stock.trimmed();
    chain.start = StartPosition{request.startRow, request.startColumn};
    chain.printer = request.printer.trimmed();
    return chain;
}

} // namespace zev::printing
