// The seed generator: repeatable output, rows that fit the tables, consistent people and event slots, and a card
// file whose proportions look like a real one.
#include "seed/seed_data.h"
#include "seed/seed_random.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <algorithm>

using zev::seed::Generator;

namespace {

// Number of cards that initTestCase draws into cards_ and that share() divides by, so a count
// passed to share() must be taken over the whole sample. The call test reads the first 500 cards
// by index, which sets a lower limit for this value.
constexpr int sampleSize = 10000;
// A fixed day handed to the generators whose dates are checked, so that the limits below do not
// move with the day the test runs. Generator and checks must use the same value.
const QDate sampleToday(2025, 3, 1);

// Builds the name of one column of an event slot, the number padded to two digits: ("e", 3) gives
// "e03" and ("np", 10) gives "np10".
QString slotField(const char* prefix, int event) {
    return QLatin1String(prefix) + QStringLiteral("%1").arg(event, 2, 10, QLatin1Char('0'));
}

// The full set of column names a card must carry: 24 plain ones and seven for each of the ten
// event slots, 94 in all.
QStringList contattoFields() {
    QStringList fields = {"cognome", "nome",     "sesso",     "titolo",  "carica",  "ente", "ufficio", "indirizzo",
                          "cap",     "citta",    "paese",     "teluff",  "telcasa", "cell", "fax",     "email",
                          "website", "consorte", "categoria", "classea", "classeb", "vip",  "svip",    "note"};
    for (int event = 1; event <= 10; ++event) {
        for (const char* prefix : {"e", "ce", "cn", "np", "de", "nt", "pr"})
            fields << slotField(prefix, event);
    }
    // QVariantMap::keys() returns its keys in ascending order and the list comparison depends on
    // order, so the expected names are sorted the same way.
    fields.sort();
    return fields;
}

// A field that is absent reads as an empty string, just like one that is present but empty. The
// presence of the fields is therefore checked separately, in cardHasTheFieldsOfContatto.
QString str(const QVariantMap& row, const QString& field) {
    return row.value(field).toString();
}
// Reads the 0/1 columns and also the number of persons of a slot. An absent or non-numeric value
// comes back as 0.
int flag(const QVariantMap& row, const QString& field) {
    return row.value(field).toInt();
}

// Hashes the rows in list order and the fields of each in key order, which QVariantMap guarantees,
// so equal rows give equal digests. Values go in as text: the number 1 and the string "1" hash
// alike, and so do a null and an empty string.
QByteArray digest(const QList<QVariantMap>& rows) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QVariantMap& row : rows) {
        // The separator after each field, and the other one after each row, keep the boundaries in
        // the hash. Without them, text moved from the end of one value to the start of the next
        // key could leave the digest unchanged.
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            hash.addData((it.key() + QLatin1Char('=') + it.value().toString() + QChar(0x1f)).toUtf8());
        hash.addData(QByteArrayView("\x1e"));
    }
    return hash.result().toHex();
}

// The count is converted before the division; dividing two integers would give 0 for anything
// below the full sample. A count of 1700 gives 0.17.
double share(int count) {
    return double(count) / sampleSize;
}

} // namespace

// Checks the generator in two ways. Some tests build their own generators from fixed seeds and
// compare sequences or single calls, while the others scan one large sample of cards that is drawn
// once before the first test. Since the sample is not changed afterwards, each test can also be
// run alone or in another order. Scans stop at the first bad card and put its text in the failure
// message, and several count what they met so that a check cannot pass just because no card
// reached it.
class TestSeedData : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void sameSeedSameRows();
    void differentSeedsDiffer();
    void callsDoNotShiftCards();
    void randomNumbersAreTheReferenceAlgorithms();
    void outputIsFrozen();

    void cardHasTheFieldsOfContatto();
    void textsFitTheirWidths_data();
    void textsFitTheirWidths();
    void sexMatchesNameTitleAndPosition();
    void eventSlotsAreConsistent();
    void addressesAndNumbersLookItalian_data();
    void addressesAndNumbersLookItalian();
    void proportionsAreSane();
    void categoriesAndClassesComeFromTheLists();

    void callCopiesTheCardAndFallsInTheLastTwoYears();
    void unlinkedCallsBelongToNoCard();

private:
    // Filled by initTestCase and read-only from then on. The loops go through std::as_const so
    // that iterating does not ask the list for a detached copy.
    QList<QVariantMap> cards_;
};

// Qt Test recognises this name and runs it once before the test functions. The constant seed makes
// the sample the same on each run, so the proportion limits either hold or fail repeatably;
// another seed or size shifts the counts.
void TestSeedData::initTestCase() {
    Generator generator(2026, sampleToday);
    for (int i = 0; i < sampleSize; ++i)
        cards_ << generator.card();
}

// Runs two generators in lockstep, drawing cards and calls alternately and unlinked calls at the
// end. Both calls are built from the same card, so a difference there comes from the call itself.
void TestSeedData::sameSeedSameRows() {
    Generator first(42);
    Generator second(42);
    for (int i = 0; i < 300; ++i) {
        const QVariantMap a = first.card();
        QCOMPARE(second.card(), a);
        QCOMPARE(second.call(i + 1, a), first.call(i + 1, a));
    }
    for (int i = 0; i < 20; ++i)
        QCOMPARE(second.unlinkedCall(), first.unlinkedCall());
}

// Uses neighbouring seeds, where weak seeding would show first. Cards are compared position by
// position, and not one of the 50 pairs may be equal.
void TestSeedData::differentSeedsDiffer() {
    Generator first(42);
    Generator second(43);
    int same = 0;
    for (int i = 0; i < 50; ++i)
        same += first.card() == second.card() ? 1 : 0;
    QCOMPARE(same, 0);
    QVERIFY(first.unlinkedCall() != second.unlinkedCall());
}

void TestSeedData::callsDoNotShiftCards() {
    // The store may write a card's calls between two cards; the card sequence must not depend on it.
    Generator plain(7);
    Generator withCalls(7);
    for (int i = 0; i < 100; ++i) {
        const QVariantMap card = withCalls.card();
        // Card i gets i % 4 calls, so none, one, two or three in turn, with an unlinked call added
        // at every ninth card starting from 0. A draw that disturbed the card sequence would show
        // at the next card, since each card is taken before its own calls.
        for (int c = 0; c < i % 4; ++c)
            withCalls.call(i + 1, card);
        if (i % 9 == 0) withCalls.unlinkedCall();
        QCOMPARE(card, plain.card());
    }
}

void TestSeedData::randomNumbersAreTheReferenceAlgorithms() {
    // splitmix64 reference outputs for the state 1234567.
    quint64 state = 1234567;
    const quint64 splitMix[] = {6457827717110365317ULL, 3203168211198807973ULL, 9817491932198370423ULL,
                                4593380528125082431ULL, 16408922859458223821ULL};
    // The same variable is passed each time, so the function has to advance the state it is given
    // as well as return the output.
    for (quint64 expected : splitMix)
        QCOMPARE(zev::seed::splitMix64(state), expected);

    // xoshiro256** seeded with four splitmix64 outputs of 42, as computed by an independent implementation.
    zev::seed::Random random(42);
    const quint64 xoshiro[] = {1546998764402558742ULL, 6990951692964543102ULL, 12544586762248559009ULL,
                               17057574109182124193ULL, 18295552978065317476ULL};
    for (quint64 expected : xoshiro)
        QCOMPARE(random.next(), expected);

    // Range checks only, not a test of distribution: below(7) must stay within 0 to 6, while
    // between(-3, 3) includes both ends.
    zev::seed::Random bounded(9);
    for (int i = 0; i < 1000; ++i) {
        QVERIFY(bounded.below(7) < 7);
        const int value = bounded.between(-3, 3);
        QVERIFY(value >= -3 && value <= 3);
    }
    // An empty range has no valid result, and the agreed answer is 0 rather than a division by
    // zero.
    QCOMPARE(bounded.below(0), quint64(0));
    // The whole weight lies on index 1, so the result must be 1 whatever number is drawn. Entries
    // of weight zero must not be picked, at either end of the list.
    const int onlySecond[] = {0, 5, 0};
    QCOMPARE(bounded.weighted(onlySecond), 1);
}

// The digest covers 241 rows: 200 cards, a call after every fifth card starting with the first
// (40), and one unlinked call. Order counts, as do the date fields, so the day the generator takes
// when none is given must be constant.
void TestSeedData::outputIsFrozen() {
    // Benchmarks compare figures across machines only if every machine builds the same information base. When the
    // word lists are changed on purpose, this digest changes with them and must be updated.
    Generator generator(20260630);
    QList<QVariantMap> rows;
    for (int i = 0; i < 200; ++i) {
        rows << generator.card();
        // rows.last() is the card appended just above. The call is built from it before being
        // appended itself.
        if (i % 5 == 0) rows << generator.call(i + 1, rows.last());
    }
    rows << generator.unlinkedCall();
    QCOMPARE(digest(rows), QByteArray("86ba2926f6299ebe86bd4a70b8d4c6312d73f4e1d8a829a6f1224cf05213b8d9"));
}

// Compares the complete key list, so an extra field fails as well as a missing one.
void TestSeedData::cardHasTheFieldsOfContatto() {
    const QStringList expected = contattoFields();
    for (const QVariantMap& card : std::as_const(cards_)) {
        if (card.keys() != expected) QFAIL(qPrintable(QStringLiteral("fields: ") + card.keys().join(QLatin1Char(','))));
    }
    for (const QVariantMap& card : std::as_const(cards_)) {
        // Slots without a date must still hold a QDate, a null one; an empty QVariant or a string
        // would fail here.
        for (int event = 1; event <= 10; ++event)
            QCOMPARE(card.value(slotField("de", event)).metaType(), QMetaType::fromType<QDate>());
    }
}

// Makes one data row per column, 31 in all, so that a failure names the column. The note field is
// left out, as no width is tested for it.
void TestSeedData::textsFitTheirWidths_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("width");
    const std::pair<const char*, int> widths[] = {
        {"cognome", 35},   {"nome", 30},    {"titolo", 20}, {"carica", 60},  {"ente", 80},     {"ufficio", 60},
        {"indirizzo", 60}, {"cap", 5},      {"citta", 40},  {"paese", 30},   {"teluff", 25},   {"telcasa", 25},
        {"cell", 25},      {"fax", 25},     {"email", 80},  {"website", 80}, {"consorte", 50}, {"categoria", 40},
        {"classea", 40},   {"classeb", 40}, {"sesso", 1},
    };
    for (const auto& [field, width] : widths)
        QTest::newRow(field) << QString::fromLatin1(field) << width;
    for (int event = 1; event <= 10; ++event)
        QTest::newRow(qPrintable(slotField("nt", event))) << slotField("nt", event) << 40;
}

void TestSeedData::textsFitTheirWidths() {
    QFETCH(QString, field);
    QFETCH(int, width);
    for (const QVariantMap& card : std::as_const(cards_)) {
        const QString value = str(card, field);
        // The width itself is allowed: a five-digit cap passes at width 5. The length is counted
        // in UTF-16 units, so an accented capital such as Ì counts as one.
        if (value.size() > width) QFAIL(qPrintable(QStringLiteral("%1 too long: \"%2\"").arg(field, value)));
        if (value != value.trimmed())
            QFAIL(qPrintable(QStringLiteral("%1 has surrounding blanks: \"%2\"").arg(field, value)));
    }
}

// Sorts each card into organisation or person by its sesso field, then checks a person's title,
// first name and position against word lists that tell the sex.
void TestSeedData::sexMatchesNameTitleAndPosition() {
    const QSet<QString> maleTitles = {"Dott.", "Prof.", "Sig.", "Don", "Padre", "Mons.", "S.E. Mons.", "Rav."};
    const QSet<QString> femaleTitles = {"Dott.ssa", "Prof.ssa", "Sig.ra"};
    // Titles that fit either sex. The empty string is among them because a person may have no
    // title.
    const QSet<QString> neutralTitles = {"",     "Avv.", "Ing.", "Arch.",     "Rag.",  "Cav.", "On.",
                                         "Sen.", "Gen.", "Col.", "Ten. Col.", "Magg.", "Cap.", "C.V.",
                                         "C.F.", "T.V.", "Amm.", "S.E.",      "M°"};
    // Names whose ending does not tell the sex.
    const QSet<QString> maleNames = {"Andrea", "Luca", "Nicola", "Mattia", "Elia", "Enea"};
    const QSet<QString> femaleNames = {"Maria", "Noemi", "Beatrice", "Alice", "Irene", "Agnese"};
    // Feminine forms that a man's position must not begin with; the list after it does the same
    // for women.
    const QStringList femalePositions = {"Direttrice", "Assessora",   "Rettrice",  "Senatrice",
                                         "Deputata",   "Consigliera", "Segretaria"};
    const QStringList malePositions = {"Direttore", "Assessore", "Rettore", "Senatore",
                                       "Deputato",  "Vescovo",   "Parroco"};
    int organisations = 0, ambiguousNames = 0;
    for (const QVariantMap& card : std::as_const(cards_)) {
        const QString sesso = str(card, "sesso");
        const QString nome = str(card, "nome");
        const QString titolo = str(card, "titolo");
        const QString carica = str(card, "carica");
        const QString where = str(card, "cognome") + QLatin1Char(' ') + nome + QLatin1Char(' ') + titolo;
        // An empty sesso is what marks an organisation, and the loop moves on after checking it,
        // so the checks further down see persons only.
        if (sesso.isEmpty()) {
            // A card that stands for an organisation.
            ++organisations;
            QVERIFY2(nome.isEmpty() && carica.isEmpty() && titolo == QLatin1String("Spett.le"), qPrintable(where));
            QVERIFY2(!str(card, "ente").isEmpty(), qPrintable(where));
            continue;
        }
        QVERIFY2(sesso == QLatin1String("M") || sesso == QLatin1String("F"), qPrintable(where));
        QVERIFY2(!nome.isEmpty(), qPrintable(where));
        const bool male = sesso == QLatin1String("M");
        // A title in none of the three sets fails, so a title added to the generator's word lists
        // has to be classified here too.
        QVERIFY2(maleTitles.contains(titolo) || femaleTitles.contains(titolo) || neutralTitles.contains(titolo),
                 qPrintable(QStringLiteral("unknown title: ") + where));
        QVERIFY2(!(male ? femaleTitles : maleTitles).contains(titolo), qPrintable(where));
        if (maleNames.contains(nome) || femaleNames.contains(nome)) {
            ++ambiguousNames;
            QVERIFY2(maleNames.contains(nome) == male, qPrintable(where));
        }
        // The word must stand alone or be followed by a blank. For a woman, "Direttore" and
        // "Direttore generale" both fail, but a longer word that merely starts with the same
        // letters does not.
        for (const QString& word : male ? femalePositions : malePositions)
            QVERIFY2(!carica.startsWith(word + QLatin1Char(' ')) && carica != word, qPrintable(where + " " + carica));
    }
    QVERIFY(organisations > 0);
    // Makes sure the names with misleading endings really turned up in the sample, otherwise the
    // check on them would have proved nothing.
    QVERIFY(ambiguousNames > 50);
}

// Checks the rules that tie the columns of a slot together. Invited with a yes, two persons and
// present passes, and so does invited with no answer and zero persons; present without a yes does
// not.
void TestSeedData::eventSlotsAreConsistent() {
    for (const QVariantMap& card : std::as_const(cards_)) {
        for (int event = 1; event <= 10; ++event) {
            const int invited = flag(card, slotField("e", event));
            const int yes = flag(card, slotField("ce", event));
            const int no = flag(card, slotField("cn", event));
            const int persons = flag(card, slotField("np", event));
            const int present = flag(card, slotField("pr", event));
            const QDate date = card.value(slotField("de", event)).toDate();
            const QString where = str(card, "cognome") + QStringLiteral(" event %1").arg(event);
            QVERIFY2(invited == 0 || invited == 1, qPrintable(where));
            QVERIFY2(!(yes && no), qPrintable(where));
            // An uninvited slot must be blank. The number of persons is not repeated here, because
            // without a yes the next check already requires it to be 0.
            QVERIFY2(invited ||
                         (!yes && !no && !present && date.isNull() && str(card, slotField("nt", event)).isEmpty()),
                     qPrintable(where));
            QVERIFY2(yes ? persons >= 1 && persons <= 4 : persons == 0, qPrintable(where));
            QVERIFY2(!present || yes, qPrintable(where));
            // A slot may lack a date even when the person is invited. A date that is given may be
            // sampleToday itself but not later.
            QVERIFY2(date.isNull() || (date.isValid() && date <= sampleToday), qPrintable(where));
        }
    }
}

// Each row pairs a city, spelled as the cards store it, with the postal codes accepted for it. The
// Roma pattern takes 00118 but not 00100.
void TestSeedData::addressesAndNumbersLookItalian_data() {
    QTest::addColumn<QString>("city");
    QTest::addColumn<QString>("capPattern");
    QTest::newRow("Roma") << "ROMA"
                          << "^001[1-9]\\d$";
    QTest::newRow("Milano") << "MILANO"
                            << "^201[2-6]\\d$";
    QTest::newRow("Napoli") << "NAPOLI"
                            << "^801[2-4]\\d$";
    QTest::newRow("Torino") << "TORINO"
                            << "^101[2-5]\\d$";
    QTest::newRow("Cagliari") << "CAGLIARI"
                              << "^091[23]\\d$";
    QTest::newRow("L'Aquila") << "L'AQUILA"
                              << "^67100$";
    QTest::newRow("Forli") << "FORLÌ"
                           << "^4712[12]$";
}

void TestSeedData::addressesAndNumbersLookItalian() {
    QFETCH(QString, city);
    QFETCH(QString, capPattern);
    const QRegularExpression cap(capPattern);
    // There is no anchor at the end, so something may follow the house number: "Via Roma, 12/A"
    // passes.
    const QRegularExpression street(QStringLiteral("^(Via|Viale|Piazza|Piazzale|Corso|Largo|Vicolo) .+, \\d+"));
    // The prefix has two to four digits counting its leading zero, followed by two groups: "06
    // 1234 567" passes.
    const QRegularExpression landline(QStringLiteral("^0\\d{1,3} \\d{3,4} \\d{3,4}$"));
    const QRegularExpression mobile(QStringLiteral("^(\\+39 )?3\\d\\d \\d{3} \\d{4}$"));
    const QRegularExpression mail(QStringLiteral("^[a-z0-9.\\-]+@[a-z0-9\\-]+(\\.[a-z0-9\\-]+)*\\.[a-z]{2,}$"));
    int found = 0;
    for (const QVariantMap& card : std::as_const(cards_)) {
        const QString where = str(card, "cognome") + QLatin1Char(' ') + str(card, "citta");
        QVERIFY2(str(card, "cognome") == str(card, "cognome").toUpper() && !str(card, "cognome").isEmpty(),
                 qPrintable(where));
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{5}$")).match(str(card, "cap")).hasMatch(), qPrintable(where));
        const QString email = str(card, "email");
        QVERIFY2(email.isEmpty() || mail.match(email).hasMatch(), qPrintable(email));
        const QString website = str(card, "website");
        QVERIFY2(website.isEmpty() || (!website.contains(QLatin1String("://")) && website.contains(QLatin1Char('.'))),
                 qPrintable(website));
        // The checks above run on every card, those below only on cards of the city under test,
        // since foreign cards have other formats.
        if (str(card, "citta") != city) continue;
        ++found;
        QCOMPARE(str(card, "paese"), QStringLiteral("ITALIA"));
        QVERIFY2(cap.match(str(card, "cap")).hasMatch(), qPrintable(str(card, "cap")));
        QVERIFY2(street.match(str(card, "indirizzo")).hasMatch(), qPrintable(str(card, "indirizzo")));
        for (const char* field : {"teluff", "telcasa", "fax"}) {
            const QString number = str(card, field);
            QVERIFY2(number.isEmpty() || landline.match(number).hasMatch(), qPrintable(number));
        }
        QVERIFY2(str(card, "cell").isEmpty() || mobile.match(str(card, "cell")).hasMatch(),
                 qPrintable(str(card, "cell")));
        // An organisation named after a city sits in that city.
        const QString ente = str(card, "ente");
        // The names are kept as UTF-8 bytes and converted with fromUtf8, because one of them has
        // an accented letter.
        for (const char* body : {"Comune di ", "Questura di ", "Corte d'Appello di ", "Capitaneria di Porto di ",
                                 "Politecnico di ", "Comunità Ebraica di "}) {
            const QString prefix = QString::fromUtf8(body);
            // What follows the prefix is the city in mixed case: "Comune di Milano" leaves
            // "Milano", which must equal MILANO once in upper case.
            if (ente.startsWith(prefix)) QCOMPARE(ente.mid(prefix.size()).toUpper(), city);
        }
    }
    // Without a single card of this city the checks in the loop would have passed without testing
    // anything.
    QVERIFY2(found > 0, qPrintable(city));
    // Organisations of the same kind elsewhere: a region's offices are in its capital.
    for (const QVariantMap& card : std::as_const(cards_)) {
        // Needs its own loop over the whole sample: PALERMO is not among the data rows, so the
        // loop above would skip its cards.
        if (str(card, "ente") == QLatin1String("Regione Lazio")) QCOMPARE(str(card, "citta"), QStringLiteral("ROMA"));
        if (str(card, "ente") == QLatin1String("Regione Siciliana"))
            QCOMPARE(str(card, "citta"), QStringLiteral("PALERMO"));
    }
}

// Tallies the whole sample in one pass and compares the totals with wide limits, which leave room
// for changes in the word lists.
void TestSeedData::proportionsAreSane() {
    int email = 0, website = 0, italy = 0, vip = 0, svip = 0, withClassB = 0, male = 0, female = 0, consorte = 0,
        note = 0, multiLineNote = 0;
    // Eleven entries let the event number, 1 to 10, serve directly as the index; entry 0 stays at
    // zero.
    QList<int> invited(11, 0);
    QHash<QString, int> addresses;
    QSet<QString> surnames;
    for (const QVariantMap& card : std::as_const(cards_)) {
        for (int event = 1; event <= 10; ++event)
            invited[event] += flag(card, slotField("e", event));
        email += str(card, "email").isEmpty() ? 0 : 1;
        website += str(card, "website").isEmpty() ? 0 : 1;
        italy += str(card, "paese") == QLatin1String("ITALIA") ? 1 : 0;
        vip += flag(card, "vip");
        svip += flag(card, "svip");
        withClassB += str(card, "classeb").isEmpty() ? 0 : 1;
        male += str(card, "sesso") == QLatin1String("M") ? 1 : 0;
        female += str(card, "sesso") == QLatin1String("F") ? 1 : 0;
        consorte += str(card, "consorte").isEmpty() ? 0 : 1;
        note += str(card, "note").isEmpty() ? 0 : 1;
        multiLineNote += str(card, "note").contains(QLatin1Char('\n')) ? 1 : 0;
        if (!str(card, "email").isEmpty()) ++addresses[str(card, "email")];
        // Organisations have no first name, so this keeps their names out of the count of
        // different surnames.
        if (!str(card, "nome").isEmpty()) surnames << str(card, "cognome");
    }
    const int first = invited[1];
    const int second = invited[2];
    // On this sample the limits mean 1701 to 2299 invitations for each of the first two events.
    QVERIFY2(share(first) > 0.17 && share(first) < 0.23, qPrintable(QString::number(first)));
    QVERIFY2(share(second) > 0.17 && share(second) < 0.23, qPrintable(QString::number(second)));
    // Later events must have some invitations but clearly fewer than the first. With 2000 for the
    // first, the limit is below 1500.
    for (int event = 3; event <= 10; ++event)
        QVERIFY2(invited[event] > 0 && invited[event] < first * 3 / 4, qPrintable(QString::number(event)));
    QVERIFY2(share(email) > 0.80 && share(email) < 0.90, qPrintable(QString::number(email)));
    QVERIFY2(share(website) > 0.25 && share(website) < 0.35, qPrintable(QString::number(website)));
    QVERIFY2(share(italy) > 0.9 && italy < sampleSize, qPrintable(QString::number(italy)));
    QVERIFY2(vip > 0 && share(vip) < 0.1 && svip > 0 && svip < vip, qPrintable(QString::number(vip)));
    QVERIFY2(withClassB > 0 && share(withClassB) < 0.4, qPrintable(QString::number(withClassB)));
    QVERIFY(share(male) > 0.3 && share(female) > 0.25);
    QVERIFY(share(consorte) > 0.05 && share(consorte) < 0.3);
    QVERIFY(share(note) > 0.1 && share(note) < 0.4 && multiLineNote > 0);
    // At least two cards must share an email address, as the sample is meant to contain repeated
    // ones.
    QVERIFY(std::any_of(addresses.cbegin(), addresses.cend(), [](int count) { return count > 1; }));
    QVERIFY2(surnames.size() >= 200, qPrintable(QString::number(surnames.size())));
}

void TestSeedData::categoriesAndClassesComeFromTheLists() {
    const auto categories = Generator::categories();
    const auto classes = Generator::classes();
    QVERIFY(categories.size() >= 12 && categories.size() <= 20);
    QVERIFY(classes.size() >= 8 && classes.size() <= 12);
    // Codes unique by their upper-trimmed value, descriptions upper case and unique: what the list dialogs keep.
    auto descriptionsOf = [](const QList<QPair<QString, QString>>& list) {
        QSet<QString> codes, texts;
        for (const auto& [code, description] : list) {
            if (code.trimmed().isEmpty() || description.size() > 40 || description != description.toUpper())
                return QSet<QString>();
            codes << code.trimmed().toUpper();
            texts << description;
        }
        return codes.size() == list.size() && texts.size() == list.size() ? texts : QSet<QString>();
    };
    const QSet<QString> categoryTexts = descriptionsOf(categories);
    const QSet<QString> classTexts = descriptionsOf(classes);
    // An empty set from the helper fails here, as the lists were shown above to have entries.
    QCOMPARE(categoryTexts.size(), categories.size());
    QCOMPARE(classTexts.size(), classes.size());
    for (const char* expected : {"AUTORITA' CIVILI", "AUTORITA' MILITARI", "AUTORITA' RELIGIOSE", "CORPO CONSOLARE",
                                 "STAMPA", "ASSOCIAZIONI", "IMPRESE", "UNIVERSITA'"})
        QVERIFY2(categoryTexts.contains(QLatin1String(expected)), expected);

    QSet<QString> usedCategories;
    for (const QVariantMap& card : std::as_const(cards_)) {
        QVERIFY(categoryTexts.contains(str(card, "categoria")));
        usedCategories << str(card, "categoria");
        const QString a = str(card, "classea"), b = str(card, "classeb");
        QVERIFY(a.isEmpty() || classTexts.contains(a));
        // A second class is accepted only beside a first one, and the two must differ.
        QVERIFY(b.isEmpty() || (classTexts.contains(b) && !a.isEmpty() && a != b));
    }
    // Each category seen was already found in the list, so equal sizes mean that every category is
    // used by at least one card.
    QCOMPARE(usedCategories.size(), categories.size());

    const QStringList events = Generator::eventNames();
    QCOMPARE(events.size(), 10);
    // Qt treats a null and an empty string as equal, so this rejects empty names too.
    QVERIFY(!events.contains(QString()));
}

// The cards come from the shared sample and the calls from another generator with another seed, so
// the copied fields can only come from the card passed in.
void TestSeedData::callCopiesTheCardAndFallsInTheLastTwoYears() {
    Generator generator(11, sampleToday);
    int withNotes = 0;
    for (int i = 0; i < 500; ++i) {
        const QVariantMap card = cards_.at(i);
        const QVariantMap call = generator.call(i + 1, card);
        QCOMPARE(call.value("cnt_rif").toLongLong(), qint64(i + 1));
        for (const char* field : {"titolo", "cognome", "nome", "categoria"})
            QCOMPARE(str(call, field), str(card, field));
        const QDateTime when = call.value("when").toDateTime();
        QVERIFY(when.isValid());
        // Today is excluded and the day two years earlier included: 2023-03-01 up to 2025-02-28.
        QVERIFY2(when.date() < sampleToday && when.date() >= sampleToday.addYears(-2), qPrintable(when.toString()));
        // The upper limit is open, so a call at 18:30 still passes with any seconds.
        QVERIFY(when.time() >= QTime(8, 30) && when.time() < QTime(18, 31));
        QVERIFY(!str(call, "forwhat").isEmpty());
        withNotes += str(call, "fordesc").isEmpty() ? 0 : 1;
    }
    // Notes are optional, and the sample must show both calls with them and calls without.
    QVERIFY(withNotes > 50 && withNotes < 450);
}

void TestSeedData::unlinkedCallsBelongToNoCard() {
    Generator generator(12, sampleToday);
    int named = 0;
    for (int i = 0; i < 200; ++i) {
        const QVariantMap call = generator.unlinkedCall();
        // A reference of 0 means that the call belongs to no card; linked calls above carry the
        // card's number, counted from 1.
        QCOMPARE(call.value("cnt_rif").toLongLong(), qint64(0));
        QVERIFY(!str(call, "cognome").isEmpty() && str(call, "cognome") == str(call, "cognome").toUpper());
        QVERIFY(call.value("when").toDateTime().date() < sampleToday);
        QVERIFY(!str(call, "forwhat").isEmpty());
        named += str(call, "nome").isEmpty() ? 0 : 1;
    }
    // The first name is optional here, unlike the surname, and both cases must occur among the 200
    // calls.
    QVERIFY(named > 0 && named < 200);
}

// Runs on a QCoreApplication, as nothing here needs a window or a display.
QTEST_GUILESS_MAIN(TestSeedData)
#include "test_seed_data.moc"
