// The runner's channels: the run sequence, the empty-result message on each channel, the preview and the printer
// through the display, the export's file name and folder, the layout that cannot be read, the report variables.
#include "infobase/connection/database.h"
#include "printing/printing_fixture.h"
#include "printing/report_fixture.h"

#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace zev;
using namespace zev::printing;
using zev::testing::ReportPlace;

Q_DECLARE_METATYPE(zev::printing::Channel)

namespace {

// Files this process writes may grow only to `bytes` while it lives: a disk that fills up under a run.
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_old{};
    void (*m_handler)(int) = nullptr;
};

// The umask of the process for the life of the object.
class Umask {
public:
    explicit Umask(mode_t mask) : m_old(::umask(mask)) {}
    ~Umask() { ::umask(m_old); }

private:
    mode_t m_old;
};

ReportRequest emptyContacts(Channel channel) {
    ReportRequest r;
    r.channel = channel;
    r.classFilter = true;
    r.classe = QStringLiteral("NESSUNA CLASSE");
    return r;
}

} // namespace

class TestReportRunner : public QObject {
    Q_OBJECT

private slots:
    void anEmptyResultOutputsNothing_data() {
        QTest::addColumn<Channel>("channel");
        QTest::newRow("preview") << Channel::Preview;
        QTest::newRow("printer") << Channel::Printer;
        QTest::newRow("export") << Channel::Export;
    }
    void anEmptyResultOutputsNothing() {
        QFETCH(Channel, channel);
        ReportPlace f;
        QVERIFY(f.open());
        f.makeRunner(f.out.path());
        f.prompter.expect(PromptIcon::Information, QStringLiteral("ATTENZIONE !!!"),
                          QStringLiteral("Non ci sono informazioni\nrelative a quanto specificato."));
        const RunOutcome out = f.runner->runChannel(emptyContacts(channel), f.context());
        QCOMPARE(out.status, RunOutcome::Status::Empty);
        QCOMPARE(f.display->previews + f.display->printChoices, 0);
        QVERIFY(f.shell.calls().isEmpty());
        QCOMPARE(QDir(f.out.path()).entryList(QDir::Files), QStringList{});
        QVERIFY(f.prompter.verifyDone());
    }

    // Windows hidden, the wait message, then everything shown again, however the run ends.
    void theRunSequence() {
        ReportPlace f;
        QVERIFY(f.open());
        QStringList steps;
        RunEnvironment env;
        env.container = f.place.infoBase().container();
        env.programFolder = f.place.programFolder();
        env.prompter = &f.prompter;
        env.display = f.display.get();
        env.hooks.hideWindows = [&] { steps << "hide"; };
        env.hooks.showWait = [&](const QString& text) { steps << "wait " + text; };
        env.hooks.closeWait = [&] { steps << "close"; };
        env.hooks.showWindows = [&] { steps << "show"; };
        ReportRunner runner(env);
        ReportRequest r;
        QVERIFY(runner.runChannel(r, f.context()).ok());
        QCOMPARE(steps, (QStringList{"hide", "wait Operazioni in corso ...", "hide", "close", "show"}));
        steps.clear();
        f.prompter.expectAny();
        QCOMPARE(runner.runChannel(emptyContacts(Channel::Preview), f.context()).status, RunOutcome::Status::Empty);
        // The wait message goes before the message box, which it would cover.
        QCOMPARE(steps, (QStringList{"hide", "wait Operazioni in corso ...", "close", "close", "show"}));
    }

    // The preview gets the layout over the final result; pdftotext reads back what the pages show.
    void previewShowsTheList() {
        ReportPlace f;
        QVERIFY(f.open());
        ReportRequest r;
        r.order = 3;
        const RunOutcome out = f.runner->runChannel(r, f.context());
        QVERIFY2(out.ok(), qPrintable(out.message));
        QCOMPARE(out.rows, 5);
        QCOMPARE(f.display->previews, 1);
        QVERIFY2(f.display->last.ok, qPrintable(f.display->last.error));
        const QString text = zev::testing::pdfText(f.display->file());
        QVERIFY2(text.contains(QStringLiteral("Lista Completa per Categoria, Ente, Carica (Disc.)")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Prefettura di Zevaria - Ufficio Protocollo")));
        QVERIFY(text.contains(QStringLiteral("ÀLFIERI")));
        QVERIFY(text.contains(QStringLiteral("Pagina 1 di 1")));
        QVERIFY(!text.contains(QStringLiteral("ZETA")));
        QCOMPARE(f.display->title, QStringLiteral("Lista Completa per Categoria, Ente, Carica (Disc.)"));
        // A list without a title of its own is called by its caption, not by the title the last list left.
        ReportRequest card;
        card.kind = ReportKind::Card;
        card.card = f.numbers.value(QStringLiteral("rossi"));
        QVERIFY(f.runner->runChannel(card, f.context()).ok());
        QCOMPARE(f.display->title, QStringLiteral("Scheda Contatto"));
        QVERIFY(f.prompter.verifyDone());
    }

    // A preview copies into its work table only the fields its layout and its steps read; the list is the same, and
    // an export of the same options still writes every field of the card.
    void aPreviewCopiesOnlyWhatItReads() {
        ReportPlace f;
        QVERIFY(f.open());
        ReportRequest r;
        r.kind = ReportKind::Participants;
        r.classFilter = true;
        r.classe = QStringLiteral("SCUOLA");
        r.eventFilter = true;
        r.event = 3;
        r.order = 3;
        const auto columns = [&f] {
            DbResult opened;
            std::unique_ptr<Database> work =
                Database::openSqlite(f.place.programFolder() + QStringLiteral("cache/xcontatto.db"), {}, &opened);
            int n = 0;
            if (work)
                work->select(QStringLiteral("SELECT count(*) FROM pragma_table_info('xcontatto')"), {},
                             [&n](const Database::RowReader& row) { n = int(row.integer(0)); });
            return n;
        };
        RunOutcome out = f.runner->runChannel(r, f.context());
        QVERIFY2(out.ok(), qPrintable(out.message));
        QCOMPARE(out.rows, 2);
        // Both cards of the class invited to event 3, by category: CULTURA before SPORT.
        const QString text = zev::testing::pdfText(f.display->file());
        QVERIFY2(text.indexOf(QStringLiteral("BIANCHI")) >= 0 &&
                     text.indexOf(QStringLiteral("BIANCHI")) < text.indexOf(QStringLiteral("VERDI")) &&
                     !text.contains(QStringLiteral("ROSSI")),
                 qPrintable(text));
        const int narrow = columns();
        QVERIFY(narrow > 5);
        r.channel = Channel::Export;
        r.destination = f.out.path();
        out = f.runner->runChannel(r, f.context());
        QVERIFY2(out.ok(), qPrintable(out.message));
        QCOMPARE(out.rows, 2);
        QVERIFY2(columns() > narrow + 50, qPrintable(QString::number(narrow)));
    }

    // A cancelled printer choice prints nothing and says nothing.
    void aCancelledPrinterChoice() {
        ReportPlace f;
        QVERIFY(f.open());
        f.display->cancel = true;
        ReportRequest r;
        r.kind = ReportKind::Labels;
        r.channel = Channel::Printer;
        QCOMPARE(f.runner->runChannel(r, f.context()).status, RunOutcome::Status::Cancelled);
        QCOMPARE(f.display->printChoices, 1);
        QVERIFY(!QFile::exists(f.display->file()));
        QVERIFY(f.prompter.verifyDone());
    }

    // A layout that is missing or broken is named in the message, and nothing reaches the display.
    void aLayoutThatCannotBeRead_data() {
        QTest::addColumn<QByteArray>("contents"); // empty: the file is removed
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("broken") << QByteArray("{ \"page\": ");
    }
    void aLayoutThatCannotBeRead() {
        QFETCH(QByteArray, contents);
        ReportPlace f;
        QVERIFY(f.open());
        const QString file = f.place.programFolder() + QStringLiteral("layouts/r01_listacontatti_simple.json");
        QVERIFY(QFile::remove(file));
        if (!contents.isEmpty()) {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(contents);
        }
        ReportRequest r;
        r.printType = PrintType::Elenco;
        f.prompter.expectAny();
        const RunOutcome out = f.runner->runChannel(r, f.context());
        QCOMPARE(out.status, RunOutcome::Status::Failed);
        QVERIFY2(out.message.contains(QStringLiteral("r01_listacontatti_simple.json")), qPrintable(out.message));
        QCOMPARE(f.prompter.prompts().size(), 1);
        QCOMPARE(f.prompter.prompts().first().text, out.message);
        QCOMPARE(f.display->previews, 0);
    }

    // The file name rule, the folder rule, the shell opening the file, and the call list's own name.
    void exportFileAndFolder_data() {
        QTest::addColumn<QString>("destination"); // "out": the test's folder
        QTest::addColumn<QString>("working");
        QTest::addColumn<QString>("folder"); // where the file lands: "out", "work" or "cache"
        QTest::newRow("the destination") << " out " << "work" << "out";
        QTest::newRow("empty destination: the working folder") << "  " << "work" << "work";
        QTest::newRow("neither: the program folder's cache") << "" << "" << "cache";
    }
    void exportFileAndFolder() {
        QFETCH(QString, destination);
        QFETCH(QString, working);
        QFETCH(QString, folder);
        ReportPlace f;
        QVERIFY(f.open());
        const QString outFolder = f.out.path();
        const QString workFolder = f.out.filePath(QStringLiteral("lavoro"));
        QVERIFY(QDir().mkpath(workFolder));
        f.makeRunner(working == QLatin1String("work") ? workFolder : QString());
        const QString expectedFolder = folder == QLatin1String("out")    ? outFolder
                                       : folder == QLatin1String("work") ? workFolder
                                                                         : f.place.programFolder() + "cache";
        ReportRequest r;
        r.channel = Channel::Export;
        r.destination = destination.trimmed() == QLatin1String("out") ? " " + outFolder + " " : destination;
        for (int run = 0; run < 2; ++run) {
            const RunOutcome out = f.runner->runChannel(r, f.context());
            QVERIFY2(out.ok(), qPrintable(out.message));
            QCOMPARE(QFileInfo(out.file).absoluteFilePath(),
                     QDir(expectedFolder).filePath(QStringLiteral("Exporting Lista del 19-12-2018.XLS")));
            QCOMPARE(out.rows, 5);
        }
        // Two exports of the day leave one file, opened each time.
        QCOMPARE(QDir(expectedFolder).entryList({QStringLiteral("Exporting*")}, QDir::Files),
                 QStringList{"Exporting Lista del 19-12-2018.XLS"});
        QCOMPARE(f.shell.calls().size(), 2);
        QCOMPARE(f.shell.calls().last().target, QDir(expectedFolder).filePath("Exporting Lista del 19-12-2018.XLS"));
        // The call list's export does not replace the contact list's.
        f.addCall(QDateTime(QDate(2018, 12, 19), QTime(9, 30)), QStringLiteral("Chiamante"));
        ReportRequest calls;
        calls.kind = ReportKind::Calls;
        calls.channel = Channel::Export;
        calls.from = calls.to = QDate(2018, 12, 19);
        calls.destination = r.destination;
        QVERIFY(f.runner->runChannel(calls, f.context()).ok());
        QCOMPARE(QDir(expectedFolder).entryList({QStringLiteral("Exporting*")}, QDir::Files, QDir::Name),
                 (QStringList{"Exporting Lista Telefonate del 19-12-2018.XLS", "Exporting Lista del 19-12-2018.XLS"}));
        QVERIFY(f.prompter.verifyDone());
    }

    // The workstation's choice of .XLSX names the file so and writes that format, which openpyxl reads.
    void theWorkstationsExportFormat() {
        ReportPlace f;
        QVERIFY(f.open());
        f.runner->setWorkstation(f.out.path(), SpreadsheetFormat::Xlsx);
        ReportRequest r;
        r.channel = Channel::Export;
        r.order = 3;
        const RunOutcome out = f.runner->runChannel(r, f.context());
        QVERIFY2(out.ok(), qPrintable(out.message));
        QCOMPARE(out.file, f.out.filePath(QStringLiteral("Exporting Lista del 19-12-2018.XLSX")));
        const auto read = zev::testing::runTool(
            zev::testing::debianPython(),
            {"-c",
             "import sys, openpyxl\n"
             "rows = list(openpyxl.load_workbook(sys.argv[1], read_only=True).active.iter_rows(values_only=True))\n"
             "print(len(rows), rows[0][1], rows[0][19], rows[1][1], rows[1][19], sep='|')\n",
             out.file});
        QVERIFY2(read.exitCode == 0, qPrintable(read.err));
        QCOMPARE(read.out.trimmed(), QStringLiteral("6|cognome|categoria|ÀLFIERI|CULTURA"));
    }

    // A folder that is not there, or a file that cannot be replaced, is told; the previous export stays.
    void anExportThatCannotBeWritten() {
        ReportPlace f;
        QVERIFY(f.open());
        ReportRequest r;
        r.channel = Channel::Export;
        r.destination = f.out.filePath(QStringLiteral("non/esiste"));
        f.prompter.expectAny();
        RunOutcome out = f.runner->runChannel(r, f.context());
        QCOMPARE(out.status, RunOutcome::Status::Failed);
        QVERIFY2(out.message.contains(QStringLiteral("non esiste")), qPrintable(out.message));
        QCOMPARE(f.prompter.prompts().last().text, out.message);
        // Where the file should go stands a folder with a file in it: the rename cannot replace it.
        r.destination = f.out.path();
        const QString target = f.out.filePath(QStringLiteral("Exporting Lista del 19-12-2018.XLS"));
        QVERIFY(QDir().mkpath(target));
        QFile keep(target + QStringLiteral("/previous"));
        QVERIFY(keep.open(QIODevice::WriteOnly));
        keep.close();
        f.prompter.expectAny();
        out = f.runner->runChannel(r, f.context());
        QCOMPARE(out.status, RunOutcome::Status::Failed);
        QVERIFY2(out.message.contains(QStringLiteral("non si può sostituire")), qPrintable(out.message));
        QVERIFY(QFile::exists(target + QStringLiteral("/previous")));
        QCOMPARE(QDir(f.out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
        QVERIFY(f.shell.calls().isEmpty());
        QVERIFY(f.prompter.verifyDone());
    }

    // Texts longer than a cell holds are cut and counted, and the person is told after the export.
    void cutCellsAreTold() {
        ReportPlace f;
        QVERIFY(f.open());
        Table& cards = f.place.cards();
        cards.setOrder(QStringLiteral("v0"));
        QVERIFY(cards.seek(f.numbers.value(QStringLiteral("Verdi"))));
        cards.setValue(QStringLiteral("note"), QString(400, QLatin1Char('n')));
        QVERIFY(cards.commit());
        ReportRequest r;
        r.channel = Channel::Export;
        r.destination = f.out.path();
        f.prompter.expect(PromptIcon::Information, QStringLiteral("ATTENZIONE !!!"),
                          QStringLiteral("Un testo era più lungo di 255 caratteri ed è stato accorciato nel foglio."));
        const RunOutcome out = f.runner->runChannel(r, f.context());
        QVERIFY2(out.ok(), qPrintable(out.message));
        QCOMPARE(out.cutCells, 1);
        QVERIFY(f.prompter.verifyDone());
    }

    // The report variables live through the session: a list that does not set the header keeps the last one.
    void reportVariablesStayForTheSession() {
        ReportPlace f;
        QVERIFY(f.open());
        ReportRequest contacts;
        QVERIFY(f.runner->runChannel(contacts, f.context()).ok());
        QCOMPARE(f.runner->variables().value(QStringLiteral("HeaderLabel")),
                 QStringLiteral("Prefettura di Zevaria - Ufficio Protocollo"));
        ReportRequest participants;
        participants.kind = ReportKind::Participants;
        participants.eventFilter = true;
        participants.event = 3;
        QVERIFY(f.runner->runChannel(participants, f.context()).ok());
        QCOMPARE(f.runner->variables().value(QStringLiteral("DynaSubTitle")), QStringLiteral("CONCERTO"));
        QCOMPARE(f.runner->variables().value(QStringLiteral("HeaderLabel")),
                 QStringLiteral("Prefettura di Zevaria - Ufficio Protocollo"));
        QCOMPARE(f.runner->variables().value(QStringLiteral("DynaTitle")),
                 QStringLiteral("Lista Completa CONCERTO per Cognome, Nome e Titolo"));
        const QString text = zev::testing::pdfText(f.display->file());
        QVERIFY2(text.contains(QStringLiteral("Prefettura di Zevaria")), qPrintable(text));
    }

    // A list of a later dialog is a chain of its own on the same runner: the categories by description, the users
    // without their password digests.
    void aLaterListRunsOnTheSameRunner() {
        ReportPlace f;
        QVERIFY(f.open());
        Table& categories = f.place.table(QStringLiteral("category"));
        for (const auto& [code, desc] : {std::pair{"SP", "Sport"}, std::pair{"CU", "Cultura"}}) {
            categories.append();
            categories.setValue(QStringLiteral("hcode"), QString::fromLatin1(code));
            categories.setValue(QStringLiteral("hdesc"), QString::fromLatin1(desc));
            QVERIFY(categories.commit());
        }
        ReportChain chain;
        chain.workTable = QStringLiteral("xcategory");
        chain.source.table = QStringLiteral("category");
        chain.source.upperFields = {QStringLiteral("hdesc")};
        chain.sortResult = QStringLiteral("categorie");
        chain.sort = {{QStringLiteral("hdesc"), false}};
        chain.layout = QStringLiteral("r06_lista_categorie");
        chain.variables.insert(QStringLiteral("DynaTitle"), QStringLiteral("Lista Categorie"));
        QCOMPARE(f.column(chain, QStringLiteral("hdesc")), (QStringList{"CULTURA", "SPORT"}));
        const QString pdf = f.out.filePath(QStringLiteral("categorie.pdf"));
        const RunOutcome out = f.runner->runToFile(chain, pdf);
        QVERIFY2(out.ok(), qPrintable(out.message));
        QCOMPARE(out.rows, 2);
        const QString text = zev::testing::pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("Elenco Categorie")) && text.contains(QStringLiteral("CU       CULTURA")),
                 qPrintable(text));

        ReportChain users;
        users.workTable = QStringLiteral("xusers");
        users.source.table = QStringLiteral("users");
        users.source.fields = {QStringLiteral("uname"), QStringLiteral("luname"), QStringLiteral("urights")};
        users.sortResult = QStringLiteral("utenti");
        users.sort = {{QStringLiteral("uname"), false}};
        std::unique_ptr<RowSource> rows = f.runner->result(users);
        QVERIFY(rows);
        QCOMPARE(rows->fields(), (QStringList{"uname", "luname", "urights"}));
        // A field the table does not have is refused, not guessed.
        users.source.fields << QStringLiteral("nonesiste");
        QString error;
        QVERIFY(!f.runner->result(users, &error));
        QVERIFY2(error.contains(QStringLiteral("nonesiste")), qPrintable(error));
    }

    // The barcode labels have no empty-result message: an empty card file gives no message and an empty sheet
    // of nothing; the card sheet prints an empty sheet.
    void listsWithoutTheEmptyCheck() {
        ReportPlace f;
        QVERIFY(f.open());
        ReportRequest r;
        r.kind = ReportKind::Card;
        r.card = 0;
        const RunOutcome out = f.runner->runChannel(r, f.context());
        QVERIFY2(out.ok(), qPrintable(out.message));
        QCOMPARE(out.rows, 1);
        QCOMPARE(zev::testing::pdfPages(f.display->file()), 1);
        r.kind = ReportKind::Invitations;
        r.viewFilter = QStringLiteral("NESSUNA");
        QVERIFY(f.runner->runChannel(r, f.context()).ok());
        QVERIFY(f.prompter.verifyDone());
    }

    // A work file left malformed (a disk that filled up, a run killed with the journal off) is made afresh: the
    // next list is whole and says nothing.
    void aDamagedWorkFileIsMadeAfresh_data() {
        QTest::addColumn<QString>("damage");
        QTest::newRow("not a database") << "garbage";
        QTest::newRow("cut after its first page") << "cut";
        QTest::newRow("a page of its card table zeroed") << "zeroed";
    }
    void aDamagedWorkFileIsMadeAfresh() {
        QFETCH(QString, damage);
        ReportPlace f;
        QVERIFY(f.open());
        ReportRequest r;
        r.channel = Channel::Export;
        r.destination = f.out.path();
        QVERIFY(f.runner->runChannel(r, f.context()).ok());
        const QString work = f.runner->workFile(f.chain(r));
        qint64 root = 0; // the first page of the copied cards, past the schema
        {
            DbResult opened;
            auto db = Database::openSqlite(work, {}, &opened);
            QVERIFY2(db, qPrintable(opened.text));
            root = db->scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'xcontatto'"))
                       .toLongLong();
        }
        QFile file(work);
        QVERIFY(root > 1 && file.size() > root * 4096);
        QVERIFY(file.open(QIODevice::ReadWrite));
        if (damage == QLatin1String("garbage")) {
            file.resize(0);
            file.write(QByteArray(5000, 'x'));
        } else if (damage == QLatin1String("cut")) {
            QVERIFY(file.resize(4096));
        } else {
            // The schema stays readable; the table's first page is zeroes.
            file.seek((root - 1) * 4096);
            file.write(QByteArray(4096, '\0'));
        }
        file.close();
        const RunOutcome out = f.runner->runChannel(r, f.context());
        QVERIFY2(out.ok(), qPrintable(out.message));
        QCOMPARE(out.rows, 5);
        QCOMPARE(f.column(f.chain(r), QStringLiteral("cognome")),
                 (QStringList{"BIANCHI", "DE LUCA", "ROSSI", "VERDI", "ÀLFIERI"}));
        QVERIFY(f.prompter.verifyDone());
    }

    // A list that fails while its work table is made (here the disk is full) says so in the person's words and
    // leaves no half work file behind; once there is space the next list runs.
    void aFailedListLeavesNoHalfWorkFile() {
        ReportPlace f;
        QVERIFY(f.open());
        ReportRequest r;
        r.channel = Channel::Export;
        r.destination = f.out.path();
        const QString work = f.runner->workFile(f.chain(r));
        f.prompter.expectAny();
        RunOutcome out;
        {
            const FullDisk full(3 * 4096);
            out = f.runner->runChannel(r, f.context());
        }
        QCOMPARE(out.status, RunOutcome::Status::Failed);
        QVERIFY2(out.message.startsWith(QStringLiteral("La lista non si può preparare nella cartella di lavoro ")),
                 qPrintable(out.message));
        for (const char* raw : {"SELECT", "INSERT", "Unable", "sqlite"})
            QVERIFY2(!out.message.contains(QLatin1String(raw), Qt::CaseInsensitive), qPrintable(out.message));
        QCOMPARE(f.prompter.prompts().last().text, out.message);
        QVERIFY2(!QFile::exists(work), "a half work file was left");
        QVERIFY(f.shell.calls().isEmpty());
        out = f.runner->runChannel(r, f.context());
        QVERIFY2(out.ok(), qPrintable(out.message));
        QCOMPARE(out.rows, 5);
        QVERIFY(f.prompter.verifyDone());
    }

    // A finished export or PDF has the mode any new file of the person gets (the umask's), so that others on a
    // shared folder can open it as they can open the person's other files.
    void aFinishedFileHasTheModeOfANewFile_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("xls") << "lista.xls";
        QTest::newRow("xlsx") << "lista.xlsx";
        QTest::newRow("pdf") << "lista.pdf";
    }
    void aFinishedFileHasTheModeOfANewFile() {
        QFETCH(QString, name);
        ReportPlace f;
        QVERIFY(f.open());
        ReportRequest r;
        const QString file = f.out.filePath(name);
        for (mode_t mask : {mode_t(027), mode_t(002)}) {
            const Umask umask(mask);
            const RunOutcome out = f.runner->runToFile(f.chain(r), file);
            QVERIFY2(out.ok(), qPrintable(out.message));
            struct stat st {};
            QCOMPARE(::stat(QFile::encodeName(file).constData(), &st), 0);
            QCOMPARE(int(st.st_mode & 0777), int(0666 & ~mask));
        }
    }
};

QTEST_MAIN(TestReportRunner)
#include "test_report_runner.moc"
