// The files an import reads, made here as other programs make them: CSV in UTF-8 with and without its mark and
// in Windows-1252, parted by ';', ',' or tab; vCards 2.1 with quoted-printable text and soft line breaks, 3.0
// and 4.0 with folded lines and escapes; an .xlsx written by openpyxl and an .xls of the Excel 5.0 kind.
#include "importing/import_source.h"
#include "importing/text_encoding.h"
#include "printing/biff5_writer.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace zev;
using namespace zev::importing;

namespace {

// Gives back the path even when the file could not be written; the test then fails on reading it.
// The file goes when dir is destroyed, so dir has to outlive the reading.
QString write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    return path;
}

// From U+00A0 to U+00FF the code of a character is also its byte in Windows-1252, so "à", U+00E0,
// becomes E0 by the plain cast. The euro sign and the apostrophe lie outside that range and are
// set by hand.
QByteArray cp1252(const QString& text) {
    QByteArray out;
    for (const QChar c : text) {
        // Enough for the test texts: Latin-1 letters, the euro sign and the typographic apostrophe.
        if (c == QChar(0x20AC)) out += '\x80';
        else if (c == QChar(0x2019)) out += '\x92';
        else out += char(c.unicode());
    }
    return out;
}

} // namespace

// The tests build the bytes of a file, pass them to a reader and compare the ImportSource that
// comes back. Whatever the format, it has the same shape: headings, rows of text values, and for
// each row the line where it starts in the file.
class TestImportFiles : public QObject {
    Q_OBJECT

private slots:
    // One text in three guises, so a single set of expected values serves all of them. No field
    // holds a ';', a ',' or a tab, so the replacements touch the separators and nothing else.
    void csvEncodingsAndSeparators_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("separator");
        const QString text = QStringLiteral("Cognome;Nome;Città\r\nD'ALÒ;Nicolò;Forlì\r\nDe Santis;Renée;Ancona € 2\r\n");
        // The three bytes of the mark must be reported in the encoding and cut from the text, or
        // the first heading would no longer equal "Cognome".
        QTest::newRow("UTF-8 with its mark, ;") << QByteArray("\xEF\xBB\xBF" + text.toUtf8()) << "UTF-8 con BOM" << ";";
        QTest::newRow("UTF-8, ,") << QString(text).replace(QLatin1Char(';'), QLatin1Char(',')).toUtf8() << "UTF-8" << ",";
        // In these bytes "à" is a lone E0 and the euro sign a lone 80. Neither is valid UTF-8,
        // which is what leads the reader to Windows-1252.
        QTest::newRow("Windows-1252, tab") << cp1252(QString(text).replace(QLatin1Char(';'), QLatin1Char('\t')))
                                          << "Windows-1252" << "\t";
    }
    void csvEncodingsAndSeparators() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, encoding);
        QFETCH(QString, separator);
        const ImportSource s = readCsv(bytes);
        QVERIFY2(s.ok(), qPrintable(s.error));
        QCOMPARE(s.encoding, encoding);
        QCOMPARE(QString(s.separator), separator);
        QCOMPARE(s.headings, (QStringList{"Cognome", "Nome", "Città"}));
        QCOMPARE(s.rows.size(), 2);
        QCOMPARE(s.rows[0].values, (QStringList{"D'ALÒ", "Nicolò", "Forlì"}));
        QCOMPARE(s.rows[1].values, (QStringList{"De Santis", "Renée", "Ancona € 2"}));
        QCOMPARE(s.rows[1].line, 3);
    }

    void csvQuotedFieldsKeepSeparatorsQuotesAndLineBreaks() {
        // Commas inside quotes must not win the separator over the ';' that parts every line the same way.
        const QByteArray bytes = "Cognome;Indirizzo;Note\n"
                                 "ROSSI;\"Via Roma, 1\";\"disse \"\"sì\"\"\"\n"
                                 "\n"
                                 "BIANCHI;\"Piazza Duomo 3,\nscala B\";ultima\n"
                                 "VERDI;;\n";
        const ImportSource s = readCsv(bytes);
        QCOMPARE(QString(s.separator), QStringLiteral(";"));
        // The blank line after ROSSI makes no row, though it still counts as a line.
        QCOMPARE(s.rows.size(), 3);
        // Inside quotes a doubled quote stands for one, and the comma stays part of the address.
        QCOMPARE(s.rows[0].values, (QStringList{"ROSSI", "Via Roma, 1", "disse \"sì\""}));
        QCOMPARE(s.rows[1].values, (QStringList{"BIANCHI", "Piazza Duomo 3,\nscala B", "ultima"}));
        QCOMPARE(s.rows[1].line, 4);
        QCOMPARE(s.rows[2].line, 6); // after the line break inside the quotes
        // Empty fields at the end of a line are kept, so the row is as wide as the headings.
        QCOMPARE(s.rows[2].values, (QStringList{"VERDI", "", ""}));
    }

    void windows1252IsTakenOnlyWhenTheBytesAreNoUtf8() {
        // "Ã¨" is what "è" in UTF-8 looks like read as Windows-1252: valid UTF-8 must never be read that way.
        QCOMPARE(decodeText(QStringLiteral("perché").toUtf8()).text, QStringLiteral("perché"));
        // Here "é" is the byte E9 followed by a blank. In UTF-8 E9 opens a sequence of three
        // bytes, so the text cannot be UTF-8 and is read as Windows-1252.
        QCOMPARE(decodeText(cp1252(QStringLiteral("perché l’euro €"))).text, QStringLiteral("perché l’euro €"));
    }

    void vcard21QuotedPrintableAndSoftLineBreaks() {
        QTemporaryDir dir;
        // The first card declares UTF-8 and the second Windows-1252, each on the property itself,
        // so the character set has to be taken line by line and not once for the file. The second
        // also names QUOTED-PRINTABLE without "ENCODING=", a short form that version 2.1 allows.
        const QByteArray card =
            "BEGIN:VCARD\r\n"
            "VERSION:2.1\r\n"
            "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:D'AL=C3=92;Nicol=C3=B2;;Dott.\r\n"
            "ORG;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Prefettura di Forl=C3=AC;Ufficio di Gabinetto\r\n"
            "NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Prima riga=0D=0Aseconda riga che continua do=\r\n"
            "po la piega\r\n"
            "TEL;WORK;VOICE:0543 111222\r\n"
            "TEL;CELL:333 4445566\r\n"
            "EMAIL;PREF;INTERNET:nicolo.dalo@example.it\r\n"
            "ADR;WORK;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:;;Piazza Ordelaffi 1;Forl=C3=AC;FC;47121;Italia\r\n"
            "END:VCARD\r\n"
            "BEGIN:VCARD\r\n"
            "VERSION:2.1\r\n"
            "N;CHARSET=WINDOWS-1252;QUOTED-PRINTABLE:Citt=E0;Ren=E9e\r\n"
            "END:VCARD\r\n";
        const ImportSource s = readImportFile(write(dir, QStringLiteral("rubrica.vcf"), card));
        QVERIFY2(s.ok(), qPrintable(s.error));
        QCOMPARE(s.kind, SourceKind::VCard);
        QCOMPARE(s.rows.size(), 2);
        // For vCards the headings are the names of the card fields, so a value is looked up by
        // field name and not by its position in the card.
        const auto v = [&s](int row, const char* field) { return s.value(s.rows[row], int(s.headings.indexOf(QLatin1String(field)))); };
        QCOMPARE(v(0, "cognome"), QStringLiteral("D'ALÒ"));
        QCOMPARE(v(0, "nome"), QStringLiteral("Nicolò"));
        // The parts of N are surname, first name, further names, prefix and suffix. The empty
        // third part must be counted, or "Dott." would not be found as the title.
        QCOMPARE(v(0, "titolo"), QStringLiteral("Dott."));
        QCOMPARE(v(0, "ente"), QStringLiteral("Prefettura di Forlì"));
        QCOMPARE(v(0, "ufficio"), QStringLiteral("Ufficio di Gabinetto"));
        // Two kinds of line break meet here. The encoded =0D=0A belongs to the text and stays as
        // CR LF, while the '=' at the end of a line merely folds it and goes away, so "do" and
        // "po" join to "dopo".
        QCOMPARE(v(0, "note"), QStringLiteral("Prima riga\r\nseconda riga che continua dopo la piega"));
        QCOMPARE(v(0, "teluff"), QStringLiteral("0543 111222"));
        QCOMPARE(v(0, "cell"), QStringLiteral("333 4445566"));
        QCOMPARE(v(0, "email"), QStringLiteral("nicolo.dalo@example.it"));
        // ADR begins with two empty parts, the post box and the address supplement; the street is
        // the third. The province "FC" stands between the city and the postal code and must not
        // shift them.
        QCOMPARE(v(0, "indirizzo"), QStringLiteral("Piazza Ordelaffi 1"));
        QCOMPARE(v(0, "citta"), QStringLiteral("Forlì"));
        QCOMPARE(v(0, "cap"), QStringLiteral("47121"));
        QCOMPARE(v(0, "paese"), QStringLiteral("Italia"));
        QCOMPARE(v(1, "cognome"), QStringLiteral("Città"));
        QCOMPARE(v(1, "nome"), QStringLiteral("Renée"));
        QCOMPARE(s.rows[1].line, 12);
    }

    void vcard30And40FoldedLinesAndEscapes() {
        // A fold may fall inside a character of several bytes: the lines are joined before the text is read.
        const QByteArray ne = QStringLiteral("ò").toUtf8();
        // The line is cut between the two bytes of "ò", with a line end and a blank put in.
        // Decoding each line before joining them would spoil the letter and give something other
        // than "Dalò".
        const QByteArray card = "BEGIN:VCARD\nVERSION:3.0\nN:Dal" + ne.left(1) + "\n " + ne.mid(1) +
                                ";Anna Maria;;;\nFN:Anna Maria Dalò\n"
                                "ORG:Comune di Bari\\, Servizio Cerimoniale;Segreteria\n"
                                "NOTE:una\\nnota\\; con\\\\ escape\n"
                                "item1.EMAIL;TYPE=INTERNET:anna@example.it\nEND:VCARD\n"
                                "BEGIN:VCARD\nVERSION:4.0\nFN:Solo Nome Completo\n"
                                "TEL;VALUE=uri;TYPE=\"voice,home\":tel:+39-080-1234567\n"
                                "URL:https://example.it/\n\tpagina\nEND:VCARD\n";
        const ImportSource s = readVCards(card);
        QCOMPARE(s.rows.size(), 2);
        const auto v = [&s](int row, const char* field) { return s.value(s.rows[row], int(s.headings.indexOf(QLatin1String(field)))); };
        QCOMPARE(v(0, "cognome"), QStringLiteral("Dalò"));
        QCOMPARE(v(0, "nome"), QStringLiteral("Anna Maria"));
        // The comma after a backslash is part of the name, while the bare ';' divides the body
        // from its office.
        QCOMPARE(v(0, "ente"), QStringLiteral("Comune di Bari, Servizio Cerimoniale"));
        QCOMPARE(v(0, "ufficio"), QStringLiteral("Segreteria"));
        // In the card the note holds backslash and n, backslash and ';', and two backslashes. They
        // become a line feed, a ';' and one backslash.
        QCOMPARE(v(0, "note"), QStringLiteral("una\nnota; con\\ escape"));
        // The property is written "item1.EMAIL"; the group name before the dot must not hide it.
        QCOMPARE(v(0, "email"), QStringLiteral("anna@example.it"));
        // A card without N keeps its full name as the surname, to be seen and corrected, never lost.
        QCOMPARE(v(1, "cognome"), QStringLiteral("Solo Nome Completo"));
        // The number arrives as a URI, so "tel:" is taken off. The quoted list "voice,home" is
        // split to find that it is a home number.
        QCOMPARE(v(1, "telcasa"), QStringLiteral("+39-080-1234567"));
        // A tab folds a line as a blank does, and it goes with the line end, so nothing is left in
        // the middle of the address.
        QCOMPARE(v(1, "website"), QStringLiteral("https://example.it/pagina"));
    }

    void xlsxWrittenByOpenpyxl() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("sindaci.xlsx"));
        // The sheet has cells of text and of numbers, a row 3 without values, a row 4 in which B
        // and D are not set, and a second sheet after the first.
        const QString script = QStringLiteral(
            "import sys, openpyxl\n"
            "wb = openpyxl.Workbook()\n"
            "wb.active.title = 'Sindaci'\n"
            "ws = wb.active\n"
            "ws.append(['Cognome', 'Nome', 'Ente', 'Telefono', 'CAP'])\n"
            "ws.append(['D\\'ALÒ', 'Nicolò', 'Comune di Forlì', 3331234567, '47121'])\n"
            "ws.append([None, None, None, None, None])\n"
            "ws['A4'] = 'ROSSI'\n"
            "ws['C4'] = 'Comune di Città di Castello'\n"
            "ws['E4'] = 6012\n"
            "other = wb.create_sheet('Altro')\n"
            "other.append(['non', 'letto'])\n"
            "wb.save(sys.argv[1])\n");
        QProcess python;
        // The Debian interpreter, whose openpyxl scripts/setup installs, not a python3 of the user's own.
        python.start(QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                         : QStringLiteral("python3"), {QStringLiteral("-c"), script, path});
        QVERIFY(python.waitForFinished(60000));
        // Without openpyxl the script ends with an error, and the test fails here showing Python's
        // own message.
        QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
        const ImportSource s = readImportFile(path);
        QVERIFY2(s.ok(), qPrintable(s.error));
        QCOMPARE(s.kind, SourceKind::Spreadsheet);
        QCOMPARE(s.headings, (QStringList{"Cognome", "Nome", "Ente", "Telefono", "CAP"}));
        // Two rows remain: the empty row 3 is dropped and nothing is read from the sheet "Altro".
        QCOMPARE(s.rows.size(), 2);
        // The telephone is a number in the sheet and must come out as plain digits, with no
        // exponent or decimals.
        QCOMPARE(s.rows[0].values, (QStringList{"D'ALÒ", "Nicolò", "Comune di Forlì", "3331234567", "47121"}));
        // The line is the row of the sheet, 4, not the place among the rows that were kept.
        QCOMPARE(s.rows[1].line, 4);
        // Cells that are not set become empty texts, so the later values keep their columns. The
        // number 6012 stays as it is and is not filled up to five digits.
        QCOMPARE(s.rows[1].values, (QStringList{"ROSSI", "", "Comune di Città di Castello", "", "6012"}));
    }

    void xlsOfExcel5() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("elenco.xls"));
        // The file comes from the program's own writer, so this test covers writer and reader
        // together. finish() has to succeed before the file is read.
        printing::Biff5Writer writer;
        QVERIFY(writer.begin(path, {QStringLiteral("Cognome"), QStringLiteral("Nome"), QStringLiteral("CAP")}));
        // The same column holds a number here and a text in the next row: 47121 comes back as
        // "47121", and "00100" keeps its zeros because it was written as text.
        QVERIFY(writer.addRow({QStringLiteral("DELL'ÒRTO"), QStringLiteral("Nicolò"), 47121}));
        QVERIFY(writer.addRow({QStringLiteral("BIANCHI"), QString(), QStringLiteral("00100")}));
        QVERIFY2(writer.finish(), qPrintable(writer.error()));
        const ImportSource s = readImportFile(path);
        QVERIFY2(s.ok(), qPrintable(s.error));
        QCOMPARE(s.headings, (QStringList{"Cognome", "Nome", "CAP"}));
        QCOMPARE(s.rows.size(), 2);
        QCOMPARE(s.rows[0].values, (QStringList{"DELL'ÒRTO", "Nicolò", "47121"}));
        QCOMPARE(s.rows[1].values, (QStringList{"BIANCHI", "", "00100"}));
    }

    // Four files that hold nothing to import. The first two begin with the signature of their
    // kind, so a look at the first bytes is not enough to find them out.
    void unreadableFilesSaySo_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("xlsx that is no zip") << "rotto.xlsx" << QByteArray("PK\x03\x04 not really a zip");
        QTest::newRow("xls that is no workbook") << "rotto.xls" << QByteArray("\xD0\xCF\x11\xE0 nothing more");
        QTest::newRow("empty CSV") << "vuoto.csv" << QByteArray();
        QTest::newRow("vcf without cards") << "vuoto.vcf" << QByteArray("VERSION:3.0\n");
    }
    void unreadableFilesSaySo() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const ImportSource s = readImportFile(write(dir, name, bytes));
        // Each must come back as an error and without rows, so that a caller cannot take it for a
        // list that was read and happened to be empty.
        QVERIFY(!s.ok());
        QVERIFY(s.rows.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestImportFiles)
#include "test_import_files.moc"
