// The label prints on another stock: chosen in the label dialog with the first label picked on the picture of the
// sheet, the calibration's test page moved by the offset tried and the offset kept for the printer, and the same
// through zev-admin report, where the printer's offset moves every label by exactly that much.
#include "label_sheet_fixture.h"
#include "print_dialog_fixture.h"
#include "printing/label_calibration.h"
#include "printing/report_fixture.h"
#include "printing/ui/event_cards_print_dialog.h"
#include "printing/ui/label_sheet_chooser.h"
#include "printing/ui/labels_print_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QProcessEnvironment>
#include <QSpinBox>
#include <QTest>

using namespace zev;
using namespace zev::printing;
using namespace zev::testing;

namespace {

const QString kAdmin = QStringLiteral(ZEV_BINARY_DIR "/app/zev-admin");
const QString kIgepa = QStringLiteral("Igepa EA-700x360"); // 70 x 36 mm, 3 x 8, 4.5 mm from the top

template <typename W> W* child(QWidget* parent, const QString& name) {
    W* w = parent->findChild<W*>(name);
    if (!w) qWarning("no %s", qPrintable(name));
    return w;
}

void click(QWidget* parent, const QString& name) {
    if (auto* b = child<QAbstractButton>(parent, name)) QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
}

void addCards(PrintDesk& desk, int n) {
    for (int i = 0; i < n; ++i)
        desk.place.addCard(QStringLiteral("ROSSI%1").arg(i + 1, 3, 10, QLatin1Char('0')), QStringLiteral("ANNA"),
                           QStringLiteral("CULTURA"));
}

// The word whose text starts with `text`, first met.
PlacedWord wordStarting(const QList<PlacedWord>& words, const QString& text) {
    for (const PlacedWord& w : words)
        if (w.text.startsWith(text)) return w;
    return {};
}

struct AdminRun {
    int exitCode = -1;
    QString out, err;
};

AdminRun admin(const QString& programFolder, const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZEV_PROGRAM_FOLDER"), programFolder);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(kAdmin, args);
    AdminRun run;
    if (!p.waitForStarted(10000) || !p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished();
        run.err = QStringLiteral("zev-admin did not finish");
        return run;
    }
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
}

// The crafted card file of the report tests (event 3: rossi confirmed and present, Bianchi present, Verdi confirmed,
// Zeta deleted), left for zev-admin: MEMORY names the base, the test lets go of it.
struct EventPlace : ReportPlace {
    bool prepare() {
        if (!open()) return false;
        Table* memory = place.infoBase().memory();
        memory->setValue(QStringLiteral("ibpath"), place.infoFolder());
        if (!memory->commit()) return false;
        runner.reset();
        place.close();
        return true;
    }
    AdminRun report(const QStringList& args) { return admin(place.programFolder(), QStringList{"report"} + args); }
};

// The controls a person reaches under `root` that a screen reader could not name: no accessible name, no caption, no
// label that is their buddy.
QStringList unnamedControls(QWidget* root) {
    QSet<QWidget*> buddies;
    for (QLabel* l : root->window()->findChildren<QLabel*>())
        if (l->buddy()) buddies.insert(l->buddy());
    QStringList out;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (w->focusPolicy() == Qt::NoFocus || !w->isVisibleTo(root->window()) || w->inherits("QLineEdit")) continue;
        const auto* b = qobject_cast<QAbstractButton*>(w);
        if (!w->accessibleName().isEmpty() || (b && !b->text().isEmpty()) || buddies.contains(w)) continue;
        out << w->objectName() + QStringLiteral(" (") + QString::fromLatin1(w->metaObject()->className()) + ')';
    }
    return out;
}

} // namespace

class TestLabelPrints : public QObject {
    Q_OBJECT
private slots:
    void theDialogPrintsOnTheChosenStockFromThePickedLabel() {
        PrintDesk desk;
        addCards(desk, 4);
        LabelsPrintDialog d(nullptr, desk.context());
        d.show();
        auto* stock = child<QComboBox>(&d, QStringLiteral("ComboStock"));
        QVERIFY(stock);
        QCOMPARE(stock->currentText(), QStringLiteral("Standard - 70 x 35 mm, 3 x 8 (24 per foglio)"));
        QVERIFY(!child<QLabel>(&d, QStringLiteral("LStockProblems"))->isVisibleTo(&d));
        QVERIFY(stock->count() > 300);
        const int igepa = stock->findData(kIgepa);
        QVERIFY(igepa > 0);
        stock->setCurrentIndex(igepa);
        QCOMPARE(child<QLabel>(&d, QStringLiteral("LFormato"))->text(), QStringLiteral("70 x 36 mm"));
        QCOMPARE(child<QSpinBox>(&d, QStringLiteral("StartRow"))->maximum(), 8);
        // A click on the picture of the sheet, on the label of row 3, column 2.
        auto* picture = child<SheetPicture>(&d, QStringLiteral("SheetPicture"));
        QVERIFY(picture && !picture->accessibleName().isEmpty());
        const double k =
            picture->height() / 297.0 < picture->width() / 210.0 ? picture->height() / 297.0 : picture->width() / 210.0;
        const QPointF origin((picture->width() - 210 * k) / 2, (picture->height() - 297 * k) / 2);
        QTest::mouseClick(picture, Qt::LeftButton, {},
                          (origin + QPointF((70 + 35) * k, (4.5 + 2 * 36 + 18) * k)).toPoint());
        QCOMPARE(child<QSpinBox>(&d, QStringLiteral("StartRow"))->value(), 3);
        QCOMPARE(child<QSpinBox>(&d, QStringLiteral("StartColumn"))->value(), 2);
        QTest::keyClick(picture, Qt::Key_Right);
        QCOMPARE(child<QSpinBox>(&d, QStringLiteral("StartColumn"))->value(), 3);

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("etichette.pdf"));
        desk.prompter.queuePrinter(pdf);
        click(&d, QStringLiteral("PrintInfo"));
        QVERIFY(desk.prompter.verifyDone());
        const PlacedWord first = wordStarting(placedWords(pdf), QStringLiteral("ANNA"));
        // Row 3, column 3 of the Igepa sheet: 140..210 mm across, 76.5..112.5 mm down.
        QVERIFY2(first.mm.left() > 140 && first.mm.top() > 76.5 && first.mm.bottom() < 112.5,
                 qPrintable(QStringLiteral("%1 at %2, %3").arg(first.text).arg(first.mm.left()).arg(first.mm.top())));
        // The second card opens the next row, in its first column.
        const PlacedWord second = wordStarting(placedWords(pdf), QStringLiteral("ROSSI002"));
        QVERIFY2(
            second.mm.left() < 70 && second.mm.top() > 112.5 && second.mm.bottom() < 148.5,
            qPrintable(QStringLiteral("%1 at %2, %3").arg(second.text).arg(second.mm.left()).arg(second.mm.top())));
    }

    // The calibration window: the test page moved by the offset being tried, the offset kept for the printer in the
    // program folder's file, and shown again for that printer.
    void theCalibrationTriesAndKeepsAPrintersOffset() {
        PrintDesk desk;
        LabelsPrintDialog d(nullptr, desk.context());
        d.show();
        auto* stock = child<QComboBox>(&d, QStringLiteral("ComboStock"));
        stock->setCurrentIndex(stock->findData(kIgepa));
        click(&d, QStringLiteral("Calibration"));
        QWidget* window = nullptr;
        QTRY_VERIFY((window = d.findChild<QWidget*>(QStringLiteral("LabelCalibration"))) && window->isVisible());
        QCOMPARE(unnamedControls(window), QStringList{});
        QCOMPARE(unnamedControls(d.findChild<QWidget*>(QStringLiteral("LabelSheet"))), QStringList{});
        auto* printer = child<QComboBox>(window, QStringLiteral("ComboPrinter"));
        printer->setEditText(QStringLiteral("Ufficio Cerimoniale"));
        child<QSpinBox>(window, QStringLiteral("OffsetX"))->setValue(-15);
        child<QSpinBox>(window, QStringLiteral("OffsetY"))->setValue(22);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("prova.pdf"));
        desk.prompter.queuePrinter(pdf);
        click(window, QStringLiteral("TestPage"));
        QVERIFY(desk.prompter.verifyDone());
        QCOMPARE(desk.prompter.printings().last().title, QStringLiteral("Pagina di prova"));
        const QImage page = sheetPicture(pdf, dir.path());
        QVERIFY(!page.isNull());
        // The last column's right edge and the first row's top edge, each moved by the offset.
        const double right = firstDarkMm(page, true, 4.5 + 2.2 + 18, 210, 170);
        QVERIFY2(qAbs(right - (210 - 1.5)) <= 0.2, qPrintable(QString::number(right)));
        const double top = firstDarkMm(page, false, 35, 0, 30);
        QVERIFY2(qAbs(top - (4.5 + 2.2)) <= 0.2, qPrintable(QString::number(top)));
        click(window, QStringLiteral("SaveCalibration"));
        QTRY_VERIFY(!d.findChild<QWidget*>(QStringLiteral("LabelCalibration")));
        QCOMPARE(printerOffset(desk.place.programFolder(), QStringLiteral("Ufficio Cerimoniale")),
                 (PrinterOffset{-15, 22}));

        click(&d, QStringLiteral("Calibration"));
        QTRY_VERIFY((window = d.findChild<QWidget*>(QStringLiteral("LabelCalibration"))));
        printer = child<QComboBox>(window, QStringLiteral("ComboPrinter"));
        printer->setCurrentIndex(printer->findText(QStringLiteral("Ufficio Cerimoniale")));
        QCOMPARE(child<QSpinBox>(window, QStringLiteral("OffsetY"))->value(), 22);
        click(window, QStringLiteral("ExitClose"));
        QVERIFY(desk.prompter.verifyDone());
    }

    // zev-admin report labels on a maker's stock from a later label, with and without a printer's offset: every
    // word lands exactly the offset further; a stock that is not there and a start off the sheet print nothing.
    void theCommandLinePrintsOnAStockWithAStartAndAnOffset() {
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("prog"));
        AdminRun run = admin(program, {"init"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        run = admin(program, {"seed", "--cards", "40"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        LabelCalibration calibration;
        QVERIFY(calibration.setOffset(QStringLiteral("Ufficio"), {20, -10}));
        QVERIFY(calibration.save(program));

        const QString plain = dir.filePath(QStringLiteral("plain.pdf"));
        const QString moved = dir.filePath(QStringLiteral("moved.pdf"));
        const QStringList sheet{"report", "labels", "--stock", kIgepa, "--start-row", "2", "--start-column", "2"};
        run = admin(program, sheet + QStringList{"--out", plain});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        run = admin(program, sheet + QStringList{"--printer", "Ufficio", "--out", moved});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(pdfPages(plain), 2); // 40 cards from the fifth label of 24
        const QList<PlacedWord> a = placedWords(plain), b = placedWords(moved);
        QCOMPARE(a.size(), b.size());
        QVERIFY(!a.isEmpty());
        // The first card is on row 2, column 2.
        QVERIFY(a.first().page == 1 && a.first().mm.left() > 70 && a.first().mm.right() < 140 &&
                a.first().mm.top() > 40.5 && a.first().mm.bottom() < 76.5);
        for (int i = 0; i < a.size(); ++i) {
            QCOMPARE(b.at(i).text, a.at(i).text);
            QVERIFY2(qAbs(b.at(i).mm.left() - a.at(i).mm.left() - 2.0) < 0.05 &&
                         qAbs(b.at(i).mm.top() - a.at(i).mm.top() + 1.0) < 0.05,
                     qPrintable(a.at(i).text));
        }

        const QString none = dir.filePath(QStringLiteral("none.pdf"));
        run = admin(program, {"report", "labels", "--stock", "Nessuna 123", "--out", none});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QStringLiteral("Il tipo di etichette \"Nessuna 123\" non si trova")),
                 qPrintable(run.err));
        run = admin(program, {"report", "invitations", "--start-row", "9", "--out", none});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QStringLiteral("La riga di partenza deve essere tra 1 e 8.")), qPrintable(run.err));
        run = admin(program, {"report", "labels", "--start-column", "0", "--out", none});
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(QStringLiteral("--start-column needs a number from 1 up")), qPrintable(run.err));
        QVERIFY(!QFile::exists(none));

        // An office stock file that cannot be read is named with its reason, in the dialog and here.
        QDir().mkpath(officeStockFolder(program));
        QFile broken(QDir(officeStockFolder(program)).filePath(QStringLiteral("ufficio.json")));
        QVERIFY(broken.open(QIODevice::WriteOnly) && broken.write(R"({"name": "Ufficio", "width": "70 mm"})") > 0);
        broken.close();
        run = admin(program, {"report", "labels", "--stock", "Ufficio", "--out", none});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QStringLiteral("ufficio.json: manca \"height\"")), qPrintable(run.err));

        PrintDesk desk;
        QDir().mkpath(officeStockFolder(desk.place.programFolder()));
        QVERIFY(
            QFile::copy(broken.fileName(),
                        QDir(officeStockFolder(desk.place.programFolder())).filePath(QStringLiteral("ufficio.json"))));
        LabelsPrintDialog d(nullptr, desk.context());
        d.show();
        auto* problems = child<QLabel>(&d, QStringLiteral("LStockProblems"));
        QVERIFY(problems->isVisible());
        QVERIFY2(problems->text().contains(QStringLiteral("ufficio.json: manca \"height\"")),
                 qPrintable(problems->text()));
    }

    // The badge and place card prints: every control named; no event chosen is said and prints nothing; the sheet
    // offered first is the layout's own.
    void theEventCardsDialogsAskForAnEvent_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("standard");
        QTest::newRow("badges") << int(EventCardsPrintDialog::Kind::Badges)
                                << "Standard - 90 x 55 mm, 2 x 5 (10 per foglio)";
        QTest::newRow("place cards") << int(EventCardsPrintDialog::Kind::PlaceCards)
                                     << "Standard - 105 x 99 mm, 2 x 3 (6 per foglio)";
    }
    void theEventCardsDialogsAskForAnEvent() {
        QFETCH(int, kind);
        QFETCH(QString, standard);
        PrintDesk desk;
        addCards(desk, 2);
        EventCardsPrintDialog d(nullptr, desk.context(), EventCardsPrintDialog::Kind(kind));
        d.show();
        QCOMPARE(unnamedControls(&d), QStringList{});
        QCOMPARE(child<QComboBox>(&d, QStringLiteral("ComboStock"))->currentText(), standard);
        desk.prompter.expect(PromptIcon::Stop, QStringLiteral("ATTENZIONE !!!"), QStringLiteral("Scegliere l'evento."));
        click(&d, QStringLiteral("PreviewInfo"));
        QVERIFY(desk.prompter.verifyDone());
        QVERIFY(desk.prompter.previews().isEmpty());
    }

    // The printer chosen for a print moves its labels by the offset the workstation keeps for it; the same run to a
    // printer without an offset, or to the preview's PDF, does not move them.
    void aPrintMovesByTheChosenPrintersOffset() {
        class ChosenPrinter : public ReportDisplay {
        public:
            QString printer, file;
            void preview(ReportPages&) override {}
            bool print(ReportPages& pages, QString*) override {
                pages.printerChosen(printer);
                return renderPdf(pages, file).ok;
            }
        };
        ReportPlace f;
        QVERIFY(f.open());
        LabelCalibration calibration;
        QVERIFY(calibration.setOffset(QStringLiteral("Piano terra"), {-30, 45}));
        QVERIFY(calibration.save(f.place.programFolder()));
        ChosenPrinter display;
        f.runner->environment().display = &display;
        ReportRequest r;
        r.kind = ReportKind::Labels;
        r.stock = kIgepa;
        QList<QList<PlacedWord>> runs;
        for (const QString& printer : {QString(), QStringLiteral("Piano terra"), QStringLiteral("Altra")}) {
            display.printer = printer;
            display.file = f.out.filePath(printer.isEmpty() ? QStringLiteral("pdf.pdf") : printer + ".pdf");
            QVERIFY(f.runner->printing(f.chain(r), Channel::Printer).ok());
            runs << placedWords(display.file);
        }
        QVERIFY(!runs.at(0).isEmpty());
        for (int i = 0; i < runs.at(0).size(); ++i) {
            const QRectF plain = runs.at(0).at(i).mm;
            QVERIFY(qAbs(runs.at(1).at(i).mm.left() - plain.left() + 3.0) < 0.05);
            QVERIFY(qAbs(runs.at(1).at(i).mm.top() - plain.top() - 4.5) < 0.05);
            QCOMPARE(runs.at(2).at(i).mm.topLeft(), plain.topLeft());
        }
    }

    void badgesAndPlaceCardsKeepTheCardsOfTheEvent_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("surnames");
        QTest::newRow("invited") << QStringList{"badges", "--event", "3"} << QStringList{"Bianchi", "rossi", "Verdi"};
        QTest::newRow("confirmed") << QStringList{"badges", "--event", "3", "--confirmed"}
                                   << QStringList{"rossi", "Verdi"};
        QTest::newRow("present") << QStringList{"placecards", "--event", "3", "--present"}
                                 << QStringList{"Bianchi", "rossi"};
        QTest::newRow("confirmed and present")
            << QStringList{"placecards", "--event", "3", "--confirmed", "--present"} << QStringList{"rossi"};
        QTest::newRow("category") << QStringList{"badges", "--event", "3", "--category", "cultura"}
                                  << QStringList{"Bianchi", "rossi"};
    }
    // zev-admin report badges|placecards: the cards of the event as chosen, each name on its badge with the barcode
    // of its card number that zbarimg reads, and twice on its place card, the far half upside down.
    void badgesAndPlaceCardsKeepTheCardsOfTheEvent() {
        QFETCH(QStringList, args);
        QFETCH(QStringList, surnames);
        EventPlace f;
        QVERIFY(f.prepare());
        const QString pdf = f.out.filePath(QStringLiteral("stampa.pdf"));
        const AdminRun run = f.report(args + QStringList{"--out", pdf});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        const QList<PlacedWord> words = placedWords(pdf);
        const bool badges = args.first() == QLatin1String("badges");
        QStringList expectedCodes;
        for (const QString& surname : surnames) {
            const QString last = surname.split(' ').last();
            QList<PlacedWord> found;
            for (const PlacedWord& w : words)
                if (w.text.compare(last, Qt::CaseInsensitive) == 0) found << w;
            QCOMPARE(found.size(), badges ? 1 : 2);
            expectedCodes << QString::number(f.numbers.value(surname));
        }
        if (badges) {
            QStringList decoded = decodedBarcodes(pdf, f.out.path());
            decoded.sort();
            expectedCodes.sort();
            QCOMPARE(decoded, expectedCodes);
            QCOMPARE(wordStarting(words, QStringLiteral("CONCERTO")).text.isEmpty(), !args.contains("3"));
            return;
        }
        // A place card of 105 x 99 mm: the name under the fold reads upright, the one above it is turned round.
        QVERIFY(decodedBarcodes(pdf, f.out.path()).isEmpty());
        const QImage page = sheetPicture(pdf, f.out.path());
        const auto inkIn = [&page](const QRectF& mm) {
            int n = 0;
            for (int y = int(mm.top() * kPxPerMm); y < int(mm.bottom() * kPxPerMm); ++y)
                for (int x = int(mm.left() * kPxPerMm); x < int(mm.right() * kPxPerMm); ++x)
                    n += dark(page, x, y);
            return n;
        };
        const int upright = inkIn(QRectF(6, 65, 93, 14)), turned = inkIn(QRectF(6, 20, 93, 14));
        QVERIFY2(upright > 500 && qAbs(upright - turned) < upright / 10,
                 qPrintable(QStringLiteral("%1 %2").arg(upright).arg(turned)));
        // The far half is the near half turned round: its picture, turned back, matches the near one, and unturned it
        // does not.
        const QImage near =
            page.copy(QRect(int(6 * kPxPerMm), int(65 * kPxPerMm), int(93 * kPxPerMm), int(14 * kPxPerMm)));
        const QImage far =
            page.copy(QRect(int(6 * kPxPerMm), int(20 * kPxPerMm), int(93 * kPxPerMm), int(14 * kPxPerMm)));
        const auto differing = [](const QImage& a, const QImage& b) {
            int n = 0;
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x)
                    n += (qGray(a.pixel(x, y)) < 128) != (qGray(b.pixel(x, y)) < 128);
            return n;
        };
        const int turnedBack = differing(near, far.mirrored(true, true)), asIs = differing(near, far);
        QVERIFY2(turnedBack * 3 < asIs, qPrintable(QStringLiteral("%1 %2").arg(turnedBack).arg(asIs)));
    }

    void badgesWithoutAnEventOrItsCardsPrintNothing() {
        EventPlace f;
        QVERIFY(f.prepare());
        const QString pdf = f.out.filePath(QStringLiteral("vuota.pdf"));
        AdminRun run = f.report({"badges", "--out", pdf});
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(QStringLiteral("the list badges needs --event N")), qPrintable(run.err));
        run = f.report({"placecards", "--event", "5", "--out", pdf});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QStringLiteral("Non ci sono informazioni")), qPrintable(run.err));
        QVERIFY(!QFile::exists(pdf));
    }
};

QTEST_MAIN(TestLabelPrints)
#include "test_label_prints.moc"
