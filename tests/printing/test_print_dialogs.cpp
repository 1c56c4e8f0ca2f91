// The print dialogs through their widgets: every control with its caption and default, the one-ticked-event rule,
// report type 4 moving the order, the empty result on each channel, the closing check on the button only, the
// destination folder, the preview drawing page 1 first and page k only when shown, the printer choice cancelled.
#include "platform/ui/preview_window.h"
#include "print_dialog_fixture.h"
#include "printing/report_document.h"
#include "printing/ui/calls_print_dialog.h"
#include "printing/ui/card_print_dialog.h"
#include "printing/ui/contacts_print_dialog.h"
#include "printing/ui/labels_print_dialog.h"
#include "printing/ui/option_group.h"
#include "printing/ui/participants_print_dialog.h"
#include "printing_fixture.h"
#include "settings/workstation_settings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace zev;
using zev::testing::pdfPages;
using zev::testing::pdfText;
using zev::testing::PrintDesk;

namespace {

// Maps a dialog's object name to its class; framesAndTheirChannels checks that each dialog carries
// the very name it is looked up by here. The detailed and the simple participants list share one
// class and differ by Kind alone. An unknown name ends the whole run: qFatal does not return,
// which is why no value follows it. The context goes in by reference, and
// callListPeriodDatesAndExport counts on that, since it replaces pickDate after its dialog is
// built.
std::unique_ptr<PrintDialogFrame> makeDialog(const QString& name, PrintContext& context) {
    if (name == QLatin1String("print04_lista_contatti")) return std::make_unique<ContactsPrintDialog>(nullptr, context);
    if (name == QLatin1String("print02_lista_evento"))
        return std::make_unique<ParticipantsPrintDialog>(nullptr, context, ParticipantsPrintDialog::Kind::Detailed);
    if (name == QLatin1String("print02_lista_evento_semplice"))
        return std::make_unique<ParticipantsPrintDialog>(nullptr, context, ParticipantsPrintDialog::Kind::Simple);
    if (name == QLatin1String("print03_lista_etichette")) return std::make_unique<LabelsPrintDialog>(nullptr, context);
    if (name == QLatin1String("print05_lista_telefonate")) return std::make_unique<CallsPrintDialog>(nullptr, context);
    if (name == QLatin1String("print06_schedacorrente")) return std::make_unique<CardPrintDialog>(nullptr, context);
    qFatal("no dialog %s", qPrintable(name));
}

// Looks through all descendants, not just direct children, for a widget with this object name that
// is also a T. A widget with the right name but another type counts as missing.
template <typename T = QWidget> T* child(QWidget* w, const QString& name) {
    T* c = w->findChild<T*>(name);
    // qFail records the failure and comes back, so the caller still receives nullptr and goes on.
    // The message names the control and the widget searched because the file and line given are
    // those of this helper, not of the test that asked.
    if (!c) QTest::qFail(qPrintable(QStringLiteral("no %1 in %2").arg(name, w->objectName())), __FILE__, __LINE__);
    return c;
}

// Push buttons, tool buttons, check boxes and radio buttons all come through the first test, as
// QAbstractButton. A combo box answers with the item shown and a line edit with its contents, so a
// row of the caption table can check a field's default value too, as the rows for "dal" and "al"
// do. Any other widget gives a null string.
QString captionOf(QWidget* w) {
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    return {};
}

// A check box takes a click on its box and caption only, so the click goes near its left edge.
void click(QWidget* dialog, const QString& name) {
    // Half the width bounds the offset, so the point stays inside a narrow button: 200 pixels wide
    // gives x = 8, 10 pixels wide gives x = 5. The slots connected to the button run before this
    // returns, so whatever the prompter is to expect or answer has to be queued before the click.
    if (auto* b = child<QAbstractButton>(dialog, name))
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(std::min(8, b->width() / 2), b->height() / 2));
}

// Surnames run from ROSSI001 in three digits, so that up to 999 they sort as text in the order
// they were numbered. Numbering starts again at 1 on each call: 3 cards in one category and then 2
// in another give ROSSI001 and ROSSI002 twice. Returns what the last addCard gave, or 0 when n is
// 0.
qint64 addCards(PrintDesk& desk, int n, const QString& category = QStringLiteral("CULTURA")) {
    qint64 last = 0;
    for (int i = 0; i < n; ++i)
        last = desk.place.addCard(QStringLiteral("ROSSI%1").arg(i + 1, 3, 10, QLatin1Char('0')), QStringLiteral("ANNA"),
                                  category);
    return last;
}

// A page of the previewed document, written as a one-page PDF and read back.
QString previewPageText(PagedDocument& doc, int index, const QString& pdf) {
    {
        // The inner block matters: painter and writer have to be gone before the text is read,
        // since the PDF is finished only when painting ends. The painter is declared second and so
        // goes first, while its device still exists. The resolution is the one used for the whole
        // prints that these pages are compared with.
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        QPainter painter(&writer);
        // The scale is dots per millimetre: 300 / 25.4 is about 11.8. The index counts from 0, so
        // page 3 is index 2. When a page cannot be drawn, the document's error comes back in place
        // of the text and shows up in the comparison that fails.
        if (!doc.paintPage(index, painter, writer.logicalDpiX() / 25.4))
            return QStringLiteral("<failed: %1>").arg(doc.error());
    }
    return pdfText(pdf);
}

// The line break belongs to the message, and the prompter is given the text whole. The contacts
// list and the labels are both checked against it.
const QString kEmptyText = QStringLiteral("Non ci sono informazioni\nrelative a quanto specificato.");

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot of the same name
// ending in _data. The tests share no state: each builds its own PrintDesk, and declares it before
// the dialog so that the dialog is destroyed first, while its context still exists. The usual
// order is to queue expectations, click, and then call verifyDone.
class TestPrintDialogs : public QObject {
    Q_OBJECT
private slots:
    // One row for each control checked. Captions are compared character by character, so the
    // blanks at either end and the doubled ones inside are part of what is expected and must not
    // be tidied up.
    void controlsAndCaptions_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("tooltip");
        // The values are streamed in the order of the addColumn calls above; changing one means
        // changing the other. A row given no tip has its tooltip left unchecked, which is not the
        // same as expecting none.
        const auto row = [](const char* dialog, const char* name, const QString& caption, const QString& tip = {}) {
            QTest::addRow("%s %s", dialog, name)
                << QString::fromLatin1(dialog) << QString::fromLatin1(name) << caption << tip;
        };
        const char* c = "print04_lista_contatti";
        row(c, "LCategoria", QStringLiteral(" Categoria "));
        row(c, "CategoryFilter", QStringLiteral("Considera Filtro "));
        row(c, "LClasse", QStringLiteral(" Classe  "));
        row(c, "ClassFilter", QStringLiteral("Considera Filtro "));
        row(c, "LVIP", QStringLiteral(" VIP "));
        row(c, "VIP", QStringLiteral("Considera Solo VIP"));
        row(c, "SVIP", QStringLiteral("Considera Solo SVIP"));
        row(c, "LOrdinamento", QStringLiteral(" Ordinamento "));
        row(c, "OrderType1", QStringLiteral("Cognome, Nome e Titolo"));
        row(c, "OrderType2", QStringLiteral("Categoria, Cognome, Nome e Titolo"));
        row(c, "OrderType3", QStringLiteral("Categoria, Ente e Carica ( in modo discendente )"));
        row(c, "LTipoStampa", QStringLiteral(" Tipo Stampa  "));
        row(c, "PrintType1", QStringLiteral(" Rubrica"));
        row(c, "PrintType2", QStringLiteral(" Elenco"));
        row(c, "version", QStringLiteral("Versione 2.7 - Ult. Agg.: 19/12/2018"));
        // text() returns the ampersand with the caption, so it stands in the expected string. It
        // marks the access key: "Alt+&X" is shown as "Alt+X" and answers to Alt+X.
        row(c, "ExitClose", QStringLiteral("Alt+&X"), QStringLiteral("Chiude"));
        row(c, "PreviewInfo", QStringLiteral("Alt+&V"), QStringLiteral("Anteprima Stampa"));
        row(c, "PrintInfo", QStringLiteral("Alt+&P"), QStringLiteral("Stampa"));
        row(c, "Export", QStringLiteral("Alt+&E"), QStringLiteral("Exporting in Excel "));
        row(c, "LCache", QStringLiteral("Cartella Destinazione Exporting"));
        row(c, "LExcel", QStringLiteral("Il documento esportato verrà aperto automaticamente in Excel."));
        const char* d = "print02_lista_evento";
        row(d, "CategoryFilter", QStringLiteral(" Considera Filtro "));
        row(d, "LClasse", QStringLiteral(" Classe "));
        row(d, "ClassFilter", QStringLiteral(" Considera Filtro "));
        row(d, "LFiltriEvento", QStringLiteral(" Filtri Evento "));
        row(d, "EventFilter", QStringLiteral(" Considera Filtro "));
        // The event boxes carry the event names (without surrounding blanks) from the start.
        row(d, "e01", QStringLiteral("Evento n. 1"));
        row(d, "e10", QStringLiteral("Evento n. 10"));
        row(d, "LPrimoEvento", QStringLiteral("Viene considerato il primo evento selezionato."));
        row(d, "WithConfirm", QStringLiteral(" Considera Solo Chi ha Confermato l'Evento"));
        row(d, "CHP", QStringLiteral(" Considera Solo CHI HA PARTECIPATO "));
        row(d, "LCHP", QStringLiteral("( Numero Presenti > 0) "));
        row(d, "VIP", QStringLiteral(" Considera Solo VIP"));
        row(d, "SVIP", QStringLiteral(" Considera Solo SVIP"));
        row(d, "LTipoReport", QStringLiteral(" Tipo Report "));
        row(d, "ReportType1", QStringLiteral("Con Indirizzo"));
        row(d, "ReportType2", QStringLiteral(" Semplice (Cognome, Nome, Ente, Carica)"));
        row(d, "ReportType3", QStringLiteral("Elenco Singolo Evento"));
        row(d, "ReportType4", QStringLiteral("Elenco Singolo Evento con Scheda Dati"));
        row(d, "version", QStringLiteral("Versione 3.5 - Ult. Agg.: 15/06/2016"));
        // The detailed list's buttons carry plain words with no ampersand, unlike those of the
        // simple list further down, though both come from the same class.
        row(d, "ExitClose", QStringLiteral("Chiudi"), QStringLiteral("Chiude"));
        row(d, "PreviewInfo", QStringLiteral("Anteprima Stampa"), QStringLiteral("Anteprima Stampa"));
        row(d, "PrintInfo", QStringLiteral("Stampa"), QStringLiteral("Stampa"));
        row(d, "Export", QStringLiteral("Esporta"), QStringLiteral("Exporting in Excel "));
        const char* s = "print02_lista_evento_semplice";
        row(s, "CategoryFilter", QStringLiteral("Considera Filtro "));
        row(s, "ClassFilter", QStringLiteral("Considera Filtro "));
        row(s, "EventFilter", QStringLiteral("Considera Filtro "));
        row(s, "LPrimoEvento", QStringLiteral("Attenzione! Viene considerato il primo evento selezionato."));
        row(s, "version", QStringLiteral("Versione 3.6 - Ult. Agg.: 19/12/2018"));
        row(s, "ExitClose", QStringLiteral("Alt+&X"), QStringLiteral("Chiude"));
        const char* l = "print03_lista_etichette";
        row(l, "LFiltroEvento", QStringLiteral(" Filtro Evento "));
        row(l, "LCategoria", QStringLiteral("Categoria"));
        row(l, "UseFilterCateg", QStringLiteral("Considera Categoria"));
        row(l, "LTipoEtichette", QStringLiteral("Tipo Etichette"));
        row(l, "LFormato", QStringLiteral("70 x 35 mm"));
        row(l, "LPerPagina", QStringLiteral("24 etichette per pagina"));
        row(l, "Command1", QStringLiteral("TEST"), QStringLiteral("Anteprima Stampa"));
        row(l, "version", QStringLiteral("Versione 2.4 - Ult. Agg.: 17/03/2015"));
        row(l, "PreviewInfo", QStringLiteral("Alt+&V"), QStringLiteral("Anteprima Stampa"));
        row(l, "PrintInfo", QStringLiteral("Alt+&P"), QStringLiteral("Stampa"));
        const char* t = "print05_lista_telefonate";
        row(t, "LPeriodo", QStringLiteral(" Periodo "));
        row(t, "LDal", QStringLiteral("Dal"));
        // Both ends of the period open on the desk's own day, which has to be 19/12/2018 whatever
        // the clock of the machine says. The export file names expected in later tests carry the
        // same day.
        row(t, "dal", QStringLiteral("19/12/2018"));
        // The date buttons have no text; the empty caption is compared like any other, so text
        // added to them would fail here.
        row(t, "Sel_cdal", QString(), QStringLiteral(" Seleziona Data"));
        row(t, "LAl", QStringLiteral("Al"));
        row(t, "al", QStringLiteral("19/12/2018"));
        row(t, "Sel_cal", QString(), QStringLiteral(" Seleziona Data"));
        row(t, "Export", QStringLiteral("Alt+&E"), QStringLiteral("Exporting in Excel "));
        const char* k = "print06_schedacorrente";
        row(k, "LSchedaCorrente", QStringLiteral("Scheda Corrente "));
        row(k, "LInVisione", QStringLiteral("in visione."));
        row(k, "version", QStringLiteral("Rev. 2.2 -  18/03/2015"));
        row(k, "ExitClose", QStringLiteral("Alt+&X"), QStringLiteral("Chiude"));
        row(k, "PreviewInfo", QStringLiteral("Alt+&A"), QStringLiteral("Anteprima Stampa"));
        row(k, "PrintInfo", QStringLiteral("Alt+&P"), QStringLiteral("Stampa"));
    }

    void controlsAndCaptions() {
        QFETCH(QString, dialog);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, tooltip);
        PrintDesk desk;
        auto d = makeDialog(dialog, desk.context());
        // The widget is asked for as a plain QWidget because the rows mix labels, buttons, fields
        // and others; captionOf then sorts out the type.
        QWidget* w = child(d.get(), name);
        QVERIFY(w);
        QCOMPARE(captionOf(w), caption);
        // A null or an empty tip both mean that the row makes no statement about the tooltip.
        if (!tooltip.isEmpty()) QCOMPARE(w->toolTip(), tooltip);
    }

    void framesAndTheirChannels_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("exports");
        QTest::addColumn<QString>("focus"); // the first option, where the focus starts
        QTest::newRow("contatti") << "print04_lista_contatti"
                                  << " Stampa CONTATTI" << true << "CategoryFilter";
        QTest::newRow("evento") << "print02_lista_evento"
                                << " Stampa Lista Partecipanti EVENTO" << true << "CategoryFilter";
        QTest::newRow("semplice") << "print02_lista_evento_semplice"
                                  << " Stampa Lista Semplice Partecipanti EVENTO " << true << "CategoryFilter";
        QTest::newRow("etichette") << "print03_lista_etichette"
                                   << " Stampa Lista Etichette" << false << "e01";
        QTest::newRow("telefonate") << "print05_lista_telefonate"
                                    << " Stampa Lista TELEFONATE" << true << "dal";
        // The card sheet has no option to start on, so its focus column is empty and the focus is
        // not looked at.
        QTest::newRow("scheda") << "print06_schedacorrente"
                                << " Stampa Scheda Corrente" << false << "";
    }

    void framesAndTheirChannels() {
        QFETCH(QString, dialog);
        QFETCH(QString, caption);
        QFETCH(bool, exports);
        QFETCH(QString, focus);
        PrintDesk desk;
        auto d = makeDialog(dialog, desk.context());
        d->show();
        // QWidget::focusWidget tells which child would hold the focus inside this window, so the
        // check does not depend on the window being the active one. When no child has it, an empty
        // name is compared and the test fails without touching a null pointer.
        if (!focus.isEmpty()) QCOMPARE(d->focusWidget() ? d->focusWidget()->objectName() : QString(), focus);
        QCOMPARE(d->objectName(), dialog);
        QCOMPARE(d->windowTitle(), caption);
        QVERIFY(d->windowFlags() & Qt::WindowStaysOnTopHint);
        // The export controls come as a set: each of the five must be there when the dialog
        // exports and missing when it does not. findChild is used in place of child() because here
        // a missing widget can be the right answer.
        for (const char* name : {"Export", "Cache", "SelectCA", "LCache", "LExcel"})
            QCOMPARE(d->findChild<QWidget*>(QString::fromLatin1(name)) != nullptr, exports);
        if (exports) QCOMPARE(child<QLineEdit>(d.get(), QStringLiteral("Cache"))->text(), desk.exportFolder());
        // The call list has no corner label.
        QCOMPARE(d->findChild<QLabel*>(QStringLiteral("version")) != nullptr,
                 dialog != QLatin1String("print05_lista_telefonate"));
    }

    void accessKeysRunThePreview_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("key");
        QTest::newRow("contatti Alt+V") << "print04_lista_contatti" << int(Qt::Key_V);
        // This dialog's preview caption is "Anteprima Stampa" with no ampersand, so Alt+V cannot
        // come from the caption and has to be assigned to the button apart. Changing captions
        // alone would not show whether that still works.
        QTest::newRow("dettagliata Alt+V") << "print02_lista_evento" << int(Qt::Key_V);
        QTest::newRow("scheda Alt+A") << "print06_schedacorrente" << int(Qt::Key_A);
    }

    void accessKeysRunThePreview() {
        QFETCH(QString, dialog);
        QFETCH(int, key);
        PrintDesk desk;
        addCards(desk, 1);
        // Puts the card table on a row, since the card sheet prints the current card; the two
        // lists do not need it.
        desk.place.cards().first();
        auto d = makeDialog(dialog, desk.context());
        d->show();
        d->activateWindow();
        // Qt matches shortcuts against the active window, so a key sent before the window is
        // active would do nothing and the test would fail for the wrong reason.
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        desk.prompter.expectPreview();
        // An access key presses the button and clicks it a moment later.
        QTest::keyClick(d.get(), Qt::Key(key), Qt::AltModifier);
        // Spins the event loop until the preview has been asked for. A plain comparison straight
        // after the key would still find no preview.
        QTRY_COMPARE(desk.prompter.previews().size(), 1);
        QVERIFY(desk.prompter.verifyDone());
    }

    // Checks what each list dialog shows before anyone touches it: the combo boxes follow the
    // current rows of their tables, no box is ticked and each option group stands at 1.
    void listsAndOptionsAtOpening() {
        PrintDesk desk;
        // The class table's current row is its second one; the category table's is SPORT, stored first.
        desk.place.table(QStringLiteral("classify")).next();
        // The dialogs are opened one after another on the same desk, so each also has to leave the
        // tables as the next one expects them. Were the category table moved while its list is
        // filled, the second dialog would no longer open on SPORT.
        for (const QString& dialog : {QStringLiteral("print04_lista_contatti"), QStringLiteral("print02_lista_evento"),
                                      QStringLiteral("print02_lista_evento_semplice")}) {
            auto d = makeDialog(dialog, desk.context());
            auto* categories = child<QComboBox>(d.get(), QStringLiteral("categoria"));
            QCOMPARE(categories->count(), 3);
            QCOMPARE(categories->itemText(0), QStringLiteral("ASSOCIAZIONI")); // description order
            QCOMPARE(categories->currentText(), QStringLiteral("SPORT"));
            QVERIFY(!categories->isEditable());
            auto* classes = child<QComboBox>(d.get(), QStringLiteral("Classe"));
            QCOMPARE(classes->currentText(), QStringLiteral("SCUOLA"));
            // Takes in the ten event boxes as well as the filters, wherever they sit in the
            // dialog.
            for (QCheckBox* box : d->findChildren<QCheckBox*>())
                QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));
            // Not all three dialogs have all three groups, so a group that is missing is passed
            // over; child() would report it as a failure.
            if (auto* order = d->findChild<OptionGroup*>(QStringLiteral("OrderType"))) QCOMPARE(order->value(), 1);
            if (auto* type = d->findChild<OptionGroup*>(QStringLiteral("PrintType"))) QCOMPARE(type->value(), 1);
            if (auto* type = d->findChild<OptionGroup*>(QStringLiteral("ReportType"))) QCOMPARE(type->value(), 1);
        }
        // The category table keeps the description order for the rest of the session.
        QCOMPARE(desk.place.table(QStringLiteral("category")).order(), QStringLiteral("hdesc"));
        // Reading the whole table in description order must end on the row it started from. SPORT
        // is not first in that order, so a table left on its first row would be noticed.
        QCOMPARE(desk.place.table(QStringLiteral("category")).text(QStringLiteral("hdesc")), QStringLiteral("SPORT"));
    }

    // Categories another workstation stores after this one found the list empty are there in every dialog that
    // offers them, the first of them shown.
    void categoriesStoredElsewhereAfterAnEmptyStart() {
        // With false the desk starts with an empty category table, which the next line confirms.
        // With no current row there is nothing for a combo box to follow.
        PrintDesk desk(false);
        QVERIFY(!desk.place.table(QStringLiteral("category")).onRow());
        for (const QString& d : {QStringLiteral("SPORT"), QStringLiteral("CULTURA")}) {
            // The worker is given the info folder, the table, a code made of the first three
            // letters ("SPO", "CUL") and the description. Its whole output is put into the failure
            // message, as it is the one trace of what went wrong there.
            const QStringList said = test::runWorker(
                {QStringLiteral("refadd"), desk.place.infoFolder(), QStringLiteral("category"), d.left(3), d});
            QVERIFY2(said.contains(QStringLiteral("ADDED")), qPrintable(said.join(QLatin1Char('|'))));
        }
        for (const QString& dialog : {QStringLiteral("print04_lista_contatti"), QStringLiteral("print02_lista_evento"),
                                      QStringLiteral("print03_lista_etichette")}) {
            auto d = makeDialog(dialog, desk.context());
            auto* categories = child<QComboBox>(d.get(), QStringLiteral("categoria"));
            // Both rows have to be found although this desk saw the table empty. CULTURA was
            // stored second but comes first by description, so the expected text tells description
            // order from storing order.
            QCOMPARE(categories->count(), 2);
            QCOMPARE(categories->currentText(), QStringLiteral("CULTURA"));
        }
    }

    void eventBoxesShowTheNamesAndKeepAtMostOneTicked() {
        PrintDesk desk;
        for (const QString& dialog :
             {QStringLiteral("print02_lista_evento"), QStringLiteral("print02_lista_evento_semplice"),
              QStringLiteral("print03_lista_etichette")}) {
            auto d = makeDialog(dialog, desk.context());
            // The names are there before the dialog is first shown, so that it takes its size with them.
            QCOMPARE(child<QCheckBox>(d.get(), QStringLiteral("e03"))->text(), QStringLiteral("CONCERTO"));
            d->show();
            QCOMPARE(child<QCheckBox>(d.get(), QStringLiteral("e10"))->text(), QStringLiteral("Evento n. 10"));
            // Ticking e05 and then e02 must leave e02 alone. Clicking e02 once more must leave
            // none, which is where these boxes differ from radio buttons: no event at all is a
            // choice too.
            click(d.get(), QStringLiteral("e05"));
            QVERIFY(child<QCheckBox>(d.get(), QStringLiteral("e05"))->isChecked());
            click(d.get(), QStringLiteral("e02"));
            QStringList ticked;
            // Gathers every ticked box of the dialog and not just the event boxes, so a filter
            // ticked as a side effect of choosing an event would be caught as well.
            for (QCheckBox* box : d->findChildren<QCheckBox*>())
                if (box->isChecked()) ticked << box->objectName();
            QCOMPARE(ticked, QStringList{QStringLiteral("e02")});
            click(d.get(), QStringLiteral("e02"));
            for (QCheckBox* box : d->findChildren<QCheckBox*>())
                QVERIFY(!box->isChecked());
        }
    }

    // Follows the order value through the clicks: it starts at 1, type 4 makes it 2, the person
    // sets 3, type 2 leaves it at 3, and type 4 makes it 2 again. The move belongs to the moment
    // of choosing type 4; it is not a lock on the order while type 4 is set.
    void reportTypeFourMovesTheOrderOnlyWhenChosen() {
        PrintDesk desk;
        auto d = makeDialog(QStringLiteral("print02_lista_evento"), desk.context());
        auto* order = child<OptionGroup>(d.get(), QStringLiteral("OrderType"));
        click(d.get(), QStringLiteral("ReportType4"));
        QCOMPARE(order->value(), 2);
        // The person may choose another order before running; choosing type 4 again moves it back.
        click(d.get(), QStringLiteral("OrderType3"));
        QCOMPARE(order->value(), 3);
        // Going through type 2 serves twice: it shows that leaving type 4 does not touch the
        // order, and it lets type 4 be chosen afresh in the next step.
        click(d.get(), QStringLiteral("ReportType2"));
        QCOMPARE(order->value(), 3);
        click(d.get(), QStringLiteral("ReportType4"));
        QCOMPARE(order->value(), 2);
    }

    void anEmptyResultIsSaidOnEveryChannelAndOutputsNothing_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("PREVIEW") << "PreviewInfo";
        QTest::newRow("PRINT") << "PrintInfo";
        QTest::newRow("EXPORT") << "Export";
    }

    void anEmptyResultIsSaidOnEveryChannelAndOutputsNothing() {
        QFETCH(QString, button);
        PrintDesk desk;
        addCards(desk, 3);
        // A class that no card carries.
        auto d = makeDialog(QStringLiteral("print04_lista_contatti"), desk.context());
        d->show();
        // The filter takes the class shown in the combo box. addCards gives its cards no class, so
        // none of the three matches.
        click(d.get(), QStringLiteral("ClassFilter"));
        // Queued before the click because the message comes up while the click is still being
        // handled.
        desk.prompter.expect(PromptIcon::Information, QStringLiteral("ATTENZIONE !!!"), kEmptyText);
        click(d.get(), button);
        QVERIFY(desk.prompter.verifyDone());
        QVERIFY(desk.prompter.previews().isEmpty());
        QVERIFY(desk.prompter.printings().isEmpty());
        QVERIFY(desk.shell.calls().isEmpty());
        // The same checks serve all three channels, so a button that took another button's route
        // would also be noticed. The folder must hold no file at all, which rules out an export
        // begun and left behind with no rows in it.
        QVERIFY(QDir(desk.exportFolder()).entryList(QDir::Files).isEmpty());
        // The dialog stays open with its options.
        QVERIFY(d->isVisible());
        QVERIFY(child<QCheckBox>(d.get(), QStringLiteral("ClassFilter"))->isChecked());
    }

    void closingCheckOnTheButtonOnly_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<bool>("checks");
        QTest::newRow("contatti") << "print04_lista_contatti" << false;
        QTest::newRow("evento") << "print02_lista_evento" << true;
        QTest::newRow("semplice") << "print02_lista_evento_semplice" << true;
        QTest::newRow("etichette") << "print03_lista_etichette" << true;
        QTest::newRow("telefonate") << "print05_lista_telefonate" << false;
        QTest::newRow("scheda") << "print06_schedacorrente" << false;
    }

    // Compares leaving by the window's close box with leaving by the button. Both parts use the
    // same desk, and the close box goes first, while the backup folder still has its starting
    // value.
    void closingCheckOnTheButtonOnly() {
        QFETCH(QString, dialog);
        QFETCH(bool, checks);
        PrintDesk desk;
        Table* memory = desk.place.infoBase().memory();
        const QString folder = desk.place.infoFolder();
        memory->setValue(QStringLiteral("ibpath"), folder);
        memory->setValue(QStringLiteral("ibbackup"), folder);
        // Stored before any dialog opens, so that the row read again at the end would show the old
        // folder if the button's change stayed in memory.
        memory->commit();
        const QString checked = closingCheck(folder, folder);
        // The expected value comes from closingCheck itself: what is tested is when the check is
        // applied, not what it works out. Were its result equal to the folder put in, a dialog
        // that checks and one that does not would look the same, so that case is ruled out first.
        QVERIFY(checked != folder);
        {
            // The window's close box never checks.
            auto d = makeDialog(dialog, desk.context());
            d->show();
            d->close();
            QCOMPARE(memory->text(QStringLiteral("ibbackup")).trimmed(), folder);
        }
        auto d = makeDialog(dialog, desk.context());
        d->show();
        click(d.get(), QStringLiteral("ExitClose"));
        QVERIFY(!d->isVisible());
        // Leaving by the button ends the dialog as accepted, whether or not it checks anything.
        QCOMPARE(d->result(), int(QDialog::Accepted));
        QCOMPARE(memory->text(QStringLiteral("ibbackup")).trimmed(), checks ? checked : folder);
        if (checks) {
            // Stored at once, as the next start reads it.
            test::Station other(desk.place.infoFolder());
            // A session of its own, with its own InfoBase, reads the row from storage; the memory
            // table used above would show the new value even if it had not been stored. The
            // session is declared first because the InfoBase is built on it and has to go before
            // it.
            DataSession data;
            InfoBase reread(data);
            QVERIFY(reread.openProgramFolder(desk.place.programFolder()));
            QCOMPARE(reread.memory()->text(QStringLiteral("ibbackup")).trimmed(), checked);
        }
    }

    // Takes the folder field through its three sources in turn: a file picked, a choice cancelled,
    // and a path typed by hand.
    void destinationFolderPickedAndSetAgainAfterARun() {
        PrintDesk desk;
        addCards(desk, 2);
        auto d = makeDialog(QStringLiteral("print04_lista_contatti"), desk.context());
        d->show();
        auto* cache = child<QLineEdit>(d.get(), QStringLiteral("Cache"));
        QTemporaryDir other;
        // The picker returns a file, but just its folder matters. The file named here does not
        // exist, and the field has to end in a separator with the name dropped.
        desk.prompter.queueFile(other.filePath(QStringLiteral("qualsiasi.txt")));
        click(d.get(), QStringLiteral("SelectCA"));
        QCOMPARE(cache->text(), QDir::toNativeSeparators(other.path()) + QDir::separator());
        QCOMPARE(desk.prompter.choices().last().filter, QStringLiteral("*.*"));
        // A cancelled choice leaves the program's working folder.
        desk.prompter.queueFile(QString());
        // A cancelled choice does not keep the folder picked a moment ago: the field goes back to
        // the current directory. A null name in the queue stands for the cancelling.
        click(d.get(), QStringLiteral("SelectCA"));
        QCOMPARE(cache->text(), QDir::toNativeSeparators(QDir::currentPath()) + QDir::separator());
        // The folder typed serves the export; afterwards the field shows the working folder again.
        cache->setText(other.path());
        click(d.get(), QStringLiteral("Export"));
        // The path typed has no separator at its end, and the export still has to land inside that
        // folder. If it does not, the message lists what the folder holds.
        QVERIFY2(QFileInfo::exists(other.filePath(QStringLiteral("Exporting Lista del 19-12-2018.XLS"))),
                 qPrintable(QDir(other.path()).entryList().join(QLatin1Char(','))));
        QCOMPARE(desk.shell.calls().size(), 1);
        QCOMPARE(cache->text(), desk.exportFolder());
        QVERIFY(desk.prompter.verifyDone());
    }

    void previewDrawsPageOneAtOnceAndPageKOnlyWhenShown() {
        PrintDesk desk;
        addCards(desk, 150); // several pages of the address book
        auto d = makeDialog(QStringLiteral("print04_lista_contatti"), desk.context());
        d->show();
        QTemporaryDir dir;
        // Set inside the callback and tested after the click, so that a preview that never came up
        // cannot pass unnoticed. A failed QVERIFY in the callback leaves just the callback; the
        // lines after the click still run.
        bool looked = false;
        desk.prompter.expectPreview([&](PagedDocument& doc) {
            looked = true;
            // Every window but the main one is hidden while the list is output.
            QVERIFY(!d->isVisible());
            // passes() belongs to the report and is not reached through PagedDocument. It counts
            // the runs through the list and so tells what was drawn and when: 1 after the count, 2
            // once page 1 is shown, 3 after page 3, and still 3 on going back to page 1, which is
            // kept.
            auto* report = dynamic_cast<printing::ReportDocument*>(&doc);
            QVERIFY(report);
            PreviewWindow window(doc, desk.prompter);
            const int pages = window.pageCount();
            QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
            QCOMPARE(report->passes(), 1); // counted, nothing drawn
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QCOMPARE(report->passes(), 2); // page 1 drawn when the window shows
            // showPage counts from 0, so this jumps straight from page 1 to page 3. One pass more,
            // and not two, shows that page 2 was skipped.
            window.showPage(2);
            QCOMPARE(report->passes(), 3); // page 3 drawn when shown, page 2 never
            window.showPage(0);
            QCOMPARE(report->passes(), 3);
            const QString first = previewPageText(doc, 0, dir.filePath(QStringLiteral("p1.pdf")));
            QVERIFY2(first.contains(QStringLiteral("Lista Completa per Cognome, Nome e Titolo")), qPrintable(first));
            QVERIFY(first.contains(QStringLiteral("ROSSI001")));
            QVERIFY(first.contains(QStringLiteral("1 di %1").arg(pages)));
            QVERIFY(first.contains(QStringLiteral("COMUNE DI FORLÌ - Cerimoniale")));
            // Page 3 drawn alone (its rows reached by a jump in the result) is page 3 of the whole print.
            const QString all = dir.filePath(QStringLiteral("all.pdf"));
            {
                // The whole report goes into one file at the same resolution as the single pages,
                // so that the texts can be compared as they are. The block closes the writer
                // before the file is read.
                QPdfWriter writer(all);
                writer.setResolution(300);
                QVERIFY(doc.print(writer));
            }
            // The -f and -l options take page numbers from 1 and limit the output to page 3, and
            // the last dash sends the text to standard output. With -layout the text keeps its
            // place on the page, so a shifted column shows up as well as a wrong word.
            const QString third =
                zev::testing::runTool(QStringLiteral("pdftotext"),
                                      {QStringLiteral("-layout"), QStringLiteral("-f"), QStringLiteral("3"),
                                       QStringLiteral("-l"), QStringLiteral("3"), all, QStringLiteral("-")})
                    .out;
            QVERIFY(third.contains(QStringLiteral("3 di %1").arg(pages)));
            QCOMPARE(previewPageText(doc, 2, dir.filePath(QStringLiteral("p3.pdf"))), third);
        });
        click(d.get(), QStringLiteral("PreviewInfo"));
        QVERIFY(looked);
        QVERIFY(d->isVisible());
        QVERIFY(desk.prompter.verifyDone());
    }

    // A long list: page 1 shows while the pages are still being counted on another thread, with "di …" where the
    // count goes; once counted, page 1 is drawn again with it and a page drawn alone is that page of the whole print.
    void aLongListShowsPageOneBeforeItsPagesAreCounted() {
        PrintDesk desk;
        // Exactly as many cards as the limit, the smallest list whose pages are counted on another
        // thread.
        addCards(desk, int(printing::ReportDocument::kCountAsideFrom));
        auto d = makeDialog(QStringLiteral("print04_lista_contatti"), desk.context());
        d->show();
        QTemporaryDir dir;
        bool looked = false;
        desk.prompter.expectPreview([&](PagedDocument& doc) {
            looked = true;
            auto* report = dynamic_cast<printing::ReportDocument*>(&doc);
            QVERIFY(report);
            QSemaphore hold;
            // The function runs on the counting thread and blocks there, which holds the count at
            // its start for as long as the checks need it. It has to be set before the window is
            // built, because the window is already counting when its constructor returns.
            report->setBeforeCounting([&hold] { hold.acquire(); });
            // Let the count go however the checks below end, or the window's close would wait for it forever.
            const auto release = qScopeGuard([&hold] { hold.release(); });
            PreviewWindow window(doc, desk.prompter);
            QVERIFY(window.counting());
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            auto* page = window.findChild<QLabel*>(QStringLiteral("page"));
            auto* of = window.findChild<QLabel*>(QStringLiteral("pageCount"));
            QVERIFY(page && of);
            QVERIFY(!page->pixmap().isNull()); // drawn while the count is held
            QCOMPARE(of->text(), QStringLiteral("di …"));
            // With the number of pages unknown there is no next page to offer, so the button waits
            // for the count.
            QVERIFY(!window.findChild<QToolButton*>(QStringLiteral("nextPage"))->isEnabled());
            QCOMPARE(report->passes(), 2); // the count started, page 1 drawn
            const QString before = previewPageText(doc, 0, dir.filePath(QStringLiteral("before.pdf")));
            QVERIFY2(before.contains(QStringLiteral("1 di …")), qPrintable(before));
            QVERIFY(before.contains(QStringLiteral("ROSSI001")));

            hold.release();
            // The count ends on another thread and the window hears of it through the event loop,
            // so the test has to keep that loop running while it waits.
            QTRY_VERIFY(!window.counting());
            const int pages = window.pageCount();
            QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
            QCOMPARE(of->text(), QStringLiteral("di %1").arg(pages));
            QVERIFY(window.findChild<QToolButton*>(QStringLiteral("nextPage"))->isEnabled());
            QCOMPARE(report->passes(), 4); // page 1 drawn again with its count (and once more above, into the PDF)
            const QString after = previewPageText(doc, 0, dir.filePath(QStringLiteral("after.pdf")));
            QVERIFY2(after.contains(QStringLiteral("1 di %1").arg(pages)), qPrintable(after));

            // What the count learnt on its thread (where each page starts) serves the pages drawn alone.
            const QString all = dir.filePath(QStringLiteral("all.pdf"));
            {
                QPdfWriter writer(all);
                writer.setResolution(300);
                QVERIFY(doc.print(writer));
            }
            // Tries the first page, an early one, the middle and the last, since each page drawn
            // alone has to start on the right row. With 20 pages these would be 1, 3, 10 and 20;
            // the index passed on is one less.
            for (int n : {1, 3, pages / 2, pages}) {
                const QString whole =
                    zev::testing::runTool(QStringLiteral("pdftotext"),
                                          {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(n),
                                           QStringLiteral("-l"), QString::number(n), all, QStringLiteral("-")})
                        .out;
                QVERIFY(whole.contains(QStringLiteral("%1 di %2").arg(n).arg(pages)));
                QCOMPARE(previewPageText(doc, n - 1, dir.filePath(QStringLiteral("p%1.pdf").arg(n))), whole);
            }
        });
        click(d.get(), QStringLiteral("PreviewInfo"));
        QVERIFY(looked);
        QVERIFY(desk.prompter.verifyDone());
    }

    // Closing the window while its pages are counted ends the count; nothing waits for it afterwards.
    void closingThePreviewWhileCountingEndsTheCount() {
        PrintDesk desk;
        addCards(desk, int(printing::ReportDocument::kCountAsideFrom));
        auto d = makeDialog(QStringLiteral("print04_lista_contatti"), desk.context());
        d->show();
        desk.prompter.expectPreview([&](PagedDocument& doc) {
            auto* report = dynamic_cast<printing::ReportDocument*>(&doc);
            QVERIFY(report);
            // Here the semaphore works the other way round: the counting thread releases it on
            // starting and the test waits for that, without holding the count back.
            QSemaphore started;
            report->setBeforeCounting([&started] { started.release(); });
            {
                PreviewWindow window(doc, desk.prompter);
                window.show();
                QVERIFY(QTest::qWaitForWindowExposed(&window));
                QVERIFY(window.counting());
                // Waits up to 30 seconds for the thread to begin. Without this the window might
                // close before any counting had started, and the case in question would not be
                // met.
                QVERIFY(started.tryAcquire(1, 30000));
            } // closed with the count perhaps still running
            // The document goes on as one counted on this thread.
            QVERIFY(doc.pageCount() >= 3);
        });
        click(d.get(), QStringLiteral("PreviewInfo"));
        QVERIFY(desk.prompter.verifyDone());
    }

    void printerChoiceCancelledPrintsNothingAndAChosenOnePrintsAll() {
        PrintDesk desk;
        addCards(desk, 30);
        auto d = makeDialog(QStringLiteral("print03_lista_etichette"), desk.context());
        d->show();
        // A null printer name stands for cancelling the choice. The attempt is still recorded,
        // with its outcome, so the printing that follows is entry 1 and not entry 0.
        desk.prompter.queuePrinter(QString());
        click(d.get(), QStringLiteral("PrintInfo"));
        QCOMPARE(desk.prompter.printings().size(), 1);
        QCOMPARE(desk.prompter.printings().at(0).outcome, PrintOutcome::Cancelled);
        QVERIFY(desk.prompter.verifyDone()); // and no message
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("etichette.pdf"));
        // A path in the queue makes the chosen printer write a PDF there, which can then be read
        // back.
        desk.prompter.queuePrinter(pdf);
        click(d.get(), QStringLiteral("PrintInfo"));
        QCOMPARE(desk.prompter.printings().at(1).outcome, PrintOutcome::Printed);
        QCOMPARE(pdfPages(pdf), 2); // 30 labels, 24 to a sheet
        // The surname of the last card shows that the second sheet carries its labels and is not
        // merely there.
        QVERIFY(pdfText(pdf).contains(QStringLiteral("ROSSI030")));
        QVERIFY(desk.prompter.verifyDone());
    }

    void labelOptionsAndTheBarcodeTest() {
        PrintDesk desk;
        // Five cards in two categories with surnames that repeat: ROSSI001 to ROSSI003 and
        // ROSSI001 to ROSSI002. The counts further down rest on these numbers.
        addCards(desk, 3, QStringLiteral("SPORT"));
        addCards(desk, 2, QStringLiteral("CULTURA"));
        auto d = makeDialog(QStringLiteral("print03_lista_etichette"), desk.context());
        d->show();
        // A ticked event that nobody is invited to: the empty-result message, nothing printed.
        click(d.get(), QStringLiteral("e04"));
        desk.prompter.expect(PromptIcon::Information, QStringLiteral("ATTENZIONE !!!"), kEmptyText);
        click(d.get(), QStringLiteral("PreviewInfo"));
        QVERIFY(desk.prompter.verifyDone());
        // Unticks the event again; left on, it would keep the next list empty too.
        click(d.get(), QStringLiteral("e04"));
        // The category chosen (SPORT, the current row) with "Considera Categoria".
        click(d.get(), QStringLiteral("UseFilterCateg"));
        desk.prompter.expectPreview([](PagedDocument& doc) { QCOMPARE(doc.pageCount(), 1); });
        click(d.get(), QStringLiteral("PreviewInfo"));
        QVERIFY(desk.prompter.verifyDone());
        // "TEST": the barcode labels of the whole card file, straight to the printer; the options play no part.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("inviti.pdf"));
        desk.prompter.queuePrinter(pdf);
        click(d.get(), QStringLiteral("Command1"));
        QVERIFY(desk.prompter.verifyDone());
        QCOMPARE(desk.prompter.printings().size(), 1);
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("ROSSI003")), qPrintable(text));
        // Five labels are 3 + 2, both categories together. "Considera Categoria" is still ticked
        // at this point, so had the option counted there would be three.
        QCOMPARE(text.count(QStringLiteral("ROSSI00")), 5);
        // With the card form's view filter on a category, the cards of that category only.
        desk.session.gs_filter = QStringLiteral("CULTURA");
        // The session's filter is set while the dialog is already open and still takes effect, so
        // it has to be read when the labels are run. With CULTURA, 2 of the 5 cards remain.
        const QString filtered = dir.filePath(QStringLiteral("inviti-cultura.pdf"));
        desk.prompter.queuePrinter(filtered);
        click(d.get(), QStringLiteral("Command1"));
        QVERIFY(desk.prompter.verifyDone());
        QCOMPARE(pdfText(filtered).count(QStringLiteral("ROSSI00")), 2);
    }

    void callListPeriodDatesAndExport() {
        PrintDesk desk;
        Table& calls = desk.place.table(QStringLiteral("cagenda"));
        // The QVERIFY leaves just this lambda when a commit fails. The failure is recorded all the
        // same, and the test goes on with one call fewer.
        const auto addCall = [&calls](const QDateTime& when, const QString& who) {
            calls.append();
            calls.setValue(QStringLiteral("when"), when);
            calls.setValue(QStringLiteral("cognome"), who);
            calls.setValue(QStringLiteral("forwhat"), QStringLiteral("invito"));
            QVERIFY(calls.commit());
        };
        // The two calls lie on either side of midnight. The one at 9:30 on the last day has to be
        // in the list, so the closing date stands for the whole day and not for its first instant;
        // the one at 23:59 belongs to the day before.
        addCall(QDateTime(QDate(2018, 12, 19), QTime(9, 30)), QStringLiteral("OGGI"));
        addCall(QDateTime(QDate(2018, 12, 18), QTime(23, 59)), QStringLiteral("IERI"));
        auto d = makeDialog(QStringLiteral("print05_lista_telefonate"), desk.context());
        d->show();
        // A date that is no date is refused with a message, and nothing runs.
        auto* from = child<QLineEdit>(d.get(), QStringLiteral("dal"));
        from->setText(QStringLiteral("31/02/2018"));
        // Any message will do, as its wording is not the point; its Stop icon is checked
        // afterwards.
        desk.prompter.expectAny();
        click(d.get(), QStringLiteral("PreviewInfo"));
        QVERIFY(desk.prompter.verifyDone());
        QCOMPARE(desk.prompter.prompts().last().icon, PromptIcon::Stop);
        QVERIFY(desk.prompter.previews().isEmpty());
        // The picker's date goes into the field.
        desk.context().pickDate = [](QWidget*, const QDate& start) {
            // Gives back the date it is offered when that is a valid one, and 18/12/2018
            // otherwise. The field is cleared before the button is clicked, so the second case
            // applies and the expected text shows that the picker's answer reached the field.
            return start.isValid() ? start : QDate(2018, 12, 18);
        };
        from->clear();
        click(d.get(), QStringLiteral("Sel_cdal"));
        QCOMPARE(from->text(), QStringLiteral("18/12/2018"));
        click(d.get(), QStringLiteral("Export"));
        const QString file = desk.exportFolder() + QStringLiteral("Exporting Lista Telefonate del 19-12-2018.XLS");
        QVERIFY2(QFileInfo::exists(file), qPrintable(QDir(desk.exportFolder()).entryList().join(QLatin1Char(','))));
        QCOMPARE(desk.shell.calls().size(), 1);
        // Both paths are cleaned so that a different way of writing separators does not count as a
        // different file.
        QCOMPARE(QDir::cleanPath(desk.shell.calls().at(0).target), QDir::cleanPath(file));
        QCOMPARE(desk.context().session.gs_lrp, desk.place.programFolder());
        // The title takes the dates from the two fields, written with dashes: the one picked and
        // the one the dialog opened with.
        QCOMPARE(desk.services->runner().variables().value(QStringLiteral("DynaTitle")),
                 QStringLiteral("Telefonate/Note dal 18-12-2018 al 19-12-2018."));
        QCOMPARE(desk.services->lastOutcome().rows, 2);
        QVERIFY(desk.prompter.verifyDone());
    }

    // The options as the person sets them reach the list: its title, subtitle and rows.
    void optionsReachTheList_data() {
        // The expected rows are counted over the four cards made in the test below. A change to
        // those cards changes the numbers here.
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<int>("rows");
        // VIP and SVIP together narrow the list: ALFA has both marks, BETA just the first and
        // GAMMA just the second, so one row remains and not three.
        QTest::newRow("contatti VIP SVIP ordine 3")
            << "print04_lista_contatti" << QStringList{"VIP", "SVIP", "OrderType3", "PrintType2"}
            << "Lista Completa VIP SVIP per Categoria, Ente, Carica (Disc.)"
            << "" << 1;
        QTest::newRow("contatti categoria") << "print04_lista_contatti" << QStringList{"CategoryFilter", "OrderType2"}
                                            << "Lista Categoria: SPORT per Categoria, Cognome, Nome e Titolo"
                                            << "" << 2;
        // ALFA and BETA both have event 3 ticked, but the number present is 2 for ALFA and 0 for
        // BETA, and more than 0 is asked for.
        QTest::newRow("dettagliata evento 3 presenti")
            << "print02_lista_evento" << QStringList{"EventFilter", "e03", "CHP"}
            << "Lista Completa CONCERTO Presenti per Cognome, Nome e Titolo"
            << "CONCERTO" << 1;
        QTest::newRow("dettagliata confermati")
            << "print02_lista_evento" << QStringList{"EventFilter", "e03", "WithConfirm"}
            << "Lista Completa CONCERTO per Cognome, Nome e Titolo"
            << "CONCERTO" << 1;
        // With report type 2 the title is fixed and does not mention the order. No filter is on,
        // so all four cards are listed.
        QTest::newRow("dettagliata nominativi")
            << "print02_lista_evento" << QStringList{"ReportType2"} << "Lista Nominativi"
            << "" << 4;
        // The event filter without an event: the title falls back on the first event's name, the
        // subtitle is a question mark, and no card is left out.
        QTest::newRow("semplice senza evento") << "print02_lista_evento_semplice" << QStringList{"EventFilter"}
                                               << "Lista Completa Evento n. 1 per Cognome, Nome e Titolo"
                                               << "?" << 4;
        // The event is ticked before the filter here and after it in the detailed rows, so neither
        // order of clicks may matter.
        QTest::newRow("semplice evento 3") << "print02_lista_evento_semplice" << QStringList{"e03", "EventFilter"}
                                           << "Lista Completa CONCERTO per Cognome, Nome e Titolo"
                                           << "CONCERTO" << 2;
    }

    void optionsReachTheList() {
        QFETCH(QString, dialog);
        QFETCH(QStringList, clicks);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(int, rows);
        PrintDesk desk;
        // The map is taken by value, so adding the surname, first name and category to it leaves
        // the caller's list of marks alone.
        const auto card = [&desk](const char* surname, const char* category, QVariantMap more) {
            more.insert(QStringLiteral("cognome"), QString::fromLatin1(surname));
            more.insert(QStringLiteral("nome"), QStringLiteral("ANNA"));
            more.insert(QStringLiteral("categoria"), QString::fromLatin1(category));
            QVERIFY(desk.place.addCard(more));
        };
        card("ALFA", "SPORT", {{"vip", true}, {"svip", true}, {"e03", true}, {"ce03", true}, {"np03", 2}});
        card("BETA", "SPORT", {{"vip", true}, {"e03", true}, {"np03", 0}});
        card("GAMMA", "CULTURA", {{"svip", true}});
        card("DELTA", "CULTURA", {});
        auto d = makeDialog(dialog, desk.context());
        d->show();
        for (const QString& name : clicks)
            click(d.get(), name);
        // Starts at a number no document can have, so that a preview that never ran fails the
        // comparison below.
        qint64 pages = -1;
        desk.prompter.expectPreview([&pages](PagedDocument& doc) { pages = doc.pageCount(); });
        click(d.get(), QStringLiteral("PreviewInfo"));
        QVERIFY(desk.prompter.verifyDone());
        QCOMPARE(pages, 1);
        const printing::ReportVariables& vars = desk.services->runner().variables();
        QCOMPARE(vars.value(QStringLiteral("DynaTitle")), title);
        // The subtitle is compared for the two participants lists alone; the empty ones in the
        // contacts rows are placeholders.
        if (dialog.startsWith(QLatin1String("print02"))) QCOMPARE(vars.value(QStringLiteral("DynaSubTitle")), subtitle);
        QCOMPARE(desk.services->lastOutcome().rows, rows);
    }

    void aLongExportShowsItsProgressAndCanBeStopped() {
        PrintDesk desk;
        // Past one thousand but short of two, so there is one report of progress to catch, at row
        // 1000 of 1100.
        addCards(desk, 1100); // the export tells its progress every thousand rows
        // With no delay the progress window comes up at the first report; otherwise a run this
        // short could be over before it appeared.
        desk.services->setProgressDelay(0);
        auto d = makeDialog(QStringLiteral("print04_lista_contatti"), desk.context());
        d->show();
        QString rows;
        bool blocksTheDialog = false;
        QTimer stopper;
        // An interval of zero fires whenever events are handled. The export runs inside the click
        // below, so the timer gets its turn only because the export lets events through while it
        // works.
        stopper.setInterval(0);
        connect(&stopper, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                // The progress window has no pointer at hand here, so it is looked for by name
                // among the top-level windows on every tick until it is visible.
                if (w->objectName() != QLatin1String("runProgress") || !w->isVisible()) continue;
                // Stopped before the button is pressed, so that a later tick does not press it
                // again. The row text and the modality are read first, while the window is still
                // up.
                stopper.stop();
                rows = child<QLabel>(w, QStringLiteral("rows"))->text();
                blocksTheDialog = w->windowModality() == Qt::ApplicationModal;
                child<QPushButton>(w, QStringLiteral("stop"))->click();
            }
        });
        stopper.start();
        click(d.get(), QStringLiteral("Export"));
        // Also fails when the window never appeared, since the text would then be empty. The dots
        // are the Italian thousands separators.
        QCOMPARE(rows, QStringLiteral("1.000 righe di 1.100"));
        QVERIFY(blocksTheDialog);
        QCOMPARE(desk.services->lastOutcome().status, printing::RunOutcome::Status::Stopped);
        // Nothing is left in place of an export, nothing is opened, and the progress window is gone.
        QVERIFY(!QFileInfo::exists(desk.exportFolder() + QStringLiteral("Exporting Lista del 19-12-2018.XLS")));
        QVERIFY(desk.shell.calls().isEmpty());
        QVERIFY(!desk.services->progressWindow());
        QVERIFY(d->isVisible());
        QVERIFY(desk.prompter.verifyDone());
    }

    void cardSheetOfTheCurrentCardAndOfNoCard() {
        PrintDesk desk;
        desk.place.addCard(QStringLiteral("VERDI"), QStringLiteral("LUCIA"));
        desk.place.addCard({{QStringLiteral("cognome"), QStringLiteral("BIANCHI")}, {QStringLiteral("svip"), true}});
        Table& cards = desk.place.cards();
        cards.setOrder(QStringLiteral("v0"));
        // Under the order set here VERDI is the first card and BIANCHI the next; the rest of the
        // test moves between the two by next().
        QVERIFY(cards.first());
        const qint64 rid = cards.rid();
        QTemporaryDir dir;
        auto d = makeDialog(QStringLiteral("print06_schedacorrente"), desk.context());
        d->show();
        // A change not yet stored prints with the stored value.
        cards.setValue(QStringLiteral("cognome"), QStringLiteral("MODIFICATO"));
        // Printing has to take the stored row and leave the pending edit alone, so the page shows
        // VERDI and neither the changed name nor the other card.
        desk.prompter.expectPreview([&](PagedDocument& doc) {
            QCOMPARE(doc.pageCount(), 1);
            const QString text = previewPageText(doc, 0, dir.filePath(QStringLiteral("scheda.pdf")));
            QVERIFY2(text.contains(QStringLiteral("VERDI")), qPrintable(text));
            QVERIFY(!text.contains(QStringLiteral("BIANCHI")));
            QVERIFY(!text.contains(QStringLiteral("MODIFICATO")));
            // A mark that is not set is not printed: only the caption "VIP / SVIP" is there.
            QCOMPARE(text.count(QStringLiteral("VIP")), 2);
        });
        click(d.get(), QStringLiteral("PreviewInfo"));
        QVERIFY(desk.prompter.verifyDone());
        // The preview must not move the card table: the person is still on the same card
        // afterwards.
        QCOMPARE(cards.rid(), rid);
        // Drops the changed surname before moving on, so that the next card is reached with no
        // edit pending.
        cards.revert();
        QVERIFY(cards.next());
        desk.prompter.expectPreview([&](PagedDocument& doc) {
            const QString text = previewPageText(doc, 0, dir.filePath(QStringLiteral("scheda2.pdf")));
            QVERIFY2(text.contains(QStringLiteral("BIANCHI")), qPrintable(text));
            // The caption "VIP / SVIP" holds SVIP once, and the mark set on BIANCHI adds the
            // second. In the same way the caption alone gave 2 for "VIP" above, because SVIP
            // contains it.
            QCOMPARE(text.count(QStringLiteral("SVIP")), 2); // the caption's and the card's
        });
        click(d.get(), QStringLiteral("PreviewInfo"));
        QVERIFY(desk.prompter.verifyDone());
        // No current card: one empty sheet and no message.
        while (cards.next()) {
        }
        // The loop has run past the last card. The check makes sure of that, as a table still on a
        // row would print that card.
        QVERIFY(!cards.onRow());
        desk.prompter.expectPreview([](PagedDocument& doc) { QCOMPARE(doc.pageCount(), 1); });
        click(d.get(), QStringLiteral("PreviewInfo"));
        QVERIFY(desk.prompter.verifyDone());
    }
};

// Creates a QApplication, which widgets need, and runs the slots. The generated include after it
// is required because the class with Q_OBJECT is declared in this source and not in a header.
QTEST_MAIN(TestPrintDialogs)
#include "test_print_dialogs.moc"
