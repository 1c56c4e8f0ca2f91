// Stored passwords: Argon2id for new ones, the legacy digest still accepted once and marked for rehashing.
#include "access/password_store.h"

#include <QTest>
#include <sodium.h>

using namespace zev;

namespace {
// "ROMA" set on 23-09-2021 at 14:05:09 has the legacy digest 5349 (worked out in test_sac_cryptor.cpp).
const QDate kRomaDate(2021, 9, 23);
// The time stays text because checkPassword takes it that way, while the date is a QDate. One
// second more ("14:05:10") already gives another legacy digest.
const QString kRomaTime = QStringLiteral("14:05:09");

// A failed hash comes back as an empty string, which isArgon2idDigest does not recognise, so tests
// that use this helper fail on their first check instead of reading an empty optional.
QString hashed(const QString& password) {
    const std::optional<QString> upass = hashPassword(password);
    return upass.value_or(QString());
}
} // namespace

// Qt Test runs the private slots in the order declared and calls a slot once for each row of the
// matching _data slot. The class has no fields, so each test makes its own strings and none
// depends on an earlier one.
class TestPasswordStore : public QObject {
    Q_OBJECT

private slots:
    void normalised_data();
    void normalised();
    void argon2id_data();
    void argon2id();
    void freshSaltEachTime();
    void weakerParametersNeedRehash();
    void damagedArgon2idRefused_data();
    void damagedArgon2idRefused();
    void legacy_data();
    void legacy();
    void scopes_data();
    void scopes();
    void legacyDigestIsStoredAgainForItsFirstTen();
};

void TestPasswordStore::normalised_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty") << ""
                           << "";
    // Nothing is left after trimming, so blanks count as an empty password. The rows further down
    // that type only blanks rely on this.
    QTest::newRow("blanks only") << "    "
                                 << "";
    QTest::newRow("raised, trimmed") << "  roma "
                                     << "ROMA";
    // Raising goes by Unicode, not just a to z: à must become À, or the same word typed in two
    // cases would give two passwords.
    QTest::newRow("accented letter raised") << QStringLiteral("città") << QStringLiteral("CITTÀ");
    QTest::newRow("twenty kept") << "ABCDEFGHIJKLMNOPQRST"
                                 << "ABCDEFGHIJKLMNOPQRST";
    QTest::newRow("cut at twenty") << "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                   << "ABCDEFGHIJKLMNOPQRST";
    // The nineteen letters up to S are followed by a blank in place twenty. Cutting at twenty
    // therefore leaves "...QRS " and the blank must still go, so trimming before the cut alone
    // would not be enough.
    QTest::newRow("blank left at the cut") << "ABCDEFGHIJKLMNOPQRS TUV"
                                           << "ABCDEFGHIJKLMNOPQRS";
}

void TestPasswordStore::normalised() {
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QCOMPARE(normalisedPassword(typed), expected);
}

void TestPasswordStore::argon2id_data() {
    // setTo is what the password was set to and typed is what is entered later. Both are
    // normalised on the way, so the rows can differ in case and outer blanks and still match.
    QTest::addColumn<QString>("setTo");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("same") << "ROMA"
                          << "ROMA" << true;
    QTest::newRow("typed in lower case") << "ROMA"
                                         << "roma" << true;
    QTest::newRow("surrounding blanks") << " ROMA"
                                        << "ROMA  " << true;
    QTest::newRow("wrong") << "ROMA"
                           << "MILANO" << false;
    QTest::newRow("prefix of it") << "ROMA"
                                  << "ROM" << false;
    // Unlike the legacy digest, every character counts.
    QTest::newRow("differs after ten") << "ABCDEFGHIJ1"
                                       << "ABCDEFGHIJ2" << false;
    // T against X in the twentieth place, the last one that still counts. Together with the next
    // row it pins the limit at exactly twenty.
    QTest::newRow("differs at twenty") << "ABCDEFGHIJKLMNOPQRST"
                                       << "ABCDEFGHIJKLMNOPQRSX" << false;
    // The fields hold twenty characters at most; what lies beyond could never have been typed.
    QTest::newRow("differs beyond twenty") << "ABCDEFGHIJKLMNOPQRSTU"
                                           << "ABCDEFGHIJKLMNOPQRSTV" << true;
    // É and é meet when raised, while € has no case and must come through unchanged.
    QTest::newRow("non-ASCII") << QStringLiteral("PERCHÉ€") << QStringLiteral("perché€") << true;
    QTest::newRow("non-ASCII differs") << QStringLiteral("PERCHÉ") << QStringLiteral("PERCHE") << false;
    // An empty password can be stored (the user editor allows it) but never opens the account.
    QTest::newRow("empty stored, empty typed") << ""
                                               << "" << false;
    // Three blanks normalise to the empty password that was stored, and are refused all the same.
    QTest::newRow("empty stored, blanks typed") << ""
                                                << "   " << false;
}

void TestPasswordStore::argon2id() {
    QFETCH(QString, setTo);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);

    const std::optional<QString> upass = hashPassword(setTo);
    // QVERIFY leaves the function when it fails, so the dereferences below never touch an empty
    // optional.
    QVERIFY(upass.has_value());
    QVERIFY(isArgon2idDigest(*upass));

    // The date and time of the row play no part in an Argon2id check.
    const PasswordCheck check = checkPassword(typed, *upass, QDate(), QString());
    QCOMPARE(check.accepted, accepted);
    // A string just made with the current parameters asks for no rehash, whether the password was
    // right or wrong.
    QVERIFY(!check.needsRehash);
}

void TestPasswordStore::freshSaltEachTime() {
    const QString first = hashed(QStringLiteral("ROMA"));
    const QString second = hashed(QStringLiteral("ROMA"));
    QVERIFY(first.startsWith(QLatin1String("$argon2id$")));
    // The salt is drawn anew for each hash and kept inside the string. Two strings for one
    // password therefore differ, yet each can be checked by itself, and a stored password can be
    // tested only through checkPassword, not by comparing strings.
    QVERIFY(first != second);
    QVERIFY(checkPassword(QStringLiteral("ROMA"), first, {}, {}).accepted);
    QVERIFY(checkPassword(QStringLiteral("ROMA"), second, {}, {}).accepted);
}

void TestPasswordStore::weakerParametersNeedRehash() {
    // libsodium must be initialised before it is called directly. sodium_init returns 0 the first
    // time, 1 if it was already done and -1 on failure, so anything from 0 up will do.
    QVERIFY(sodium_init() >= 0);
    // crypto_pwhash_STRBYTES counts the closing zero. The result is plain ASCII ending in that
    // zero, so QString::fromLatin1 can read it without a length.
    char weak[crypto_pwhash_STRBYTES] = {};
    const char password[] = "ROMA";
    // sizeof counts the closing zero too: 5 - 1 = 4 bytes, just the letters ROMA. The text is
    // hashed directly, so it has to be written in its normalised form for a typed "roma" to match
    // it.
    QCOMPARE(
        crypto_pwhash_str(weak, password, sizeof password - 1, crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN),
        0);

    const PasswordCheck right = checkPassword(QStringLiteral("roma"), QString::fromLatin1(weak), {}, {});
    QVERIFY(right.accepted);
    QVERIFY(right.needsRehash);
    const PasswordCheck wrong = checkPassword(QStringLiteral("ROMB"), QString::fromLatin1(weak), {}, {});
    QVERIFY(!wrong.accepted);
    // The weak parameters alone must not ask for a rehash. A caller that acted on it after a
    // refusal would replace the stored password with the wrong one.
    QVERIFY(!wrong.needsRehash);
}

void TestPasswordStore::damagedArgon2idRefused_data() {
    QTest::addColumn<QString>("upass");

    // The damaged rows start from a real digest of the very password that is typed later, so the
    // damage is the only reason for a refusal.
    const QString good = hashed(QStringLiteral("ROMA"));
    QTest::newRow("prefix only") << "$argon2id$";
    QTest::newRow("garbage") << "$argon2id$v=19$garbage";
    // The prefix and parameters are still whole here; only the end of the hash is gone.
    QTest::newRow("cut short") << good.left(good.size() - 5);
    // The new last character is B if the old one was A, and A otherwise, so it differs whatever
    // the random salt produced.
    QTest::newRow("last character changed")
        << good.left(good.size() - 1) + (good.endsWith(QLatin1Char('A')) ? QLatin1Char('B') : QLatin1Char('A'));
    // The 300 extra characters take the string well past crypto_pwhash_STRBYTES, the most
    // libsodium writes itself.
    QTest::newRow("far too long") << good + QString(300, QLatin1Char('A'));
}

void TestPasswordStore::damagedArgon2idRefused() {
    QFETCH(QString, upass);
    // The prefix alone decides the kind, so even a bare "$argon2id$" counts as Argon2id. A damaged
    // string is then refused as such and does not fall through to the legacy comparison.
    QVERIFY(isArgon2idDigest(upass));
    QVERIFY(!checkPassword(QStringLiteral("ROMA"), upass, {}, {}).accepted);
}

void TestPasswordStore::legacy_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("upass");
    QTest::addColumn<QDate>("udata");
    QTest::addColumn<QString>("utime");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("right") << "ROMA"
                           << "5349" << kRomaDate << kRomaTime << true;
    QTest::newRow("lower case typed") << "roma"
                                      << "5349" << kRomaDate << kRomaTime << true;
    QTest::newRow("blanks around typed") << "  ROMA "
                                         << "5349" << kRomaDate << kRomaTime << true;
    // The column is compared as a number: " 05349 " loses its blanks and leading zero and is 5349
    // again.
    QTest::newRow("as a number: padded") << "ROMA"
                                         << " 05349 " << kRomaDate << kRomaTime << true;
    QTest::newRow("as a number: zeros") << "ROMA"
                                        << "0005349" << kRomaDate << kRomaTime << true;
    // Same day, month and time, but 1998 instead of 2021: the digest stays 5349.
    QTest::newRow("another year") << "ROMA"
                                  << "5349" << QDate(1998, 9, 23) << kRomaTime << true;
    QTest::newRow("wrong password") << "MILANO"
                                    << "5349" << kRomaDate << kRomaTime << false;
    QTest::newRow("another second") << "ROMA"
                                    << "5349" << kRomaDate << "14:05:10" << false;
    // The numbers must be equal; a neighbour such as 5348 is no match.
    QTest::newRow("off by one") << "ROMA"
                                << "5348" << kRomaDate << kRomaTime << false;
    // "PASSWORD12" on 31-12-2021 at 23:59:59 gives 12409; the legacy digest reads only ten characters.
    QTest::newRow("first ten") << "PASSWORD12XYZ"
                               << "12409" << QDate(2021, 12, 31) << "23:59:59" << true;
    // Not a decimal number: no password matches it.
    QTest::newRow("empty upass") << "ROMA"
                                 << "" << kRomaDate << kRomaTime << false;
    QTest::newRow("letters") << "ROMA"
                             << "ROMA" << kRomaDate << kRomaTime << false;
    QTest::newRow("digits and letters") << "ROMA"
                                        << "53a49" << kRomaDate << kRomaTime << false;
    // Only digits are taken. The sign rules the value out, although its number would be 5349.
    QTest::newRow("signed") << "ROMA"
                            << "+5349" << kRomaDate << kRomaTime << false;
    QTest::newRow("decimal point") << "ROMA"
                                   << "5349.5" << kRomaDate << kRomaTime << false;
    // "$argon2i$" lacks the d of "$argon2id$", so it is not taken for Argon2id, and as it is no
    // decimal number either, nothing matches it.
    QTest::newRow("other Argon2 variant")
        << "ROMA"
        << "$argon2i$v=19$m=4096,t=3,p=1$c2FsdA$aGFzaA" << kRomaDate << kRomaTime << false;
    // The digest of an empty password (579 on 01-01-2000 at 00:00:00) is refused with an empty password.
    QTest::newRow("empty typed") << ""
                                 << "579" << QDate(2000, 1, 1) << "00:00:00" << false;
    // The number would fit the empty text these blanks become, so the refusal comes from the empty
    // password and not from the comparison.
    QTest::newRow("blanks typed") << "   "
                                  << "579" << QDate(2000, 1, 1) << "00:00:00" << false;
}

void TestPasswordStore::legacy() {
    QFETCH(QString, typed);
    QFETCH(QString, upass);
    QFETCH(QDate, udata);
    QFETCH(QString, utime);
    QFETCH(bool, accepted);

    // None of these strings may count as Argon2id, otherwise the row's date and time would be
    // ignored and the legacy comparison never reached.
    QVERIFY(!isArgon2idDigest(upass));
    const PasswordCheck check = checkPassword(typed, upass, udata, utime);
    QCOMPARE(check.accepted, accepted);
    // A right legacy password is always to be stored again in the new form.
    QCOMPARE(check.needsRehash, accepted);
}

// Each row types one text against two strings made from the same setTo, one per scope. The columns
// whole and firstTen hold the answer expected from each.
void TestPasswordStore::scopes_data() {
    QTest::addColumn<QString>("setTo");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<bool>("firstTen");

    QTest::newRow("same") << "PAROLACHIAVE1"
                          << "PAROLACHIAVE1" << true << true;
    QTest::newRow("differs after ten") << "PAROLACHIAVE1"
                                       << "PAROLACHIAVE9" << false << true;
    // PAROLACHIA is exactly ten characters, so the marked form has all it looks at, while the
    // whole form misses "VE1".
    QTest::newRow("first ten only typed") << "PAROLACHIAVE1"
                                          << "PAROLACHIA" << false << true;
    // B stands for A in the tenth place, the last one the marked form reads, so both forms refuse.
    QTest::newRow("differs at ten") << "PAROLACHIAVE1"
                                    << "PAROLACHIBVE1" << false << false;
    QTest::newRow("short, lower case") << "ROMA"
                                       << "roma" << true << true;
    // A password under ten characters is filled up with blanks in the marked form, so the X stands
    // against a blank and is refused rather than ignored.
    QTest::newRow("short, longer typed") << "ROMA"
                                         << "ROMAX" << false << false;
    // Only the single-byte code of each character was known, and the marked form keeps to it.
    QTest::newRow("outside the single-byte set")
        << QStringLiteral("MOSCAЖ") << QStringLiteral("MOSCAЯ") << false << true;
}

void TestPasswordStore::scopes() {
    QFETCH(QString, setTo);
    QFETCH(QString, typed);
    QFETCH(bool, whole);
    QFETCH(bool, firstTen);

    const QString wholeString = hashPassword(setTo, PasswordScope::Whole).value_or(QString());
    const QString firstTenString = hashPassword(setTo, PasswordScope::FirstTen).value_or(QString());
    QVERIFY(!wholeString.startsWith(QLatin1String(kFirstTenMark)));
    QVERIFY(firstTenString.startsWith(QLatin1String(kFirstTenMark) + QStringLiteral("$argon2id$")));
    // The mark in front must not hide the kind: a marked string still counts as Argon2id. An empty
    // string from a failed hash is caught here as well.
    QVERIFY(isArgon2idDigest(wholeString) && isArgon2idDigest(firstTenString));
    // The field upass holds 128 characters.
    QVERIFY(firstTenString.size() <= 128);

    const PasswordCheck w = checkPassword(typed, wholeString, {}, {});
    QCOMPARE(w.accepted, whole);
    const PasswordCheck f = checkPassword(typed, firstTenString, {}, {});
    QCOMPARE(f.accepted, firstTen);
    QVERIFY(!w.needsRehash && !f.needsRehash);
    // The scope is compared only after an accepted check. It tells the caller which scope to pass
    // to hashPassword when the password is stored again.
    if (f.accepted) QCOMPARE(f.scope, PasswordScope::FirstTen);
    if (w.accepted) QCOMPARE(w.scope, PasswordScope::Whole);
}

void TestPasswordStore::legacyDigestIsStoredAgainForItsFirstTen() {
    const QDate day(2021, 12, 31);
    const QString time = QStringLiteral("23:59:59");
    const PasswordCheck legacy = checkPassword(QStringLiteral("PASSWORD12A"), QStringLiteral("12409"), day, time);
    QVERIFY(legacy.accepted && legacy.needsRehash);
    // The legacy number vouches only for PASSWORD12, not for the A typed after it. Stored again as
    // a whole, the A would become part of the password, and the owner typing PASSWORD12 or another
    // ending would be locked out.
    QCOMPARE(legacy.scope, PasswordScope::FirstTen);

    // A marked string made with weaker parameters is stored again, still for the first ten.
    QVERIFY(sodium_init() >= 0);
    char weak[crypto_pwhash_STRBYTES] = {};
    // This is the text a marked string is made of: ROMA plus six blanks, ten single-byte codes in
    // all.
    const QByteArray codes = QByteArrayLiteral("ROMA      ");
    QCOMPARE(crypto_pwhash_str(weak, codes.constData(), codes.size(), crypto_pwhash_OPSLIMIT_MIN,
                               crypto_pwhash_MEMLIMIT_MIN),
             0);
    // The mark is put on by hand because the weak digest comes straight from libsodium and not
    // from hashPassword.
    const QString marked = QLatin1String(kFirstTenMark) + QString::fromLatin1(weak);
    const PasswordCheck right = checkPassword(QStringLiteral("roma"), marked, {}, {});
    QVERIFY(right.accepted && right.needsRehash);
    QCOMPARE(right.scope, PasswordScope::FirstTen);
    QVERIFY(!checkPassword(QStringLiteral("ROMB"), marked, {}, {}).accepted);
    // Without its mark the same string checks the whole typed text, which is not what it was made of.
    QVERIFY(!checkPassword(QStringLiteral("ROMA"), QString::fromLatin1(weak), {}, {}).accepted);
    // A damaged marked string matches nothing.
    QVERIFY(!checkPassword(QStringLiteral("ROMA"), QLatin1String(kFirstTenMark) + QStringLiteral("$argon2id$"), {}, {})
                 .accepted);
    // The mark with no digest behind it must be refused too, not read as something else.
    QVERIFY(!checkPassword(QStringLiteral("ROMA"), QLatin1String(kFirstTenMark), {}, {}).accepted);
}

// The tests need no application object, so the macro writes a main without one. The .moc include
// has to come after the class, because the class is declared in a .cpp file and its meta-object
// code needs the full definition.
QTEST_APPLESS_MAIN(TestPasswordStore)
#include "test_password_store.moc"
