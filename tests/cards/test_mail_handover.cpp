// The hand-over of the e-mail cart to the mail client: the command text and its length limit, the mail link and the
// argument the mail program gets, the draft message as a mail parser we did not write reads it, the error texts
// kept for the diagnostics, and the web site opened in the browser.
#include "cards/cart_recipients.h"
#include "cards/mail_handover.h"
#include "cards/web_link.h"
#include "core/session.h"
#include "infobase/infobase.h"
#include "platform/desktop_mail.h"
#include "support/fake_mail.h"
#include "support/fakes.h"
#include "support/test_prompter.h"
#include "support/workplace.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using namespace zev;

namespace {

const QString kHyphens(87, u'-');
const QString kBodyStart(5, u'\r');

// Reads a message file with Python's own mail parser and reports what it found, as JSON. The file is read as
// UTF-8 (strictly: a byte that is not UTF-8 fails), which is how an internationalised message is read; Python's
// byte parser would keep such headers as undecodable bytes. Python marks every local part beyond ASCII with
// NonASCIILocalPartDefect, which RFC 6532 allows: those are counted apart from the other defects.
const char kParser[] = R"(
import sys, json, email
from email import policy
raw = open(sys.argv[1], 'rb').read()
m = email.message_from_string(raw.decode('utf-8'), policy=policy.default)
out = {'keys': list(m.keys()), 'defects': [type(d).__name__ for d in m.defects], 'utf8local': 0,
       'ascii': all(b < 128 for b in raw)}
for name in m.keys():
    for d in m[name].defects:
        if type(d).__name__ == 'NonASCIILocalPartDefect':
            out['utf8local'] += 1
        else:
            out['defects'].append(name + ':' + type(d).__name__)
h = m['To']
out['to'] = [a.addr_spec for a in h.addresses] if h is not None else []
out['names'] = [a.display_name for a in h.addresses] if h is not None else []
out['groups'] = [g.display_name for g in h.groups if g.display_name] if h is not None else []
out['subject'] = str(m['Subject'])
out['unsent'] = str(m['X-Unsent'])
out['importance'] = str(m['Importance'])
out['type'] = m.get_content_type()
out['body'] = m.get_content()
print(json.dumps(out))
)";

QJsonObject parsedByPython(const QString& file) {
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromLatin1(kParser), file});
    if (!python.waitForStarted(10000) || !python.waitForFinished(30000)) return {{"error", "python3 did not run"}};
    if (python.exitCode() != 0) return {{"error", QString::fromUtf8(python.readAllStandardError())}};
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

QStringList texts(const QJsonValue& array) {
    QStringList out;
    for (const QJsonValue& v : array.toArray())
        out << v.toString();
    return out;
}

struct Handover {
    test::Workplace place;
    Session session;
    TestPrompter prompter;
    FakeShell shell;
    FakeClock clock;
    DesktopMail mail{shell, clock};
    MailDiagnostics diagnostics;

    bool open(int valuta, const QString& signature, const QString& mailexe = {}) {
        if (!place.open()) return false;
        Table* memory = place.infoBase().memory();
        return memory->setValue("valuta", valuta) && memory->setValue("query", signature) &&
               memory->setValue("mailexe", mailexe) && bool(memory->commit());
    }
    bool send(const QString& cart) {
        session.gs_toemaillist = cart;
        return openMailClient(session, place.infoBase(), prompter, mail, diagnostics);
    }
    QString draftFile() const {
        for (const FakeShell::Call& call : shell.calls())
            if (call.kind == FakeShell::Kind::File) return call.target;
        return {};
    }
};

// A file that stands for the mail program: only whether it exists matters to the hand-over.
QString makeProgram(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("msimn"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write("#!/bin/sh\n");
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    return path;
}

} // namespace

class MailHandoverTest : public QObject {
    Q_OBJECT
private slots:
    void commandText();
    void commandOverTheLimitOpensNothing();
    void linkReachesTheProgramAsOneArgument_data();
    void linkReachesTheProgramAsOneArgument();
    void withoutTheProgramTheDesktopGetsTheLink();
    void cartRecipientsTable_data();
    void cartRecipientsTable();
    void leftOutEntriesAreNamed();
    void draftReadByAnotherParser_data();
    void draftReadByAnotherParser();
    void cartWithoutAddressesHandsNothingOver_data();
    void cartWithoutAddressesHandsNothingOver();
    void draftHeadersAreFolded();
    void oldDraftsAreRemoved();
    void emptyCartAndOtherClients();
    void failuresGoToTheDiagnostics();
    void webAddresses_data();
    void webAddresses();
    void webSiteOfTheCard();
};

void MailHandoverTest::commandText() {
    const QString body = kBodyStart + QStringLiteral("Cordiali saluti\rMario Rossi");
    QCOMPARE(outlookExpressCommand(QString::fromLatin1(kOutlookExpressProgram), "a@x.it,b@y.it", " ", body, QString(),
                                   QString()),
             QStringLiteral("\"C:\\Programmi\\Outlook Express\\msimn.exe\" /mailurl:mailto:a@x.it,b@y.it?Subject= "
                            "&Body=%0D%0A%0D%0A%0D%0A%0D%0A%0D%0ACordiali saluti%0D%0AMario Rossi&CC=&BCC="));
    // CC and BCC appear only when they are given.
    QCOMPARE(outlookExpressCommand("p", "a@x.it", "s", "b", std::nullopt, std::nullopt),
             QStringLiteral("\"p\" /mailurl:mailto:a@x.it?Subject=s&Body=b"));
    QCOMPARE(outlookExpressCommand("p", "a@x.it", "s", "b", std::nullopt, QString("c@z.it")),
             QStringLiteral("\"p\" /mailurl:mailto:a@x.it?Subject=s&Body=b&BCC=c@z.it"));
}

void MailHandoverTest::commandOverTheLimitOpensNothing() {
    FakeMail mail;
    const QString program = QString::fromLatin1(kOutlookExpressProgram);
    const QString body = kBodyStart + QStringLiteral("Saluti");
    const qsizetype fixed = outlookExpressCommand(program, QString(), " ", body, QString(), QString()).size();
    // One character over the limit with the signature, as the command text counts it.
    const QString tooLong = QString(kLongestMailCommand + 1 - fixed, u'a');
    QCOMPARE(outlookExpressCommand(program, tooLong, " ", body, QString(), QString()).size(), kLongestMailCommand + 1);
    const QString error = SendViaWinExecOutlookExpress(mail, program, tooLong, " ", body, QString(), QString());
    QCOMPARE(mail.calls(), 0);
    const QStringList lines = error.split(u'\r');
    QCOMPARE(lines.size(), 7);
    QCOMPARE(lines[0], QStringLiteral("Error: 1"));
    QVERIFY(lines[1].startsWith("LineNo: "));
    QCOMPARE(lines[2], QStringLiteral("Message: Mailto command is limited to 32768 bytes"));
    QCOMPARE(lines[3], QStringLiteral("Procedure: SendViaWinExecOutlookExpress"));
    QVERIFY(lines[4].startsWith("Details: "));
    QVERIFY(lines[5].startsWith("StackLevel: "));
    QVERIFY(lines[6].startsWith("LineContents: "));

    // A long list within the limit is handed over.
    const QString longList = QStringList(1000, QStringLiteral("mario.rossi@ente.it")).join(u',');
    QCOMPARE(SendViaWinExecOutlookExpress(mail, program, longList, " ", body, QString(), QString()), QString());
    QCOMPARE(mail.linkCalls().size(), 1);

    // From the card form the user is told why nothing opened.
    Handover h;
    QVERIFY(h.open(1, "Saluti"));
    h.prompter.expect(PromptIcon::Stop, "ATTENZIONE !!!",
                      QStringLiteral("Il messaggio non è stato aperto nel cliente di POSTA ELETTRONICA.\rLa lista "
                                     "supera i 32766 caratteri che il comando accetta: copiarla negli APPUNTI o "
                                     "inviarla un gruppo alla volta."));
    QVERIFY(!h.send(QStringList(2000, QStringLiteral("mario.rossi@ente.it")).join(u',')));
    QVERIFY(h.prompter.verifyDone());
    QVERIFY(h.shell.calls().isEmpty());
    QVERIFY(h.diagnostics.lastError().startsWith("Error: 1\r"));
}

void MailHandoverTest::linkReachesTheProgramAsOneArgument_data() {
    QTest::addColumn<QString>("cart");
    QTest::addColumn<QString>("signature");
    QTest::addColumn<QStringList>("addresses");
    QTest::addColumn<QStringList>("leftOut");
    QTest::newRow("plain") << "a@x.it,b@y.it"
                           << "Saluti" << QStringList{"a@x.it", "b@y.it"} << QStringList{};
    QTest::newRow("mail list") << "Gruppo 1 " + kHyphens + "\ra@x.it, b@y.it\r\r\rGruppo 2 " + kHyphens + "\rc@z.it"
                               << "" << QStringList{"a@x.it", "b@y.it", "c@z.it"} << QStringList{};
    QTest::newRow("quotes and a leading dash")
        << "\"x\" -oProxyCommand=evil@x.it,-flag@x.it"
        << "\" /x \"" << QStringList{"-flag@x.it"} << QStringList{"\"x\" -oProxyCommand=evil@x.it"};
    QTest::newRow("fields in an address")
        << "a@x.it?bcc=evil@x.it&Body=x,b&c?d=e@y.it"
        << "Saluti&BCC=evil@x.it" << QStringList{"b&c?d=e@y.it"} << QStringList{"a@x.it?bcc=evil@x.it&Body=x"};
    QTest::newRow("new lines") << "a@x.it\r\nBcc: evil@x.it"
                               << "Saluti\r\nBcc: evil@x.it\n\"&?" << QStringList{"a@x.it"}
                               << QStringList{"Bcc: evil@x.it"};
    // The mail link carries UTF-8 percent-encoded, and the domain in its ASCII form.
    QTest::newRow("international") << QStringLiteral("nicolò.rossi@comune.it,anna@società.it") << ""
                                   << QStringList{QStringLiteral("nicolò.rossi@comune.it"), "anna@xn--societ-nta.it"}
                                   << QStringList{};
}

void MailHandoverTest::linkReachesTheProgramAsOneArgument() {
    QFETCH(QString, cart);
    QFETCH(QString, signature);
    QFETCH(QStringList, addresses);
    QFETCH(QStringList, leftOut);
    QTemporaryDir dir;
    const QString program = makeProgram(dir);
    QVERIFY(!program.isEmpty());
    Handover h;
    QVERIFY(h.open(1, signature, program));
    if (!leftOut.isEmpty()) h.prompter.expect(PromptIcon::Stop, "ATTENZIONE !!!", leftOutMessage(leftOut));
    QVERIFY(h.send(cart));
    QVERIFY(h.prompter.verifyDone());
    QCOMPARE(h.diagnostics.lastError(), QString());

    QCOMPARE(h.shell.calls().size(), 1);
    const FakeShell::Call call = h.shell.calls().first();
    QCOMPARE(call.kind, FakeShell::Kind::Program);
    QCOMPARE(call.target, program);
    QCOMPARE(call.arguments.size(), 1);
    const QString argument = call.arguments.first();
    QVERIFY(argument.startsWith("/mailurl:mailto:"));
    for (QChar c : argument)
        QVERIFY2(c.unicode() > 0x20 && c.unicode() < 0x7f && c != u'"', qPrintable(argument));

    // The link says exactly what the cart and the signature hold, in its four fields and no other.
    const QUrl link = QUrl::fromEncoded(argument.mid(9).toLatin1(), QUrl::StrictMode);
    QVERIFY(link.isValid());
    QCOMPARE(link.scheme(), QStringLiteral("mailto"));
    QStringList decoded;
    for (const QString& a : link.path(QUrl::FullyEncoded).split(u','))
        decoded << QUrl::fromPercentEncoding(a.toLatin1());
    QCOMPARE(decoded, addresses);
    const QUrlQuery query(link);
    QStringList keys;
    for (const auto& item : query.queryItems())
        keys << item.first;
    QCOMPARE(keys, (QStringList{"Subject", "Body", "CC", "BCC"}));
    QCOMPARE(query.queryItemValue("Subject", QUrl::FullyDecoded), QStringLiteral(" "));
    QString body = QStringLiteral("\r\n\r\n\r\n\r\n\r\n") + signature.trimmed();
    body.replace("\r\n", "\n").replace(u'\r', u'\n').replace("\n", "\r\n");
    QCOMPARE(query.queryItemValue("Body", QUrl::FullyDecoded), body);
    QCOMPARE(query.queryItemValue("CC"), QString());
    QCOMPARE(query.queryItemValue("BCC"), QString());
}

void MailHandoverTest::withoutTheProgramTheDesktopGetsTheLink() {
    Handover h;
    QVERIFY(h.open(1, "Saluti", h.place.root() + "no-such-program.exe"));
    QVERIFY(h.send("a@x.it,b&c@y.it"));
    QCOMPARE(h.shell.calls().size(), 1);
    QCOMPARE(h.shell.calls().first().kind, FakeShell::Kind::Url);
    const QUrl link(h.shell.calls().first().target);
    QCOMPARE(link.scheme(), QStringLiteral("mailto"));
    QCOMPARE(QUrlQuery(link).queryItems().size(), 4);
    QCOMPARE(QUrlQuery(link).queryItemValue("Body", QUrl::FullyDecoded), QStringLiteral("\r\n\r\n\r\n\r\n\r\nSaluti"));

    // A desktop without a mail handler: the user is told, the error text is kept.
    h.shell.setAnswer(false);
    h.prompter.expect(
        PromptIcon::Stop, "ATTENZIONE !!!",
        QStringLiteral(
            "Il messaggio non è stato aperto nel cliente di POSTA ELETTRONICA.\r"
            "Il programma di posta non si avvia: controllare \"Programma eMail\" in Stazione di Lavoro ..."));
    QVERIFY(!h.send("a@x.it"));
    QVERIFY(h.diagnostics.lastError().startsWith("Error: 2\r"));
    QVERIFY(h.prompter.verifyDone());
}

void MailHandoverTest::cartRecipientsTable_data() {
    QTest::addColumn<QString>("cart");
    QTest::addColumn<QStringList>("addresses");
    QTest::addColumn<QStringList>("leftOut");
    const QString groupOne = "Gruppo 1 " + kHyphens;

    QTest::newRow("plain") << "a@x.it,b@y.it" << QStringList{"a@x.it", "b@y.it"} << QStringList{};
    QTest::newRow("same address twice") << "a@x.it,a@x.it" << QStringList{"a@x.it", "a@x.it"} << QStringList{};
    QTest::newRow("mail list, header lines left out")
        << groupOne + "\ra@x.it, b@y.it\r\r\rGruppo 2 " + kHyphens + "\rc@z.it,d@w.it"
        << QStringList{"a@x.it", "b@y.it", "c@z.it", "d@w.it"} << QStringList{};
    QTest::newRow("address added to an empty mail list")
        << groupOne + ",a@x.it" << QStringList{"a@x.it"} << QStringList{};
    QTest::newRow("header lines only") << groupOne + "\r\r\rGruppo 2 " + kHyphens << QStringList{} << QStringList{};
    QTest::newRow("line breaks of every kind")
        << "a@x.it\r\nb@y.it\nc@z.it\rd@w.it" << QStringList{"a@x.it", "b@y.it", "c@z.it", "d@w.it"} << QStringList{};
    QTest::newRow("UTF-8 local part") << QStringLiteral("nicolò.rossi@comune.it")
                                      << QStringList{QStringLiteral("nicolò.rossi@comune.it")} << QStringList{};
    QTest::newRow("UTF-8 everywhere") << QStringLiteral("δοκιμή@παράδειγμα.δοκιμή")
                                      << QStringList{QStringLiteral("δοκιμή@παράδειγμα.δοκιμή")} << QStringList{};
    QTest::newRow("international domain")
        << QStringLiteral("anna@società.it") << QStringList{QStringLiteral("anna@società.it")} << QStringList{};
    QTest::newRow("slash between two") << "info@ente.it / segreteria@ente.it"
                                       << QStringList{"info@ente.it", "segreteria@ente.it"} << QStringList{};
    QTest::newRow("slash without blanks")
        << "info@ente.it/segreteria@ente.it" << QStringList{"info@ente.it", "segreteria@ente.it"} << QStringList{};
    // "/" may stand inside an address: a whole address is never split.
    QTest::newRow("slash inside an address") << "uff/prot@ente.it" << QStringList{"uff/prot@ente.it"} << QStringList{};
    QTest::newRow("semicolons and blanks")
        << "a@x.it; b@y.it  c@z.it\td@w.it" << QStringList{"a@x.it", "b@y.it", "c@z.it", "d@w.it"} << QStringList{};
    QTest::newRow("name with its address")
        << "Mario Rossi <mario.rossi@ente.it>" << QStringList{"Mario Rossi <mario.rossi@ente.it>"} << QStringList{};
    // Part of such an entry may be the address of somebody else: the entry is left out whole.
    QTest::newRow("blank inside an address")
        << "mario rossi@ente.it" << QStringList{} << QStringList{"mario rossi@ente.it"};
    QTest::newRow("the three entries of the report")
        << QStringLiteral("nicolò.rossi@comune.it,info@ente.it / segreteria@ente.it,mario rossi@ente.it")
        << QStringList{QStringLiteral("nicolò.rossi@comune.it"), "info@ente.it", "segreteria@ente.it"}
        << QStringList{"mario rossi@ente.it"};
    QTest::newRow("no domain") << "mario.rossi,b@y.it" << QStringList{"b@y.it"} << QStringList{"mario.rossi"};
    QTest::newRow("two at signs") << "a@b@x.it" << QStringList{} << QStringList{"a@b@x.it"};
    QTest::newRow("dots") << ".a@x.it,a..b@x.it,a.@x.it" << QStringList{}
                          << QStringList{".a@x.it", "a..b@x.it", "a.@x.it"};
    QTest::newRow("bad domain") << "a@-x.it,a@x..it,a@" << QStringList{} << QStringList{"a@-x.it", "a@x..it", "a@"};
    QTest::newRow("open quote") << "\"a@x.it" << QStringList{} << QStringList{"\"a@x.it"};
    QTest::newRow("open angle") << "Mario <a@x.it" << QStringList{} << QStringList{"Mario <a@x.it"};
    QTest::newRow("header on a new line")
        << "a@x.it\r\nBcc: evil@x.it" << QStringList{"a@x.it"} << QStringList{"Bcc: evil@x.it"};
    QTest::newRow("invisible character") << QStringLiteral("a\u200B@x.it") << QStringList{}
                                         << QStringList{QStringLiteral("a\u200B@x.it")};
    QTest::newRow("no-break space") << QStringLiteral("a\u00A0b@x.it") << QStringList{}
                                    << QStringList{QStringLiteral("a\u00A0b@x.it")};
    QTest::newRow("local part over 64 bytes")
        << QString(33, QChar(0xE8)) + "@x.it" << QStringList{} << QStringList{QString(33, QChar(0xE8)) + "@x.it"};
    QTest::newRow("local part of 64 bytes")
        << QString(32, QChar(0xE8)) + "@x.it" << QStringList{QString(32, QChar(0xE8)) + "@x.it"} << QStringList{};
}

void MailHandoverTest::cartRecipientsTable() {
    QFETCH(QString, cart);
    QFETCH(QStringList, addresses);
    QFETCH(QStringList, leftOut);
    const CartRecipients recipients = cartRecipients(cart);
    QCOMPARE(recipients.addresses, addresses);
    QCOMPARE(recipients.leftOut, leftOut);
}

void MailHandoverTest::leftOutEntriesAreNamed() {
    QCOMPARE(leftOutMessage({"mario rossi@ente.it", "mario.rossi"}),
             QStringLiteral("Queste voci della LISTA dei DESTINATARI non sono indirizzi e-mail e sono state escluse "
                            "dal messaggio:\rmario rossi@ente.it\rmario.rossi"));
    // A long list is named in part, and each entry on one line of a readable width.
    QStringList many;
    for (int i = 0; i < 12; ++i)
        many << QStringLiteral("voce %1").arg(i);
    many[0] = QString(100, u'x') + "\r\nBcc: y";
    const QStringList lines = noAddressMessage(many).split(u'\r');
    QCOMPARE(lines.size(), 12);
    QCOMPARE(lines[0], QStringLiteral("La LISTA dei DESTINATARI non contiene indirizzi e-mail:"));
    QCOMPARE(lines[1], QString(60, u'x') + "...");
    QCOMPARE(lines[10], QStringLiteral("voce 9"));
    QCOMPARE(lines[11], QStringLiteral("... e altre 2 voci."));
}

void MailHandoverTest::draftReadByAnotherParser_data() {
    QTest::addColumn<QString>("cart");
    QTest::addColumn<QString>("signature");
    QTest::addColumn<QStringList>("addresses");
    QTest::addColumn<QStringList>("leftOut");
    QTest::newRow("addresses") << "a@x.it,b@y.it"
                               << "Cordiali saluti\nMario Rossi" << QStringList{"a@x.it", "b@y.it"} << QStringList{};
    QTest::newRow("mail list with an added address")
        << "Gruppo 1 " + kHyphens + "\ra@x.it, b@y.it\r\r\rGruppo 2 " + kHyphens + "\rc@z.it,d@w.it"
        << "" << QStringList{"a@x.it", "b@y.it", "c@z.it", "d@w.it"} << QStringList{};
    QTest::newRow("hostile signature") << "a@x.it"
                                       << "Saluti\r\nBcc: evil@x.it\r\n\r\nTo: evil@x.it\n.\n=3D é"
                                       << QStringList{"a@x.it"} << QStringList{};
    QTest::newRow("characters of an address")
        << "o'neil+news@x.it,-flag@x.it,a&b?c@x.it"
        << "Saluti" << QStringList{"o'neil+news@x.it", "-flag@x.it", "a&b?c@x.it"} << QStringList{};
    QTest::newRow("international domain") << "anna@società.it"
                                          << "" << QStringList{"anna@xn--societ-nta.it"} << QStringList{};
    QTest::newRow("UTF-8 local parts") << QStringLiteral("nicolò.rossi@comune.it,δοκιμή@παράδειγμα.δοκιμή") << "Saluti"
                                       << QStringList{QStringLiteral("nicolò.rossi@comune.it"),
                                                      QStringLiteral("δοκιμή@xn--hxajbheg2az3al.xn--jxalpdlp")}
                                       << QStringList{};
    QTest::newRow("the three entries of the report")
        << QStringLiteral("nicolò.rossi@comune.it,info@ente.it / segreteria@ente.it,mario rossi@ente.it") << "Saluti"
        << QStringList{QStringLiteral("nicolò.rossi@comune.it"), "info@ente.it", "segreteria@ente.it"}
        << QStringList{"mario rossi@ente.it"};
    QTest::newRow("hostile entries") << "b@y.it,a@x.it\r\nBcc: evil@x.it,\"c@x.it,Mario <d@x.it"
                                     << "Saluti" << QStringList{"b@y.it", "a@x.it"}
                                     << QStringList{"Bcc: evil@x.it", "\"c@x.it", "Mario <d@x.it"};
}

void MailHandoverTest::draftReadByAnotherParser() {
    QFETCH(QString, cart);
    QFETCH(QString, signature);
    QFETCH(QStringList, addresses);
    QFETCH(QStringList, leftOut);
    Handover h;
    QVERIFY(h.open(2, signature));
    if (!leftOut.isEmpty()) h.prompter.expect(PromptIcon::Stop, "ATTENZIONE !!!", leftOutMessage(leftOut));
    QVERIFY(h.send(cart));
    QVERIFY(h.prompter.verifyDone());
    QCOMPARE(h.diagnostics.lastError(), QString());
    const QString file = h.draftFile();
    QVERIFY(file.startsWith(QDir::cleanPath(h.place.programFolder() + "cache")));

    const QJsonObject parsed = parsedByPython(file);
    QVERIFY2(!parsed.contains("error"), qPrintable(parsed.value("error").toString()));
    QCOMPARE(parsed.value("defects").toArray(), QJsonArray());
    QCOMPARE(texts(parsed.value("to")), addresses);
    QCOMPARE(texts(parsed.value("groups")), QStringList());
    // Headers beyond ASCII only where an address needs them.
    int wide = 0;
    for (const QString& a : addresses)
        wide += a.section(u'@', 0, 0).toUtf8().size() != a.section(u'@', 0, 0).size() ? 1 : 0;
    QCOMPARE(parsed.value("utf8local").toInt(), wide);
    QCOMPARE(parsed.value("ascii").toBool(), wide == 0);
    QCOMPARE(texts(parsed.value("keys")), (QStringList{"X-Unsent", "To", "Subject", "Importance", "X-Priority",
                                                       "MIME-Version", "Content-Type", "Content-Transfer-Encoding"}));
    QCOMPARE(parsed.value("unsent").toString(), QStringLiteral("1"));
    QCOMPARE(parsed.value("importance").toString(), QStringLiteral("high"));
    QCOMPARE(parsed.value("subject").toString(), QString());
    QCOMPARE(parsed.value("type").toString(), QStringLiteral("text/plain"));
    // The parser keeps the message's CR LF line breaks.
    QString body = QStringLiteral("\n\n\n\n\n") + signature.trimmed() + u'\n';
    body.replace("\r\n", "\n").replace(u'\r', u'\n');
    QCOMPARE(parsed.value("body").toString().replace("\r\n", "\n"), body);
}

void MailHandoverTest::cartWithoutAddressesHandsNothingOver_data() {
    QTest::addColumn<int>("valuta");
    QTest::newRow("mail link") << 1;
    QTest::newRow("draft") << 2;
}

void MailHandoverTest::cartWithoutAddressesHandsNothingOver() {
    QFETCH(int, valuta);
    QTemporaryDir dir;
    Handover h;
    QVERIFY(h.open(valuta, "Saluti", makeProgram(dir)));
    h.prompter.expect(PromptIcon::Stop, "ATTENZIONE !!!",
                      QStringLiteral("La LISTA dei DESTINATARI non contiene indirizzi e-mail:\rmario rossi@ente.it\r"
                                     "mario.rossi"));
    QVERIFY(!h.send("Gruppo 1 " + kHyphens + "\rmario rossi@ente.it, mario.rossi"));
    // A mail list without addresses is an empty list of recipients.
    h.prompter.expect(PromptIcon::Stop, "ATTENZIONE !!!", "La LISTA dei DESTINATARI è vuota!");
    QVERIFY(!h.send("Gruppo 1 " + kHyphens + "\r"));
    QVERIFY(h.prompter.verifyDone());
    QVERIFY(h.shell.calls().isEmpty());
    QVERIFY(QDir(h.place.programFolder() + "cache").entryList({"*.eml"}, QDir::Files).isEmpty());
    QCOMPARE(h.diagnostics.failures(), 0);
}

void MailHandoverTest::draftHeadersAreFolded() {
    DraftMessage message;
    QStringList many;
    for (int i = 0; i < 40; ++i)
        many << QStringLiteral("utente.numero%1@ente-pubblico.it").arg(i);
    message.to = many + QStringList{"Dellò \"Zio\" Mario <z@x.it>", "\"Rossi, Jr.\" <r@x.it>",
                                    QStringLiteral("Nicolò <nicolò.rossi@comune.it>")};
    message.subject = QStringLiteral("Invito all'evento di fine anno è\r\nBcc: evil@x.it ");
    message.body = "Saluti";
    const DraftBytes draft = draftMessageBytes(message);
    QVERIFY(draft.result.ok());
    const QList<QByteArray> lines = draft.bytes.split('\n');
    for (const QByteArray& line : lines) {
        QVERIFY2(line.size() <= 79, line.constData()); // 78 and the carriage return
        QVERIFY(!line.startsWith("Bcc"));
    }

    QTemporaryDir dir;
    QFile file(dir.filePath("draft.eml"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(draft.bytes);
    file.close();
    const QJsonObject parsed = parsedByPython(file.fileName());
    QVERIFY2(!parsed.contains("error"), qPrintable(parsed.value("error").toString()));
    QCOMPARE(parsed.value("defects").toArray(), QJsonArray());
    QCOMPARE(parsed.value("utf8local").toInt(), 1);
    const QStringList to = texts(parsed.value("to"));
    QCOMPARE(to.size(), 43);
    QCOMPARE(to.first(), QStringLiteral("utente.numero0@ente-pubblico.it"));
    QCOMPARE(to.last(), QStringLiteral("nicolò.rossi@comune.it"));
    const QStringList names = texts(parsed.value("names"));
    QCOMPARE(names[40], QStringLiteral("Dellò \"Zio\" Mario"));
    QCOMPARE(names[41], QStringLiteral("Rossi, Jr."));
    QCOMPARE(names[42], QStringLiteral("Nicolò"));
    QCOMPARE(parsed.value("subject").toString(), QStringLiteral("Invito all'evento di fine anno è  Bcc: evil@x.it "));
    QCOMPARE(parsed.value("importance").toString(), QStringLiteral("normal"));
}

void MailHandoverTest::oldDraftsAreRemoved() {
    Handover h;
    QVERIFY(h.open(2, "Saluti"));
    const QString cache = h.place.programFolder() + "cache/";
    auto writeDraft = [&](const QString& name, const QDateTime& when) {
        QFile file(cache + name);
        if (!file.open(QIODevice::WriteOnly)) return false;
        file.write("X-Unsent: 1\r\n\r\n");
        file.flush();
        return file.setFileTime(when, QFileDevice::FileModificationTime);
    };
    QVERIFY(writeDraft("zev-messaggio-old.eml", h.clock.now().addDays(-3)));
    QVERIFY(writeDraft("zev-messaggio-new.eml", h.clock.now().addSecs(-3600)));
    QVERIFY(writeDraft("lettera.eml", h.clock.now().addDays(-30)));
    QVERIFY(h.send("a@x.it"));
    QVERIFY(!QFile::exists(cache + "zev-messaggio-old.eml"));
    QVERIFY(QFile::exists(cache + "zev-messaggio-new.eml"));
    QVERIFY(QFile::exists(cache + "lettera.eml"));
    QVERIFY(QFile::exists(h.draftFile()));
}

void MailHandoverTest::emptyCartAndOtherClients() {
    test::Workplace place;
    QVERIFY(place.open());
    Session session;
    TestPrompter prompter;
    FakeMail mail;
    MailDiagnostics diagnostics;
    Table* memory = place.infoBase().memory();
    QVERIFY(memory->setValue("valuta", 2) && memory->commit());

    session.gs_toemaillist = "   ";
    prompter.expect(PromptIcon::Stop, "ATTENZIONE !!!", "La LISTA dei DESTINATARI è vuota!");
    QVERIFY(!openMailClient(session, place.infoBase(), prompter, mail, diagnostics));
    QCOMPARE(mail.calls(), 0);

    // Neither client chosen: nothing happens.
    session.gs_toemaillist = "a@x.it";
    for (int valuta : {0, 3}) {
        QVERIFY(memory->setValue("valuta", valuta) && memory->commit());
        QVERIFY(!openMailClient(session, place.infoBase(), prompter, mail, diagnostics));
    }
    QCOMPARE(mail.calls(), 0);
    QCOMPARE(diagnostics.failures(), 0);
    QVERIFY(prompter.verifyDone());

    // With Outlook the message is high, plain text, without subject or copies, and the whole cart its recipients.
    QVERIFY(memory->setValue("valuta", 2) && memory->setValue("query", "  Mario\r\n") && memory->commit());
    session.gs_toemaillist = " Gruppo 1 " + kHyphens + "\ra@x.it, b@y.it,c@z.it ";
    QVERIFY(openMailClient(session, place.infoBase(), prompter, mail, diagnostics));
    QCOMPARE(mail.draftCalls().size(), 1);
    const DraftMessage draft = mail.draftCalls().first().message;
    QCOMPARE(draft.to, (QStringList{"a@x.it", "b@y.it", "c@z.it"}));
    QVERIFY(draft.cc.isEmpty() && draft.bcc.isEmpty());
    QCOMPARE(draft.subject, QString());
    QCOMPARE(draft.body, kBodyStart + "Mario");
    QCOMPARE(draft.importance, 2);
    QVERIFY(!draft.html);
}

void MailHandoverTest::failuresGoToTheDiagnostics() {
    FakeMail mail;
    mail.setAnswer(MailResult::failure(MailError::NotOpened, "The desktop has no program for mail files", "/x.eml"));
    const QString error = SendViaOutlook(mail, "/tmp", OutlookMessage{"a@x.it", {}, "b", {}, {}, false, 2});
    QCOMPARE(error.split(u'\r'),
             (QStringList{"Error: 6", "LineNo: 3", "Message: The desktop has no program for mail files",
                          "Procedure: SendViaOutlook", "Details: /x.eml", "StackLevel: 1",
                          "LineContents: display the new message"}));

    // The draft writer never puts into a header what is not an address, whoever calls it.
    DraftMessage hostile;
    hostile.to = QStringList{"a@x.it", "b@x.it\r\nBcc: evil@x.it"};
    const DraftBytes refused = draftMessageBytes(hostile);
    QCOMPARE(refused.result.error, MailError::BadRecipient);
    QCOMPARE(refused.result.details, QStringLiteral("b@x.it\r\nBcc: evil@x.it"));
    QVERIFY(refused.bytes.isEmpty());

    // An importance the message cannot have is refused before anything is written.
    FakeShell shell;
    FakeClock clock;
    DesktopMail desktop(shell, clock);
    QTemporaryDir dir;
    QVERIFY(SendViaOutlook(desktop, dir.path(), OutlookMessage{"a@x.it", {}, "b", {}, {}, false, 5})
                .startsWith("Error: 7\r"));
    QVERIFY(shell.calls().isEmpty());

    Handover h;
    QVERIFY(h.open(2, "Saluti"));
    h.shell.setAnswer(false);
    h.prompter.expect(PromptIcon::Stop, "ATTENZIONE !!!",
                      QStringLiteral("Il messaggio non è stato aperto nel cliente di POSTA ELETTRONICA.\r"
                                     "Nessun programma di questa Stazione di Lavoro apre i messaggi di posta (.eml)."));
    QVERIFY(!h.send("a@x.it"));
    QVERIFY(h.diagnostics.lastError().startsWith("Error: 6\r"));
    QCOMPARE(h.diagnostics.failures(), 1);
    // The draft nobody can open is not left behind.
    QVERIFY(QDir(h.place.programFolder() + "cache").entryList({"*.eml"}, QDir::Files).isEmpty());
    QVERIFY(h.prompter.verifyDone());
}

void MailHandoverTest::webAddresses_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("opened");
    QTest::newRow("bare host") << "www.ente.it"
                               << "http://www.ente.it";
    QTest::newRow("blanks") << "  www.ente.it/pagina  "
                            << "http://www.ente.it/pagina";
    QTest::newRow("with http") << "http://www.ente.it/a?b=c"
                               << "http://www.ente.it/a?b=c";
    QTest::newRow("with https in capitals") << "HTTPS://www.ente.it"
                                            << "https://www.ente.it";
    QTest::newRow("another scheme") << "mailto:mario@ente.it"
                                    << "http://mailto:mario@ente.it";
}

void MailHandoverTest::webAddresses() {
    QFETCH(QString, stored);
    QFETCH(QString, opened);
    QCOMPARE(webAddress(stored), QUrl(opened, QUrl::TolerantMode));
    QCOMPARE(webAddress(stored).scheme(), QUrl(opened).scheme());
}

void MailHandoverTest::webSiteOfTheCard() {
    test::Workplace place;
    QVERIFY(place.open());
    TestPrompter prompter;
    FakeShell shell;
    MailDiagnostics diagnostics;
    place.addCard({{"cognome", "ROSSI"}, {"website", "   "}});
    prompter.expect(PromptIcon::Stop, "ATTENZIONE !!!", "Il sito web non è specificato.");
    QCOMPARE(openCardWebSite(place.cards(), prompter, shell, diagnostics), kNoAddress);
    QVERIFY(shell.calls().isEmpty());
    QCOMPARE(GoToURL(shell, "  "), kNoAddress);

    QVERIFY(place.cards().setValue("website", " http://www.ente.it "));
    QCOMPARE(openCardWebSite(place.cards(), prompter, shell, diagnostics), kOpened);
    QCOMPARE(shell.calls().size(), 1);
    QCOMPARE(shell.calls().first().kind, FakeShell::Kind::Url);
    QCOMPARE(shell.calls().first().target, QStringLiteral("http://www.ente.it"));

    shell.setAnswer(false);
    QCOMPARE(openCardWebSite(place.cards(), prompter, shell, diagnostics), kNotOpened);
    QVERIFY(diagnostics.lastError().contains("\rProcedure: GoToURL\r"));
    QVERIFY(prompter.verifyDone());

    const ApiEnv env = GetAPIEnv(shell);
    QCOMPARE(env.shell, &shell);
    QVERIFY(env.action.isEmpty() && env.fileName.isEmpty() && env.parameters.isEmpty() && env.folder.isEmpty());
}

QTEST_GUILESS_MAIN(MailHandoverTest)
#include "test_mail_handover.moc"
