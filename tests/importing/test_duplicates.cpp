// The duplicate finder on both stores, over a card file with planted duplicates (accents, apostrophes and blanks
// folded, a new e-mail beside the old telephone, an abbreviated first name) and with decoys that share one signal
// only (a common name, an office's shared mailbox and switchboard): every planted pair is found, no decoy is, the
// best first; a pair marked as no duplicates is not offered again; the keys of a base of the previous version are
// made when it is opened.
#include "importing/duplicate_finder.h"
#include "infobase/tables/keys.h"
#include "infobase/tables/schema.h"
#include "support/workplace.h"

#include <QSet>
#include <QTest>

using namespace zev;
using namespace zev::importing;

namespace {

namespace f = fields::contatto;

struct Planted {
    QSet<QPair<qint64, qint64>> pairs;
};

qint64 card(test::Workplace& w, const QString& cognome, const QString& nome, const QString& email,
            const QString& phone, const QString& ente, const QString& citta) {
    return w.addCard({{f::cognome, cognome}, {f::nome, nome}, {f::email, email}, {f::teluff, phone},
                      {f::ente, ente}, {f::citta, citta}});
}

// 240 distinct people, then the planted duplicates and the decoys.
Planted seed(test::Workplace& w) {
    const QStringList surnames{"ROSSI", "BIANCHI", "FERRARI", "ESPOSITO", "ROMANO", "COLOMBO", "RICCI", "MARINO",
                               "GRECO", "BRUNO", "GALLO", "CONTI"};
    const QStringList names{"Mario", "Anna", "Luca", "Giulia", "Paolo", "Sara", "Marco", "Elena", "Pietro", "Laura",
                            "Franco", "Chiara", "Enzo", "Marta", "Aldo", "Rita", "Ugo", "Lia", "Ivo", "Noemi"};
    int i = 0;
    for (const QString& s : surnames)
        for (const QString& n : names) {
            card(w, s, n, QStringLiteral("p%1@example.it").arg(i), QStringLiteral("06 %1").arg(700000 + i),
                 QStringLiteral("Ente %1").arg(i % 37), QStringLiteral("Città %1").arg(i % 23));
            ++i;
        }
    Planted p;
    const auto plant = [&p](qint64 a, qint64 b) { p.pairs.insert({std::min(a, b), std::max(a, b)}); };
    // Accents, apostrophe and case folded, the same city.
    plant(card(w, QStringLiteral("D'ALÒ"), QStringLiteral("Nicolò"), {}, {}, {}, QStringLiteral("Forlì")),
          card(w, QStringLiteral("DALO"), QStringLiteral("NICOLO"), {}, {}, {}, QStringLiteral("FORLI")));
    // A new e-mail, the same telephone written otherwise.
    plant(card(w, QStringLiteral("DE LUCA"), QStringLiteral("Maria Grazia"), QStringLiteral("mg.deluca@old.it"),
               QStringLiteral("+39 0543 123456"), {}, {}),
          card(w, QStringLiteral("DELUCA"), QStringLiteral("Maria  Grazia"), QStringLiteral("mariagrazia@new.it"),
               QStringLiteral("0543/123.456"), {}, {}));
    // The first name abbreviated, the same e-mail and telephone.
    plant(card(w, QStringLiteral("VERDI"), QStringLiteral("G."), QStringLiteral("g.verdi@comune.it"),
               QStringLiteral("080 5551234"), {}, {}),
          card(w, QStringLiteral("Verdi"), QStringLiteral("Giuseppe"), QStringLiteral(" G.Verdi@Comune.it"),
               QStringLiteral("0805551234"), {}, {}));
    // The same name at the same body.
    plant(card(w, QStringLiteral("SANT'ANNA"), QStringLiteral("Pia"), {}, {}, QStringLiteral("Prefettura di Bari"), {}),
          card(w, QStringLiteral("SANTANNA"), QStringLiteral("Pia"), {}, {}, QStringLiteral("PREFETTURA DI BARI"), {}));
    // Decoys. A common name and nothing else alike.
    card(w, QStringLiteral("ROSSI"), QStringLiteral("Mario"), QStringLiteral("altro.rossi@example.it"), {}, {},
         QStringLiteral("Trento"));
    // Two people of one office: its mailbox and its switchboard.
    card(w, QStringLiteral("NERI"), QStringLiteral("Ada"), QStringLiteral("segreteria@ufficio.it"),
         QStringLiteral("02 111222"), QStringLiteral("Ufficio"), {});
    card(w, QStringLiteral("BASSI"), QStringLiteral("Ezio"), QStringLiteral("segreteria@ufficio.it"),
         QStringLiteral("02 111222"), QStringLiteral("Ufficio"), {});
    // The same surname, another first name, the same body and city.
    card(w, QStringLiteral("FERRARI"), QStringLiteral("Nadia"), {}, {}, QStringLiteral("Ente 3"), QStringLiteral("Città 3"));
    return p;
}

QSet<QPair<qint64, qint64>> found(const DuplicateList& list) {
    QSet<QPair<qint64, qint64>> out;
    for (const DuplicatePair& p : list.pairs) out.insert({p.first.number, p.second.number});
    return out;
}

} // namespace

class TestDuplicates : public QObject {
    Q_OBJECT

private slots:
    void matchKeysFoldWhatDiffersOnlyInWriting() {
        QCOMPARE(keys::matchNameKey(QStringLiteral("D'ALÒ"), QStringLiteral("Nicolò")), QStringLiteral("DALONICOLO"));
        QCOMPARE(keys::matchNameKey(QStringLiteral("dalo "), QStringLiteral(" N.icolo")), QStringLiteral("DALONICOLO"));
        QCOMPARE(keys::matchEmailKey(QStringLiteral(" Anna@Example.it; altra@example.it")), QStringLiteral("ANNA@EXAMPLE.IT"));
        QCOMPARE(keys::matchEmailKey(QStringLiteral("nessuna")), QString());
        QCOMPARE(keys::matchPhoneKey({QString(), QStringLiteral("+39 0543 12.34.56")}), QStringLiteral("0543123456"));
        QCOMPARE(keys::matchPhoneKey({QStringLiteral("0039 333 1234567")}), QStringLiteral("3331234567"));
        QCOMPARE(keys::matchPhoneKey({QStringLiteral("int. 12")}), QString());
    }

    void plantedDuplicatesAreFoundAndDecoysAreNot() {
        test::Workplace w;
        QVERIFY(w.open());
        const Planted planted = seed(w);
        const DuplicateList list = findDuplicates(w.infoBase());
        QVERIFY2(list.result, qPrintable(list.result.text));
        const QSet<QPair<qint64, qint64>> got = found(list);
        const qsizetype right = (got & planted.pairs).size();
        const double recall = double(right) / double(planted.pairs.size());
        const double precision = got.isEmpty() ? 0 : double(right) / double(got.size());
        qInfo("%lld cards, %lld planted pairs, %lld offered: recall %.2f, precision %.2f", qint64(w.cards().count()),
              qint64(planted.pairs.size()), qint64(got.size()), recall, precision);
        QCOMPARE(got, planted.pairs);
        for (int i = 1; i < list.pairs.size(); ++i) QVERIFY(list.pairs[i - 1].score.score >= list.pairs[i].score.score);
        QCOMPARE(list.pairs.first().score.reasons,
                 (QStringList{"stesso cognome, nome abbreviato", "stessa e-mail", "stesso telefono"}));
    }

    void pairsMarkedAsNoDuplicatesAreNotOfferedAgain() {
        test::Workplace w;
        QVERIFY(w.open());
        const qint64 a = card(w, QStringLiteral("GIALLI"), QStringLiteral("Eva"), {}, {}, {}, QStringLiteral("Siena"));
        const qint64 b = card(w, QStringLiteral("GIALLI"), QStringLiteral("Eva"), {}, {}, {}, QStringLiteral("Siena"));
        const qint64 c = card(w, QStringLiteral("GIALLI"), QStringLiteral("Eva"), {}, {}, {}, QStringLiteral("Siena"));
        QCOMPARE(findDuplicates(w.infoBase()).pairs.size(), 3);
        QVERIFY(markNotDuplicates(w.infoBase(), b, a, QStringLiteral("ROSSI"), QDateTime::currentDateTime()));
        w.close();
        QVERIFY(w.open());
        const QSet<QPair<qint64, qint64>> got = found(findDuplicates(w.infoBase()));
        QCOMPARE(got, (QSet<QPair<qint64, qint64>>{{a, c}, {b, c}}));
    }

    void keysOfAPreviousVersionAreMadeWhenItIsOpened() {
        test::Workplace w;
        QVERIFY(w.open());
        const qint64 a = card(w, QStringLiteral("D'ALÒ"), QStringLiteral("Nicolò"), QStringLiteral("n@example.it"), {}, {}, {});
        const qint64 b = card(w, QStringLiteral("DALO"), QStringLiteral("NICOLO"), QStringLiteral("N@example.it"), {}, {}, {});
        {
            Database& db = *w.infoBase().container();
            for (const char* k : {"k_mname", "k_memail", "k_mtel"}) {
                QVERIFY(db.exec(QStringLiteral("DROP INDEX contatto_%1").arg(QLatin1String(k))));
                QVERIFY(db.exec(QStringLiteral("ALTER TABLE contatto DROP COLUMN %1").arg(QLatin1String(k))));
            }
            QVERIFY(db.setSchemaVersion(4));
        }
        w.close();
        QVERIFY(w.open());
        QCOMPARE(w.infoBase().container()->schemaVersion(), schema::kSchemaVersion);
        QCOMPARE(found(findDuplicates(w.infoBase())), (QSet<QPair<qint64, qint64>>{{a, b}}));
    }
};

QTEST_GUILESS_MAIN(TestDuplicates)
#include "test_duplicates.moc"
