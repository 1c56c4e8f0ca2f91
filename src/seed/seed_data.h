#pragma once
// A generator of realistic Italian contents for the information base (cards, calls, category and class lists),
// used by "zev-admin seed", by the benchmarks and by demonstrations. It draws from its own random numbers, so one
// seed and one reference day give the same rows on every platform; it stores nothing itself.
#include "infobase/tables/schema.h"
#include "seed/seed_random.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <array>

namespace zev::seed {

class Generator {
public:
    // `today` anchors every date made: the event dates of the cards and the calls of the last two years. The
    // default is a fixed day, so that the seed alone decides the output; pass the real date for a demonstration.
    explicit Generator(quint64 seed, const QDate& today = defaultToday());

    static QDate defaultToday();

    // The category and class lists as (hcode, hdesc) pairs; cards carry the descriptions.
    static QList<QPair<QString, QString>> categories();
    static QList<QPair<QString, QString>> classes();
    // Names for the ten events, gmemory.de01 to de10.
    static QStringList eventNames();

    // The next card, as field name of table contatto -> value. cnt_ide and the stamps of the first and last store
    // (created, createdby, modify, modifyby, howmany) are left to whoever stores the card.
    QVariantMap card();
    // A call about card `cardNumber`: when, cnt_rif, forwhat, fordesc, and the caller's titolo, cognome, nome and
    // categoria copied from `card`.
    QVariantMap call(qint64 cardNumber, const QVariantMap& card);
    // A call of someone without a card: cnt_rif is 0.
    QVariantMap unlinkedCall();

    // The day of event 1..10 that the cards' dates of that event lead up to; an invalid date outside 1..10.
    QDate eventDay(int event) const;

private:
    QVariantMap callRow(qint64 cardNumber, const QString& titolo, const QString& cognome, const QString& nome,
                        const QString& categoria);
    QString email(const QString& nome, const QString& cognome, const QString& domain, const QString& boxSuffix,
                  bool organisation, const QString& ente);
    void putEvents(QVariantMap& row);

    Random cards_;
    Random calls_;
    QDate today_;
    std::array<QDate, schema::kEventCount> eventDays_;
    // Addresses given to earlier cards, so that a few cards share one (a couple, an office's common box).
    QStringList recentMails_;
    int nextRecentMail_ = 0;
};

} // namespace zev::seed
