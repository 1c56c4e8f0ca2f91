/*
 * Supplies the raw vocabulary for made-up Italian people: surnames, male and female given names,
 * mobile prefixes and mail domains. The words sit in constant arrays inside an unnamed namespace,
 * so other source files reach them through the accessor functions at the end, each of which hands
 * out one array as a Words value. Nothing is drawn or combined here, and there is no state that
 * changes, so the accessors can be called in any order. The lists are still part of the generated
 * output: adding, removing or moving an entry can change the rows that a given seed produces.
 */
#include "seed/seed_tables.h"

namespace zev::seed {

namespace {

// Common Italian surnames, with the particles, apostrophes and final accents that the card file must handle.
constexpr const char* surnameList[] = {
    "ROSSI",      "RUSSO",      "FERRARI",     "ESPOSITO",    "BIANCHI",     "ROMANO",        "COLOMBO",
    "RICCI",      "MARINO",     "GRECO",       "BRUNO",       "GALLO",       "CONTI",         "DE LUCA",
    "MANCINI",    "COSTA",      "GIORDANO",    "RIZZO",       "LOMBARDI",    "MORETTI",       "BARBIERI",
    "FONTANA",    "SANTORO",    "MARIANI",     "RINALDI",     "CARUSO",      "FERRARA",       "GALLI",
    "MARTINI",    "LEONE",      "LONGO",       "GENTILE",     "MARTINELLI",  "VITALE",        "LOMBARDO",
    "SERRA",      "COPPOLA",    "DE SANTIS",   "D'ANGELO",    "MARCHETTI",   "PARISI",        "VILLA",
    "CONTE",      "FERRARO",    "FERRI",       "FABBRI",      "BIANCO",      "MARINI",        "GRASSO",
    "VALENTINI",  "MESSINA",    "SALA",        "DE ANGELIS",  "GATTI",       "PELLEGRINI",    "PALUMBO",
    "SANNA",      "FARINA",     "RIZZI",       "MONTI",       "CATTANEO",    "MORELLI",       "AMATO",
    "SILVESTRI",  "MAZZA",      "TESTA",       "GRASSI",      "PELLEGRINO",  "CARBONE",       "GIULIANI",
    "BENEDETTI",  "BARONE",     "ROSSETTI",    "CAPUTO",      "MONTANARI",   "GUERRA",        "PALMIERI",
    "BERNARDI",   "MARTINO",    "FIORE",       "DE ROSA",     "FERRETTI",    "BELLINI",       "BASILE",
    "RIVA",       "DONATI",     "PIRAS",       "VITALI",      "BATTAGLIA",   "SARTORI",       "NERI",
    "COSTANTINI", "MILANI",     "PAGANO",      "RUGGIERO",    "SORRENTINO",  "D'AMICO",       "ORLANDO",
    "NEGRI",      "MANTOVANI",  "BIANCHINI",   "MELE",        "CASTELLI",    "FERRANTE",      "MARCHI",
    "BELLI",      "CIRILLO",    "GUIDI",       "MAZZOLA",     "CARLI",       "POZZI",         "FUMAGALLI",
    "ZANETTI",    "BONETTI",    "TOSI",        "GRIMALDI",    "PACE",        "ALBANESE",      "BOSCO",
    "CASALE",     "CARRARA",    "MORO",        "SIMONETTI",   "CAPPELLI",    "BRAMBILLA",     "PERRONE",
    "MAGGI",      "SPINELLI",   "RAIMONDI",    "FERRINI",     "VENTURA",     "MAGNI",         "CORSI",
    "MARRA",      "CALABRESE",  "BERTOLINI",   "POLI",        "LUCCHESI",    "PASQUALI",      "NOVELLI",
    "BONI",       "COLOMBI",    "MONTALDO",    "TOMASELLI",   "FALCONE",     "SCIACCA",       "SURACE",
    "ROMEO",      "FOTI",       "MUSUMECI",    "CUZZOCREA",   "SCOPELLITI",  "AMODEO",        "PIRRONE",
    "DI PIETRO",  "DI STEFANO", "DI MARCO",    "DI GIACOMO",  "DI MAIO",     "DE FILIPPO",    "DE MARCO",
    "DE CAROLIS", "DEL BUONO",  "DEL VECCHIO", "DELLA ROCCA", "DELLE DONNE", "DEGLI ESPOSTI", "DELL'ORTO",
    "DELL'ACQUA", "DELL'OLIO",  "DELL'AQUILA", "DELL'UTRI",   "DALL'ARA",    "DALL'OGLIO",    "D'ALESSANDRO",
    "D'ERRICO",   "D'URSO",     "D'AURIA",     "D'ONOFRIO",   "D'ACQUISTO",  "D'ADDARIO",     "D'AGOSTINO",
    "LO PRESTI",  "LO BIANCO",  "LO CASCIO",   "LO RUSSO",    "LI CAUSI",    "LA ROSA",       "LA TORRE",
    "LA ROCCA",   "LA SPINA",   "NICOLÒ",      "ZAPPALÀ",     "CONDÒ",       "MELÌ",          "CANTÙ",
    "BONFÀ",      "MOSÈ",       "PEZZÈ",       "FORTI",       "GIACOMELLI",  "OLIVIERI",      "BENASSI",
    "ZANELLA",    "BORTOLOTTI", "BUSATO",      "ZAMBON",      "FURLAN",      "VIANELLO",      "BERGAMASCHI",
    "CATTANI",    "LANZA",      "PUGLIESE",    "SANTANGELO",  "SANTAMARIA",  "SANFILIPPO",    "MONTEFUSCO",
    "IACONO",     "IANNELLI",   "PIRAINO",     "CANNATA",     "MANZONI",     "ORSINI",        "COLONNA",
    "GAMBINO",    "MILAZZO",    "ALIOTTA",     "SCHIAVONE",   "TRAVERSO",    "PARODI",        "CANEPA",
    "FALZONE",    "MARTUCCI",   "PETRUCCI",    "QUARANTA",    "TRENTIN",     "VALLE",         "GIORGI",
    "ANGELINI",   "CECCHINI",   "FABBRONI",    "BARTOLINI",   "NARDI",       "CHIESA",        "PAOLINI",
};

// Given names are in mixed case, while surnames are in capitals, so the two parts of a name stay
// distinguishable. Men and women need separate lists because the final letter does not settle the
// gender: Andrea, Luca, Nicola, Elia and Enea all end in "a" and belong here. Some entries contain
// a space, such as "Pier Paolo" and "Giovanni Battista", while "Pierluigi" is one word. "Niccolò"
// and "Nicolò" are two spellings, both wanted, not a duplicate to merge.
constexpr const char* maleList[] = {
    "Giuseppe",     "Giovanni",     "Antonio",    "Mario",      "Luigi",
    "Francesco",    "Angelo",       "Vincenzo",   "Pietro",     "Salvatore",
    "Carlo",        "Franco",       "Domenico",   "Bruno",      "Paolo",
    "Michele",      "Giorgio",      "Aldo",       "Sergio",     "Luciano",
    "Roberto",      "Stefano",      "Alessandro", "Marco",      "Andrea",
    "Luca",         "Matteo",       "Lorenzo",    "Davide",     "Simone",
    "Federico",     "Riccardo",     "Gabriele",   "Tommaso",    "Edoardo",
    "Leonardo",     "Niccolò",      "Nicolò",     "Mattia",     "Alessio",
    "Filippo",      "Emanuele",     "Daniele",    "Fabio",      "Massimo",
    "Maurizio",     "Claudio",      "Enrico",     "Alberto",    "Gianni",
    "Giancarlo",    "Gianluca",     "Gianfranco", "Pier Paolo", "Pierluigi",
    "Gian Marco",   "Giampiero",    "Raffaele",   "Ciro",       "Gennaro",
    "Carmine",      "Rocco",        "Cosimo",     "Nicola",     "Ettore",
    "Umberto",      "Vittorio",     "Emilio",     "Renato",     "Ferdinando",
    "Fabrizio",     "Cristiano",    "Diego",      "Dario",      "Elia",
    "Enea",         "Samuele",      "Jacopo",     "Giacomo",    "Ludovico",
    "Massimiliano", "Ottavio",      "Orazio",     "Oreste",     "Osvaldo",
    "Pasquale",     "Raimondo",     "Remo",       "Romano",     "Rosario",
    "Sandro",       "Silvio",       "Tiziano",    "Valerio",    "Walter",
    "Adriano",      "Agostino",     "Alfredo",    "Amedeo",     "Arturo",
    "Attilio",      "Augusto",      "Benedetto",  "Bernardo",   "Camillo",
    "Cesare",       "Corrado",      "Dante",      "Donato",     "Elio",
    "Enzo",         "Ernesto",      "Eugenio",    "Fausto",     "Felice",
    "Fernando",     "Flavio",       "Fulvio",     "Gaetano",    "Gerardo",
    "Gino",         "Girolamo",     "Gregorio",   "Guido",      "Ignazio",
    "Italo",        "Leandro",      "Lino",       "Livio",      "Lucio",
    "Marcello",     "Mariano",      "Marino",     "Mauro",      "Mirko",
    "Nazario",      "Nello",        "Oscar",      "Piero",      "Primo",
    "Rinaldo",      "Rodolfo",      "Ruggero",    "Sebastiano", "Settimio",
    "Teodoro",      "Tullio",       "Ugo",        "Valentino",  "Vito",
    "Zeno",         "Achille",      "Alvise",     "Aurelio",    "Battista",
    "Biagio",       "Calogero",     "Carmelo",    "Damiano",    "Egidio",
    "Fedele",       "Giordano",     "Libero",     "Natale",     "Nunzio",
    "Onofrio",      "Saverio",      "Ubaldo",     "Virgilio",   "Giovanni Battista",
    "Gian Luigi",   "Pier Giorgio",
};

// No name stands both here and in the male list, so the list a name came from fixes the gender
// that a title has to agree with; keep it so when adding names. Double names such as "Maria
// Grazia" and "Anna Rita" are single entries with a space inside, so a given name may not be cut
// at its first blank.
constexpr const char* femaleList[] = {
    "Maria",       "Anna",          "Giuseppina", "Rosa",      "Angela",     "Giovanna",     "Teresa",
    "Lucia",       "Carmela",       "Caterina",   "Francesca", "Antonietta", "Carla",        "Elena",
    "Concetta",    "Rita",          "Margherita", "Franca",    "Paola",      "Laura",        "Giulia",
    "Sofia",       "Aurora",        "Alice",      "Ginevra",   "Emma",       "Giorgia",      "Beatrice",
    "Greta",       "Martina",       "Chiara",     "Sara",      "Anna Maria", "Maria Grazia", "Maria Teresa",
    "Maria Luisa", "Maria Rosaria", "Rosaria",    "Silvia",    "Valentina",  "Federica",     "Alessandra",
    "Cristina",    "Monica",        "Barbara",    "Daniela",   "Simona",     "Roberta",      "Patrizia",
    "Stefania",    "Elisabetta",    "Manuela",    "Marina",    "Nadia",      "Sabrina",      "Serena",
    "Tiziana",     "Claudia",       "Cinzia",     "Loredana",  "Lorena",     "Luisa",        "Luciana",
    "Marisa",      "Mirella",       "Nicoletta",  "Ornella",   "Raffaella",  "Rossella",     "Sonia",
    "Vanessa",     "Veronica",      "Vittoria",   "Viola",     "Noemi",      "Irene",        "Agnese",
    "Adele",       "Ada",           "Adriana",    "Agata",     "Alba",       "Alessia",      "Angelica",
    "Annalisa",    "Antonella",     "Arianna",    "Assunta",   "Benedetta",  "Bianca",       "Camilla",
    "Carolina",    "Cecilia",       "Clara",      "Costanza",  "Debora",     "Diana",        "Donatella",
    "Elisa",       "Eleonora",      "Emanuela",   "Enrica",    "Erica",      "Fabiola",      "Filomena",
    "Flavia",      "Gabriella",     "Gaia",       "Gemma",     "Gianna",     "Gina",         "Giada",
    "Ilaria",      "Immacolata",    "Ines",       "Isabella",  "Lara",       "Letizia",      "Licia",
    "Lidia",       "Liliana",       "Livia",      "Lorenza",   "Ludovica",   "Maddalena",    "Marcella",
    "Mariangela",  "Marta",         "Matilde",    "Michela",   "Milena",     "Miriam",       "Natalia",
    "Nora",        "Olga",          "Ottavia",    "Pamela",    "Pia",        "Piera",        "Rachele",
    "Rebecca",     "Regina",        "Renata",     "Rosalba",   "Rosanna",    "Sandra",       "Silvana",
    "Susanna",     "Tina",          "Valeria",    "Vera",      "Virginia",   "Viviana",      "Ester",
    "Eva",         "Fiorella",      "Giuliana",   "Graziella", "Lina",       "Mara",         "Marzia",
    "Miranda",     "Norma",         "Romina",     "Sveva",     "Tamara",     "Carmen",       "Anna Rita",
};

// Kept as text because they are the opening digits of a telephone number, to be joined to further
// digits and not calculated with. Italian mobile numbers begin with 3 and take no leading zero,
// unlike the landline area codes of the cities. Each prefix appears once, so an even draw gives
// each the same share, 1 in 27.
constexpr const char* mobileList[] = {
    "320", "328", "329", "330", "331", "333", "334", "335", "336", "338", "339", "340", "342", "345",
    "346", "347", "348", "349", "350", "351", "366", "368", "380", "388", "389", "392", "393",
};

// Bare domains, without the "@". The repeats act as weights: "gmail.com" and "libero.it" stand
// twice among the twelve entries, so an even draw gives each of them 2 in 12, about 17%, against 1
// in 12 for each of the others. Removing the repeats would level the shares to 1 in 10.
constexpr const char* providerList[] = {
    "libero.it", "gmail.com", "virgilio.it",   "alice.it",   "tiscali.it", "hotmail.it",
    "yahoo.it",  "tin.it",    "fastwebnet.it", "outlook.it", "gmail.com",  "libero.it",
};

} // namespace

// Entries may hold blanks, apostrophes and accented capitals, as in "DELLA ROCCA", "D'ANGELO" and
// "NICOLÒ". Code that uses them must not split a full name at the first blank, nor take bytes for
// letters: in UTF-8 "NICOLÒ" has six letters but seven bytes.
Words surnames() {
    return surnameList;
}
// The array converts to Words in the return statement. It has static storage, so a pointer to one
// of its strings stays valid for the whole run.
Words maleNames() {
    return maleList;
}
// Needs no set-up call: the array is a compile-time constant, ready even while other static
// objects are still being initialised.
Words femaleNames() {
    return femaleList;
}
// Gives the prefix alone; the caller has to add the remaining digits and any separator.
Words mobilePrefixes() {
    return mobileList;
}
// The repeated domains are passed on as they are, so a caller that draws evenly by position gets
// the weighting without further work.
Words mailProviders() {
    return providerList;
}

} // namespace zev::seed
