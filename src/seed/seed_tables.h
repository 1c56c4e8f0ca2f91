#pragma once
// The fixed word lists the generator draws from: people, places, organisations and the texts of notes and calls.
// All texts are UTF-8; the generator turns them into QString when it uses them.
#include <span>

namespace zev::seed {

using Words = std::span<const char* const>;

// People.
Words surnames();       // upper case, as the card file stores them
Words maleNames();      // first names
Words femaleNames();    // first names
Words mobilePrefixes(); // "347"
Words mailProviders();  // domains of private mailboxes

// Places.
struct Region {
    const char* name;    // "Regione Lazio", as the body calls itself
    const char* plain;   // "Lazio"
    const char* perForm; // "per il Lazio"
    const char* slug;    // "lazio", as in the body's mail domain
    const char* capital; // name of the city that is the seat of the region
};

struct City {
    const char* name;     // "Reggio nell'Emilia"
    const char* province; // "RE"
    int region;           // index into regions()
    int capLow;           // postal codes of the city: capLow to capHigh
    int capHigh;
    const char* prefix; // telephone area code, "0522"
    bool capital;       // seat of a province: prefecture, police headquarters, courts
};

struct ForeignCity {
    const char* name;    // "Parigi"
    const char* country; // "FRANCIA"
    int capLow;
    int capHigh;
    const char* prefix; // "+33 1"
    Words streets;      // with "{n}" where the house number goes
};

std::span<const Region> regions();
std::span<const City> cities();
std::span<const ForeignCity> foreignCities();
Words streetKinds();  // "Via", "Piazza", ... repeated by frequency
Words streetNames();  // "Giuseppe Garibaldi"
Words countries();    // "di Francia", as in "Ambasciata di Francia"
Words saints();       // "di San Giuseppe", as in "Parrocchia di San Giuseppe"
Words namesakes();    // "Galileo Galilei", for schools
Words departments();  // "Giurisprudenza"
Words companyWords(); // "Costruzioni"

// Organisations.
enum CategoryIndex {
    CivilAuthorities,
    MilitaryAuthorities,
    ReligiousAuthorities,
    ConsularCorps,
    DiplomaticCorps,
    Parliament,
    Judiciary,
    Police,
    PublicAdministration,
    Press,
    Associations,
    Companies,
    Universities,
    Culture,
    Health,
    Schools,
    Professions,
    PrivateCitizens,
    CategoryCount
};

struct Code {
    const char* code;
    const char* description;
};

std::span<const Code> categoryCodes(); // in CategoryIndex order
std::span<const Code> classCodes();
std::span<const int> classWeights(); // parallel to classCodes()

// Where a body sits.
enum class Scope {
    Town,    // any city
    Capital, // a seat of a province
    Region,  // the seat of a region
    Named,   // one of the cities named in Body::places
    Abroad,  // a foreign city
    Company, // a company of any city, its name made from the family and company words
    Private  // no organisation at all
};

// A position. `titles` lists title forms separated by '|' ("Dott" stands for "Dott."/"Dott.ssa", "Prof" for
// "Prof."/"Prof.ssa", "Sig" for "Sig."/"Sig.ra", any other text is used as it stands); repeating one makes it more
// frequent. `office`, when set, replaces the body's offices for this position.
struct Role {
    const char* male;
    const char* female; // nullptr: the same as the male form
    const char* titles;
    int malePercent;
    int weight;
    int vipPerMille;
    const char* office;
};

// A kind of organisation. `names`, `domains` and `sites` are '|'-separated and parallel (a single entry serves
// every name); they may hold the place holders {city}, {slug}, {prov}, {region}, {regionname}, {per}, {rslug},
// {country}, {saint}, {namesake}, {family}, {family2}, {word}, {nameslug} and {dept}. An empty domain means that its
// people use private mailboxes; an empty site means "www." followed by the domain.
struct Body {
    int category;
    int weight;
    Scope scope;
    const char* names;
    const char* domains;
    const char* sites;
    const char* places;  // Scope::Named: '|'-separated city names
    const char* offices; // '|'-separated; an empty entry stands for no office
    std::span<const Role> roles;
};

std::span<const Body> bodies();
Words genericMailboxes(); // "segreteria", shared by everyone of one body

// Texts.
Words noteSentences(); // may hold {person}: a first name and surname
Words eventNotes();    // at most 40 characters
Words callSubjects();
Words callNotes();
Words eventTitles(); // names of the ten events

} // namespace zev::seed
