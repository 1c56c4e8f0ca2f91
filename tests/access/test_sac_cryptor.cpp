// The legacy digest, checked against digests worked out by hand from the ten terms.
#include "access/sac_cryptor.h"

#include <QTest>

using namespace zev;

class TestSacCryptor : public QObject {
    Q_OBJECT

private slots:
    void digest_data();
    void digest();
    void sameDigest_data();
    void sameDigest();
    void differentDigest_data();
    void differentDigest();
    void windows1252Codes_data();
    void windows1252Codes();
};

void TestSacCryptor::digest_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("expected");

    // "ROMA": p1..p4 = 82 79 77 65, p5..p10 = 32; d 23, m 9, hh 14, mi 5, ss 9.
    // j1 = 23 + 79 + 32 = 134            j6  = |134 - 738| + 82 = 686
    // j2 = 9 * 82 = 738                  j7  = |896 - 5| + 82 + 79 + 77 = 1129
    // j3 = 14 * (32 + 32) = 896          j8  = |5 - 9| + 65 + 32 + 32 = 133
    // j4 = 5                             j9  = |134 - 896| + 32 + 32 + 32 = 858
    // j5 = 9                             j10 = |738 - 9| + 32 = 761
    // sum = 5349
    QTest::newRow("ROMA") << "ROMA" << QDate(2021, 9, 23) << "14:05:09"
                          << "5349";

    // Empty password: p1..p10 = 32; d 1, m 1, hh mi ss 0.
    // j1 = 1 + 32 + 32 = 65   j2 = 32   j3 = 0   j4 = 0   j5 = 0
    // j6 = |65 - 32| + 32 = 65   j7 = 0 + 96 = 96   j8 = 0 + 96 = 96   j9 = |65 - 0| + 96 = 161
    // j10 = |32 - 0| + 32 = 64;  sum = 579
    QTest::newRow("empty") << "" << QDate(2000, 1, 1) << "00:00:00"
                           << "579";

    // "PASSWORD12": 80 65 83 83 87 79 82 68 49 50; d 31, m 12, hh 23, mi 59, ss 59.
    // j1 = 31 + 65 + 82 = 178            j6  = |178 - 960| + 80 = 862
    // j2 = 12 * 80 = 960                 j7  = |2967 - 59| + 80 + 65 + 83 = 3136
    // j3 = 23 * (50 + 79) = 2967         j8  = |59 - 59| + 83 + 87 + 79 = 249
    // j4 = 59                            j9  = |178 - 2967| + 82 + 68 + 49 = 2988
    // j5 = 59                            j10 = |960 - 59| + 50 = 951
    // sum = 12409
    QTest::newRow("ten characters") << "PASSWORD12" << QDate(2021, 12, 31) << "23:59:59"
                                    << "12409";
    // Only the first ten characters take part.
    QTest::newRow("longer than ten") << "PASSWORD12XYZ" << QDate(2021, 12, 31) << "23:59:59"
                                     << "12409";

    // "CITTÀ": 67 73 84 84 192 (À in Windows-1252), then 32; d 5, m 3, hh 8, mi 30, ss 0.
    // j1 = 5 + 73 + 32 = 110   j2 = 3 * 67 = 201   j3 = 8 * 64 = 512   j4 = 30   j5 = 0
    // j6 = |110 - 201| + 67 = 158   j7 = |512 - 30| + 224 = 706   j8 = |30 - 0| + 84 + 192 + 32 = 338
    // j9 = |110 - 512| + 96 = 498   j10 = |201 - 0| + 32 = 233;  sum = 2786
    QTest::newRow("latin letter") << QStringLiteral("CITTÀ") << QDate(2020, 3, 5) << "08:30:00"
                                  << "2786";

    // "€": p1 = 128 (its Windows-1252 code), then 32; d m hh mi ss all 10.
    // j1 = 10 + 32 + 32 = 74   j2 = 10 * 128 = 1280   j3 = 10 * 64 = 640   j4 = 10   j5 = 10
    // j6 = |74 - 1280| + 128 = 1334   j7 = |640 - 10| + 192 = 822   j8 = 0 + 96 = 96
    // j9 = |74 - 640| + 96 = 662   j10 = |1280 - 10| + 32 = 1302;  sum = 6230
    QTest::newRow("euro sign") << QStringLiteral("€") << QDate(2010, 10, 10) << "10:10:10"
                               << "6230";

    // Unreadable time: "ROMA", d 23, m 9, hh mi ss 0.
    // j1 = 134   j2 = 738   j3 = 0   j4 = 0   j5 = 0   j6 = 686   j7 = 0 + 238 = 238
    // j8 = 0 + 129 = 129   j9 = |134 - 0| + 96 = 230   j10 = |738 - 0| + 32 = 770;  sum = 2925
    QTest::newRow("empty time") << "ROMA" << QDate(2021, 9, 23) << ""
                                << "2925";
    QTest::newRow("letters for time") << "ROMA" << QDate(2021, 9, 23) << "ab:cd:ef"
                                      << "2925";

    // Time with only the hour: hh 14, mi ss 0.
    // j1 = 134   j2 = 738   j3 = 896   j4 = 0   j5 = 0   j6 = 686   j7 = 896 + 238 = 1134
    // j8 = 0 + 129 = 129   j9 = 762 + 96 = 858   j10 = 738 + 32 = 770;  sum = 5345
    QTest::newRow("hour only") << "ROMA" << QDate(2021, 9, 23) << "14"
                               << "5345";

    // Invalid date: d 0, m 0; time 14:05:09.
    // j1 = 0 + 79 + 32 = 111   j2 = 0   j3 = 896   j4 = 5   j5 = 9   j6 = |111 - 0| + 82 = 193
    // j7 = 891 + 238 = 1129   j8 = 4 + 129 = 133   j9 = |111 - 896| + 96 = 881   j10 = |0 - 9| + 32 = 41
    // sum = 3398
    QTest::newRow("no date") << "ROMA" << QDate() << "14:05:09"
                             << "3398";
}

void TestSacCryptor::digest() {
    QFETCH(QString, password);
    QFETCH(QDate, date);
    QFETCH(QString, time);
    QFETCH(QString, expected);
    QCOMPARE(SAC_CRYPTOR(password, date, time), expected);
}

void TestSacCryptor::sameDigest_data() {
    QTest::addColumn<QString>("passwordA");
    QTest::addColumn<QDate>("dateA");
    QTest::addColumn<QString>("timeA");
    QTest::addColumn<QString>("passwordB");
    QTest::addColumn<QDate>("dateB");
    QTest::addColumn<QString>("timeB");

    const QDate day(2021, 9, 23);
    QTest::newRow("agree in first ten") << "ABCDEFGHIJ1" << day << "14:05:09"
                                        << "ABCDEFGHIJ2" << day << "14:05:09";
    QTest::newRow("blanks only is empty") << "     " << day << "14:05:09"
                                          << "" << day << "14:05:09";
    QTest::newRow("surrounding blanks") << "  ROMA  " << day << "14:05:09"
                                        << "ROMA" << day << "14:05:09";
    QTest::newRow("year does not count") << "ROMA" << day << "14:05:09"
                                         << "ROMA" << QDate(1999, 9, 23) << "14:05:09";
    QTest::newRow("blank before a digit") << "ROMA" << day << "14: 5:09"
                                          << "ROMA" << day << "14:05:09";
    QTest::newRow("digits then junk") << "ROMA" << day << "14:5x:09"
                                      << "ROMA" << day << "14:05:09";
    QTest::newRow("short seconds") << "ROMA" << day << "14:05:9"
                                   << "ROMA" << day << "14:05:09";
    QTest::newRow("unknown letter is ?") << QStringLiteral("ΩMEGA") << day << "14:05:09"
                                         << "?MEGA" << day << "14:05:09";
    QTest::newRow("one character beyond 16 bits is one ?") << QString::fromUcs4(U"\U0001F600ROMA") << day << "14:05:09"
                                                           << "?ROMA" << day << "14:05:09";
}

void TestSacCryptor::sameDigest() {
    QFETCH(QString, passwordA);
    QFETCH(QDate, dateA);
    QFETCH(QString, timeA);
    QFETCH(QString, passwordB);
    QFETCH(QDate, dateB);
    QFETCH(QString, timeB);
    QCOMPARE(SAC_CRYPTOR(passwordA, dateA, timeA), SAC_CRYPTOR(passwordB, dateB, timeB));
}

void TestSacCryptor::differentDigest_data() {
    QTest::addColumn<QString>("passwordB");
    QTest::addColumn<QDate>("dateB");
    QTest::addColumn<QString>("timeB");

    // Each row changes one thing against "ROMA" set on 23-09-2021 at 14:05:09.
    QTest::newRow("lower case") << "roma" << QDate(2021, 9, 23) << "14:05:09";
    QTest::newRow("day") << "ROMA" << QDate(2021, 9, 24) << "14:05:09";
    QTest::newRow("month") << "ROMA" << QDate(2021, 10, 23) << "14:05:09";
    QTest::newRow("hour") << "ROMA" << QDate(2021, 9, 23) << "15:05:09";
    QTest::newRow("minute") << "ROMA" << QDate(2021, 9, 23) << "14:06:09";
    QTest::newRow("second") << "ROMA" << QDate(2021, 9, 23) << "14:05:10";
    QTest::newRow("accented letter") << QStringLiteral("ROMÀ") << QDate(2021, 9, 23) << "14:05:09";
}

void TestSacCryptor::differentDigest() {
    QFETCH(QString, passwordB);
    QFETCH(QDate, dateB);
    QFETCH(QString, timeB);
    QVERIFY(SAC_CRYPTOR(QStringLiteral("ROMA"), QDate(2021, 9, 23), QStringLiteral("14:05:09")) !=
            SAC_CRYPTOR(passwordB, dateB, timeB));
}

void TestSacCryptor::windows1252Codes_data() {
    QTest::addColumn<uint>("character");
    QTest::addColumn<int>("code");

    QTest::newRow("blank") << 0x20u << 32;
    QTest::newRow("A") << 0x41u << 65;
    QTest::newRow("delete") << 0x7Fu << 127;
    QTest::newRow("C1 control") << 0x81u << 63;
    QTest::newRow("no-break space") << 0xA0u << 160;
    QTest::newRow("e grave") << 0xE8u << 232;
    QTest::newRow("y diaeresis") << 0xFFu << 255;
    QTest::newRow("euro") << 0x20ACu << 128;
    QTest::newRow("single low quote") << 0x201Au << 130;
    QTest::newRow("S caron") << 0x0160u << 138;
    QTest::newRow("OE ligature") << 0x0152u << 140;
    QTest::newRow("left single quote") << 0x2018u << 145;
    QTest::newRow("right double quote") << 0x201Du << 148;
    QTest::newRow("em dash") << 0x2014u << 151;
    QTest::newRow("trade mark") << 0x2122u << 153;
    QTest::newRow("Y diaeresis") << 0x0178u << 159;
    QTest::newRow("Greek omega") << 0x03A9u << 63;
    QTest::newRow("Latin Extended A not in 1252") << 0x0100u << 63;
    QTest::newRow("emoji") << 0x1F600u << 63;
}

void TestSacCryptor::windows1252Codes() {
    QFETCH(uint, character);
    QFETCH(int, code);
    QCOMPARE(windows1252Code(static_cast<char32_t>(character)), code);
}

QTEST_APPLESS_MAIN(TestSacCryptor)
#include "test_sac_cryptor.moc"
