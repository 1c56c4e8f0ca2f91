// Through the real main window: the office's own country, changed on the global settings form, decides which
// labels carry a country line. A card in the office's country prints none, a card anywhere else prints its own;
// the next print follows the change at once, and one made on another workstation as well.
#include "infobase/infobase.h"
#include "platform/paged_document.h"
#include "printing/default_layouts.h"
#include "shell/ui/main_window.h"
#include "shell/ui/session_runner.h"
#include "shell/ui/wiring.h"
#include "support/admitted_session.h"
#include "support/fakes.h"
#include "support/test_prompter.h"
#include "support/workplace.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace zev;

namespace {

// Runs `act` on the modal window of this name once it is up; the caller then opens it.
void whenModal(const QString& name, std::function<void(QWidget*)> act) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, [timer, name, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal->objectName() != name) return;
        timer->stop();
        timer->deleteLater();
        act(modal);
    });
    timer->start();
}

// The text of the first page of a preview, drawn into a PDF and read back by pdftotext.
QString pageText(PagedDocument& doc, const QString& pdf) {
    {
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF());
        QPainter painter(&writer);
        if (!doc.paintPage(0, painter, writer.resolution() / 25.4)) return QStringLiteral("<no page>");
    }
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!tool.waitForFinished(60000)) return QStringLiteral("<pdftotext did not finish>");
    return QString::fromUtf8(tool.readAllStandardOutput());
}

struct Desk {
    test::Workplace place;
    test::AdmittedSession dialogs;
    TestPrompter prompter;
    FakeClock clock{QDateTime(QDate(2026, 12, 22), QTime(9, 0))};
    std::unique_ptr<SessionRunner> runner;
    Wiring wiring;
    QTemporaryDir dir;

    bool start() {
        dialogs.role = QStringLiteral("AMMINISTRATORE");
        dialogs.rights = QStringLiteral("111111");
        if (!place.openAsWorkstationOf(QStringLiteral("ROSSI"))) return false;
        copyDefaultLayouts(QStringLiteral(ZEV_SOURCE_DIR "/layouts"), place.programFolder() + QStringLiteral("layouts"));
        for (const auto& [surname, city, country] :
             {std::tuple{"NERI", "BOLOGNA", "ITALIA"}, std::tuple{"DUPONT", "LIONE", "FRANCIA"}})
            if (!place.addCard({{QStringLiteral("cognome"), QString::fromLatin1(surname)},
                                {QStringLiteral("cap"), QStringLiteral("40100")},
                                {QStringLiteral("citta"), QString::fromLatin1(city)},
                                {QStringLiteral("paese"), QString::fromLatin1(country)},
                                {QStringLiteral("e01"), 1}}))
                return false;
        place.close();
        runner = std::make_unique<SessionRunner>(dialogs, prompter, clock);
        wiring = wireSubsystems(*runner);
        if (runner->start(place.programFolder()) != SessionRunner::Start::Running) return false;
        runner->window()->show();
        return true;
    }
    ~Desk() { runner.reset(); }

    // The country as the settings form shows it; `typed`, when given, replaces it before the form is closed.
    QString settings(const QString& typed = {}) {
        QString shown = QStringLiteral("<form not shown>");
        whenModal(QStringLiteral("gsets"), [&](QWidget* gsets) {
            auto* field = gsets->findChild<QLineEdit*>(QStringLiteral("hcountry"));
            auto* label = gsets->findChild<QLabel*>(QStringLiteral("label_hcountry"));
            if (!field || !label || label->buddy() != field || label->text() != QStringLiteral("Paese dell'Ente")) {
                shown = QStringLiteral("<no country field>");
            } else {
                shown = field->text();
                if (!typed.isNull()) {
                    field->selectAll();
                    QTest::keyClicks(field, typed);
                }
            }
            gsets->findChild<QAbstractButton*>(QStringLiteral("exit"))->click();
        });
        QAction* command = test::menuCommand(*runner, QStringLiteral("gsets"));
        if (!command) return QStringLiteral("<no command>");
        command->trigger();
        return shown;
    }

    // The first page of the labels, previewed from their dialog with its options as they stand.
    QString labels() {
        QString text = QStringLiteral("<no preview>");
        whenModal(QStringLiteral("print03_lista_etichette"), [&](QWidget* dialog) {
            prompter.expectPreview([&](PagedDocument& doc) { text = pageText(doc, dir.filePath("labels.pdf")); });
            dialog->findChild<QPushButton*>(QStringLiteral("PreviewInfo"))->click();
            const QPointer<QWidget> open = dialog;
            QTimer::singleShot(0, qApp, [open] {
                if (open) open->findChild<QPushButton*>(QStringLiteral("ExitClose"))->click();
            });
        });
        QAction* command = test::menuCommand(*runner, QStringLiteral("print03_lista_etichette"));
        if (!command) return QStringLiteral("<no command>");
        command->trigger();
        if (!QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 30000))
            return QStringLiteral("<the dialog stayed open>");
        return text;
    }
};

} // namespace

class TestHomeCountryWindow : public QObject {
    Q_OBJECT
private slots:
    void theSettingDecidesWhichLabelsCarryACountry();
};

void TestHomeCountryWindow::theSettingDecidesWhichLabelsCarryACountry() {
    Desk d;
    QVERIFY(d.start());

    // A new base starts with the country the labels always left out.
    QCOMPARE(d.settings(), QStringLiteral("ITALIA"));
    QString text = d.labels();
    QVERIFY2(text.contains(QStringLiteral("LIONE")) && text.contains(QStringLiteral("BOLOGNA")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("ITALIA")), qPrintable(text));
    QCOMPARE(text.count(QStringLiteral("FRANCIA")), 1);

    // The office is now in France: the French card prints no country, the Italian one does; written in lower
    // case with blanks around it, as a person may type it.
    QCOMPARE(d.settings(QStringLiteral(" francia ")), QStringLiteral("ITALIA"));
    text = d.labels();
    QVERIFY2(text.contains(QStringLiteral("LIONE")) && text.contains(QStringLiteral("BOLOGNA")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("FRANCIA")), qPrintable(text));
    QCOMPARE(text.count(QStringLiteral("ITALIA")), 1);

    // Stored in the shared settings, where every workstation reads it.
    {
        test::Station other(d.place.infoFolder());
        QVERIFY(other.valid());
        Table& gmemory = other.table(QStringLiteral("gmemory"));
        QVERIFY(gmemory.first());
        QCOMPARE(gmemory.text(QStringLiteral("hcountry")).trimmed(), QStringLiteral("francia"));
    }

    // Another workstation sets it back: the next print here follows it without the session starting again.
    QCOMPARE(test::runWorker({QStringLiteral("gmemory"), d.place.infoFolder(), QStringLiteral("hcountry"),
                              QStringLiteral("ITALIA")}),
             QStringList{QStringLiteral("STORED")});
    text = d.labels();
    QVERIFY2(!text.contains(QStringLiteral("ITALIA")), qPrintable(text));
    QCOMPARE(text.count(QStringLiteral("FRANCIA")), 1);
    QVERIFY(d.prompter.verifyDone());
}

QTEST_MAIN(TestHomeCountryWindow)
#include "test_home_country_window.moc"
