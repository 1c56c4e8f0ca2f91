// The workstation settings: the closing check that keeps the mirror copy out of the information base's folder,
// the values the form refuses, what its close button stores, what waits in the buffer when it is left otherwise,
// the five folder pickers and their pictures.
#include "infobase/connection/database.h"
#include "infobase/infobase.h"
#include "infobase/connection/paths.h"
#include "settings/ui/sets_dialog.h"
#include "settings/workstation_settings.h"
#include "shell/session_start.h"
#include "core/session.h"
#include "support/test_prompter.h"
#include "support/workplace.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QComboBox>
#include <QTest>
#include <QUrl>
#include <QToolButton>

using namespace zev;

namespace {

// A folder text written with the native separator, as the form stores it.
QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

const QString kRetry =
    QStringLiteral("Registrazione modifiche momentaneamente non possibile.\rRiprovare più tardi ...\rMotivo: un'altra stazione di lavoro ha modificato le impostazioni della stazione di lavoro nel frattempo.");

// What MEMORY holds on disk, read through a connection of its own.
QVariant storedMemory(const test::Workplace& w, const QString& field) {
    DbResult r;
    auto db = Database::openSqlite(paths::memoryFile(w.programFolder()), {}, &r);
    if (!db) return QStringLiteral("<cannot open: %1>").arg(r.text);
    return db->scalar(QStringLiteral("SELECT %1 FROM \"MEMORY\" WHERE deleted = 0").arg(db->dialect().quote(field)));
}

// Stores one field of MEMORY from another program on the same workstation, behind the form's back.
bool storeMemoryElsewhere(const test::Workplace& w, const QString& field, const QVariant& value) {
    DataSession other;
    DbResult r;
    auto db = Database::openSqlite(paths::memoryFile(w.programFolder()), {}, &r);
    if (!db) return false;
    Table memory(other, *db, schema::memory());
    return memory.first() && memory.setValue(field, value) && bool(memory.commit());
}

void retype(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    if (!text.isEmpty()) QTest::keyClicks(edit, text);
}

// One workstation with the settings form open on it.
struct Fixture {
    test::Workplace place;
    Session session;
    TestPrompter prompter;
    std::unique_ptr<SetsDialog> form;

    bool open(SetsOpenedFrom from = SetsOpenedFrom::Menu) {
        if (!place.open()) return false;
        session.gs_lrp = place.programFolder();
        session.gs_imago = place.programFolder() + QStringLiteral("imago/");
        session.gs_infopath = QStringLiteral("<before>");
        session.gs_anno = 1999;
        form = std::make_unique<SetsDialog>(FormContext{session, place.infoBase(), prompter}, from);
        form->show();
        return form->isVisible();
    }
    Table& memory() { return *place.infoBase().memory(); }
    template <typename W> W* widget(const QString& name) { return form->findChild<W*>(name); }
    QLineEdit* edit(const QString& name) { return widget<QLineEdit>(name); }
    void clickExit() { QTest::mouseClick(widget<QPushButton>(QStringLiteral("exit")), Qt::LeftButton); }
    // The close button asks before it makes a new information base where there is none; answered with `answer`.
    void expectNewBaseQuestion(const QString& folder, PromptAnswer answer = PromptAnswer::No) {
        const QString shown = native(paths::folder(folder));
        prompter.expect(
            PromptIcon::Question, QStringLiteral("ATTENZIONE !!!"),
            QDir(folder).exists()
                ? QStringLiteral("La cartella %1 non contiene una Base Informativa.\rCrearne una nuova, vuota?")
                      .arg(shown)
                : QStringLiteral("La cartella %1 non esiste.\rCrearla, con una nuova Base Informativa vuota?")
                      .arg(shown),
            answer);
    }
};

} // namespace

class TestWorkstationSettings : public QObject {
    Q_OBJECT
private slots:
    // MEMORY is the workstation's own record: what is stored in it during a card edit stays when the edit is
    // cancelled, the remembered login too, while the card goes back to what it was.
    void settingsOutliveACancelledCardEdit() {
        test::Workplace place;
        QVERIFY(place.open());
        const qint64 n = place.addCard(QStringLiteral("ROSSI"), QStringLiteral("MARIO"));
        Table& cards = place.cards();
        cards.setOrder(QStringLiteral("v0"));
        QVERIFY(cards.seek(n));
        Table& memory = *place.infoBase().memory();
        DataSession& data = place.session();
        data.begin();
        QVERIFY(cards.setValue(QStringLiteral("citta"), QStringLiteral("ROMA")));
        QVERIFY(cards.commit());

        WorkstationSettings settings = readWorkstationSettings(memory);
        settings.ibbackup = native(place.root() + QStringLiteral("copie/"));
        settings.gsanno = 2031;
        TestPrompter prompter;
        QVERIFY(storeWorkstationSettings(memory, data, prompter, settings));
        Session user;
        user.gs_username = QStringLiteral("MROSSI");
        user.gs_ruolo = QStringLiteral("OPERATORE");
        QVERIFY(rememberLogin(user, place.infoBase(), data));
        QCOMPARE(data.depth(), 1);
        QCOMPARE(storedMemory(place, QStringLiteral("gsanno")).toInt(), 2031);

        QVERIFY(data.rollback());
        QCOMPARE(storedMemory(place, QStringLiteral("gsanno")).toInt(), 2031);
        QCOMPARE(storedMemory(place, QStringLiteral("ibbackup")).toString(), native(place.root() + QStringLiteral("copie/")));
        QCOMPARE(storedMemory(place, QStringLiteral("uname")).toString(), QStringLiteral("MROSSI"));
        QCOMPARE(memory.integer(QStringLiteral("gsanno")), 2031);
        QCOMPARE(memory.text(QStringLiteral("uname")), QStringLiteral("MROSSI"));
        QCOMPARE(cards.text(QStringLiteral("citta")), QString());
        test::Station other(place.infoFolder());
        QCOMPARE(other.storedCard(n, QStringLiteral("citta")).toString(), QString());
        QVERIFY(prompter.verifyDone());
    }

    void closingCheck_data() {
        QTest::addColumn<QString>("backup");
        QTest::addColumn<QString>("info");
        QTest::addColumn<QString>("expected");
        QTest::newRow("same folder, ending in a separator: two separators in a row")
            << native("/d/zev/ib/") << native("/d/zev/ib/") << native("/d/zev/ib//MORVANE/");
        QTest::newRow("letter case and surrounding blanks do not count")
            << native("  /D/Zev/IB/ ") << native("/d/zev/ib/") << native("/D/Zev/IB//MORVANE/");
        QTest::newRow("a missing final separator does not count")
            << native("/d/zev/ib") << native("/d/zev/ib/") << native("/d/zev/ib/MORVANE/");
        QTest::newRow("another folder stays") << native("/d/zev/bk/") << native("/d/zev/ib/") << native("/d/zev/bk/");
        QTest::newRow("a folder inside the base stays")
            << native("/d/zev/ib/old/") << native("/d/zev/ib/") << native("/d/zev/ib/old/");
        QTest::newRow("empty backup with empty base stays empty") << QString() << QString() << QString();
        QTest::newRow("empty backup stays empty") << QString() << native("/d/zev/ib/") << QString();
    }
    void closingCheck() {
        QFETCH(QString, backup);
        QFETCH(QString, info);
        QFETCH(QString, expected);
        QCOMPARE(zev::closingCheck(backup, info), expected);
    }

    void validation_data() {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("station");
        QTest::addColumn<QString>("ibpath");
        QTest::addColumn<QString>("ibbackup");
        QTest::addColumn<QString>("message");
        const QString yearMessage = QStringLiteral("Anno di Lavoro:\rindicare l'anno con quattro cifre.");
        const QString backupMessage = QStringLiteral(
            "Percorso Copia di Riserva della Base di Informazioni:\rpercorso troppo lungo (al massimo 254 caratteri).");
        const QString ib = native("/d/ib/");
        QTest::newRow("blank year and station") << 0 << 0 << QString() << QString() << QString();
        QTest::newRow("four-digit year") << 2024 << 12 << ib << native("/d/bk/") << QString();
        QTest::newRow("two-digit year") << 24 << 1 << ib << QString() << yearMessage;
        QTest::newRow("five-digit year") << 20245 << 1 << ib << QString() << yearMessage;
        QTest::newRow("station over two digits")
            << 2024 << 100 << ib << QString()
            << QStringLiteral("Numero Stazione di Lavoro:\rindicare un numero fino a 99, o lasciarlo vuoto.");
        // 253 characters, and the separator added on storing makes 254: still whole.
        QTest::newRow("folder at the width") << 2024 << 1 << ib << native("/" + QString(252, 'b')) << QString();
        QTest::newRow("folder over the width") << 2024 << 1 << ib << native("/" + QString(253, 'b')) << backupMessage;
        // The closing check lengthens the backup folder beyond what the field holds.
        const QString longBase = native("/" + QString(247, 'i') + "/");
        QTest::newRow("closing check makes it too long") << 2024 << 1 << longBase << longBase << backupMessage;
        QTest::newRow("the same folder elsewhere fits") << 2024 << 1 << ib << longBase << QString();
    }
    void validation() {
        QFETCH(int, year);
        QFETCH(int, station);
        QFETCH(QString, ibpath);
        QFETCH(QString, ibbackup);
        QFETCH(QString, message);
        WorkstationSettings s;
        s.gsanno = year;
        s.wsname = station;
        s.ibpath = ibpath;
        s.ibbackup = ibbackup;
        QCOMPARE(validateWorkstationSettings(s), message);
    }

    void formShowsTheRow() {
        Fixture f;
        QVERIFY(f.place.open());
        Table& m = f.memory();
        m.setValue(QStringLiteral("ibpath"), native("/srv/ib/"));
        m.setValue(QStringLiteral("wsname"), 0);
        m.setValue(QStringLiteral("gsanno"), 2021);
        m.setValue(QStringLiteral("valuta"), 2);
        m.setValue(QStringLiteral("query"), QStringLiteral("Cordiali saluti\nUfficio"));
        QVERIFY(m.commit());
        f.session.gs_imago = f.place.programFolder() + QStringLiteral("imago/");
        SetsDialog form({f.session, f.place.infoBase(), f.prompter}, SetsOpenedFrom::Menu);

        QCOMPARE(form.windowTitle(), QStringLiteral("Stazione di Lavoro"));
        QVERIFY(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        const QList<std::pair<QString, QString>> labels = {
            {"ibpath", "Percorso della Base di Informazioni CENTRALE"},
            {"ibbackup", "Percorso Copia di Riserva della Base di Informazioni"},
            {"wsname", "Numero Stazione di Lavoro"},
            {"gsanno", "Anno di Lavoro"},
            {"garbage", "Cartella di Appoggio Elaborazioni"},
            {"modpath", "Percorso Modelli CENTRALE"},
            {"updatepath", "Percorso Aggiornamento Software"},
            {"valuta", "eMail Client:"},
            {"query", "Firma per i Messaggi e-mail"}};
        for (const auto& [field, caption] : labels) {
            auto* label = form.findChild<QLabel*>(QStringLiteral("label_") + field);
            QVERIFY2(label, qPrintable(field));
            QCOMPARE(label->text(), caption);
        }
        QCOMPARE(form.findChild<QToolButton*>("pick_ibpath")->toolTip(),
                 QStringLiteral("Seleziona la Base Informativa Centrale"));
        QCOMPARE(form.findChild<QToolButton*>("pick_modpath")->toolTip(),
                 QStringLiteral("Seleziona l'Archivio dei Modelli Centrale"));
        auto* exit = form.findChild<QPushButton*>("exit");
        QCOMPARE(exit->text(), QStringLiteral("Alt+&X"));
        QCOMPARE(exit->toolTip(), QStringLiteral("Chiude"));

        QCOMPARE(form.findChild<QLineEdit*>("ibpath")->text(), native("/srv/ib/"));
        QCOMPARE(form.findChild<QLineEdit*>("wsname")->text(), QString());
        QCOMPARE(form.findChild<QLineEdit*>("gsanno")->text(), QStringLiteral("2021"));
        QVERIFY(form.findChild<QRadioButton*>("Outlook")->isChecked());
        QVERIFY(!form.findChild<QRadioButton*>("OutlookExpress")->isChecked());
        QCOMPARE(form.findChild<QPlainTextEdit*>("query")->toPlainText(), QStringLiteral("Cordiali saluti\nUfficio"));
        f.prompter.verifyDone();
    }

    void closeButtonStores_data() {
        QTest::addColumn<QString>("ibpath");
        QTest::addColumn<QString>("ibbackup");
        QTest::addColumn<QString>("storedPath");
        QTest::addColumn<QString>("storedBackup");
        QTest::newRow("separators added")
            << native("/srv/zev/ib") << native("/srv/zev/bk") << native("/srv/zev/ib/") << native("/srv/zev/bk/");
        QTest::newRow("backup in the base's folder") << native("/srv/zev/ib/") << native("/SRV/zev/IB/")
                                                     << native("/srv/zev/ib/") << native("/SRV/zev/IB//MORVANE/");
        QTest::newRow("empty backup stays empty")
            << native("/srv/zev/ib/") << QString() << native("/srv/zev/ib/") << QString();
    }
    void closeButtonStores() {
        QFETCH(QString, ibpath);
        QFETCH(QString, ibbackup);
        QFETCH(QString, storedPath);
        QFETCH(QString, storedBackup);
        Fixture f;
        QVERIFY(f.open());
        retype(f.edit("ibpath"), ibpath);
        retype(f.edit("ibbackup"), ibbackup);
        retype(f.edit("wsname"), QStringLiteral("7"));
        retype(f.edit("gsanno"), QStringLiteral("2025"));
        retype(f.edit("garbage"), native("/tmp/out"));
        QTest::mouseClick(f.widget<QRadioButton>("Outlook"), Qt::LeftButton);
        QTest::keyClicks(f.widget<QPlainTextEdit>("query"), QStringLiteral("Saluti"));
        f.expectNewBaseQuestion(storedPath);
        f.clickExit();

        QVERIFY(!f.form->isVisible());
        QCOMPARE(f.form->result(), int(QDialog::Accepted));
        QCOMPARE(storedMemory(f.place, "ibpath").toString(), storedPath);
        QCOMPARE(storedMemory(f.place, "ibbackup").toString(), storedBackup);
        QCOMPARE(storedMemory(f.place, "wsname").toInt(), 7);
        QCOMPARE(storedMemory(f.place, "gsanno").toInt(), 2025);
        QCOMPARE(storedMemory(f.place, "garbage").toString(), native("/tmp/out/"));
        QCOMPARE(storedMemory(f.place, "valuta").toInt(), 2);
        QCOMPARE(storedMemory(f.place, "query").toString(), QStringLiteral("Saluti"));
        QVERIFY(!f.memory().hasChanges());
        QCOMPARE(f.session.gs_anno, 2025);
        // During a session a new base takes effect only at the next start.
        QCOMPARE(f.session.gs_infopath, QStringLiteral("<before>"));
        QCOMPARE(f.place.session().depth(), 0);
        f.prompter.verifyDone();
    }

    void refusedYearLosesNothing() {
        Fixture f;
        QVERIFY(f.open());
        const int yearBefore = storedMemory(f.place, "gsanno").toInt();
        retype(f.edit("ibpath"), native("/srv/new"));
        retype(f.edit("gsanno"), QStringLiteral("25"));
        f.prompter.expect(PromptIcon::Stop, QStringLiteral("ATTENZIONE !!!"),
                          QStringLiteral("Anno di Lavoro:\rindicare l'anno con quattro cifre."));
        f.clickExit();
        QVERIFY(f.form->isVisible());
        QCOMPARE(f.edit("ibpath")->text(), native("/srv/new"));
        QCOMPARE(storedMemory(f.place, "gsanno").toInt(), yearBefore);
        QCOMPARE(storedMemory(f.place, "ibpath").toString(), QString());
        QCOMPARE(f.session.gs_anno, 1999);

        QTest::keyClicks(f.edit("gsanno"), QStringLiteral("26"));
        f.expectNewBaseQuestion(native("/srv/new/"));
        f.clickExit();
        QVERIFY(!f.form->isVisible());
        QCOMPARE(storedMemory(f.place, "gsanno").toInt(), 2526);
        QCOMPARE(storedMemory(f.place, "ibpath").toString(), native("/srv/new/"));
        f.prompter.verifyDone();
    }

    void failedCommitKeepsTheEdits() {
        Fixture f;
        QVERIFY(f.open());
        QVERIFY(storeMemoryElsewhere(f.place, QStringLiteral("uname"), QStringLiteral("ALTRO")));
        retype(f.edit("ibbackup"), native("/srv/bk"));
        f.prompter.expect(PromptIcon::Exclamation, QStringLiteral("Messaggio per l'Utente"), kRetry);
        f.clickExit();
        QVERIFY(f.form->isVisible());
        QCOMPARE(f.edit("ibbackup")->text(), native("/srv/bk"));
        QCOMPARE(storedMemory(f.place, "ibbackup").toString(), QString());
        QCOMPARE(storedMemory(f.place, "uname").toString(), QStringLiteral("ALTRO"));
        QCOMPARE(f.place.session().depth(), 0);
        QCOMPARE(f.session.gs_anno, 1999);
        f.prompter.verifyDone();
    }

    void leftOtherwiseKeepsEditsPending_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("infopath");
        QTest::newRow("from the access form") << int(SetsOpenedFrom::AccessForm) << native("/srv/other/");
        QTest::newRow("from the menu") << int(SetsOpenedFrom::Menu) << QStringLiteral("<before>");
    }
    void leftOtherwiseKeepsEditsPending() {
        QFETCH(int, from);
        QFETCH(QString, infopath);
        Fixture f;
        QVERIFY(f.open(SetsOpenedFrom(from)));
        const int yearBefore = int(f.memory().integer(QStringLiteral("gsanno")));
        retype(f.edit("ibpath"), native("/srv/other"));
        retype(f.edit("gsanno"), QStringLiteral("20"));
        QTest::keyClick(f.form.get(), Qt::Key_Escape);

        QVERIFY(!f.form->isVisible());
        QCOMPARE(f.form->result(), int(QDialog::Rejected));
        // Nothing stored, the edit waiting in the buffer; the refused year never reaches it.
        QCOMPARE(storedMemory(f.place, "ibpath").toString(), QString());
        QVERIFY(f.memory().hasChanges());
        QCOMPARE(f.memory().text(QStringLiteral("ibpath")), native("/srv/other"));
        QCOMPARE(f.memory().integer(QStringLiteral("gsanno")), yearBefore);
        QCOMPARE(f.session.gs_anno, 1999);
        QCOMPARE(f.session.gs_infopath, infopath);
        // The next commit of MEMORY stores it.
        QVERIFY(f.memory().commit());
        QCOMPARE(storedMemory(f.place, "ibpath").toString(), native("/srv/other"));
        f.prompter.verifyDone();
    }

    void folderPickers_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("cancel");
        const QList<std::pair<QString, QString>> pickers = {
            {"ibpath", "Seleziona la Base Informativa Centrale"},
            {"ibbackup", "Percorso Copia di Riserva della Base di Informazioni"},
            {"garbage", "Cartella di Appoggio Elaborazioni"},
            {"modpath", "Seleziona l'Archivio dei Modelli Centrale"},
            {"updatepath", "Percorso Aggiornamento Software"}};
        for (const auto& [field, title] : pickers) {
            QTest::addRow("%s chosen", qPrintable(field)) << field << title << false;
            QTest::addRow("%s cancelled", qPrintable(field)) << field << title << true;
        }
    }
    void folderPickers() {
        QFETCH(QString, field);
        QFETCH(QString, title);
        QFETCH(bool, cancel);
        Fixture f;
        QVERIFY(f.open());
        const QString chosen = f.place.root() + QStringLiteral("chosen");
        QVERIFY(QDir().mkpath(chosen));
        retype(f.edit(field), native("/old/place/"));
        f.prompter.queueFolder(cancel ? QString() : chosen);
        QTest::mouseClick(f.widget<QToolButton>(QStringLiteral("pick_") + field), Qt::LeftButton);

        QCOMPARE(f.prompter.choices().size(), 1);
        QCOMPARE(f.prompter.choices().first().kind, TestPrompter::ChoiceKind::Folder);
        QCOMPARE(f.prompter.choices().first().title, title);
        // A folder that does not exist is no place to start from: the program folder is.
        QCOMPARE(f.prompter.choices().first().startFolder, f.place.infoBase().programFolder());
        QCOMPARE(f.edit(field)->text(), cancel ? native("/old/place/") : native(chosen + "/"));
        f.prompter.verifyDone();
    }

    // A picker shows the folder picture, or its "..." caption where the picture is missing or cannot be read,
    // never an empty button.
    void pickerShowsPictureOrCaption_data() {
        QTest::addColumn<QByteArray>("picture"); // the new contents of imago/prec.bmp; "keep": the program's own
        QTest::addColumn<QString>("caption");
        QTest::newRow("the program's picture") << QByteArray("keep") << QString();
        QTest::newRow("a file no reader takes") << QByteArray("not a picture") << QStringLiteral("...");
        QTest::newRow("an empty file") << QByteArray() << QStringLiteral("...");
    }
    void pickerShowsPictureOrCaption() {
        QFETCH(QByteArray, picture);
        QFETCH(QString, caption);
        Fixture f;
        QVERIFY(f.open());
        const QString target = f.session.gs_imago + QStringLiteral("prec.bmp");
        QFile::remove(target);
        if (picture == "keep") {
            QVERIFY(QFile::copy(QStringLiteral(ZEV_SOURCE_DIR "/imago/prec.bmp"), target));
        } else {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(picture), picture.size());
        }
        f.form =
            std::make_unique<SetsDialog>(FormContext{f.session, f.place.infoBase(), f.prompter}, SetsOpenedFrom::Menu);
        for (const char* name : {"pick_ibpath", "pick_mailexe"}) {
            auto* picker = f.widget<QToolButton>(QString::fromLatin1(name));
            QVERIFY2(picker, name);
            QCOMPARE(picker->text(), caption);
            QCOMPARE(picker->icon().isNull(), !caption.isEmpty());
        }
    }

    // The mail program is chosen as a file, stored in MEMORY, and a cancelled choice changes nothing.
    void mailProgramIsAWorkstationSetting() {
        Fixture f;
        QVERIFY(f.open());
        const QString program = native(f.place.root() + QStringLiteral("mail/client.exe"));
        f.prompter.queueFile(QString());
        QTest::mouseClick(f.widget<QToolButton>(QStringLiteral("pick_mailexe")), Qt::LeftButton);
        QVERIFY(f.edit(QStringLiteral("mailexe"))->text().isEmpty());
        f.prompter.queueFile(program);
        QTest::mouseClick(f.widget<QToolButton>(QStringLiteral("pick_mailexe")), Qt::LeftButton);
        QCOMPARE(f.prompter.choices().last().kind, TestPrompter::ChoiceKind::OpenFile);
        QCOMPARE(f.edit(QStringLiteral("mailexe"))->text(), program);
        f.expectNewBaseQuestion(f.place.programFolder());
        f.clickExit();
        QCOMPARE(f.memory().text(QStringLiteral("mailexe")), program);
        f.prompter.verifyDone();
    }

    // The export format opens on Excel 5.0 for a workstation that never chose, and the choice is kept in MEMORY.
    void exportFormatIsAWorkstationSetting() {
        Fixture f;
        QVERIFY(f.open());
        auto* format = f.widget<QComboBox>(QStringLiteral("expformat"));
        QVERIFY(format);
        QCOMPARE(format->count(), 2);
        QCOMPARE(format->currentText(), QStringLiteral("Excel 5.0 (.XLS)"));
        QCOMPARE(format->itemText(1), QStringLiteral("Excel 2007 e successivi (.XLSX)"));
        format->setCurrentIndex(1);
        f.expectNewBaseQuestion(f.place.programFolder());
        f.clickExit();
        QCOMPARE(f.memory().integer(QStringLiteral("expformat")), qint64(zev::ExportFormat::Xlsx));
        QCOMPARE(zev::readWorkstationSettings(f.memory()).expformat, int(zev::ExportFormat::Xlsx));
        f.prompter.verifyDone();
    }

    // The form is one of the three places that make an information base, and only on the user's word.
    void newBaseOnlyWhenConfirmed_data() {
        QTest::addColumn<QString>("folder"); // under the test's root
        QTest::addColumn<bool>("otherFiles");
        QTest::addColumn<bool>("confirm");
        QTest::newRow("missing folder, refused") << "share/ib" << false << false;
        QTest::newRow("missing folder, confirmed") << "share/ib" << false << true;
        QTest::newRow("folder of other files, refused") << "docs" << true << false;
        QTest::newRow("folder of other files, confirmed") << "docs" << true << true;
    }
    void newBaseOnlyWhenConfirmed() {
        QFETCH(QString, folder);
        QFETCH(bool, otherFiles);
        QFETCH(bool, confirm);
        Fixture f;
        QVERIFY(f.open());
        const QString target = f.place.root() + folder;
        if (otherFiles) {
            QVERIFY(QDir().mkpath(target));
            QFile note(target + QStringLiteral("/lettera.txt"));
            QVERIFY(note.open(QIODevice::WriteOnly) && note.write("Gentile") == 7);
        }
        retype(f.edit("ibpath"), native(target));
        f.expectNewBaseQuestion(target, confirm ? PromptAnswer::Yes : PromptAnswer::No);
        f.clickExit();
        QVERIFY(!f.form->isVisible());
        QCOMPARE(storedMemory(f.place, "ibpath").toString(), native(paths::folder(target)));
        f.prompter.verifyDone();

        const QStringList before = otherFiles ? QStringList{"lettera.txt"} : QStringList{};
        if (!confirm) {
            // Nothing at all is written there: no base, no folder, not even the presence file.
            QCOMPARE(QDir(target).exists(), otherFiles);
            if (otherFiles) QCOMPARE(QDir(target).entryList(QDir::Files), before);
            return;
        }
        QVERIFY(QDir(target).entryList(QDir::Files).contains(QStringLiteral("lettera.txt")) == otherFiles);
        DataSession data;
        InfoBase made(data);
        QVERIFY(made.openContainer(target));
        QVERIFY(made.open(QStringLiteral("users")) && made.open(QStringLiteral("gmemory")));
        QCOMPARE(made.table(QStringLiteral("users"))->count(), 0);
        QCOMPARE(made.table(QStringLiteral("gmemory"))->count(), 1);
    }

    void noQuestionWhenTheFolderHoldsABase() {
        Fixture f;
        QVERIFY(f.open());
        retype(f.edit("ibpath"), native(f.place.infoFolder()));
        f.clickExit();
        QVERIFY(!f.form->isVisible());
        f.prompter.verifyDone();
    }

    // A server's target is tried when the form is confirmed: one with a password (it would be stored in the clear)
    // or one that cannot be reached is refused with its reason, the form stays open and nothing is stored.
    void serverTargetRefused_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("reason");
        QTest::newRow("password") << "postgresql://zev:segreta@db.ente.local/zev" << ".pgpass";
        QTest::newRow("password parameter") << "postgresql://zev@db.ente.local/zev?password=segreta" << ".pgpass";
        QTest::newRow("unreachable") << "postgresql://zev@127.0.0.1:1/zev?connect_timeout=2" << "non raggiungibile";
        // A keyword that is let in, with a value that is not: the value is named, and why.
        QTest::newRow("value refused") << "postgresql://zev@db.ente.local/zev?application_name=Ufficio%20Protocollo"
                                       << "Valore \"Ufficio Protocollo\" non ammesso per il parametro di connessione "
                                          "\"application_name\": contiene uno spazio.";
    }
    void serverTargetRefused() {
        QFETCH(QString, target);
        QFETCH(QString, reason);
        Fixture f;
        QVERIFY(f.open());
        const QString before = storedMemory(f.place, "ibpath").toString();
        retype(f.edit("ibpath"), target);
        const QString kind = f.widget<QLabel>(QStringLiteral("ibkind"))->text();
        QVERIFY2(kind.contains(reason == QLatin1String(".pgpass") ? QStringLiteral(".pgpass")
                               : reason.startsWith(QLatin1String("Valore")) ? reason
                                                                            : QStringLiteral("PostgreSQL")),
                 qPrintable(kind));
        f.prompter.expectAny();
        f.clickExit();
        QVERIFY(f.form->isVisible());
        QVERIFY(f.prompter.verifyDone());
        QCOMPARE(f.prompter.prompts().last().icon, PromptIcon::Stop);
        QVERIFY2(f.prompter.prompts().last().text.contains(reason), qPrintable(f.prompter.prompts().last().text));
        QVERIFY(!f.prompter.prompts().last().text.contains(QLatin1String("segreta")));
        QCOMPARE(storedMemory(f.place, "ibpath").toString(), before);
        QCOMPARE(f.edit("ibpath")->text(), target);
    }

    // A target of several servers, as libpq takes it, is tried and stored like one of a single server: here the
    // first server is gone and the second holds the base.
    void severalServersStored() {
        Fixture f;
        QVERIFY(f.open());
        if (!f.place.onServer()) QSKIP("a server's target is tried on the server (pg.settings.test_workstation_settings)");
        const QUrl live(f.place.infoFolder());
        const QString target = QStringLiteral("postgresql://%1@127.0.0.1:1,127.0.0.1:%2%3?target_session_attrs=read-write")
                                   .arg(live.userName(), QString::number(live.port()), live.path());
        retype(f.edit("ibpath"), target);
        QCOMPARE(f.widget<QLabel>(QStringLiteral("ibkind"))->text(),
                 QStringLiteral("Base Informativa sul server PostgreSQL ") + target);
        f.clickExit();
        QVERIFY(!f.form->isVisible());
        f.prompter.verifyDone();
        QCOMPARE(storedMemory(f.place, "ibpath").toString(), target);
    }

    // A target with a password typed and the form left from its window frame: the password never waits in the
    // buffer for the next commit of MEMORY, which would store it in the clear.
    void passwordNeverLeftInTheBuffer() {
        Fixture f;
        QVERIFY(f.open(SetsOpenedFrom::AccessForm));
        const QString before = f.memory().text(QStringLiteral("ibpath"));
        retype(f.edit("ibpath"), QStringLiteral("postgresql://zev:segreta@db.ente.local/zev"));
        retype(f.edit("gsanno"), QStringLiteral("2031"));
        QTest::keyClick(f.form.get(), Qt::Key_Escape);
        QVERIFY(!f.form->isVisible());
        QCOMPARE(f.memory().text(QStringLiteral("ibpath")), before);
        QCOMPARE(f.memory().integer(QStringLiteral("gsanno")), 2031); // the other edits still wait
        QVERIFY(!f.session.gs_infopath.contains(QStringLiteral("segreta")));
        QVERIFY(f.memory().commit());
        QVERIFY(!storedMemory(f.place, "ibpath").toString().contains(QStringLiteral("segreta")));
        f.prompter.verifyDone();
    }

    // The form says which kind of base its path names.
    void kindOfBaseShown() {
        Fixture f;
        QVERIFY(f.open());
        retype(f.edit("ibpath"), native("/srv/zev/"));
        QCOMPARE(f.widget<QLabel>(QStringLiteral("ibkind"))->text(), QStringLiteral("Base Informativa in una cartella condivisa"));
        retype(f.edit("ibpath"), QStringLiteral("service=zev"));
        QCOMPARE(f.widget<QLabel>(QStringLiteral("ibkind"))->text(), QStringLiteral("Base Informativa sul server PostgreSQL service=zev"));
    }

    void aBaseThatCannotBeMadeKeepsTheFormOpen() {
        Fixture f;
        QVERIFY(f.open());
        // A plain file where the folder would have to be: the folder cannot be made.
        const QString blocker = f.place.root() + QStringLiteral("blocker");
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QString target = blocker + QStringLiteral("/ib");
        retype(f.edit("ibpath"), native(target));
        f.expectNewBaseQuestion(target, PromptAnswer::Yes);
        f.prompter.expectAny();
        f.clickExit();
        QVERIFY(f.form->isVisible());
        f.prompter.verifyDone();
        QCOMPARE(f.prompter.prompts().last().icon, PromptIcon::Stop);
        QVERIFY(f.prompter.prompts().last().text.startsWith(
            QStringLiteral("Impossibile creare la Base Informativa in %1").arg(native(paths::folder(target)))));
    }
};

QTEST_MAIN(TestWorkstationSettings)
#include "test_workstation_settings.moc"
