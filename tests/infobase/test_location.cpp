// The base's location is read once: a folder or a server's target, each with its own files, and a display form
// that never shows a password written into a target by hand.
#include "infobase/connection/location.h"

#include <QDir>
#include <QTest>

using namespace zev;

// Parses location texts and compares what the result answers with the expected values. A text
// becomes either a folder or a PostgreSQL target, and the checks on kind, validity, stored text
// and file names all read that one parsed value. The display test parses in the same way but looks
// only at the form meant for showing. The tests use just the parser and its accessors and open no
// base.
class TestLocation : public QObject {
    Q_OBJECT
private slots:
    void parsing_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("server");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("stored");
        const QString sep = QDir::separator();
        // Blank text is valid and stays empty, with no separator added, so the base file is the
        // bare name INFOBASE.db.
        QTest::newRow("empty: the program folder") << "  " << false << true << "";
        QTest::newRow("folder gets its separator") << " /srv/zev/base " << false << true << QDir::toNativeSeparators("/srv/zev/base") + sep;
        QTest::newRow("folder cleaned") << "/srv//zev/./base/" << false << true << QDir::toNativeSeparators("/srv/zev/base") + sep;
        QTest::newRow("address") << " postgresql://zev@db.ufficio:5432/zev " << true << true << "postgresql://zev@db.ufficio:5432/zev";
        QTest::newRow("service") << "service=zev" << true << true << "service=zev";
        // A password makes the target invalid, but it still counts as a server and text() returns
        // it unmasked.
        QTest::newRow("address with a password") << "postgresql://zev:segreta@db/zev" << true << false << "postgresql://zev:segreta@db/zev";
        QTest::newRow("unknown keyword") << "postgresql://zev@db/zev?options=-c%20x" << true << false << "postgresql://zev@db/zev?options=-c%20x";
    }
    void parsing() {
        QFETCH(QString, text);
        QFETCH(bool, server);
        QFETCH(bool, valid);
        QFETCH(QString, stored);
        const InfoBaseLocation l = InfoBaseLocation::parse(text);
        QCOMPARE(l.isPostgreSql(), server);
        QCOMPARE(l.isFolder(), !server);
        QCOMPARE(l.backend(), server ? InfoBaseLocation::Backend::PostgreSql : InfoBaseLocation::Backend::Folder);
        QCOMPARE(l.valid(), valid);
        // The error text is empty exactly when the location is valid.
        QCOMPARE(l.error().isEmpty(), valid);
        QCOMPARE(l.text(), stored);
        // A server has no file, so the target itself is returned. A folder's name is joined
        // directly, which relies on the separator that parsing puts at its end.
        QCOMPARE(l.baseFile(), server ? stored : stored + QStringLiteral("INFOBASE.db"));
        QCOMPARE(l.presenceFile(), server ? stored : stored + QStringLiteral("INFOBASE.lck"));
        // Parsing what was stored gives the same location.
        QCOMPARE(InfoBaseLocation::parse(l.text()), l);
    }

    void displayHidesAPassword_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("address") << "postgresql://zev:segreta@db/zev" << "postgresql://zev:***@db/zev";
        // Masking ends at the ampersand, so the parameter after the password survives.
        QTest::newRow("keyword") << "postgresql://zev@db/zev?password=segreta&sslmode=require"
                                 << "postgresql://zev@db/zev?password=***&sslmode=require";
        QTest::newRow("service with a password") << "service=zev password=segreta" << "service=zev password=***";
        QTest::newRow("no password") << "postgresql://zev@db/zev" << "postgresql://zev@db/zev";
        // A folder path is shown whole, even where it contains password=, since masking is for
        // server targets.
        QTest::newRow("a folder named like one") << "/srv/password=x/" << QDir::toNativeSeparators("/srv/password=x/");
    }
    void displayHidesAPassword() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        const InfoBaseLocation l = InfoBaseLocation::parse(text);
        QCOMPARE(l.display(), shown);
        if (l.isPostgreSql()) QVERIFY(!l.display().contains(QStringLiteral("segreta")));
    }
};

QTEST_GUILESS_MAIN(TestLocation)
#include "test_location.moc"
