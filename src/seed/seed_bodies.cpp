/*
 * Holds the constant material for generating contact records: category and class codes, the bodies
 * people belong to, and the roles they hold there. A Body row ties it together: it names its
 * category, a scope of places, patterns for its name and addresses, its offices and the role array
 * for its people. Bars separate alternatives inside one string, and names in braces are places to
 * be filled in. The code computes nothing; five functions hand the tables out, and the role
 * arrays, private to this source, are reached through the bodies.
 */
#include "seed/seed_tables.h"

#include <iterator>

namespace zev::seed {

namespace {

// Code first, then description, in capitals as the list dialogs also keep it, with an apostrophe
// in place of an accent (AUTORITA'). The dialog's fields take 10 and 40 characters; the longest
// here have 3 and 24.
constexpr Code categoryList[] = {
    {"CIV", "AUTORITA' CIVILI"}, {"MIL", "AUTORITA' MILITARI"},   {"REL", "AUTORITA' RELIGIOSE"},
    {"CON", "CORPO CONSOLARE"},  {"DIP", "CORPO DIPLOMATICO"},    {"PAR", "PARLAMENTARI"},
    {"MAG", "MAGISTRATURA"},     {"FOR", "FORZE DELL'ORDINE"},    {"PA", "PUBBLICA AMMINISTRAZIONE"},
    {"STA", "STAMPA"},           {"ASS", "ASSOCIAZIONI"},         {"IMP", "IMPRESE"},
    {"UNI", "UNIVERSITA'"},      {"CUL", "CULTURA E SPETTACOLO"}, {"SAN", "SANITA'"},
    {"SCU", "SCUOLA"},           {"ORD", "ORDINI E CATEGORIE"},   {"PRI", "PRIVATI CITTADINI"},
};
// Eighteen rows have to match CategoryCount, so a category added in one place alone stops the
// build. Just the number is compared: two exchanged rows would compile, and code that uses a
// category as a position would then find the wrong description.
static_assert(std::size(categoryList) == CategoryCount);

constexpr Code classList[] = {
    {"A", "INVITI ISTITUZIONALI"}, {"B", "AUGURI DI FINE ANNO"},  {"C", "CONCERTI"},   {"D", "MOSTRE"},
    {"E", "CONVEGNI E SEMINARI"},  {"F", "CERIMONIE MILITARI"},   {"G", "NEWSLETTER"}, {"H", "RAPPRESENTANZA"},
    {"I", "OMAGGI EDITORIALI"},    {"L", "PROTOCOLLO RISERVATO"},
};
// Paired with classList by position: G is the seventh row and takes the seventh weight, 15. The
// weights are relative, not percentages; they add up to 120, so A's 30 is a quarter of the whole
// and L's 3 is 2.5 percent.
constexpr int classWeightList[] = {30, 25, 12, 10, 10, 4, 15, 6, 5, 3};
// Catches a class added without a weight, or the reverse. A weight put in the wrong place still
// compiles.
static_assert(std::size(classWeightList) == std::size(classList));

// Positions: male form, female form, titles, percent of men, weight, VIPs per thousand, own office.
constexpr Role townRoles[] = {
    {"Sindaco", nullptr, "Dott|Dott|Avv.|Ing.|Prof|Sig|Arch.", 72, 10, 120, "Gabinetto del Sindaco"},
    {"Vice Sindaco", nullptr, "Dott|Avv.|Sig|Prof", 60, 5, 30, nullptr},
    {"Assessore alla Cultura", "Assessora alla Cultura", "Dott|Prof|Sig|Arch.", 50, 6, 10, nullptr},
    {"Assessore al Bilancio", "Assessora al Bilancio", "Dott|Rag.|Sig", 60, 4, 10, nullptr},
    {"Assessore alle Politiche Sociali", "Assessora alle Politiche Sociali", "Dott|Sig", 45, 4, 10, nullptr},
    {"Assessore ai Lavori Pubblici", "Assessora ai Lavori Pubblici", "Ing.|Arch.|Dott", 70, 3, 10, nullptr},
    {"Assessore al Turismo", "Assessora al Turismo", "Dott|Sig", 55, 3, 10, nullptr},
    {"Presidente del Consiglio Comunale", nullptr, "Dott|Avv.|Sig", 65, 4, 20, nullptr},
    {"Consigliere Comunale", "Consigliera Comunale", "Dott|Sig|Avv.|Ing.", 60, 9, 0, ""},
    {"Segretario Generale", "Segretaria Generale", "Dott|Avv.", 55, 3, 0, "Segreteria Generale"},
    {"Capo di Gabinetto", nullptr, "Dott|Avv.", 60, 3, 0, "Gabinetto del Sindaco"},
    {"Capo del Cerimoniale", nullptr, "Dott|Sig", 50, 2, 0, "Ufficio del Cerimoniale"},
};

// The titles before a name are alternatives split by bars, and one may be written twice to fill
// more of the places: "S.E." has two of the Prefetto's three. His VIP figure of 400 per thousand
// means two in five.
constexpr Role prefectureRoles[] = {
    {"Prefetto", nullptr, "S.E.|S.E.|Dott", 65, 5, 400, "Segreteria del Prefetto"},
    {"Vice Prefetto Vicario", nullptr, "Dott", 55, 4, 20, nullptr},
    {"Vice Prefetto", nullptr, "Dott", 50, 5, 0, nullptr},
    {"Capo di Gabinetto", nullptr, "Dott", 55, 3, 0, "Ufficio di Gabinetto"},
    {"Dirigente dell'Area I", nullptr, "Dott", 50, 2, 0, "Area I - Ordine e Sicurezza Pubblica"},
};

// The President has the highest VIP rate, 600 per thousand, but a weight of just 2 out of 22.
// Averaged by weight, the array gives (2*600 + 4*30 + 3*30 + 8*20 + 2*300) / 22, about 99 per
// thousand.
constexpr Role regionRoles[] = {
    {"Presidente della Giunta Regionale", nullptr, "Dott|Avv.|Prof|On.", 80, 2, 600, "Gabinetto del Presidente"},
    {"Assessore Regionale alla Cultura", "Assessora Regionale alla Cultura", "Dott|Prof", 55, 4, 30, nullptr},
    {"Assessore Regionale al Turismo", "Assessora Regionale al Turismo", "Dott|Sig", 55, 3, 30, nullptr},
    {"Consigliere Regionale", "Consigliera Regionale", "Dott|Avv.|Sig|Ing.", 65, 8, 20, ""},
    {"Presidente del Consiglio Regionale", nullptr, "Dott|Avv.", 70, 2, 300, nullptr},
    {"Direttore Generale", "Direttrice Generale", "Dott|Ing.", 60, 3, 0, nullptr},
};

// The weights add up to 10 and so read as tenths: 3, 5 and 2 are 30, 50 and 20 percent. Just the
// first role has a VIP rate, which makes 45 per thousand over the array (3*150/10).
constexpr Role provinceRoles[] = {
    {"Presidente della Provincia", nullptr, "Dott|Avv.|Ing.|Sig", 75, 3, 150, "Segreteria del Presidente"},
    {"Consigliere Provinciale", "Consigliera Provinciale", "Dott|Sig|Avv.", 60, 5, 0, ""},
    {"Segretario Generale", "Segretaria Generale", "Dott|Avv.", 55, 2, 0, "Segreteria Generale"},
};

// Ranks stand where civil roles have "Dott" or "Sig", so each list has to suit the post: "Gen."
// fills two of the Comandante's three places, and no general appears for the press office.
constexpr Role armyRoles[] = {
    {"Comandante", nullptr, "Gen.|Gen.|Col.", 95, 4, 300, nullptr},
    {"Capo di Stato Maggiore", nullptr, "Col.|Gen.", 92, 3, 0, nullptr},
    {"Capo Ufficio Pubblica Informazione", nullptr, "Ten. Col.|Magg.", 85, 2, 0, "Ufficio Pubblica Informazione"},
};

// There is no female form although 4, 10 and 15 percent of the holders are women: the names of
// these posts do not change. nullptr in that position says nothing about the share of men.
constexpr Role carabinieriRoles[] = {
    {"Comandante Provinciale", nullptr, "Col.|Col.|Gen.", 96, 5, 250, nullptr},
    {"Comandante del Reparto Operativo", nullptr, "Ten. Col.|Magg.", 90, 3, 0, "Reparto Operativo"},
    {"Comandante della Compagnia", nullptr, "Cap.|Magg.", 85, 3, 0, nullptr},
};

// Weights 4 and 2 make the commander twice as frequent as his chief of office. Adding a role
// lowers both shares without touching their numbers.
constexpr Role financeGuardRoles[] = {
    {"Comandante Provinciale", nullptr, "Gen.|Col.", 95, 4, 200, nullptr},
    {"Capo Ufficio Comando", nullptr, "Ten. Col.|Magg.", 85, 2, 0, "Ufficio Comando"},
};

// Naval ranks take the place of the army's. The body that uses these roles is limited to a list of
// seventeen ports, so the offices need not make sense for an inland town.
constexpr Role harbourRoles[] = {
    {"Comandante", nullptr, "C.V.|Amm.", 92, 4, 200, nullptr},
    {"Capo Sezione Relazioni Esterne", nullptr, "T.V.|C.F.", 80, 2, 0, "Relazioni Esterne"},
};

// The head of the office carries the whole VIP rate: 5*350 over a total weight of 13, about 135
// per thousand for the array.
constexpr Role policeRoles[] = {
    {"Questore", nullptr, "Dott", 80, 5, 350, "Segreteria del Questore"},
    {"Vicario del Questore", nullptr, "Dott", 70, 3, 0, nullptr},
    {"Capo di Gabinetto", nullptr, "Dott", 65, 3, 0, "Ufficio di Gabinetto"},
    {"Dirigente della Squadra Mobile", nullptr, "Dott", 75, 2, 0, "Squadra Mobile"},
};

// Two roles weighing 4 and 2 give a VIP rate of 4*100/6, about 67 per thousand.
constexpr Role firemenRoles[] = {
    {"Comandante Provinciale", nullptr, "Ing.|Ing.|Arch.", 90, 4, 100, nullptr},
    {"Vice Comandante", nullptr, "Ing.|Dott", 85, 2, 0, nullptr},
};

// The body for these roles shares its mail domain pattern with the town hall, as the local police
// is a service of the town; a change to one pattern should be made to both.
constexpr Role localPoliceRoles[] = {
    {"Comandante", nullptr, "Dott|Col.", 80, 4, 20, nullptr},
    {"Vice Comandante", nullptr, "Dott|Sig", 70, 2, 0, nullptr},
};

// Where the share of men is 100 a female form would have no use, hence nullptr. The communications
// office is the exception, with 90 percent, both forms and a lay title beside "Don".
constexpr Role dioceseRoles[] = {
    {"Vescovo", nullptr, "S.E. Mons.", 100, 3, 500, "Segreteria del Vescovo"},
    {"Vicario Generale", nullptr, "Mons.", 100, 3, 50, "Curia Vescovile"},
    {"Cancelliere Vescovile", nullptr, "Don|Mons.", 100, 2, 0, "Cancelleria"},
    {"Direttore dell'Ufficio Comunicazioni Sociali", "Direttrice dell'Ufficio Comunicazioni Sociali", "Don|Dott", 90, 2,
     0, "Ufficio Comunicazioni Sociali"},
};

// The own office is an empty string here and nullptr in other arrays. The two are different
// values, so one should not be tidied into the other without looking at how the office is chosen.
// The parish row itself lists no offices either.
constexpr Role parishRoles[] = {
    {"Parroco", nullptr, "Don|Don|Padre", 100, 5, 0, ""},
    {"Vice Parroco", nullptr, "Don|Padre", 100, 2, 0, ""},
};

// The first role is for men alone, the second 60 percent. "Presidente" serves both sexes in
// Italian and needs no second form.
constexpr Role communityRoles[] = {
    {"Rabbino Capo", nullptr, "Rav.", 100, 3, 200, ""},
    {"Presidente", nullptr, "Dott|Avv.|Sig", 60, 4, 50, ""},
};

// With a single role the weight has no effect on the choice; 3 out of 3 is everything. It starts
// to count when a second row is added.
constexpr Role waldensianRoles[] = {
    {"Pastore", "Pastora", "Sig|Dott", 55, 3, 0, ""},
};

// In the body's name {country} follows "Consolato Generale" with no preposition, so the text put
// there has to bring its own, as in "della". Patterns such as "di {city}" already contain theirs.
constexpr Role consulateRoles[] = {
    {"Console Generale", nullptr, "Dott|Sig|S.E.", 65, 4, 150, nullptr},
    {"Vice Console", nullptr, "Dott|Sig", 55, 3, 0, nullptr},
    {"Addetto Consolare", "Addetta Consolare", "Dott|Sig", 45, 2, 0, "Ufficio Visti"},
};

// An honorary consul is a VIP in 30 cases per thousand, a fifth of the 150 given to the career
// consul above. These bodies have no office list, and the role's own office is empty too.
constexpr Role honoraryConsulRoles[] = {
    {"Console Onorario", "Console Onoraria", "Dott|Avv.|Ing.|Sig", 75, 4, 30, ""},
};

// The Ambassador's 4*700 over a total weight of 13 makes about 215 VIPs per thousand, although the
// five other roles add none.
constexpr Role embassyRoles[] = {
    {"Ambasciatore", "Ambasciatrice", "S.E.", 75, 4, 700, "Cancelleria"},
    {"Ministro Consigliere", nullptr, "Dott|Sig", 65, 2, 0, nullptr},
    {"Primo Consigliere", "Prima Consigliera", "Dott|Sig", 60, 2, 0, nullptr},
    {"Consigliere Culturale", "Consigliera Culturale", "Dott|Prof", 50, 2, 0, "Ufficio Culturale"},
    {"Addetto per la Difesa", nullptr, "Col.|Gen.|C.V.", 95, 1, 0, "Ufficio dell'Addetto per la Difesa"},
    {"Addetto Stampa", "Addetta Stampa", "Dott|Sig", 45, 2, 0, "Ufficio Stampa"},
};

// Italy's own missions abroad have their own array, so foreign embassies in Rome can be adjusted
// without changing these. The Ambassador weighs 3 out of 6, which brings the VIP rate to 350 per
// thousand.
constexpr Role italianEmbassyRoles[] = {
    {"Ambasciatore", "Ambasciatrice", "S.E.", 75, 3, 700, "Cancelleria"},
    {"Primo Consigliere", "Prima Consigliera", "Dott|Sig", 60, 2, 0, nullptr},
    {"Addetto Commerciale", "Addetta Commerciale", "Dott", 55, 1, 0, "Ufficio Commerciale"},
};

// Weights 3 and 2 read as 60 and 40 percent; with 150 per thousand on the first, the array comes
// to 90.
constexpr Role italianConsulateRoles[] = {
    {"Console Generale", nullptr, "Dott|Sig", 65, 3, 150, nullptr},
    {"Vice Console", nullptr, "Dott|Sig", 55, 2, 0, "Cancelleria Consolare"},
};

// One VIP in fifty directors, at 3 parts out of 5, comes to 12 per thousand.
constexpr Role cultureInstituteRoles[] = {
    {"Direttore", "Direttrice", "Dott|Prof", 50, 3, 20, "Direzione"},
    {"Addetto Culturale", "Addetta Culturale", "Dott|Prof", 40, 2, 0, nullptr},
};

// "On." is the single alternative, so it goes before men's and women's names alike. Ten deputies
// stand against one committee president, and the VIP rate is (10*350 + 600) / 11, about 373 per
// thousand.
constexpr Role deputyRoles[] = {
    {"Deputato", "Deputata", "On.", 65, 10, 350, nullptr},
    {"Presidente della Commissione Cultura", nullptr, "On.", 65, 1, 600, "Commissione Cultura"},
};

// Senators are separate from deputies because title, forms and body all differ. Being alone in its
// array, the role is chosen whatever its weight, and 400 per thousand holds for the entire body.
constexpr Role senatorRoles[] = {
    {"Senatore", "Senatrice", "Sen.", 68, 10, 400, nullptr},
};

// The office is fixed as "Ufficio di Roma" and agrees with the body, whose city list holds Roma
// alone. Another city there would need another office here.
constexpr Role europeanRoles[] = {
    {"Deputato al Parlamento Europeo", "Deputata al Parlamento Europeo", "On.", 60, 5, 250, "Ufficio di Roma"},
};

// Judges weigh 5 out of 11 and have no VIPs; the court's president brings 3*300/11, about 82 per
// thousand.
constexpr Role courtRoles[] = {
    {"Presidente del Tribunale", nullptr, "Dott", 65, 3, 300, "Presidenza"},
    {"Presidente di Sezione", nullptr, "Dott", 55, 3, 0, nullptr},
    {"Giudice", nullptr, "Dott", 45, 5, 0, nullptr},
};

// The weights 3, 3 and 5 are those of the court roles, so the two bodies have the same profile.
// Just the second role has a female form; the others use one form for both.
constexpr Role prosecutorRoles[] = {
    {"Procuratore della Repubblica", nullptr, "Dott", 75, 3, 300, "Segreteria del Procuratore"},
    {"Procuratore Aggiunto", "Procuratrice Aggiunta", "Dott", 60, 3, 0, nullptr},
    {"Sostituto Procuratore", nullptr, "Dott", 50, 5, 0, nullptr},
};

// Both roles sit in the same body, the Court of Appeal, and are told apart by their own offices.
// Its VIP rate is high: (3*500 + 2*400) / 5, or 460 per thousand.
constexpr Role appealRoles[] = {
    {"Presidente della Corte d'Appello", nullptr, "Dott|S.E.", 75, 3, 500, "Presidenza"},
    {"Procuratore Generale", nullptr, "Dott|S.E.", 80, 2, 400, "Procura Generale"},
};

// The body's name ends in {per}, again without a preposition before it, so the words filled in
// must supply it. Region-wide bodies are named by region and use no {city}.
constexpr Role adminCourtRoles[] = {
    {"Presidente", nullptr, "Dott|Avv.", 70, 2, 200, "Presidenza"},
    {"Consigliere", "Consigliera", "Dott|Avv.", 55, 3, 0, nullptr},
};

// The body that uses these roles lists eleven names and eleven domains in the same order. A
// ministry inserted in one list and not in the other would shift the domains of all those after
// it.
constexpr Role ministryRoles[] = {
    {"Capo di Gabinetto", nullptr, "Dott|Avv.|Prof", 70, 3, 300, "Ufficio di Gabinetto"},
    {"Capo della Segreteria Particolare", nullptr, "Dott", 55, 2, 30, "Segreteria Particolare del Ministro"},
    {"Direttore Generale", "Direttrice Generale", "Dott|Ing.|Prof", 60, 5, 20, nullptr},
    {"Dirigente", nullptr, "Dott|Ing.|Arch.", 50, 6, 0, nullptr},
    {"Capo Ufficio Stampa", nullptr, "Dott|Sig", 50, 2, 0, "Ufficio Stampa"},
    {"Consigliere Diplomatico", "Consigliera Diplomatica", "Dott|S.E.", 65, 1, 50,
     "Ufficio del Consigliere Diplomatico"},
};

// One array serves three different agencies, so the roles are kept general. A post found in just
// one of them would turn up in the others as well.
constexpr Role provincialOfficeRoles[] = {
    {"Direttore Provinciale", "Direttrice Provinciale", "Dott", 55, 4, 0, "Direzione"},
    {"Capo Ufficio", nullptr, "Dott|Rag.", 50, 3, 0, nullptr},
};

// The domain pattern of this body is made from {prov}, not from {slug} as for most bodies tied to
// a city. VIPs come to 3*150/8, about 56 per thousand.
constexpr Role chamberOfCommerceRoles[] = {
    {"Presidente", nullptr, "Dott|Cav.|Ing.|Sig", 80, 3, 150, "Segreteria di Presidenza"},
    {"Segretario Generale", "Segretaria Generale", "Dott|Avv.", 60, 3, 0, "Segreteria Generale"},
    {"Dirigente", nullptr, "Dott", 55, 2, 0, nullptr},
};

// Directors and managers weigh the same, 3 each, so either is as likely. The body is regional and
// shares its mail domain with the schools.
constexpr Role schoolOfficeRoles[] = {
    {"Direttore Generale", "Direttrice Generale", "Dott|Prof", 50, 3, 20, "Direzione Generale"},
    {"Dirigente", nullptr, "Dott|Prof", 45, 3, 0, nullptr},
};

// Three bodies use this array: city papers and stations, national titles and the regional
// broadcaster's offices. A change here reaches all of them. Journalists, at 10 out of 24, are
// about 42 percent; "Sig" has two of their three title places.
constexpr Role pressRoles[] = {
    {"Direttore", "Direttrice", "Dott|Sig|Dott", 70, 3, 80, "Direzione"},
    {"Vice Direttore", "Vice Direttrice", "Dott|Sig", 65, 2, 0, "Direzione"},
    {"Caporedattore", "Caporedattrice", "Dott|Sig", 60, 4, 0, nullptr},
    {"Giornalista", nullptr, "Dott|Sig|Sig", 50, 10, 0, nullptr},
    {"Inviato", "Inviata", "Dott|Sig", 55, 3, 0, nullptr},
    {"Fotoreporter", nullptr, "Sig", 70, 2, 0, ""},
};

// Presidents are 10 out of 23, more than two in five, as they are the people a small association
// puts forward. Every own office is the empty string, and the body has no domain, so an address
// must be made without one.
constexpr Role associationRoles[] = {
    {"Presidente", nullptr, "Dott|Sig|Sig|Avv.|Prof|Ing.|Cav.", 65, 10, 10, ""},
    {"Vice Presidente", nullptr, "Dott|Sig|Avv.", 60, 4, 0, ""},
    {"Segretario", "Segretaria", "Sig|Dott|Rag.", 50, 4, 0, ""},
    {"Tesoriere", "Tesoriera", "Rag.|Dott|Sig", 55, 2, 0, ""},
    {"Consigliere", "Consigliera", "Sig|Dott", 55, 3, 0, ""},
};

// Large and small firms share this array: a managing director with an office of his own stands
// beside an owner without one. The body picks among nine name patterns but has one domain,
// {nameslug}, which depends on the finished name instead of on a position in a list.
constexpr Role companyRoles[] = {
    {"Presidente", nullptr, "Dott|Ing.|Cav.|Sig", 82, 4, 40, "Segreteria di Presidenza"},
    {"Amministratore Delegato", "Amministratrice Delegata", "Dott|Ing.|Dott", 80, 5, 30, "Direzione Generale"},
    {"Direttore Generale", "Direttrice Generale", "Dott|Ing.", 75, 4, 10, "Direzione Generale"},
    {"Direttore Commerciale", "Direttrice Commerciale", "Dott|Sig", 65, 3, 0, "Ufficio Commerciale"},
    {"Responsabile Relazioni Esterne", nullptr, "Dott|Sig", 45, 4, 0, "Relazioni Esterne"},
    {"Responsabile Comunicazione", nullptr, "Dott|Sig", 40, 3, 0, "Comunicazione e Marketing"},
    {"Direttore Amministrativo", "Direttrice Amministrativa", "Dott|Rag.", 55, 2, 0, "Amministrazione"},
    {"Titolare", nullptr, "Sig|Dott|Rag.|Cav.", 70, 4, 0, ""},
    {"Socio Fondatore", "Socia Fondatrice", "Sig|Dott|Ing.", 70, 2, 0, ""},
};

// Branch directors weigh 5 out of 11 and have an empty office, while head office roles name
// theirs. The VIP rate is (3*120 + 3*40) / 11, about 44 per thousand.
constexpr Role bankRoles[] = {
    {"Presidente", nullptr, "Dott|Prof|Avv.|Cav.", 85, 3, 120, "Segreteria di Presidenza"},
    {"Direttore Generale", "Direttrice Generale", "Dott", 80, 3, 40, "Direzione Generale"},
    {"Direttore di Filiale", "Direttrice di Filiale", "Dott|Rag.|Sig", 60, 5, 0, ""},
};

// {dept} occurs in these offices and in no other table here, so whatever fills in an office must
// know it as well as the placeholders of the names. Universities and polytechnics both use the
// array, and the departments supplied have to suit the two.
constexpr Role universityRoles[] = {
    {"Rettore", "Rettrice", "Prof", 75, 2, 400, "Rettorato"},
    {"Prorettore Vicario", "Prorettrice Vicaria", "Prof", 65, 2, 30, "Rettorato"},
    {"Direttore di Dipartimento", "Direttrice di Dipartimento", "Prof", 65, 5, 0, "Dipartimento di {dept}"},
    {"Professore Ordinario", "Professoressa Ordinaria", "Prof", 60, 8, 0, "Dipartimento di {dept}"},
    {"Professore Associato", "Professoressa Associata", "Prof|Dott", 52, 5, 0, "Dipartimento di {dept}"},
    {"Direttore Generale", "Direttrice Generale", "Dott|Ing.", 60, 1, 0, "Direzione Generale"},
    {"Responsabile Relazioni Internazionali", nullptr, "Dott", 40, 2, 0, "Ufficio Relazioni Internazionali"},
};

// "M°" and the accented letters elsewhere are outside ASCII, so the source must be saved in the
// encoding the compiler expects. One array covers theatres, museums, libraries and orchestras,
// eight name patterns with a domain each.
constexpr Role cultureRoles[] = {
    {"Direttore", "Direttrice", "Dott|Prof|M°", 55, 5, 20, "Direzione"},
    {"Sovrintendente", nullptr, "Dott|M°", 70, 2, 100, "Sovrintendenza"},
    {"Direttore Artistico", "Direttrice Artistica", "M°|Dott|Sig", 65, 3, 30, nullptr},
    {"Presidente", nullptr, "Dott|Prof|Avv.", 65, 2, 30, nullptr},
    {"Curatore", "Curatrice", "Dott|Prof", 40, 3, 0, nullptr},
    {"Responsabile Comunicazione", nullptr, "Dott|Sig", 35, 2, 0, "Ufficio Stampa"},
};

// Separate from the culture roles because the posts are technical: an architect's post offers
// "Arch." alone, so the title agrees with the role.
constexpr Role superintendenceRoles[] = {
    {"Soprintendente", nullptr, "Arch.|Dott|Prof", 55, 3, 50, nullptr},
    {"Funzionario Archeologo", "Funzionaria Archeologa", "Dott", 40, 3, 0, nullptr},
    {"Funzionario Architetto", "Funzionaria Architetto", "Arch.", 55, 2, 0, nullptr},
};

// The female form is written out in full even where one word differs, since the two strings are
// alternatives and nothing is joined to them. Doctors without a post of command weigh 4 out of 14
// and have no office of their own.
constexpr Role hospitalRoles[] = {
    {"Direttore Generale", "Direttrice Generale", "Dott|Ing.", 70, 3, 60, "Direzione Generale"},
    {"Direttore Sanitario", "Direttrice Sanitaria", "Dott", 65, 3, 0, "Direzione Sanitaria"},
    {"Direttore dell'Unità Operativa di Cardiologia", "Direttrice dell'Unità Operativa di Cardiologia", "Dott|Prof", 70,
     2, 0, "Cardiologia"},
    {"Direttore dell'Unità Operativa di Chirurgia", "Direttrice dell'Unità Operativa di Chirurgia", "Dott|Prof", 75, 2,
     0, "Chirurgia Generale"},
    {"Dirigente Medico", nullptr, "Dott", 50, 4, 0, nullptr},
};

// Weights 3 and 2 give the president 60 percent. A secretary has an empty office, the president a
// named one.
constexpr Role medicalOrderRoles[] = {
    {"Presidente", nullptr, "Dott|Prof", 70, 3, 30, "Presidenza"},
    {"Segretario", "Segretaria", "Dott", 55, 2, 0, ""},
};

// The three weights add up to 10: half are heads of school, 40 percent teachers, 10 percent
// administrators. The body has five name patterns but a single domain, so there is no pairing by
// position here.
constexpr Role schoolRoles[] = {
    {"Dirigente Scolastico", "Dirigente Scolastica", "Prof|Dott", 40, 5, 0, "Presidenza"},
    {"Docente", nullptr, "Prof|Prof|Dott", 30, 4, 0, ""},
    {"Direttore dei Servizi Generali e Amministrativi", "Direttrice dei Servizi Generali e Amministrativi",
     "Dott|Rag.|Sig", 35, 1, 0, "Segreteria"},
};

// Serves eleven names, from professional orders to trade unions, paired in order with eleven
// domains. Presidents are 4 out of 13 and the one role with a VIP rate, about 9 per thousand over
// the array.
constexpr Role professionRoles[] = {
    {"Presidente", nullptr, "Avv.|Ing.|Dott|Arch.", 72, 4, 30, "Presidenza"},
    {"Vice Presidente", nullptr, "Avv.|Ing.|Dott", 65, 2, 0, ""},
    {"Consigliere", "Consigliera", "Avv.|Ing.|Dott|Arch.", 60, 3, 0, ""},
    {"Segretario Generale", "Segretaria Generale", "Dott|Sig", 60, 2, 0, "Segreteria Generale"},
    {"Direttore", "Direttrice", "Dott", 60, 2, 0, "Direzione"},
};

// Private persons have no office to name, so the role is an empty string, not an absent one. "Sig"
// fills three of the nine title places and "Dott" two; 5 per thousand is one VIP in 200.
constexpr Role privateRoles[] = {
    {"", nullptr, "Sig|Sig|Sig|Dott|Dott|Prof|Avv.|Ing.|Arch.", 52, 1, 5, ""},
};

// After the category and a number come the scope and five strings: names, mail domains, web
// address, cities, offices. Where names and domains are both lists they run in parallel: the third
// bank name goes with the third domain. A single domain stands for all names, an empty one for
// none. Office lists mostly start with a bar, which makes their first alternative empty: a person
// without a particular office. Rows find their category by its name, so their order is free;
// Police comes before the religious authorities here, after them in categoryList.
constexpr Body bodyList[] = {
    {CivilAuthorities, 90, Scope::Town, "Comune di {city}", "comune.{slug}.it", "", "",
     "|Segreteria del Sindaco|Ufficio del Cerimoniale|Ufficio Stampa|Segreteria Generale", townRoles},
    {CivilAuthorities, 25, Scope::Capital, "Prefettura - Ufficio Territoriale del Governo di {city}", "interno.it",
     "www.prefettura.it/{slug}", "", "|Ufficio di Gabinetto|Ufficio del Cerimoniale", prefectureRoles},
    {CivilAuthorities, 20, Scope::Region, "{region}", "regione.{rslug}.it", "", "",
     "|Gabinetto del Presidente|Segreteria Particolare|Ufficio Cerimoniale|Direzione Cultura", regionRoles},
    {CivilAuthorities, 10, Scope::Capital, "Provincia di {city}", "provincia.{slug}.it", "", "", "|Segreteria Generale",
     provinceRoles},

    {MilitaryAuthorities, 8, Scope::Region, "Comando Militare Esercito \"{regionname}\"", "esercito.difesa.it", "", "",
     "|Ufficio Comando|Segreteria del Comandante", armyRoles},
    {MilitaryAuthorities, 20, Scope::Capital, "Comando Provinciale Carabinieri di {city}", "carabinieri.it", "", "",
     "|Ufficio Comando|Segreteria del Comandante", carabinieriRoles},
    {MilitaryAuthorities, 12, Scope::Capital, "Comando Provinciale della Guardia di Finanza di {city}", "gdf.it", "",
     "", "|Ufficio Comando", financeGuardRoles},
    {MilitaryAuthorities, 6, Scope::Named, "Capitaneria di Porto di {city}", "mit.gov.it", "www.guardiacostiera.gov.it",
     "Genova|Napoli|Livorno|La Spezia|Ancona|Bari|Palermo|Cagliari|Venezia|Trieste|Civitavecchia|Taranto|Messina|"
     "Catania|Salerno|Brindisi|Olbia",
     "|Segreteria del Comandante", harbourRoles},

    {Police, 20, Scope::Capital, "Questura di {city}", "poliziadistato.it", "questure.poliziadistato.it/{slug}", "",
     "|Ufficio di Gabinetto", policeRoles},
    {Police, 12, Scope::Capital, "Comando Provinciale dei Vigili del Fuoco di {city}", "vigilfuoco.it", "", "",
     "|Segreteria del Comandante", firemenRoles},
    {Police, 10, Scope::Capital, "Polizia Locale di {city}", "comune.{slug}.it", "", "", "|Comando", localPoliceRoles},

    {ReligiousAuthorities, 12, Scope::Capital, "Diocesi di {city}", "diocesi.{slug}.it", "", "", "|Curia Vescovile",
     dioceseRoles},
    {ReligiousAuthorities, 14, Scope::Town, "Parrocchia {saint}", "", "", "", "", parishRoles},
    {ReligiousAuthorities, 5, Scope::Named, "Comunità Ebraica di {city}", "", "",
     "Roma|Milano|Torino|Firenze|Venezia|Livorno|Bologna|Trieste|Genova|Napoli|Ferrara|Mantova|Verona|Padova|Ancona",
     "", communityRoles},
    {ReligiousAuthorities, 3, Scope::Named, "Chiesa Evangelica Valdese di {city}", "chiesavaldese.org", "",
     "Torino|Roma|Milano|Firenze|Napoli|Palermo", "", waldensianRoles},

    {ConsularCorps, 15, Scope::Named, "Consolato Generale {country}", "", "",
     "Milano|Napoli|Torino|Genova|Firenze|Venezia|Palermo|Trieste", "|Cancelleria Consolare|Segreteria del Console",
     consulateRoles},
    {ConsularCorps, 15, Scope::Capital, "Consolato Onorario {country}", "", "", "", "", honoraryConsulRoles},

    {DiplomaticCorps, 20, Scope::Named, "Ambasciata {country}", "", "", "Roma", "|Segreteria dell'Ambasciatore",
     embassyRoles},
    {DiplomaticCorps, 4, Scope::Abroad, "Ambasciata d'Italia a {city}", "esteri.it", "", "", "|Segreteria",
     italianEmbassyRoles},
    {DiplomaticCorps, 4, Scope::Abroad, "Consolato Generale d'Italia a {city}", "esteri.it", "", "", "|Segreteria",
     italianConsulateRoles},
    {DiplomaticCorps, 3, Scope::Abroad, "Istituto Italiano di Cultura di {city}", "esteri.it", "iic{slug}.esteri.it",
     "", "|Segreteria|Biblioteca", cultureInstituteRoles},

    {Parliament, 18, Scope::Named, "Camera dei Deputati", "camera.it", "", "Roma",
     "|Commissione Cultura|Commissione Affari Costituzionali|Commissione Difesa|Commissione Bilancio", deputyRoles},
    {Parliament, 10, Scope::Named, "Senato della Repubblica", "senato.it", "", "Roma",
     "|Commissione Affari Esteri|Commissione Istruzione Pubblica|Commissione Giustizia", senatorRoles},
    {Parliament, 3, Scope::Named, "Parlamento Europeo", "europarl.europa.eu", "", "Roma", "", europeanRoles},

    {Judiciary, 14, Scope::Capital, "Tribunale di {city}", "giustizia.it", "", "", "|Cancelleria", courtRoles},
    {Judiciary, 10, Scope::Capital, "Procura della Repubblica presso il Tribunale di {city}", "giustizia.it", "", "",
     "|Segreteria", prosecutorRoles},
    {Judiciary, 5, Scope::Named, "Corte d'Appello di {city}", "giustizia.it", "",
     "Roma|Milano|Napoli|Torino|Genova|Bologna|Firenze|Venezia|Trieste|Trento|Brescia|Ancona|Perugia|L'Aquila|"
     "Campobasso|Bari|Lecce|Potenza|Catanzaro|Reggio Calabria|Messina|Catania|Palermo|Caltanissetta|Cagliari|Salerno",
     "", appealRoles},
    {Judiciary, 4, Scope::Region, "Tribunale Amministrativo Regionale {per}", "giustizia-amministrativa.it", "", "",
     "|Segreteria Generale", adminCourtRoles},

    {PublicAdministration, 24, Scope::Named,
     "Ministero dell'Interno|Ministero della Difesa|Ministero della Cultura|Ministero dell'Istruzione e del Merito|"
     "Ministero dell'Economia e delle Finanze|Ministero degli Affari Esteri e della Cooperazione Internazionale|"
     "Ministero della Giustizia|Ministero della Salute|Ministero dell'Università e della Ricerca|"
     "Ministero del Turismo|Presidenza del Consiglio dei Ministri",
     "interno.it|difesa.it|cultura.gov.it|istruzione.it|mef.gov.it|esteri.it|giustizia.it|salute.gov.it|mur.gov.it|"
     "ministeroturismo.gov.it|governo.it",
     "", "Roma", "|Ufficio di Gabinetto|Segreteria Tecnica|Ufficio del Cerimoniale|Direzione Generale del Personale",
     ministryRoles},
    {PublicAdministration, 10, Scope::Capital,
     "Agenzia delle Entrate - Direzione Provinciale di {city}|INPS - Direzione Provinciale di {city}|"
     "Archivio di Stato di {city}",
     "agenziaentrate.it|inps.it|cultura.gov.it", "", "", "", provincialOfficeRoles},
    {PublicAdministration, 12, Scope::Capital, "Camera di Commercio di {city}", "{prov}.camcom.it", "", "",
     "|Segreteria Generale|Ufficio Promozione", chamberOfCommerceRoles},
    {PublicAdministration, 5, Scope::Region, "Ufficio Scolastico Regionale {per}", "istruzione.it", "", "", "",
     schoolOfficeRoles},

    {Press, 40, Scope::Capital,
     "Il Corriere di {city}|La Gazzetta di {city}|Il Giornale di {city}|La Voce di {city}|L'Eco di {city}|"
     "Il Quotidiano di {city}|Radio {city} Notizie|Tele{city}",
     "corrieredi{slug}.it|gazzettadi{slug}.it|giornaledi{slug}.it|lavocedi{slug}.it|ecodi{slug}.it|"
     "quotidianodi{slug}.it|radio{slug}notizie.it|tele{slug}.it",
     "", "", "|Redazione Cronaca|Redazione Cultura|Redazione Politica|Cronaca Locale", pressRoles},
    {Press, 18, Scope::Named,
     "Agenzia Italiana Notizie|Quotidiano Nazionale dell'Economia|Rassegna Diplomatica|Il Notiziario Istituzionale|"
     "Radio Italia Notizie",
     "agenziaitaliananotizie.it|qneconomia.it|rassegnadiplomatica.it|notiziarioistituzionale.it|radioitalianotizie.it",
     "", "Roma|Milano", "|Redazione Politica|Redazione Esteri|Redazione Cultura|Desk Centrale", pressRoles},
    {Press, 10, Scope::Region, "RAI - Sede Regionale {per}", "rai.it", "", "",
     "|Redazione TGR|Redazione Giornale Radio", pressRoles},

    {Associations, 55, Scope::Town,
     "Associazione Nazionale Alpini - Sezione di {city}|Croce Rossa Italiana - Comitato di {city}|Rotary Club {city}|"
     "Lions Club {city} Host|Pro Loco di {city}|Associazione Nazionale Carabinieri - Sezione di {city}|"
     "Associazione Nazionale Partigiani d'Italia - Sezione di {city}|AVIS Comunale di {city}|"
     "Associazione Amici dei Musei di {city}|Misericordia di {city}|Caritas Diocesana di {city}|"
     "Fondazione Cassa di Risparmio di {city}",
     "", "", "", "|Segreteria", associationRoles},

    {Companies, 100, Scope::Company,
     "{family} Costruzioni S.p.A.|{family} & Figli S.r.l.|Officine Meccaniche {family} S.p.A.|Cantine {family} S.r.l.|"
     "{family} {word} S.r.l.|Gruppo {family} S.p.A.|{word} {city} S.r.l.|{family} & {family2} S.n.c.|"
     "Studio {family} & Associati",
     "{nameslug}.it", "", "", "|Direzione Generale|Ufficio Commerciale|Relazioni Esterne|Amministrazione",
     companyRoles},
    {Companies, 25, Scope::Town,
     "Banca Popolare di {city}|Cassa di Risparmio di {city}|Banca di Credito Cooperativo di {city}",
     "popolare{slug}.it|carisp{slug}.it|bcc{slug}.it", "", "", "|Direzione Generale|Relazioni Esterne", bankRoles},

    {Universities, 40, Scope::Named, "Università degli Studi di {city}", "uni{slug}.it", "",
     "Roma|Milano|Napoli|Torino|Palermo|Genova|Bologna|Firenze|Bari|Catania|Verona|Messina|Padova|Trieste|Brescia|"
     "Parma|Modena|Perugia|Cagliari|Salerno|Ferrara|Sassari|Pisa|Siena|Pavia|Trento|Udine|L'Aquila|Teramo|Macerata|"
     "Foggia|Bergamo|Catanzaro|Urbino",
     "|Rettorato|Ufficio Relazioni Istituzionali", universityRoles},
    {Universities, 10, Scope::Named, "Politecnico di {city}", "poli{slug}.it", "", "Milano|Torino|Bari", "|Rettorato",
     universityRoles},

    {Culture, 40, Scope::Town,
     "Teatro Comunale di {city}|Museo Civico di {city}|Biblioteca Civica di {city}|Conservatorio di Musica di {city}|"
     "Accademia di Belle Arti di {city}|Fondazione Teatro Lirico di {city}|Orchestra Sinfonica di {city}|"
     "Festival Musicale di {city}",
     "teatrocomunale{slug}.it|museicivici{slug}.it|bibliotecacivica{slug}.it|conservatorio{slug}.it|accademia{slug}.it|"
     "teatrolirico{slug}.it|orchestra{slug}.it|festival{slug}.it",
     "", "", "|Segreteria|Ufficio Stampa|Biglietteria", cultureRoles},
    {Culture, 10, Scope::Capital, "Soprintendenza Archeologia, Belle Arti e Paesaggio di {city}", "cultura.gov.it", "",
     "", "|Segreteria", superintendenceRoles},

    {Health, 25, Scope::Capital, "Azienda Ospedaliera di {city}|Azienda Sanitaria Locale di {city}",
     "ao.{slug}.it|asl.{slug}.it", "", "", "|Direzione Generale|Ufficio Relazioni con il Pubblico", hospitalRoles},
    {Health, 10, Scope::Capital, "Ordine dei Medici Chirurghi e degli Odontoiatri di {city}", "omceo{slug}.it", "", "",
     "", medicalOrderRoles},

    {Schools, 30, Scope::Town,
     "Liceo Classico Statale \"{namesake}\"|Liceo Scientifico Statale \"{namesake}\"|"
     "Istituto Tecnico Industriale \"{namesake}\"|Istituto Comprensivo \"{namesake}\"|"
     "Istituto d'Istruzione Superiore \"{namesake}\"",
     "istruzione.it", "", "", "|Segreteria", schoolRoles},

    {Professions, 40, Scope::Capital,
     "Ordine degli Avvocati di {city}|Ordine degli Ingegneri della Provincia di {city}|"
     "Ordine degli Architetti della Provincia di {city}|Consiglio Notarile di {city}|Confindustria {city}|"
     "Confcommercio {city}|Confartigianato {city}|Coldiretti {city}|CGIL - Camera del Lavoro di {city}|CISL {city}|"
     "UIL {city}",
     "ordineavvocati{slug}.it|ordineingegneri{slug}.it|ordinearchitetti{slug}.it|notariato.it|"
     "confindustria{slug}.it|confcommercio{slug}.it|confartigianato{slug}.it|coldiretti.it|cgil{slug}.it|cisl{slug}.it|"
     "uil{slug}.it",
     "", "", "|Segreteria|Presidenza", professionRoles},

    {PrivateCitizens, 70, Scope::Private, "", "", "", "", "", privateRoles},
};

// Mailbox names that belong to an office and not to a person, without domain; the domain has to
// come from a body. They hold plain lower-case letters, so they can stand before the at sign as
// they are.
constexpr const char* mailboxList[] = {"segreteria", "protocollo", "info", "cerimoniale", "ufficiostampa", "gabinetto"};

} // namespace

// Returns a view, not a copy. The array has static storage, so the span stays valid for the whole
// run, and const elements keep callers from changing the table.
std::span<const Code> categoryCodes() {
    return categoryList;
}
// Element i here belongs with element i of classWeights; a caller that sorts or filters one has to
// treat the other in the same way.
std::span<const Code> classCodes() {
    return classList;
}
// Meant to be read beside classCodes. Take the total from the span instead of assuming 100 or
// today's 120, so that a new class changes the shares by itself.
std::span<const int> classWeights() {
    return classWeightList;
}
// Rows with Scope::Named carry their own city list and the rest leave it empty, so the scope has
// to be read before the cities. Each of the eighteen categories has at least one row; a new
// category without one would have no body to offer.
std::span<const Body> bodies() {
    return bodyList;
}
// Gives the list in the form of Words, the type for plain lists of text. The six names have no
// weights, and none is repeated to stand out.
Words genericMailboxes() {
    return mailboxList;
}

} // namespace zev::seed
