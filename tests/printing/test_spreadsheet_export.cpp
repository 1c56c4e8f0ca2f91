// Spreadsheet files read back by programs we did not write: xlrd and Perl's Spreadsheet::ParseExcel for the Excel
// 5.0 workbook, openpyxl for the .xlsx one; and an export that fails leaves the previous file as it was.
#include "printing/partial_file.h"
#include "printing/spreadsheet_export.h"
#include "printing_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace zev::printing;
using zev::testing::runTool;

namespace {

// The order here is the order in which GeneratedRows::next fills its values, and the tests address
// cells by it: index 2 is the fraction, index 3 the date, index 4 the note. The scripts and the
// expected texts below repeat these positions, so a new field belongs at the end or needs them
// changed too.
const QStringList kFields{QStringLiteral("cnt_ide"), QStringLiteral("cognome"), QStringLiteral("importo"),
                          QStringLiteral("nascita"), QStringLiteral("note")};

// Row i: a whole number, accented text, a fraction, a date, and every 100th row a note longer than 255.
class GeneratedRows : public RowSource {
public:
    // failAfter is the number of rows handed over before reading fails: with 1200, rows 1 to 1200
    // arrive and the following call fails. The default of -1 cannot match m_i, which starts at 0
    // and grows, so such a source runs to its normal end.
    explicit GeneratedRows(qint64 n, qint64 failAfter = -1) : m_n(n), m_failAfter(failAfter) {}
    QStringList fields() const override { return kFields; }
    qint64 count() const override { return m_n; }
    bool rewind() override {
        m_i = 0;
        return true;
    }
    // A false return means either the end of the rows or a failure; the caller tells them apart by
    // error(), which stays empty at a normal end.
    bool next(QVariantList& v) override {
        // Tested before the end of the rows, so a failure set at exactly the row count would be
        // reported as a failure and not taken for the end.
        if (m_i == m_failAfter) {
            m_error = QStringLiteral("disco non leggibile");
            return false;
        }
        if (m_i >= m_n) return false;
        // Counted up before the values are built, so data rows are numbered from 1: the first one
        // holds 1, 1.25 and 2 January 1970.
        ++m_i;
        // The dash and the euro sign exist in code page 1252 but not in Latin-1, so a workbook
        // written through Latin-1 would fail the comparisons of this text. The number inside the
        // text and the fraction both follow m_i, which shows from one cell which row was read.
        v = {m_i, QStringLiteral("DELLÒ Niccolò %1 – Forlì €").arg(m_i), m_i + 0.25, QDate(1970, 1, 1).addDays(m_i),
             m_i % 100 == 0 ? QString(300, QLatin1Char('x')) : QStringLiteral("nota %1").arg(m_i)};
        return true;
    }
    QString error() const override { return m_error; }

private:
    qint64 m_n;
    qint64 m_failAfter;
    qint64 m_i = 0;
    QString m_error;
};

// What xlrd reads: per sheet its name, row count, first two rows and last row, with the cell types.
QJsonObject readWithXlrd(const QString& path) {
    // The script asks for rows 0, 1 and the last of a sheet, so a sheet needs at least two rows or
    // xlrd raises an error. In the JSON result index 2 of 'rows' is therefore the sheet's last
    // row, not its third. 'longest' measures column 4, the note.
    const QString script =
        QStringLiteral("import json, sys, xlrd\n"
                       "b = xlrd.open_workbook(sys.argv[1])\n"
                       "out = {'biff': b.biff_version, 'codepage': b.codepage, 'sheets': []}\n"
                       "for s in b.sheets():\n"
                       "    rows = [s.row_values(r) for r in (0, 1, s.nrows - 1)]\n"
                       "    types = [s.row_types(r) for r in (0, 1)]\n"
                       "    out['sheets'].append({'name': s.name, 'nrows': s.nrows, 'ncols': s.ncols, 'rows': rows,\n"
                       "        'types': [list(t) for t in types], 'longest': max(len(str(s.cell_value(r, 4))) for r "
                       "in range(s.nrows))})\n"
                       "print(json.dumps(out))\n");
    const auto run = runTool(zev::testing::debianPython(), {QStringLiteral("-c"), script, path});
    // A failed run only warns here. If the script stopped before printing, there is no JSON to
    // parse and the object returned is empty, so the caller's first comparison fails with 0 while
    // the warning gives the reason.
    if (run.exitCode != 0) qWarning("xlrd: %s", qPrintable(run.err));
    return QJsonDocument::fromJson(run.out.toUtf8()).object();
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// test of the same name. The tests that write files each make their own QTemporaryDir, removed
// with its content when the test ends, so they share no files and can run alone. A failed QVERIFY
// or QCOMPARE leaves the slot at once, so later lines may rely on what was checked before.
class TestSpreadsheetExport : public QObject {
    Q_OBJECT
private slots:
    void fileNameAndFolder() {
        // The prefix is used as it stands, with its trailing space; the date follows as day, month
        // and year with the day padded to two digits, and the extension is in capitals.
        QCOMPARE(exportFileName(QStringLiteral("Exporting Lista del "), QDate(2018, 12, 19), SpreadsheetFormat::Xls),
                 QStringLiteral("Exporting Lista del 19-12-2018.XLS"));
        QCOMPARE(exportFileName(QStringLiteral("Exporting Lista Telefonate del "), QDate(2018, 12, 1),
                                SpreadsheetFormat::Xlsx),
                 QStringLiteral("Exporting Lista Telefonate del 01-12-2018.XLSX"));
        // The first argument that is not blank wins, and the spaces around it are removed.
        QCOMPARE(exportFolder(QStringLiteral("  /srv/uscite  "), QStringLiteral("/lavoro"), QStringLiteral("/p/cache")),
                 QStringLiteral("/srv/uscite"));
        QCOMPARE(exportFolder(QStringLiteral("   "), QStringLiteral("/lavoro"), QStringLiteral("/p/cache")),
                 QStringLiteral("/lavoro"));
        // A null string and one of spaces both count as not set, which leaves the last argument.
        QCOMPARE(exportFolder(QString(), QStringLiteral(" "), QStringLiteral("/p/cache")), QStringLiteral("/p/cache"));
        // With nothing cut the notice is empty, so there is no sentence about 0 texts.
        QVERIFY(cutCellsNotice(0, SpreadsheetFormat::Xls).isEmpty());
        QCOMPARE(cutCellsNotice(3, SpreadsheetFormat::Xls),
                 QStringLiteral("3 testi erano più lunghi di 255 caratteri e sono stati accorciati nel foglio."));
    }

    void xlrdReadsTheExcel5Workbook() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Exporting Lista del 19-12-2018.XLS"));
        // Enough rows to overflow one sheet: 16,383 go to the first and the remaining 3,617 to the
        // second.
        GeneratedRows rows(20000);
        const ExportResult r = exportRows(path, SpreadsheetFormat::Xls, rows);
        QVERIFY2(r.ok, qPrintable(r.error));
        // Data rows alone are counted; the field names that head both sheets are not.
        QCOMPARE(r.rows, 20000);
        QCOMPARE(r.sheets, 2);
        // Every 100th of 20,000 rows has a note of 300 characters, which makes 200 shortened
        // cells.
        QCOMPARE(r.cutCells, 200);
        const QJsonObject book = readWithXlrd(path);
        // xlrd reports the BIFF version times ten, so 50 is BIFF 5, the format of Excel 5.0.
        QCOMPARE(book.value(QLatin1String("biff")).toInt(), 50);
        QCOMPARE(book.value(QLatin1String("codepage")).toInt(), 1252);
        const QJsonArray sheets = book.value(QLatin1String("sheets")).toArray();
        QCOMPARE(sheets.size(), 2);
        const QJsonObject first = sheets.at(0).toObject();
        const QJsonObject second = sheets.at(1).toObject();
        QCOMPARE(first.value(QLatin1String("name")).toString(), QStringLiteral("Foglio1"));
        QCOMPARE(second.value(QLatin1String("name")).toString(), QStringLiteral("Foglio2"));
        // Each sheet starts with the field names; 16,383 rows of data fit beside them in the first.
        QCOMPARE(first.value(QLatin1String("nrows")).toInt(), 16384);
        // The 3,617 rows left over plus the sheet's own line of field names give 3,618.
        QCOMPARE(second.value(QLatin1String("nrows")).toInt(), 20000 - 16383 + 1);
        QCOMPARE(first.value(QLatin1String("ncols")).toInt(), 5);
        for (const QJsonObject& sheet : {first, second})
            QCOMPARE(sheet.value(QLatin1String("rows")).toArray().at(0).toArray().toVariantList(),
                     QVariant(kFields).toList());
        const QJsonArray row1 = first.value(QLatin1String("rows")).toArray().at(1).toArray();
        QCOMPARE(row1.at(0).toDouble(), 1.0);
        QCOMPARE(row1.at(1).toString(), QStringLiteral("DELLÒ Niccolò 1 – Forlì €"));
        QCOMPARE(row1.at(2).toDouble(), 1.25);
        // The date arrives as text in day-month-year form. That is why the types below have 1 in
        // the fourth place and not 3, xlrd's type for a date.
        QCOMPARE(row1.at(3).toString(), QStringLiteral("02-01-1970"));
        // xlrd's cell types: 1 text, 2 number.
        QCOMPARE(first.value(QLatin1String("types")).toArray().at(1).toArray().toVariantList(),
                 (QVariantList{2, 1, 2, 1, 1}));
        const QJsonArray secondFirstRow = second.value(QLatin1String("rows")).toArray().at(1).toArray();
        // The first sheet ends with row 16,383, so the second must go on with 16,384. Together
        // with the last row, checked next, this shows that the break between the sheets neither
        // drops nor repeats a row.
        QCOMPARE(secondFirstRow.at(0).toDouble(), 16384.0);
        QCOMPARE(second.value(QLatin1String("rows")).toArray().at(2).toArray().at(0).toDouble(), 20000.0);
        // Row 100 falls in the first sheet, and its 300 characters come back as 255.
        QCOMPARE(first.value(QLatin1String("longest")).toInt(), 255);
    }

    void parseExcelReadsTheExcel5Workbook() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lista.xls"));
        // Just over one sheet: 16,500 less 16,383 leaves 117 rows, and with the field names the
        // second sheet has 118.
        GeneratedRows rows(16500);
        const ExportResult r = exportRows(path, SpreadsheetFormat::Xls, rows);
        QVERIFY2(r.ok, qPrintable(r.error));
        // The parser can return a cell's text as raw bytes, so the script decodes it from code
        // page 1252 unless it is already marked as Unicode. The fraction is read with unformatted,
        // which gives the stored number without the cell's display format. A workbook that cannot
        // be parsed makes the script die, and the exit code checked below then shows it.
        const QString script =
            QStringLiteral("use strict; use Spreadsheet::ParseExcel; use Encode;\n"
                           "binmode(STDOUT, ':encoding(UTF-8)');\n"
                           "my $b = Spreadsheet::ParseExcel->new->parse($ARGV[0]) or die 'parse failed';\n"
                           "for my $s ($b->worksheets) {\n"
                           "  my ($r0, $r1) = $s->row_range; my ($c0, $c1) = $s->col_range;\n"
                           "  my $v = $s->get_cell(1, 1)->value;\n"
                           "  $v = decode('cp1252', $v) unless utf8::is_utf8($v);\n"
                           "  printf \"%s|%d|%d|%s|%s|%s\\n\", $s->get_name, $r1 - $r0 + 1, $c1 - $c0 + 1,\n"
                           "    $s->get_cell(0, 4)->value, $v, $s->get_cell(1, 2)->unformatted;\n"
                           "}\n");
        const auto run = runTool(QStringLiteral("perl"), {QStringLiteral("-e"), script, path});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // The output ends with a line break; skipping empty parts drops the piece after it, so the
        // list has one entry for each sheet.
        QCOMPARE(run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                 (QStringList{QStringLiteral("Foglio1|16384|5|note|DELLÒ Niccolò 1 – Forlì €|1.25"),
                              QStringLiteral("Foglio2|118|5|note|DELLÒ Niccolò 16384 – Forlì €|16384.25")}));
    }

    void openpyxlReadsTheXlsxWorkbook() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Exporting Lista del 19-12-2018.XLSX"));
        GeneratedRows rows(20000);
        const ExportResult r = exportRows(path, SpreadsheetFormat::Xlsx, rows);
        QVERIFY2(r.ok, qPrintable(r.error));
        // The limits met in the Excel 5.0 workbook do not apply here: the same 20,000 rows stay on
        // one sheet, 20,001 lines with the field names, and the long notes are kept whole.
        QCOMPARE(r.sheets, 1);
        QCOMPARE(r.cutCells, 0);
        // repr makes the cell types visible: a number prints bare and a text in quotes, so 1 is a
        // whole number and the date is text. rows[0] holds the field names, so rows[100] is data
        // row 100, the first with a note of 300 characters.
        const QString script = QStringLiteral("import sys, openpyxl\n"
                                              "ws = openpyxl.load_workbook(sys.argv[1], read_only=True).active\n"
                                              "rows = list(ws.iter_rows(values_only=True))\n"
                                              "print(ws.title, len(rows), '|'.join(rows[0]), sep='|')\n"
                                              "print(*[repr(v) for v in rows[1]], sep='|')\n"
                                              "print(len(rows[100][4]))\n");
        const auto run = runTool(zev::testing::debianPython(), {QStringLiteral("-c"), script, path});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                 (QStringList{QStringLiteral("Foglio1|20001|cnt_ide|cognome|importo|nascita|note"),
                              QStringLiteral("1|'DELLÒ Niccolò 1 – Forlì €'|1.25|'02-01-1970'|'nota 1'"),
                              QStringLiteral("300")}));
    }

    // The format travels as an int and is cast back in the test, which runs once for each row
    // added here.
    void aSecondExportReplacesTheFirst_data() {
        QTest::addColumn<int>("format");
        QTest::newRow("xls") << int(SpreadsheetFormat::Xls);
        QTest::newRow("xlsx") << int(SpreadsheetFormat::Xlsx);
    }
    void aSecondExportReplacesTheFirst() {
        QFETCH(int, format);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Exporting Lista del 19-12-2018.XLS"));
        GeneratedRows many(500);
        QVERIFY(exportRows(path, SpreadsheetFormat(format), many).ok);
        const qint64 bigger = QFileInfo(path).size();
        GeneratedRows few(3);
        QVERIFY(exportRows(path, SpreadsheetFormat(format), few).ok);
        // A new QFileInfo is made because one that was already asked may answer with a remembered
        // size. 3 rows must take less room than 500; a file merely overwritten from its start
        // would keep the old length.
        QVERIFY(QFileInfo(path).size() < bigger);
        // Hidden files are listed too, so a temporary file whose name starts with a dot would also
        // be noticed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(path).fileName()});
    }

    void aFailedExportKeepsThePreviousFile_data() {
        QTest::addColumn<int>("format");
        QTest::newRow("xls") << int(SpreadsheetFormat::Xls);
        QTest::newRow("xlsx") << int(SpreadsheetFormat::Xlsx);
    }
    void aFailedExportKeepsThePreviousFile() {
        QFETCH(int, format);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lista.xls"));
        GeneratedRows good(50);
        QVERIFY(exportRows(path, SpreadsheetFormat(format), good).ok);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The whole content is kept, so that both failures below can be compared byte for byte and
        // not just by size.
        const QByteArray before = f.readAll();
        f.close();

        // The source announces 5,000 rows and fails after 1,200, so the export is already under
        // way when the error comes.
        GeneratedRows broken(5000, 1200);
        const ExportResult r = exportRows(path, SpreadsheetFormat(format), broken);
        QVERIFY(!r.ok);
        // The message must name the file and carry the source's own reason, so the text from
        // error() has to reach the user.
        QVERIFY2(r.error.contains(QStringLiteral("lista.xls")) &&
                     r.error.contains(QStringLiteral("disco non leggibile")),
                 qPrintable(r.error));
        // The file is opened again by its path, so a replacement put there under the same name
        // would be what is read.
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        f.close();

        GeneratedRows stopped(5000);
        // The callback returns false from the first report of 2,000 or more rows, well before the
        // 5,000th. Such a stop is not a success, but the stopped flag sets it apart from an error.
        const ExportResult s =
            exportRows(path, SpreadsheetFormat(format), stopped, [](qint64 done, qint64) { return done < 2000; });
        QVERIFY(!s.ok && s.stopped);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        // No temporary file is left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("lista.xls")});
    }

    void aPlaceThatCannotBeWrittenIsReported() {
        QTemporaryDir dir;
        GeneratedRows rows(3);
        const QString missing = dir.filePath(QStringLiteral("non/esiste/lista.xls"));
        const ExportResult r = exportRows(missing, SpreadsheetFormat::Xls, rows);
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(QStringLiteral("non esiste")), qPrintable(r.error));
        // Something that cannot be replaced stands at the file's place (on Windows: a file Excel holds open).
        const QString blocked = dir.filePath(QStringLiteral("occupato.xls"));
        // A folder that is not empty stands where the file should go: a file cannot be renamed
        // over it, so the export fails at the replacement.
        QVERIFY(QDir().mkpath(blocked + QStringLiteral("/dentro")));
        const ExportResult b = exportRows(blocked, SpreadsheetFormat::Xls, rows);
        QVERIFY(!b.ok);
        QVERIFY2(b.error.contains(QStringLiteral("non si può sostituire")), qPrintable(b.error));
        QVERIFY(QFileInfo(blocked + QStringLiteral("/dentro")).isDir());
        // The filter lists files and leaves out folders, so the blocking folder does not appear
        // and an empty list means that no partial file stayed behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void tooManyColumnsForExcel5IsReported() {
        QStringList fields;
        // 257 fields are one more than the 256 columns named in the message.
        for (int i = 0; i < 257; ++i)
            fields << QStringLiteral("c%1").arg(i);
        ListRowSource rows(fields, {QVariantList{1}});
        QTemporaryDir dir;
        const ExportResult r = exportRows(dir.filePath(QStringLiteral("x.xls")), SpreadsheetFormat::Xls, rows);
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(QStringLiteral("256 colonne")), qPrintable(r.error));
    }

    // An export removes the partial files that this computer's dead runs left in its folder; a run still alive here,
    // a run of another computer sharing the folder and the person's own files keep theirs.
    void onlyTheLeftoversOfDeadRunsOfThisComputerGo() {
        QTemporaryDir dir;
        // The computer's name is taken from a path made by partialPathFor itself, so the names
        // built below match its form. The last group of digits is the process number, and the
        // greedy part before it lets the computer's name contain dashes: from "pc-1-4321" it takes
        // "pc-1".
        const QString mine = QFileInfo(partialPathFor(dir.filePath(QStringLiteral("x")))).fileName();
        const QRegularExpressionMatch me = QRegularExpression(QStringLiteral("^x\\.zev-(.+)-\\d+\\.part$")).match(mine);
        QVERIFY2(me.hasMatch(), qPrintable(mine));
        const QString host = me.captured(1);
        // A short child process supplies the number of a run that has ended. The number has to be
        // read while it runs, because QProcess gives 0 afterwards, and waitForFinished makes sure
        // it is gone before the export looks.
        QProcess gone;
        gone.start(QStringLiteral("true"));
        QVERIFY(gone.waitForStarted());
        const qint64 deadPid = gone.processId();
        QVERIFY(gone.waitForFinished());
        const QString dead = QStringLiteral("Exporting Lista del 18-12-2018.XLS.zev-%1-%2.part").arg(host).arg(deadPid);
        // The parent of this test stands for a living run other than the test itself. The last two
        // names resemble partial files but lack the computer and process number, so they count as
        // the person's own.
        QStringList kept{
            QStringLiteral("vecchia.xlsx.zev-%1-%2.part").arg(host).arg(qint64(getppid())), // alive
            QStringLiteral("lista.xls.zev-altro-pc-%1.part").arg(deadPid),                 // another computer
            QStringLiteral("appunti.part"), QStringLiteral("bozza.zev-.part")};
        // An earlier version's hidden temporary file names no process: one untouched for days goes, a fresh one
        // may be another computer's export still running.
        const QString earlierDead = QStringLiteral(".~Exporting Lista del 02-12-2018.XLS-a1B2c3");
        kept << QStringLiteral(".~Exporting Lista del 18-12-2018.XLS-x9Y8z7");
        for (const QString& name : kept + QStringList{dead, earlierDead}) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("dati");
            // The data must reach the file before its time is set back; a write left until closing
            // would make the modification time new again.
            f.flush();
            if (name == earlierDead)
                QVERIFY(f.setFileTime(QDateTime::currentDateTime().addDays(-3), QFileDevice::FileModificationTime));
        }
        GeneratedRows rows(3);
        // The cleaning is done by an ordinary export into the folder; no separate call is made for
        // it.
        QVERIFY(exportRows(dir.filePath(QStringLiteral("lista.xls")), SpreadsheetFormat::Xls, rows).ok);
        // The two dead files are absent from the expected list. Both lists are in name order, so
        // the comparison catches a file too many as well as one too few.
        QStringList expected = kept + QStringList{QStringLiteral("lista.xls")};
        expected.sort();
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
    }
};

// Starts the tests without a graphical application, so they need no display.
QTEST_GUILESS_MAIN(TestSpreadsheetExport)
#include "test_spreadsheet_export.moc"
