/*
 * Makes up the rows of a demonstration card file and its telephone calls from weighted tables of
 * bodies, roles, places and names. For each card the generator draws a body and one of its roles,
 * then a place and the words that fill the body's text patterns, and from those derives the
 * person, contacts, codes and event slots, so the fields of a row agree with each other. Cards and
 * calls draw from separate random streams, so the number of calls made does not alter the cards.
 * Cards also share a memory of recent addresses, so a card depends on those made before it.
 */
#include "seed/seed_data.h"

#include "seed/seed_tables.h"
#include "infobase/tables/schema.h"

#include <QDateTime>
#include <QHash>
#include <QTime>
#include <utility>
#include <vector>

namespace zev::seed {

namespace {

// How many addresses email() remembers. Only these can be given again to a later card of the same
// domain.
constexpr int recentMailCapacity = 64;
// Longest address email() accepts for a personal box before it falls back to a shortened form.
constexpr int maxEmail = 80;

// Days from `today` to each event: two are still to come, the others are past, so presences exist only on those.
constexpr std::array<int, schema::kEventCount> eventOffsets = {-15, 40, -75, -130, -200, -260, 100, -320, -400, -500};
// Invitations per thousand cards for each event.
constexpr std::array<int, schema::kEventCount> invitedPerMille = {200, 200, 120, 100, 80, 60, 50, 40, 30, 20};
// Weights for one, two, three and four persons: the position drawn is 0 to 3 and putEvents() adds
// one, so out of 100 acceptances about 45 are for one person and 6 for four.
constexpr int personsWeights[] = {45, 38, 11, 6};

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QString pickText(Random& random, Words words) {
    return text(random.pick(words));
}

// An empty list still splits into one empty entry, so callers can draw a position below size()
// without testing for zero.
QStringList parts(const char* list) {
    return text(list).split(QLatin1Char('|'));
}

// An entry of a '|'-separated list parallel to another: the same position, or the only entry when there is one.
QString parallel(const char* list, qsizetype index) {
    const QStringList entries = parts(list);
    // A position past the end gives an empty string, so a body with fewer domains than names
    // leaves the last names without a domain.
    return entries.size() == 1 ? entries.first() : entries.value(index);
}

// Answers the position, not the item, so the caller must index the same span it passed in.
template <typename T, typename Weight> int weightedIndex(Random& random, std::span<const T> items, Weight weightOf) {
    std::vector<int> weights;
    weights.reserve(items.size());
    for (const T& item : items)
        weights.push_back(weightOf(item));
    return random.weighted(weights);
}

// "DELL'ORTO" -> "Dell'Orto", "DE LUCA" -> "De Luca".
QString titleCase(const QString& upper) {
    QString result = upper.toLower();
    bool wordStart = true;
    for (QChar& c : result) {
        if (wordStart && c.isLetter()) c = c.toUpper();
        // Any character that is not a letter opens a new word, which covers the apostrophe and the
        // hyphen as well as the space.
        wordStart = !c.isLetter();
    }
    return result;
}

// Lower-case ASCII letters and digits only, accents dropped: "Forlì" -> "forli", "D'ANGELO" -> "dangelo".
QString asciiWord(const QString& source) {
    // The KD form splits an accented letter into its base and a combining mark, and the filter
    // below then drops the mark. A letter with no such decomposition, like "ø", disappears
    // altogether.
    const QString decomposed = source.normalized(QString::NormalizationForm_KD).toLower();
    QString result;
    for (QChar c : decomposed) {
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            result += c;
    }
    return result;
}

// The first digit is drawn from 2 up, so a group of digits does not start with zero.
QString digits(Random& random, int count) {
    QString result;
    for (int i = 0; i < count; ++i)
        result += QChar(QLatin1Char('0' + char(i == 0 ? random.between(2, 9) : random.between(0, 9))));
    return result;
}

QString postalCode(Random& random, int low, int high) {
    // Padding to five places keeps the leading zeros that a number loses: 184 becomes "00184".
    return QStringLiteral("%1").arg(random.between(low, high), 5, 10, QLatin1Char('0'));
}

// Fixed lines get ten digits with the area code, grouped as they are written: "06 6789 1234", "011 234 5678",
// "0521 283 456".
QString landline(Random& random, const QString& prefix) {
    const int rest = 10 - int(prefix.size());
    const QString number = digits(random, rest);
    // Only a two-digit area code leaves eight digits, written 4+4. Three digits leave seven,
    // written 3+4, and four leave six, written 3+3.
    const int split = rest == 8 ? 4 : 3;
    return prefix + QLatin1Char(' ') + number.left(split) + QLatin1Char(' ') + number.mid(split);
}

QString foreignLine(Random& random, const QString& prefix) {
    const QString number = digits(random, 8);
    return prefix + QLatin1Char(' ') + number.left(4) + QLatin1Char(' ') + number.mid(4);
}

QString mobile(Random& random) {
    const QString number = pickText(random, mobilePrefixes()) + QLatin1Char(' ') + digits(random, 3) +
                           QLatin1Char(' ') + digits(random, 4);
    return random.chance(100) ? QStringLiteral("+39 ") + number : number;
}

QString houseNumber(Random& random) {
    // Six numbers in ten come from the short range and the rest from the full one, which also
    // contains it, so about two thirds end up at 40 or below.
    const int roll = int(random.below(100));
    QString number = QString::number(roll < 60 ? random.between(1, 40) : random.between(1, 250));
    const int suffix = int(random.below(100));
    if (suffix < 5)
        number += QStringLiteral("/A");
    else if (suffix < 7)
        number += QStringLiteral(" bis");
    return number;
}

int cityIndex(const QString& name) {
    // Built once, on the first call. An unknown name answers 0, the first city, so the names in
    // the body and region tables must be spelled exactly as in cities().
    static const QHash<QString, int> byName = [] {
        QHash<QString, int> names;
        const auto all = cities();
        for (int i = 0; i < int(all.size()); ++i)
            names.insert(text(all[i].name), i);
        return names;
    }();
    return byName.value(name, 0);
}

// Larger cities hold more of the card file; `capitalsOnly` leaves out the cities that are no seat of a province.
std::vector<int> cityWeights(bool capitalsOnly) {
    // The weight depends on the position in cities(): 4 for the first ten, 2 for the next thirty,
    // 1 for the others. The order of that table therefore matters. Excluded cities keep a weight
    // of 0 instead of being left out, so the position drawn is still a valid index into cities().
    const auto all = cities();
    std::vector<int> weights;
    weights.reserve(all.size());
    for (int i = 0; i < int(all.size()); ++i)
        weights.push_back(capitalsOnly && !all[i].capital ? 0 : i < 10 ? 4 : i < 40 ? 2 : 1);
    return weights;
}

int pickCity(Random& random, bool capitalsOnly) {
    static const std::vector<int> anyCity = cityWeights(false);
    static const std::vector<int> capitals = cityWeights(true);
    return random.weighted(capitalsOnly ? capitals : anyCity);
}

// Where a card's organisation sits.
struct Place {
    int city = 0;                        // index into cities(), when in Italy
    const ForeignCity* abroad = nullptr; // otherwise
    // Index into regions(). It stays 0 for a place abroad, and fillFor() reads it there too, so
    // the region words are then those of the first entry.
    int region = 0;
};

Place placeFor(Random& random, const Body& body) {
    Place place;
    switch (body.scope) {
    case Scope::Capital:
        place.city = pickCity(random, true);
        break;
    case Scope::Region: {
        // Here the region is drawn first and the city follows from it, the reverse of the other
        // Italian cases.
        place.region = int(random.below(regions().size()));
        place.city = cityIndex(text(regions()[place.region].capital));
        break;
    }
    case Scope::Named: {
        const QStringList names = parts(body.places);
        place.city = cityIndex(names.value(int(random.below(quint64(names.size())))));
        break;
    }
    case Scope::Abroad:
        place.abroad = &random.pick(foreignCities());
        break;
    case Scope::Town:
    case Scope::Company:
    case Scope::Private:
        place.city = pickCity(random, false);
        break;
    }
    // The region comes from the city so that both words in a name agree. A Region body keeps the
    // one it drew.
    if (!place.abroad && body.scope != Scope::Region) place.region = cities()[place.city].region;
    return place;
}

// The words that fill a body's name, domain and site patterns.
struct Fill {
    QString city, slug, prov, region, regionName, per, rslug, country, saint, namesake, family, family2, word, dept;
    // Empty until card() has built the body's name, from which it is derived. The token is
    // therefore of use in domain and site patterns but not in the name pattern itself.
    QString nameSlug;

    // Works on its own copy of the pattern. Tokens are matched with their closing brace, so
    // "{family}" does not touch "{family2}". A token whose word is empty, such as "{prov}" for a
    // place abroad, simply vanishes, while an unknown token stays in the text as written.
    QString apply(QString pattern) const {
        const std::pair<const char*, const QString*> tokens[] = {
            {"{city}", &city},
            {"{slug}", &slug},
            {"{prov}", &prov},
            {"{region}", &region},
            {"{regionname}", &regionName},
            {"{per}", &per},
            {"{rslug}", &rslug},
            {"{country}", &country},
            {"{saint}", &saint},
            {"{namesake}", &namesake},
            {"{family2}", &family2},
            {"{family}", &family},
            {"{word}", &word},
            {"{dept}", &dept},
            {"{nameslug}", &nameSlug},
        };
        for (const auto& [token, value] : tokens)
            pattern.replace(QLatin1String(token), *value);
        return pattern;
    }
};

// Every word is drawn whether or not the body's patterns use it, so adding a token such as
// "{saint}" to a pattern does not shift the draws that follow.
Fill fillFor(Random& random, const Place& place) {
    Fill fill;
    if (place.abroad) {
        fill.city = text(place.abroad->name);
    } else {
        const City& city = cities()[place.city];
        fill.city = text(city.name);
        fill.prov = text(city.province).toLower();
    }
    fill.slug = asciiWord(fill.city);
    const Region& region = regions()[place.region];
    fill.region = text(region.name);
    fill.regionName = text(region.plain);
    fill.per = text(region.perForm);
    fill.rslug = text(region.slug);
    fill.country = pickText(random, countries());
    fill.saint = pickText(random, saints());
    fill.namesake = pickText(random, namesakes());
    fill.family = titleCase(pickText(random, surnames()));
    fill.family2 = titleCase(pickText(random, surnames()));
    fill.word = pickText(random, companyWords());
    fill.dept = pickText(random, departments());
    return fill;
}

// A company's domain: its name without the legal form, "Gruppo Rossi S.p.A." -> "grupporossi".
QString companySlug(QString name) {
    // The legal form has to go before asciiWord() runs, since afterwards "S.p.A." would be just
    // the letters "spa" at the end of the word.
    for (const char* form : {" S.p.A.", " S.r.l.", " S.n.c.", " & Associati"})
        name.remove(QLatin1String(form));
    return asciiWord(name);
}

// Tested on the finished title, both here to keep such titles from women and in card() to leave
// out the spouse. "Mons." is searched anywhere because it can follow another honorific.
bool isClergy(const QString& title) {
    return title == QLatin1String("Don") || title == QLatin1String("Padre") || title == QLatin1String("Rav.") ||
           title.contains(QLatin1String("Mons."));
}

// "Dott" stands for the male or female form; every other title is the same for both.
QString titleFor(Random& random, const Role& role, bool male) {
    // An entry repeated in the list is drawn more often, and an empty entry gives no title. The
    // stems are compared whole and without the full stop, so "Dott." in a table would be used as
    // it stands for both sexes.
    const QStringList titles = parts(role.titles);
    const QString title = titles.value(int(random.below(quint64(titles.size()))));
    if (title == QLatin1String("Dott")) return male ? QStringLiteral("Dott.") : QStringLiteral("Dott.ssa");
    if (title == QLatin1String("Prof")) return male ? QStringLiteral("Prof.") : QStringLiteral("Prof.ssa");
    if (title == QLatin1String("Sig")) return male ? QStringLiteral("Sig.") : QStringLiteral("Sig.ra");
    // A woman in a post that a priest or a rabbi may hold is a lay person.
    if (!male && isClergy(title)) return QStringLiteral("Dott.ssa");
    return title;
}

QString address(Random& random, const Place& place) {
    if (place.abroad)
        return text(random.pick(place.abroad->streets))
            .replace(QLatin1String("{n}"), QString::number(random.between(1, 180)));
    const QString kind = pickText(random, streetKinds());
    const QString name = pickText(random, streetNames());
    return kind + QLatin1Char(' ') + name + QStringLiteral(", ") + houseNumber(random);
}

QString personName(Random& random) {
    const bool male = random.chance(500);
    return pickText(random, male ? maleNames() : femaleNames()) + QLatin1Char(' ') +
           titleCase(pickText(random, surnames()));
}

// One note in four has its sentences on separate lines. The duplicate test comes after the
// person's name is filled in, so the same sentence may appear twice with different names, and a
// note may end up with fewer sentences than were drawn.
QString note(Random& random) {
    const bool multiLine = random.chance(250);
    const int count = multiLine ? random.between(2, 3) : random.between(1, 2);
    QStringList sentences;
    for (int i = 0; i < count; ++i) {
        QString sentence = pickText(random, noteSentences());
        sentence.replace(QLatin1String("{person}"), personName(random));
        if (!sentences.contains(sentence)) sentences << sentence;
    }
    return sentences.join(multiLine ? QStringLiteral("\n") : QStringLiteral(" "));
}

// The names of the seven fields of each event slot, "e01" to "pr10".
enum SlotField { Invited, Yes, No, Persons, Date, Note, Present, SlotFieldCount };

// `event` counts from 1, as in the field names, while the table counts from 0: slot(Yes, 3) reads
// names[1][2]. The names are joined once and handed out by reference, since putEvents() asks for
// all of them on each card.
const QString& slot(SlotField field, int event) {
    static const std::array<std::array<QString, schema::kEventCount>, SlotFieldCount> names = [] {
        // The prefixes must stand in the order of SlotField, because the enumerator is the index.
        const QString prefixes[SlotFieldCount] = {fields::contatto::e,  fields::contatto::ce, fields::contatto::cn,
                                                  fields::contatto::np, fields::contatto::de, fields::contatto::nt,
                                                  fields::contatto::pr};
        std::array<std::array<QString, schema::kEventCount>, SlotFieldCount> result;
        for (int f = 0; f < SlotFieldCount; ++f) {
            for (int n = 1; n <= schema::kEventCount; ++n) result[f][n - 1] = prefixes[f] + schema::slotNumber(n);
        }
        return result;
    }();
    return names[field][event - 1];
}

// Draws again while the result equals `other`, at most eight times so that it ends even when one
// class holds all the weight. It then answers -1, which card() stores as no second class.
int pickClass(Random& random, int other) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int index = random.weighted(classWeights());
        if (index != other) return index;
    }
    return -1;
}

QList<QPair<QString, QString>> pairs(std::span<const Code> codes) {
    QList<QPair<QString, QString>> result;
    for (const Code& code : codes)
        result.append({text(code.code), text(code.description)});
    return result;
}

} // namespace

// Both streams start from the one seed, altered for the calls so that they do not repeat the draws
// of the cards. Event days are counted from `today`: with 30 June 2026 the first falls on 15 June
// and the second on 9 August.
Generator::Generator(quint64 seed, const QDate& today)
    : cards_(seed), calls_(seed ^ 0xCA11CA11CA11CA11ULL), today_(today.isValid() ? today : defaultToday()) {
    for (int i = 0; i < schema::kEventCount; ++i)
        eventDays_[i] = today_.addDays(eventOffsets[i]);
}

// A fixed day rather than the clock, so the dates in the rows do not move with the day the
// generator is run.
QDate Generator::defaultToday() {
    return QDate(2026, 6, 30);
}

QList<QPair<QString, QString>> Generator::categories() {
    return pairs(categoryCodes());
}

QList<QPair<QString, QString>> Generator::classes() {
    return pairs(classCodes());
}

QStringList Generator::eventNames() {
    QStringList names;
    for (const char* name : eventTitles())
        names << text(name);
    return names;
}

// Events count from 1; a number outside the range gives an invalid date.
QDate Generator::eventDay(int event) const {
    return event >= 1 && event <= schema::kEventCount ? eventDays_[event - 1] : QDate();
}

// The order of the steps matters: each draw advances the stream, so adding, removing or moving one
// changes the rest of this card and the cards after it.
QVariantMap Generator::card() {
    Random& random = cards_;
    const Body& body = bodies()[weightedIndex(random, bodies(), [](const Body& b) { return b.weight; })];
    const Role& role = body.roles[weightedIndex(random, body.roles, [](const Role& r) { return r.weight; })];
    const Place place = placeFor(random, body);
    Fill fill = fillFor(random, place);

    const QStringList names = parts(body.names);
    const qsizetype nameIndex = qsizetype(random.below(quint64(names.size())));
    const QString ente = fill.apply(names.value(nameIndex));
    // Needs the finished name and must precede the domain and site, whose patterns may contain
    // "{nameslug}". The same nameIndex is used for all three lists, so each name keeps its own
    // domain and site.
    fill.nameSlug = companySlug(ente);
    const QString domain = fill.apply(parallel(body.domains, nameIndex));
    const QString sitePattern = parallel(body.sites, nameIndex);
    const QString site = sitePattern.isEmpty() ? (domain.isEmpty() ? QString() : QStringLiteral("www.") + domain)
                                               : fill.apply(sitePattern);
    const bool hasBody = body.scope != Scope::Private;
    // A body that shares a national domain with its sister offices names its common boxes after its city.
    const bool nationalDomain = !parallel(body.domains, nameIndex).contains(QLatin1Char('{'));
    // For Forlì the suffix is ".forli", so a box "info" becomes "info.forli" before the "@".
    const QString boxSuffix = nationalDomain && body.scope != Scope::Named ? QLatin1Char('.') + fill.slug : QString();

    const bool male = random.chance(role.malePercent * 10);
    QString nome = pickText(random, male ? maleNames() : femaleNames());
    QString cognome = pickText(random, surnames());
    QString titolo = random.chance(30) ? QString() : titleFor(random, role, male);
    QString sesso = male ? QStringLiteral("M") : QStringLiteral("F");
    // A role without a female form uses the male one for both sexes.
    QString carica = text(male || !role.female ? role.male : role.female);
    QString ufficio;
    if (role.office) {
        ufficio = fill.apply(text(role.office));
    } else {
        const QStringList offices = parts(body.offices);
        ufficio = fill.apply(offices.value(int(random.below(quint64(offices.size())))));
    }

    // A few cards stand for the organisation itself rather than for a person in it.
    const bool organisation = hasBody && ente.size() <= 35 && random.chance(30);
    // The name takes the place of the surname, which is why the test above limits its length.
    // Office, address and telephone stay as for a person; mobile and spouse are left out further
    // down.
    if (organisation) {
        cognome = ente.toUpper();
        nome.clear();
        sesso.clear();
        titolo = QStringLiteral("Spett.le");
        carica.clear();
    }

    QVariantMap row;
    row[fields::contatto::cognome] = cognome;
    row[fields::contatto::nome] = nome;
    row[fields::contatto::sesso] = sesso;
    row[fields::contatto::titolo] = titolo;
    row[fields::contatto::carica] = carica;
    row[fields::contatto::ente] = hasBody ? ente : QString();
    row[fields::contatto::ufficio] = ufficio;
    row[fields::contatto::indirizzo] = address(random, place);

    QString prefix;
    if (place.abroad) {
        row[fields::contatto::cap] = postalCode(random, place.abroad->capLow, place.abroad->capHigh);
        row[fields::contatto::citta] = text(place.abroad->name).toUpper();
        row[fields::contatto::paese] = text(place.abroad->country);
        prefix = text(place.abroad->prefix);
    } else {
        const City& city = cities()[place.city];
        row[fields::contatto::cap] = postalCode(random, city.capLow, city.capHigh);
        row[fields::contatto::citta] = text(city.name).toUpper();
        row[fields::contatto::paese] = QStringLiteral("ITALIA");
        prefix = text(city.prefix);
    }
    // Each call gives a new number, but with the prefix of the card's own city.
    auto line = [&]() { return place.abroad ? foreignLine(random, prefix) : landline(random, prefix); };
    // Private persons reverse the odds: an office line in 10 cards out of 100 instead of 90, a
    // home line in 60 instead of 35. A missing number is stored as an empty string, so the key is
    // present in every row.
    row[fields::contatto::teluff] = random.chance(hasBody ? 900 : 100) ? line() : QString();
    row[fields::contatto::telcasa] = random.chance(hasBody ? 350 : 600) ? line() : QString();
    row[fields::contatto::cell] = !organisation && random.chance(hasBody ? 550 : 750) ? mobile(random) : QString();
    row[fields::contatto::fax] = random.chance(hasBody ? 300 : 30) ? line() : QString();
    row[fields::contatto::email] =
        random.chance(850) ? email(nome, cognome, domain, boxSuffix, organisation, ente) : QString();
    row[fields::contatto::website] = !site.isEmpty() && random.chance(organisation ? 900 : 360) ? site : QString();

    QString consorte;
    if (!organisation && !isClergy(titolo) && random.chance(male ? 220 : 100)) {
        const QString spouse = pickText(random, male ? femaleNames() : maleNames());
        // A wife takes the card's surname four times in ten; a husband's surname is drawn
        // independently.
        const QString surname = male && random.chance(400) ? cognome : pickText(random, surnames());
        const QString title =
            random.chance(300) ? (male ? QStringLiteral("Sig.ra ") : QStringLiteral("Sig. ")) : QString();
        consorte = title + spouse + QLatin1Char(' ') + titleCase(surname);
    }
    row[fields::contatto::consorte] = consorte;

    // The card stores the description, not the code. body.category is a position in
    // categoryCodes(), so reordering that table changes the category of the bodies.
    row[fields::contatto::categoria] = text(categoryCodes()[body.category].description);
    const int classA = random.chance(700) ? random.weighted(classWeights()) : -1;
    // A second class is only given beside a first one and is a different entry. With 70% and 30%
    // it appears on at most 21 cards in 100.
    const int classB = classA >= 0 && random.chance(300) ? pickClass(random, classA) : -1;
    row[fields::contatto::classea] = classA >= 0 ? text(classCodes()[classA].description) : QString();
    row[fields::contatto::classeb] = classB >= 0 ? text(classCodes()[classB].description) : QString();

    // The added 5 gives even a role with no weight five chances in a thousand. The higher mark
    // below is only set together with this one.
    const bool vip = random.chance(role.vipPerMille + 5);
    row[fields::contatto::vip] = vip ? 1 : 0;
    row[fields::contatto::svip] = vip && random.chance(200) ? 1 : 0;
    row[fields::contatto::note] = random.chance(220) ? note(random) : QString();
    putEvents(row);
    return row;
}

// Tries in turn a colleague's address, a common box of the domain, a box at a public provider for
// an organisation without a domain, and finally a personal address. Addresses may repeat between
// cards, so they cannot serve as a key.
QString Generator::email(const QString& nome, const QString& cognome, const QString& domain, const QString& boxSuffix,
                         bool organisation, const QString& ente) {
    Random& random = cards_;
    QString address;
    QStringList colleagues;
    if (!domain.isEmpty() && random.chance(60)) {
        for (const QString& earlier : std::as_const(recentMails_)) {
            // The "@" is part of the comparison, so a domain that merely ends in the same letters
            // does not match.
            if (earlier.endsWith(QLatin1Char('@') + domain)) colleagues << earlier;
        }
    }
    if (!colleagues.isEmpty()) {
        // A colleague's address given for the whole office.
        address = colleagues.at(int(random.below(quint64(colleagues.size()))));
    } else if (!domain.isEmpty() && (organisation || random.chance(150))) {
        address = pickText(random, genericMailboxes()) + boxSuffix + QLatin1Char('@') + domain;
    } else if (organisation) {
        address = asciiWord(ente).left(30) + QLatin1Char('@') + pickText(random, mailProviders());
    } else {
        const QString first = asciiWord(nome);
        const QString last = asciiWord(cognome);
        const QString initial = first.left(1) + QLatin1Char('.') + last;
        QString local = first + QLatin1Char('.') + last;
        // Without a domain the forms are "mariorossi", "mario.rossi72" and "m.rossi" at 20% each,
        // else "mario.rossi". With a domain, a quarter use the initial and the others the full
        // name.
        const int style = int(random.below(100));
        if (domain.isEmpty()) {
            if (style < 20)
                local = first + last;
            else if (style < 40)
                local += QString::number(random.between(50, 99));
            else if (style < 60)
                local = initial;
        } else if (style < 25) {
            local = initial;
        }
        const QString host = domain.isEmpty() ? pickText(random, mailProviders()) : domain;
        address = local + QLatin1Char('@') + host;
        // The fallback cuts the initial form to what the host leaves: a host of 20 characters
        // leaves 80 - 20 - 1 = 59 for the part before the "@".
        if (address.size() > maxEmail)
            address = initial.left(maxEmail - int(host.size()) - 1) + QLatin1Char('@') + host;
    }
    // The list grows to its capacity, then slots are overwritten in turn, the position wrapping
    // from 63 to 0. A reused address is stored again, which makes it likelier to be reused.
    if (recentMails_.size() < recentMailCapacity) {
        recentMails_.append(address);
    } else {
        recentMails_[nextRecentMail_] = address;
        nextRecentMail_ = (nextRecentMail_ + 1) % recentMailCapacity;
    }
    return address;
}

// Fills every slot of the row, also those without an invitation, which get zeros, a null date and
// an empty note. Persons are counted only with a yes, and a presence needs both a yes and a day
// already past.
void Generator::putEvents(QVariantMap& row) {
    Random& random = cards_;
    for (int event = 1; event <= schema::kEventCount; ++event) {
        const QDate day = eventDays_[event - 1];
        int invited = 0, yes = 0, no = 0, persons = 0, present = 0;
        QDate date;
        QString eventNote;
        if (random.chance(invitedPerMille[event - 1])) {
            invited = 1;
            const int answer = int(random.below(100));
            // Of 100 invitations about 52 are accepted, 20 declined and 28 left without an answer;
            // yes and no are never both set.
            yes = answer < 52 ? 1 : 0;
            no = answer >= 52 && answer < 72 ? 1 : 0;
            if (yes) persons = 1 + random.weighted(personsWeights);
            if (random.chance(550)) {
                // The day the answer or the invitation was recorded, never later than today.
                date = day.addDays(-random.between(2, 45));
                // For an event 40 days ahead, 10 days before it is still 30 days in the future, so
                // a day from the last three weeks replaces it; 42 days before is already past and
                // stands.
                if (date > today_) date = today_.addDays(-random.between(0, 20));
            }
            if (random.chance(yes ? 250 : 120)) eventNote = pickText(random, eventNotes());
            if (yes && day < today_ && random.chance(780)) present = 1;
        }
        row[slot(Invited, event)] = invited;
        row[slot(Yes, event)] = yes;
        row[slot(No, event)] = no;
        row[slot(Persons, event)] = persons;
        row[slot(Date, event)] = date;
        row[slot(Note, event)] = eventNote;
        row[slot(Present, event)] = present;
    }
}

// Copies the person's details into the call beside the card number, so later changes to the card
// map do not reach the row. A key missing from the card gives an empty string.
QVariantMap Generator::call(qint64 cardNumber, const QVariantMap& card) {
    return callRow(cardNumber, card.value(fields::contatto::titolo).toString(),
                   card.value(fields::contatto::cognome).toString(), card.value(fields::contatto::nome).toString(),
                   card.value(fields::contatto::categoria).toString());
}

// A caller with no card, marked by card number 0. One in four leaves only a surname, and then has
// no title either.
QVariantMap Generator::unlinkedCall() {
    Random& random = calls_;
    const bool male = random.chance(550);
    const bool fullName = random.chance(750);
    QString titolo;
    if (fullName && random.chance(600)) {
        static const char* const maleTitles[] = {"Sig.", "Dott.", "Avv.", "Ing."};
        static const char* const femaleTitles[] = {"Sig.ra", "Dott.ssa", "Avv.", "Ing."};
        titolo = pickText(random, male ? Words(maleTitles) : Words(femaleTitles));
    }
    const QString cognome = pickText(random, surnames());
    const QString nome = fullName ? pickText(random, male ? maleNames() : femaleNames()) : QString();
    const QString categoria = random.chance(200) ? text(random.pick(categoryCodes()).description) : QString();
    return callRow(0, titolo, cognome, nome, categoria);
}

QVariantMap Generator::callRow(qint64 cardNumber, const QString& titolo, const QString& cognome, const QString& nome,
                               const QString& categoria) {
    Random& random = calls_;
    // Calls come in office hours on working days, from yesterday back to two years ago.
    QDate day = today_.addDays(-1 - qint64(random.below(729)));
    // Moves Saturday back one day and Sunday two, both to Friday, so the call never lands after
    // yesterday. The remaining 15% of weekend days are kept.
    if (day.dayOfWeek() > 5 && random.chance(850)) day = day.addDays(5 - day.dayOfWeek());
    // Minutes since midnight, from 510 to 1109, that is from 8:30 to 18:29.
    const int minute = 8 * 60 + 30 + int(random.below(600));
    const QTime time(minute / 60, minute % 60, int(random.below(60)));

    QString forwhat = pickText(random, callSubjects());
    if (random.chance(80)) forwhat += QLatin1Char('\n') + pickText(random, eventNotes());
    QString fordesc;
    if (random.chance(450)) {
        fordesc = pickText(random, callNotes());
        if (random.chance(200)) fordesc += QLatin1Char(' ') + pickText(random, callNotes());
    }

    QVariantMap row;
    row[fields::cagenda::when] = QDateTime(day, time);
    row[fields::cagenda::cnt_rif] = cardNumber;
    row[fields::cagenda::titolo] = titolo;
    row[fields::cagenda::cognome] = cognome;
    row[fields::cagenda::nome] = nome;
    row[fields::cagenda::categoria] = categoria;
    row[fields::cagenda::forwhat] = forwhat;
    row[fields::cagenda::fordesc] = fordesc;
    return row;
}

} // namespace zev::seed
