/*
 * Supplies the geography and the institutional vocabulary for made-up addresses and offices:
 * Italian regions and cities, foreign cities with their own street patterns, street kinds and
 * names, and words for naming states, parishes, schools, departments and firms. The tables are
 * constants in an unnamed namespace, and the functions at the end expose them to other source
 * files. They are linked in two ways: an Italian city points to its region by position, and a
 * foreign city carries its own list of streets. Order therefore matters inside the region table,
 * and a change to any table can alter what a given seed produces.
 */
#include "seed/seed_tables.h"

namespace zev::seed {

namespace {

// Positions in regionList, used as the third value of each city. The two must keep the same order,
// and the compiler does not check it: Laz is 6, and entry 6 of regionList is "Regione Lazio". A
// region inserted in one but not the other would move every later city to the wrong region. The
// enum is unscoped so that its names convert by themselves to the integer that a City stores.
enum RegionIndex { Abr, Bas, Cal, Cam, Emr, Fvg, Laz, Lig, Lom, Mar, Mol, Pie, Pug, Sar, Sic, Tos, Taa, Umb, Vda, Ven };

// Each row holds the authority's full name, the short name, the short name after "per" with its
// article, a lower-case short form and the capital. The "per" form is written out because the
// article varies: "per il Lazio", "per la Puglia", "per l'Umbria", "per le Marche". The lower-case
// form is not always the name in small letters, as "fvg", "taa" and "vda" show, so it cannot be
// computed either. Each capital is spelt exactly as in cityList, which a match by name would
// depend on.
constexpr Region regionList[] = {
    {"Regione Abruzzo", "Abruzzo", "per l'Abruzzo", "abruzzo", "L'Aquila"},
    {"Regione Basilicata", "Basilicata", "per la Basilicata", "basilicata", "Potenza"},
    {"Regione Calabria", "Calabria", "per la Calabria", "calabria", "Catanzaro"},
    {"Regione Campania", "Campania", "per la Campania", "campania", "Napoli"},
    {"Regione Emilia-Romagna", "Emilia-Romagna", "per l'Emilia-Romagna", "emilia-romagna", "Bologna"},
    {"Regione Autonoma Friuli Venezia Giulia", "Friuli Venezia Giulia", "per il Friuli Venezia Giulia", "fvg",
     "Trieste"},
    {"Regione Lazio", "Lazio", "per il Lazio", "lazio", "Roma"},
    {"Regione Liguria", "Liguria", "per la Liguria", "liguria", "Genova"},
    {"Regione Lombardia", "Lombardia", "per la Lombardia", "lombardia", "Milano"},
    {"Regione Marche", "Marche", "per le Marche", "marche", "Ancona"},
    {"Regione Molise", "Molise", "per il Molise", "molise", "Campobasso"},
    {"Regione Piemonte", "Piemonte", "per il Piemonte", "piemonte", "Torino"},
    {"Regione Puglia", "Puglia", "per la Puglia", "puglia", "Bari"},
    {"Regione Autonoma della Sardegna", "Sardegna", "per la Sardegna", "sardegna", "Cagliari"},
    {"Regione Siciliana", "Sicilia", "per la Sicilia", "sicilia", "Palermo"},
    {"Regione Toscana", "Toscana", "per la Toscana", "toscana", "Firenze"},
    {"Regione Autonoma Trentino-Alto Adige", "Trentino-Alto Adige", "per il Trentino-Alto Adige", "taa", "Trento"},
    {"Regione Umbria", "Umbria", "per l'Umbria", "umbria", "Perugia"},
    {"Regione Autonoma Valle d'Aosta", "Valle d'Aosta", "per la Valle d'Aosta", "vda", "Aosta"},
    {"Regione del Veneto", "Veneto", "per il Veneto", "veneto", "Venezia"},
};

// Cities with their postal codes: the large ones have one code per zone, the others one code for the whole city.
constexpr City cityList[] = {
    {"Roma", "RM", Laz, 118, 199, "06", true},
    {"Milano", "MI", Lom, 20121, 20162, "02", true},
    {"Napoli", "NA", Cam, 80121, 80147, "081", true},
    {"Torino", "TO", Pie, 10121, 10156, "011", true},
    {"Palermo", "PA", Sic, 90121, 90151, "091", true},
    {"Genova", "GE", Lig, 16121, 16167, "010", true},
    {"Bologna", "BO", Emr, 40121, 40141, "051", true},
    {"Firenze", "FI", Tos, 50121, 50145, "055", true},
    {"Bari", "BA", Pug, 70121, 70132, "080", true},
    {"Catania", "CT", Sic, 95121, 95131, "095", true},
    {"Venezia", "VE", Ven, 30121, 30176, "041", true},
    {"Verona", "VR", Ven, 37121, 37142, "045", true},
    {"Messina", "ME", Sic, 98121, 98168, "090", true},
    {"Padova", "PD", Ven, 35121, 35143, "049", true},
    {"Trieste", "TS", Fvg, 34121, 34151, "040", true},
    {"Brescia", "BS", Lom, 25121, 25136, "030", true},
    {"Taranto", "TA", Pug, 74121, 74123, "099", true},
    {"Prato", "PO", Tos, 59100, 59100, "0574", true},
    {"Parma", "PR", Emr, 43121, 43126, "0521", true},
    {"Modena", "MO", Emr, 41121, 41126, "059", true},
    {"Reggio Calabria", "RC", Cal, 89121, 89135, "0965", true},
    {"Reggio nell'Emilia", "RE", Emr, 42121, 42124, "0522", true},
    {"Perugia", "PG", Umb, 6121, 6135, "075", true},
    {"Ravenna", "RA", Emr, 48121, 48125, "0544", true},
    {"Livorno", "LI", Tos, 57121, 57128, "0586", true},
    {"Cagliari", "CA", Sar, 9121, 9134, "070", true},
    {"Foggia", "FG", Pug, 71121, 71122, "0881", true},
    {"Rimini", "RN", Emr, 47921, 47924, "0541", true},
    {"Salerno", "SA", Cam, 84121, 84135, "089", true},
    {"Ferrara", "FE", Emr, 44121, 44124, "0532", true},
    {"Sassari", "SS", Sar, 7100, 7100, "079", true},
    {"Latina", "LT", Laz, 4100, 4100, "0773", true},
    {"Monza", "MB", Lom, 20900, 20900, "039", true},
    {"Siracusa", "SR", Sic, 96100, 96100, "0931", true},
    {"Pescara", "PE", Abr, 65121, 65129, "085", true},
    {"Bergamo", "BG", Lom, 24121, 24129, "035", true},
    {"Forlì", "FC", Emr, 47121, 47122, "0543", true},
    {"Trento", "TN", Taa, 38121, 38123, "0461", true},
    {"Vicenza", "VI", Ven, 36100, 36100, "0444", true},
    {"Terni", "TR", Umb, 5100, 5100, "0744", true},
    {"Bolzano", "BZ", Taa, 39100, 39100, "0471", true},
    {"Novara", "NO", Pie, 28100, 28100, "0321", true},
    {"Piacenza", "PC", Emr, 29121, 29122, "0523", true},
    {"Ancona", "AN", Mar, 60121, 60131, "071", true},
    {"Udine", "UD", Fvg, 33100, 33100, "0432", true},
    {"Arezzo", "AR", Tos, 52100, 52100, "0575", true},
    {"Lecce", "LE", Pug, 73100, 73100, "0832", true},
    {"Pesaro", "PU", Mar, 61121, 61122, "0721", true},
    {"La Spezia", "SP", Lig, 19121, 19137, "0187", true},
    {"Alessandria", "AL", Pie, 15121, 15122, "0131", true},
    {"Barletta", "BT", Pug, 76121, 76121, "0883", true},
    {"Pisa", "PI", Tos, 56121, 56128, "050", true},
    {"Pistoia", "PT", Tos, 51100, 51100, "0573", true},
    {"Lucca", "LU", Tos, 55100, 55100, "0583", true},
    {"Como", "CO", Lom, 22100, 22100, "031", true},
    {"Treviso", "TV", Ven, 31100, 31100, "0422", true},
    {"Varese", "VA", Lom, 21100, 21100, "0332", true},
    {"Brindisi", "BR", Pug, 72100, 72100, "0831", true},
    {"Asti", "AT", Pie, 14100, 14100, "0141", true},
    {"Cuneo", "CN", Pie, 12100, 12100, "0171", true},
    {"Grosseto", "GR", Tos, 58100, 58100, "0564", true},
    {"Caserta", "CE", Cam, 81100, 81100, "0823", true},
    {"Ragusa", "RG", Sic, 97100, 97100, "0932", true},
    {"Catanzaro", "CZ", Cal, 88100, 88100, "0961", true},
    {"Cosenza", "CS", Cal, 87100, 87100, "0984", true},
    {"Potenza", "PZ", Bas, 85100, 85100, "0971", true},
    {"Matera", "MT", Bas, 75100, 75100, "0835", true},
    {"Campobasso", "CB", Mol, 86100, 86100, "0874", true},
    {"Isernia", "IS", Mol, 86170, 86170, "0865", true},
    {"L'Aquila", "AQ", Abr, 67100, 67100, "0862", true},
    {"Teramo", "TE", Abr, 64100, 64100, "0861", true},
    {"Chieti", "CH", Abr, 66100, 66100, "0871", true},
    {"Avellino", "AV", Cam, 83100, 83100, "0825", true},
    {"Benevento", "BN", Cam, 82100, 82100, "0824", true},
    {"Agrigento", "AG", Sic, 92100, 92100, "0922", true},
    {"Caltanissetta", "CL", Sic, 93100, 93100, "0934", true},
    {"Enna", "EN", Sic, 94100, 94100, "0935", true},
    {"Trapani", "TP", Sic, 91100, 91100, "0923", true},
    {"Nuoro", "NU", Sar, 8100, 8100, "0784", true},
    {"Oristano", "OR", Sar, 9170, 9170, "0783", true},
    {"Aosta", "AO", Vda, 11100, 11100, "0165", true},
    {"Siena", "SI", Tos, 53100, 53100, "0577", true},
    {"Massa", "MS", Tos, 54100, 54100, "0585", true},
    {"Savona", "SV", Lig, 17100, 17100, "019", true},
    {"Imperia", "IM", Lig, 18100, 18100, "0183", true},
    {"Vercelli", "VC", Pie, 13100, 13100, "0161", true},
    {"Biella", "BI", Pie, 13900, 13900, "015", true},
    {"Lecco", "LC", Lom, 23900, 23900, "0341", true},
    {"Sondrio", "SO", Lom, 23100, 23100, "0342", true},
    {"Pavia", "PV", Lom, 27100, 27100, "0382", true},
    {"Cremona", "CR", Lom, 26100, 26100, "0372", true},
    {"Lodi", "LO", Lom, 26900, 26900, "0371", true},
    {"Mantova", "MN", Lom, 46100, 46100, "0376", true},
    {"Belluno", "BL", Ven, 32100, 32100, "0437", true},
    {"Rovigo", "RO", Ven, 45100, 45100, "0425", true},
    {"Pordenone", "PN", Fvg, 33170, 33170, "0434", true},
    {"Gorizia", "GO", Fvg, 34170, 34170, "0481", true},
    {"Macerata", "MC", Mar, 62100, 62100, "0733", true},
    {"Ascoli Piceno", "AP", Mar, 63100, 63100, "0736", true},
    {"Fermo", "FM", Mar, 63900, 63900, "0734", true},
    {"Rieti", "RI", Laz, 2100, 2100, "0746", true},
    {"Viterbo", "VT", Laz, 1100, 1100, "0761", true},
    {"Frosinone", "FR", Laz, 3100, 3100, "0775", true},
    {"Crotone", "KR", Cal, 88900, 88900, "0962", true},
    {"Vibo Valentia", "VV", Cal, 89900, 89900, "0963", true},
    {"Cesena", "FC", Emr, 47521, 47522, "0547", false},
    {"Assisi", "PG", Umb, 6081, 6081, "075", false},
    {"Taormina", "ME", Sic, 98039, 98039, "0942", false},
    {"Sorrento", "NA", Cam, 80067, 80067, "081", false},
    {"Amalfi", "SA", Cam, 84011, 84011, "089", false},
    {"Cortina d'Ampezzo", "BL", Ven, 32043, 32043, "0436", false},
    {"Cefalù", "PA", Sic, 90015, 90015, "0921", false},
    {"Alghero", "SS", Sar, 7041, 7041, "079", false},
    {"Gubbio", "PG", Umb, 6024, 6024, "075", false},
    {"Urbino", "PU", Mar, 61029, 61029, "0722", false},
    {"Spoleto", "PG", Umb, 6049, 6049, "0743", false},
    {"Orvieto", "TR", Umb, 5018, 5018, "0763", false},
    {"Viareggio", "LU", Tos, 55049, 55049, "0584", false},
    {"Fiumicino", "RM", Laz, 54, 54, "06", false},
    {"Frascati", "RM", Laz, 44, 44, "06", false},
    {"Tivoli", "RM", Laz, 19, 19, "0774", false},
    {"Civitavecchia", "RM", Laz, 53, 53, "0766", false},
    {"Pozzuoli", "NA", Cam, 80078, 80078, "081", false},
    {"Marsala", "TP", Sic, 91025, 91025, "0923", false},
    {"Lamezia Terme", "CZ", Cal, 88046, 88046, "0968", false},
    {"Carpi", "MO", Emr, 41012, 41012, "059", false},
    {"Faenza", "RA", Emr, 48018, 48018, "0546", false},
    {"Empoli", "FI", Tos, 50053, 50053, "0571", false},
    {"Alba", "CN", Pie, 12051, 12051, "0173", false},
    {"Merano", "BZ", Taa, 39012, 39012, "0473", false},
    {"Rovereto", "TN", Taa, 38068, 38068, "0464", false},
    {"Chiavari", "GE", Lig, 16043, 16043, "0185", false},
    {"Vigevano", "PV", Lom, 27029, 27029, "0381", false},
    {"Sesto San Giovanni", "MI", Lom, 20099, 20099, "02", false},
    {"Busto Arsizio", "VA", Lom, 21052, 21052, "0331", false},
    {"Moncalieri", "TO", Pie, 10024, 10024, "011", false},
    {"Ivrea", "TO", Pie, 10015, 10015, "0125", false},
    {"Bassano del Grappa", "VI", Ven, 36061, 36061, "0424", false},
    {"Imola", "BO", Emr, 40026, 40026, "0542", false},
    {"Sanremo", "IM", Lig, 18038, 18038, "0184", false},
    {"Castellammare di Stabia", "NA", Cam, 80053, 80053, "081", false},
    {"Olbia", "SS", Sar, 7026, 7026, "0789", false},
    {"Montepulciano", "SI", Tos, 53045, 53045, "0578", false},
    {"San Gimignano", "SI", Tos, 53037, 53037, "0577", false},
    {"Bressanone", "BZ", Taa, 39042, 39042, "0472", false},
    {"Desenzano del Garda", "BS", Lom, 25015, 25015, "030", false},
};

// In these street patterns {n} marks the place of the house number, because its position depends
// on the country. In France it comes first: with 12, the first pattern reads "12 rue de Rivoli".
constexpr const char* parisStreets[] = {"{n} rue de Rivoli", "{n} avenue Victor Hugo", "{n} boulevard Haussmann",
                                        "{n} rue du Faubourg Saint-Honoré", "{n} rue de la Paix"};
// The street lists may differ in length, three here against five for Paris, so a draw must use the
// length of the chosen city's own list.
constexpr const char* lyonStreets[] = {"{n} rue de la République", "{n} quai Saint-Antoine", "{n} place Bellecour"};
// In Germany the number follows the street name, after a blank: with 40, "Friedrichstraße 40".
constexpr const char* berlinStreets[] = {"Friedrichstraße {n}", "Unter den Linden {n}", "Tiergartenstraße {n}",
                                         "Kurfürstendamm {n}"};
// Full upper-casing turns "ß" into "SS", so "Möhlstraße" grows from ten letters to eleven; a
// length measured before the conversion no longer holds after it.
constexpr const char* munichStreets[] = {"Maximilianstraße {n}", "Leopoldstraße {n}", "Möhlstraße {n}"};
// In Spain the number follows a comma, as in "Calle de Serrano, 45", so a finished address may
// contain a comma and cannot be used unquoted in comma-separated text.
constexpr const char* madridStreets[] = {"Calle de Serrano, {n}", "Calle de Alcalá, {n}", "Paseo de la Castellana, {n}",
                                         "Calle de Velázquez, {n}"};
// Street words here are Catalan, "Carrer" and "Passeig" where Madrid has "Calle" and "Paseo"; the
// comma before the number is the same.
constexpr const char* barcelonaStreets[] = {"Carrer de Mallorca, {n}", "Passeig de Gràcia, {n}",
                                            "Avinguda Diagonal, {n}"};
// The number comes first, and a name may hold digits of its own: with 12, the last pattern gives
// "12 East 69th Street".
constexpr const char* newYorkStreets[] = {"{n} Park Avenue", "{n} Madison Avenue", "{n} Fifth Avenue",
                                          "{n} East 69th Street"};
// The closing "NW" is the city quadrant and belongs to the address, so it stays after the street
// name.
constexpr const char* washingtonStreets[] = {"{n} Massachusetts Avenue NW", "{n} Whitehaven Street NW",
                                             "{n} Connecticut Avenue NW"};

// City and country are in Italian, the country in capitals, while the streets keep the local
// language. The two numbers are the first and last postal code, both included: Paris runs from
// 75001 to 75020, twenty codes. They are integers, so a leading zero is lost and must be restored
// by padding to five digits: 8001 for Barcelona is written 08001. The telephone prefix already
// includes the country code. The street arrays must be defined above this table, and need static
// storage for a constexpr entry to refer to them.
constexpr ForeignCity foreignList[] = {
    {"Parigi", "FRANCIA", 75001, 75020, "+33 1", parisStreets},
    {"Lione", "FRANCIA", 69001, 69009, "+33 4", lyonStreets},
    {"Berlino", "GERMANIA", 10115, 10179, "+49 30", berlinStreets},
    {"Monaco di Baviera", "GERMANIA", 80331, 80339, "+49 89", munichStreets},
    {"Madrid", "SPAGNA", 28001, 28046, "+34 91", madridStreets},
    {"Barcellona", "SPAGNA", 8001, 8040, "+34 93", barcelonaStreets},
    {"New York", "STATI UNITI", 10001, 10028, "+1 212", newYorkStreets},
    {"Washington", "STATI UNITI", 20001, 20037, "+1 202", washingtonStreets},
};

// Repeated by how often each kind of street turns up in addresses.
constexpr const char* streetKindList[] = {"Via",    "Via",   "Via",   "Via",   "Via",      "Via",    "Via",
                                          "Via",    "Via",   "Via",   "Viale", "Viale",    "Piazza", "Piazza",
                                          "Piazza", "Corso", "Corso", "Largo", "Piazzale", "Vicolo"};

// Names without the street kind, to be put after one with a blank between: "Via" and "Roma",
// "Piazza" and "della Repubblica". Where a preposition is needed it is part of the entry and
// agrees with the name, not with the kind, so any kind can go before any name: "Largo della Pace"
// is as correct as "Via della Pace".
constexpr const char* streetNameList[] = {
    "Giuseppe Garibaldi",
    "Roma",
    "Cavour",
    "Giuseppe Mazzini",
    "Vittorio Emanuele II",
    "XX Settembre",
    "IV Novembre",
    "della Repubblica",
    "Dante Alighieri",
    "Giacomo Matteotti",
    "Antonio Gramsci",
    "dei Mille",
    "San Francesco",
    "del Popolo",
    "della Libertà",
    "Aldo Moro",
    "Nazionale",
    "Europa",
    "Guglielmo Marconi",
    "Giuseppe Verdi",
    "Alessandro Manzoni",
    "Giacomo Leopardi",
    "Giosuè Carducci",
    "del Plebiscito",
    "dei Caduti",
    "Cesare Battisti",
    "Nazario Sauro",
    "Umberto I",
    "Regina Margherita",
    "della Vittoria",
    "del Risorgimento",
    "Armando Diaz",
    "Trieste",
    "Trento",
    "Milano",
    "Napoli",
    "Torino",
    "Venezia",
    "Galileo Galilei",
    "Leonardo da Vinci",
    "Cristoforo Colombo",
    "Luigi Einaudi",
    "Alcide De Gasperi",
    "Don Giovanni Minzoni",
    "San Giovanni Bosco",
    "dei Martiri",
    "della Pace",
    "Sant'Angelo",
    "dell'Indipendenza",
    "delle Belle Arti",
    "del Governo",
    "del Municipio",
    "Santa Chiara",
    "San Domenico",
    "Carlo Alberto",
    "Luigi Pirandello",
    "Enrico Fermi",
    "Ugo Foscolo",
    "Tommaso Campanella",
    "Niccolò Machiavelli",
    "delle Rose",
    "dei Tigli",
    "del Mare",
    "Marina",
    "della Stazione",
};

// Each entry begins with its preposition, which a fixed "di" could not replace: "d'Austria", "del
// Belgio", "dei Paesi Bassi", "degli Stati Uniti d'America". A noun can go straight before it, as
// in "Ambasciata di Francia". The wording differs from the capitals used for the countries of
// foreignList, so the two cannot be compared as text.
constexpr const char* countryList[] = {
    "di Francia",
    "di Germania",
    "di Spagna",
    "della Confederazione Svizzera",
    "d'Austria",
    "del Belgio",
    "dei Paesi Bassi",
    "del Regno Unito",
    "degli Stati Uniti d'America",
    "di Polonia",
    "di Romania",
    "di Grecia",
    "del Portogallo",
    "di Croazia",
    "di Slovenia",
    "della Repubblica Argentina",
    "del Brasile",
    "del Giappone",
    "del Canada",
    "di Malta",
    "di Tunisia",
    "del Marocco",
    "d'Albania",
    "d'Ungheria",
    "di Svezia",
    "di Norvegia",
    "di Danimarca",
    "di Finlandia",
    "d'Irlanda",
    "del Messico",
    "del Cile",
    "dell'Uruguay",
    "del Principato di Monaco",
    "della Repubblica Ceca",
};

// With the preposition that joins them to "Parrocchia".
constexpr const char* saintList[] = {
    "di San Giuseppe",           "di Santa Maria Assunta",   "di San Francesco d'Assisi",
    "di Sant'Antonio di Padova", "di San Giovanni Battista", "di Santa Maria delle Grazie",
    "di San Michele Arcangelo",  "dei Santi Pietro e Paolo", "di San Nicola",
    "del Sacro Cuore di Gesù",   "di San Lorenzo Martire",   "di Santa Lucia",
    "di San Marco Evangelista",  "di Santa Rita da Cascia",  "di San Pio da Pietrelcina",
    "di Sant'Agostino",
};

// Plain names with no preposition, unlike the saints, so they can follow a noun directly. Several
// also occur among the street names; the lists are independent, and an edit to one does not carry
// over to the other.
constexpr const char* namesakeList[] = {
    "Dante Alighieri",  "Giacomo Leopardi", "Alessandro Manzoni", "Galileo Galilei",   "Ugo Foscolo",
    "Giosuè Carducci",  "Torquato Tasso",   "Enrico Fermi",       "Guglielmo Marconi", "Luigi Pirandello",
    "Giovanni Pascoli", "Antonio Meucci",   "Leonardo da Vinci",  "Cesare Beccaria",   "Maria Montessori",
    "Grazia Deledda",   "Giuseppe Parini",  "Ludovico Ariosto",   "Niccolò Tommaseo",  "Alessandro Volta",
};

// Stored without a preposition because plain "di" suits each of them: "di Economia", "di Studi
// Umanistici". A new entry that needs an article would break that pattern.
constexpr const char* departmentList[] = {
    "Giurisprudenza",
    "Economia",
    "Ingegneria",
    "Medicina e Chirurgia",
    "Lettere e Filosofia",
    "Scienze Politiche",
    "Architettura",
    "Fisica",
    "Chimica",
    "Matematica",
    "Scienze della Formazione",
    "Studi Umanistici",
    "Scienze Agrarie",
    "Beni Culturali",
};

// Each entry is one word in unaccented letters, so lower-casing it, "Edilizia" to "edilizia",
// leaves nothing that a mail domain could not hold. Keep new words to the same form.
constexpr const char* companyWordList[] = {
    "Costruzioni", "Impianti",  "Trasporti",   "Servizi",     "Ingegneria", "Logistica",  "Alimentari",
    "Tessile",     "Meccanica", "Arredamenti", "Informatica", "Edilizia",   "Consulting", "Energia",
};

} // namespace

// The position in this span is the region number held by a city: Roma carries 6, which leads to
// "Regione Lazio". A caller must not sort or filter a copy and then go on using those numbers. The
// span only views the static table, so it costs no copy and stays valid for the whole run.
std::span<const Region> regions() {
    return regionList;
}
// The fourth and fifth values are the first and last postal code, both included; a city with one
// code repeats it. They lack leading zeros, because 00118 in C++ would be read as octal, and 8 is
// no octal digit. Pad to five digits for display: 118 for Roma becomes 00118, 6121 for Perugia
// 06121. Area codes are text and keep their zero. The final flag is true for one city per province
// code and false for the others: Forlì and Cesena share "FC", and only Forlì has it set. The
// entries with true come first.
std::span<const City> cities() {
    return cityList;
}
// Take the street pattern from the same entry as the city, or the number would be placed by
// another country's custom.
std::span<const ForeignCity> foreignCities() {
    return foreignList;
}
// Draw evenly by position to keep the weights: "Via" fills 10 of the 20 places, so it comes up
// half the time, "Piazza" 3 in 20 and "Vicolo" 1 in 20. Treating the list as a set would cut "Via"
// to 1 in 7.
Words streetKinds() {
    return streetKindList;
}
// No entry begins or ends with a blank, so the caller supplies the one that separates it from the
// kind.
Words streetNames() {
    return streetNameList;
}
// These are phrases to append, not country names to show alone.
Words countries() {
    return countryList;
}
// The preposition follows the title that comes next, as in "di San Nicola", "dei Santi Pietro e
// Paolo" and "del Sacro Cuore di Gesù", so the caller adds only a blank.
Words saints() {
    return saintList;
}
// Small particles matter here: "Leonardo da Vinci" would be spoilt by capitalising each word.
Words namesakes() {
    return namesakeList;
}
// The caller writes the "di" itself, unlike with countries() and saints().
Words departments() {
    return departmentList;
}
// These are only the trade part of a firm's name; whatever makes it distinctive has to come from
// elsewhere.
Words companyWords() {
    return companyWordList;
}

} // namespace zev::seed
