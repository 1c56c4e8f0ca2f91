/*
 * Runs one entrance from a two-page dialog: page 0 picks the event and the entrance, page 1 takes
 * the scans. openDoor gives the place to the station and starts the refresh timer. Keys in the
 * scan field pass through m_reader, whose finished code reaches onScanned, goes to m_station and
 * is shown by showResult; refresh then reads the counts and the last scans again. Walk-ins and
 * annulments end in refresh too. The page index and m_inDialog decide whether keepScanFocus may
 * pull the focus back, so a handler that opens a dialog sets the flag first and clears it before
 * asking for the focus.
 */
#include "checkin/ui/door_screen.h"

#include "checkin/ui/walk_in_dialog.h"
#include "checkin/walk_in.h"
#include "core/save_messages.h"
#include "events/global_settings.h"
#include "infobase/infobase.h"
#include "infobase/tables/schema.h"
#include "infobase/tables/table.h"
#include "platform/clock.h"
#include "platform/prompter.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace zev {

namespace {

using checkin::DoorResult;

// How often the counts and the last scans are read again, so that every entrance sees the others within 2 s.
constexpr int kRefreshMs = 1000;

QFont sized(const QWidget* w, int points, bool bold = false) {
    QFont f = w->font();
    f.setPointSize(points);
    f.setBold(bold);
    return f;
}

QPushButton* quietButton(const QString& text, const QString& name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // The ampersand only marks the shortcut letter on the button, so it is taken out of the name a
    // screen reader speaks.
    b->setAccessibleName(QString(text).remove(QLatin1Char('&')));
    // A button of the door never takes the focus from the scan field.
    b->setFocusPolicy(Qt::NoFocus);
    b->setFont(sized(b, 14));
    return b;
}

QString toneStyle(DoorResult::Tone tone) {
    switch (tone) {
    case DoorResult::Tone::Welcome: return QStringLiteral("background:#1b5e20; color:white;");
    case DoorResult::Tone::Repeat: return QStringLiteral("background:#ffb300; color:black;");
    case DoorResult::Tone::Refusal:
    case DoorResult::Tone::Failure: return QStringLiteral("background:#b71c1c; color:white;");
    case DoorResult::Tone::Stored: return QStringLiteral("background:#37474f; color:white;");
    }
    return {};
}

} // namespace

DoorScreen::DoorScreen(FormContext context, const Clock& clock, DoorHooks hooks, int event,
                       std::function<Database*()> base, QWidget* parent)
    : QDialog(parent, Qt::Window), m_context(context), m_clock(clock), m_hooks(std::move(hooks)) {
    setObjectName(QStringLiteral("DoorScreen"));
    setWindowTitle(QStringLiteral("Ingressi"));
    InfoBase& infoBase = m_context.infoBase;
    // Without a base of the caller's, the container is asked for at each call instead of being
    // held, so the station gets whatever the information base answers at that moment. The lambda
    // holds a reference: the information base must outlive this screen.
    if (!base) base = [&infoBase] { return infoBase.container(); };
    m_station = std::make_unique<checkin::DoorStation>(
        std::move(base), m_clock, infoBase.programFolder() + QStringLiteral("ingressi_non_collegati.jsonl"));

    // The order of the two pages is fixed: the rest of the class tests and sets index 0 for the
    // setup and index 1 for the door.
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(makeSetupPage());
    m_pages->addWidget(makeDoorPage());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    resize(1000, 720);

    connect(&m_reader, &checkin::ScanReader::scanned, this, &DoorScreen::onScanned);
    m_refresh = new QTimer(this);
    m_refresh->setInterval(kRefreshMs);
    connect(m_refresh, &QTimer::timeout, this, [this] {
        // Scans still kept in the file call for another attempt even when the station no longer
        // counts as offline.
        if (m_station->offline() || m_station->keptScans() > 0) m_station->tryReconnect();
        refresh();
    });
    // The signal tells of focus changes in the whole application. isAncestorOf lets through only
    // widgets inside this window, so a dialog opened over the door keeps its own focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && now != m_scan && isAncestorOf(now)) keepScanFocus();
    });
    // The list starts at event 1, so event 3 selects index 2. An event of 0, or one out of range,
    // leaves the first entry selected for the user to change.
    if (event >= 1 && event <= schema::kEventCount) m_event->setCurrentIndex(event - 1);
}

DoorScreen::~DoorScreen() = default;

QWidget* DoorScreen::makeSetupPage() {
    auto* page = new QWidget(this);
    auto* form = new QFormLayout;
    m_event = new QComboBox(page);
    m_event->setObjectName(QStringLiteral("DoorEvent"));
    m_event->setAccessibleName(QStringLiteral("Evento"));
    const Table* gmemory = refreshGlobalSettings(m_context.infoBase);
    for (int e = 1; e <= schema::kEventCount; ++e) {
        const QString name = gmemory ? eventName(*gmemory, e) : QString();
        // An event without a name, or settings that could not be read, still gives an entry such
        // as "Evento 3". The number is also stored as the entry's data, which openDoor reads as
        // the slot, so the text can change freely.
        m_event->addItem(name.isEmpty() ? QStringLiteral("Evento %1").arg(e) : QStringLiteral("%1 – %2").arg(e).arg(name), e);
    }
    m_entrance = new QLineEdit(QStringLiteral("A"), page);
    m_entrance->setObjectName(QStringLiteral("DoorEntrance"));
    m_entrance->setAccessibleName(QStringLiteral("Ingresso"));
    m_entrance->setMaxLength(20);
    auto* eventLabel = new QLabel(QStringLiteral("&Evento"), page);
    eventLabel->setBuddy(m_event);
    auto* entranceLabel = new QLabel(QStringLiteral("&Ingresso"), page);
    entranceLabel->setBuddy(m_entrance);
    form->addRow(eventLabel, m_event);
    form->addRow(entranceLabel, m_entrance);
    for (QWidget* w : {static_cast<QWidget*>(m_event), static_cast<QWidget*>(m_entrance),
                       static_cast<QWidget*>(eventLabel), static_cast<QWidget*>(entranceLabel)})
        w->setFont(sized(w, 16));
    auto* open = new QPushButton(QStringLiteral("&Apri l'ingresso"), page);
    open->setObjectName(QStringLiteral("DoorOpen"));
    open->setAccessibleName(QStringLiteral("Apri l'ingresso"));
    open->setDefault(true);
    open->setFont(sized(open, 16, true));
    connect(open, &QPushButton::clicked, this, &DoorScreen::openDoor);
    auto* close = new QPushButton(QStringLiteral("&Chiudi"), page);
    close->setObjectName(QStringLiteral("DoorSetupClose"));
    close->setAccessibleName(QStringLiteral("Chiudi"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* v = new QVBoxLayout(page);
    v->addStretch();
    v->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(open);
    buttons->addWidget(close);
    v->addLayout(buttons);
    v->addStretch();
    return page;
}

QWidget* DoorScreen::makeDoorPage() {
    auto* page = new QWidget(this);
    m_heading = new QLabel(page);
    m_heading->setObjectName(QStringLiteral("DoorHeading"));
    m_heading->setFont(sized(m_heading, 18, true));
    m_offline = new QLabel(QString::fromUtf8(checkin::kOffline), page);
    m_offline->setObjectName(QStringLiteral("DoorOffline"));
    m_offline->setFont(sized(m_offline, 18, true));
    m_offline->setStyleSheet(QStringLiteral("background:#e65100; color:white; padding:4px;"));
    m_offline->setAlignment(Qt::AlignCenter);
    m_offline->hide();

    m_scan = new QLineEdit(page);
    m_scan->setObjectName(QStringLiteral("DoorScan"));
    m_scan->setAccessibleName(QStringLiteral("Codice dell'invito"));
    m_scan->setFont(sized(m_scan, 26, true));
    m_scan->setMaxLength(64);
    m_scan->installEventFilter(this);
    // textEdited comes only from the user's typing, not from clear or setText. Emptying the field
    // after a scan therefore does not start the reader again.
    connect(m_scan, &QLineEdit::textEdited, &m_reader, &checkin::ScanReader::typed);
    auto* scanLabel = new QLabel(QStringLiteral("&Codice"), page);
    scanLabel->setBuddy(m_scan);
    scanLabel->setFont(sized(scanLabel, 18));

    m_result = new QLabel(QStringLiteral("Pronto"), page);
    m_result->setObjectName(QStringLiteral("DoorResult"));
    m_result->setAccessibleName(QStringLiteral("Esito"));
    m_result->setFont(sized(m_result, 34, true));
    m_result->setAlignment(Qt::AlignCenter);
    m_result->setWordWrap(true);
    m_result->setMinimumHeight(110);
    m_detail = new QLabel(page);
    m_detail->setObjectName(QStringLiteral("DoorDetail"));
    m_detail->setAccessibleName(QStringLiteral("Ospite"));
    m_detail->setFont(sized(m_detail, 22));
    m_detail->setAlignment(Qt::AlignCenter);
    m_detail->setWordWrap(true);

    // The three counters share one look and start without text; refresh fills them.
    const auto counter = [page](const QString& name, const QString& accessible) {
        auto* l = new QLabel(page);
        l->setObjectName(name);
        l->setAccessibleName(accessible);
        l->setFont(sized(l, 20, true));
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    m_invited = counter(QStringLiteral("DoorInvited"), QStringLiteral("Invitati"));
    m_confirmed = counter(QStringLiteral("DoorConfirmed"), QStringLiteral("Confermati"));
    m_present = counter(QStringLiteral("DoorPresent"), QStringLiteral("Presenti"));
    auto* counts = new QHBoxLayout;
    counts->addWidget(m_invited);
    counts->addWidget(m_confirmed);
    counts->addWidget(m_present);

    m_recent = new QTableWidget(0, 5, page);
    m_recent->setObjectName(QStringLiteral("DoorRecent"));
    m_recent->setAccessibleName(QStringLiteral("Ultimi ingressi"));
    m_recent->setHorizontalHeaderLabels(
        {QStringLiteral("Ora"), QStringLiteral("Scheda"), QStringLiteral("Nominativo"), QStringLiteral("Esito"), QString()});
    // The name takes the spare width, while the last column stays wide enough for the button that
    // refresh puts in it.
    m_recent->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    m_recent->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Fixed);
    m_recent->setColumnWidth(4, 190);
    m_recent->verticalHeader()->hide();
    m_recent->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_recent->setSelectionMode(QAbstractItemView::NoSelection);
    m_recent->setFocusPolicy(Qt::NoFocus);
    m_recent->setFont(sized(m_recent, 13));

    auto* byName = quietButton(QStringLiteral("Cerca per &nome ..."), QStringLiteral("DoorFindByName"), page);
    connect(byName, &QPushButton::clicked, this, &DoorScreen::walkInByName);
    // Without a lookup wired in, the button stays visible but cannot be pressed.
    byName->setEnabled(bool(m_hooks.findByName));
    auto* newGuest = quietButton(QStringLiteral("Nuovo &ospite ..."), QStringLiteral("DoorNewGuest"), page);
    connect(newGuest, &QPushButton::clicked, this, &DoorScreen::walkInNewCard);
    auto* setup = quietButton(QStringLiteral("Cambia &evento o ingresso"), QStringLiteral("DoorSetup"), page);
    connect(setup, &QPushButton::clicked, this, [this] {
        // The page changes before the focus moves: once index 0 is current, keepScanFocus does
        // nothing and the event list can hold the focus. With the timer stopped, no reading of the
        // base goes on behind the setup page.
        m_refresh->stop();
        m_pages->setCurrentIndex(0);
        m_event->setFocus();
    });
    auto* close = quietButton(QStringLiteral("C&hiudi"), QStringLiteral("DoorClose"), page);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(byName);
    buttons->addWidget(newGuest);
    buttons->addStretch();
    buttons->addWidget(setup);
    buttons->addWidget(close);

    auto* scanRow = new QHBoxLayout;
    scanRow->addWidget(scanLabel);
    scanRow->addWidget(m_scan, 1);
    auto* v = new QVBoxLayout(page);
    v->addWidget(m_heading);
    v->addWidget(m_offline);
    v->addLayout(scanRow);
    v->addWidget(m_result);
    v->addWidget(m_detail);
    v->addLayout(counts);
    v->addWidget(m_recent, 1);
    v->addLayout(buttons);
    return page;
}

// Checks the user's rights, builds the place from the first page and the workstation's settings,
// and only then shows the door page and starts the timer. A refusal leaves the setup page as it
// was. It runs again each time the event or entrance is changed, so it also clears the result of
// the door before.
void DoorScreen::openDoor() {
    // The door changes the base: it asks for the right the card form asks for a change.
    const Session& session = m_context.session;
    if (session.gs_viewonly || !session.gs_modify) {
        m_context.prompter.message(PromptIcon::Exclamation, QStringLiteral("Messaggio per l'Utente"),
                                   QStringLiteral("Gli ingressi richiedono il diritto \"Variazione Dati\"."));
        return;
    }
    // Making a new card needs a further right than checking in. The button has no member of its
    // own and is found by its object name, so the name here must match the one given in
    // makeDoorPage.
    if (auto* newGuest = findChild<QPushButton*>(QStringLiteral("DoorNewGuest"))) newGuest->setEnabled(session.gs_new);
    checkin::DoorPlace place;
    place.slot = m_event->currentData().toInt();
    const Table* memory = m_context.infoBase.memory();
    // A missing settings table or a number not above 0 becomes station 1. A blank entrance then
    // takes the station's number: station 4 gives entrance "4", and the user's spaces around a
    // name are dropped.
    place.station = memory ? int(memory->integer(fields::memory::wsname)) : 0;
    if (place.station <= 0) place.station = 1;
    place.entrance = m_entrance->text().trimmed();
    if (place.entrance.isEmpty()) place.entrance = QString::number(place.station);
    place.user = m_context.session.gs_username;
    m_station->setPlace(place);
    m_heading->setText(QStringLiteral("%1 – ingresso %2").arg(m_event->currentText(), place.entrance));
    // The page must be current before refresh is called below, which returns at once on any other
    // page.
    m_pages->setCurrentIndex(1);
    m_result->setText(QStringLiteral("Pronto"));
    m_result->setStyleSheet({});
    m_detail->clear();
    m_scan->clear();
    m_scan->setFocus();
    // The first attempt is made now instead of at the first tick of the timer, so the refresh that
    // follows shows the state it left.
    m_station->tryReconnect();
    refresh();
    m_refresh->start();
}

// Enter and Tab end the scan here, and returning true keeps the key from both the field and the
// dialog. With nothing typed, the reader emits nothing, so a stray Enter does no harm.
bool DoorScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_scan && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            m_reader.ended();
            return true;
        }
    }
    // Tab would move the focus before the key press reaches the field.
    if (watched == m_scan && event->type() == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            event->accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool DoorScreen::focusNextPrevChild(bool next) {
    // On the door page the focus never leaves the scan field: a Tab ends a scan instead.
    if (m_pages && m_pages->currentIndex() == 1) {
        m_reader.ended();
        return true;
    }
    return QDialog::focusNextPrevChild(next);
}

void DoorScreen::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Coming back from another window puts the cursor in the scan field again, so the next scan is
    // not typed elsewhere.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) keepScanFocus();
}

void DoorScreen::keepScanFocus() {
    // m_scan is null until the door page has been built, and events can arrive before that;
    // m_pages is set earlier, so testing m_scan first covers both.
    if (!m_scan || m_pages->currentIndex() != 1 || m_inDialog) return;
    // The zero timer waits until the focus change now under way is over. The conditions are tested
    // again because the page, a dialog or the active window may have changed in between.
    QTimer::singleShot(0, this, [this] {
        if (m_pages->currentIndex() == 1 && !m_inDialog && isActiveWindow() && !m_scan->hasFocus())
            m_scan->setFocus(Qt::OtherFocusReason);
    });
}

// Takes a finished code from the reader. The field is emptied first, so the next scan does not run
// on from this one. A code whose pause runs out after the user has gone back to the setup page is
// dropped.
void DoorScreen::onScanned(const QString& code) {
    m_scan->clear();
    if (m_pages->currentIndex() != 1) return;
    showResult(m_station->scan(code));
    refresh();
}

void DoorScreen::showResult(const DoorResult& result) {
    m_result->setText(result.headline);
    m_result->setStyleSheet(toneStyle(result.tone));
    m_result->setProperty("tone", int(result.tone));
    m_detail->setText(result.detail);
    // One beep lets a guest in; two ask the person at the door to look.
    QApplication::beep();
    // Any other tone, a repeat or a stored scan included, gets the second beep, late enough to be
    // heard apart from the first. The timer is bound to this screen and does not fire once it is
    // gone.
    if (result.tone != DoorResult::Tone::Welcome) QTimer::singleShot(180, this, [] { QApplication::beep(); });
}

// Shows the offline banner, then the counts, then the last scans, and stops at the first reading
// that fails. Counts that cannot be read become dashes, not zeros, and the table keeps the rows it
// had.
void DoorScreen::refresh() {
    if (m_pages->currentIndex() != 1) return;
    m_offline->setVisible(m_station->offline());
    DbResult r;
    const DoorCounts c = m_station->counts(&r);
    const QString unknown = QStringLiteral("–");
    m_invited->setText(QStringLiteral("Invitati\n%1").arg(r ? QString::number(c.invited) : unknown));
    m_confirmed->setText(QStringLiteral("Confermati\n%1 (%2 persone)")
                             .arg(r ? QString::number(c.confirmed) : unknown, r ? QString::number(c.confirmedPersons) : unknown));
    m_present->setText(QStringLiteral("Presenti\n%1 (%2 persone)")
                           .arg(r ? QString::number(c.present) : unknown, r ? QString::number(c.presentPersons) : unknown));
    if (!r) return;
    const QList<CheckinRow> rows = m_station->recent(20, &r);
    if (!r) return;
    // The table is made again only when its rows changed, so a button is never swapped under a click.
    QString shown;
    // Each row adds its id and a sign, so an annulment changes the text though the ids stay the
    // same: "a1+a2+" becomes "a1-a2+" when a1 is annulled, and the table is filled again.
    for (const CheckinRow& row : rows) shown += row.scanId + (row.annulled ? QLatin1Char('-') : QLatin1Char('+'));
    if (shown == m_recentShown) return;
    m_recentShown = shown;
    m_recent->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const CheckinRow& row = rows[i];
        // The kind is tested first, so a repeated scan reads as repeated whether or not it is
        // annulled.
        const QString outcome = row.kind == QLatin1Char('R') ? QStringLiteral("Ripetuto")
                                : row.annulled              ? QStringLiteral("Annullato")
                                                            : QStringLiteral("Entrato");
        const QStringList cells{row.when.time().toString(QStringLiteral("HH:mm:ss")), QString::number(row.card),
                                QStringLiteral("%1 %2").arg(row.cognome, row.nome).trimmed(), outcome};
        for (int col = 0; col < cells.size(); ++col) m_recent->setItem(i, col, new QTableWidgetItem(cells[col]));
        // Only an entry still in force can be annulled; repeats and entries already annulled get
        // no button.
        if (row.kind == QLatin1Char('E') && !row.annulled) {
            auto* annul = quietButton(QStringLiteral("Annulla ingresso"), QStringLiteral("DoorAnnul"), m_recent);
            annul->setFont(sized(annul, 11));
            annul->setAccessibleName(QStringLiteral("Annulla ingresso di %1").arg(cells[2]));
            annul->setProperty("scanId", row.scanId);
            // The rows live only as long as this call, so the button's handler carries its own
            // copy of the id.
            const QString scanId = row.scanId;
            connect(annul, &QPushButton::clicked, this, [this, scanId] { annulRow(scanId); });
            m_recent->setCellWidget(i, 4, annul);
        } else {
            // Table rows are reused from one filling to the next, so a button left by the scan
            // shown here before must go, or it would annul that older scan.
            m_recent->removeCellWidget(i, 4);
        }
    }
}

// Asks first, and calls the station only on a yes. m_inDialog covers both the question and the
// message of a failure, so the scan field does not take the focus from either. After a no or a
// failure the last result stays on the screen.
void DoorScreen::annulRow(const QString& scanId) {
    m_inDialog = true;
    const PromptAnswer answer = m_context.prompter.message(
        PromptIcon::Question, QStringLiteral("Annulla ingresso"),
        QStringLiteral("Annullare questo ingresso? La scheda tornerà non presente."), PromptButtons::YesNo);
    QString why;
    const bool annulled = answer == PromptAnswer::Yes && m_station->annul(scanId, &why);
    if (answer == PromptAnswer::Yes && !annulled)
        m_context.prompter.message(PromptIcon::Exclamation, QStringLiteral("Annulla ingresso"), why);
    m_inDialog = false;
    if (annulled) {
        m_result->setText(QStringLiteral("Ingresso annullato"));
        m_result->setStyleSheet(toneStyle(DoorResult::Tone::Stored));
        m_detail->clear();
    }
    refresh();
    keepScanFocus();
}

void DoorScreen::walkInByName() {
    if (!m_hooks.findByName) return;
    m_inDialog = true;
    const qint64 card = m_hooks.findByName(this);
    m_inDialog = false;
    // A card of 0 means that nobody was chosen, and the last result stays on the screen.
    if (card > 0) showResult(m_station->checkInWalkIn(card));
    refresh();
    keepScanFocus();
}

// Works in two steps: the new card is written to the base first, and its number is then checked in
// like that of a guest found by name. The card needs the base at once, so with no base at hand the
// guest is not registered and a failure is shown. Leaving the dialog without a guest changes
// nothing.
void DoorScreen::walkInNewCard() {
    m_inDialog = true;
    const std::optional<checkin::WalkIn> who = askWalkIn(this);
    m_inDialog = false;
    if (who) {
        Database* db = m_context.infoBase.container();
        DbResult r;
        const qint64 card = db ? checkin::addWalkInCard(*db, *who, m_context.session.gs_username, m_clock.now(), &r) : 0;
        if (card > 0) {
            showResult(m_station->checkInWalkIn(card));
        } else {
            DoorResult failed;
            failed.tone = DoorResult::Tone::Failure;
            failed.headline = QStringLiteral("Scheda non registrata");
            // Without a base, addWalkInCard was not called and r holds no reason, so that case has
            // its own text.
            failed.detail = db ? reasonText(r) : QStringLiteral("la Base Informativa non è raggiungibile");
            showResult(failed);
        }
    }
    refresh();
    keepScanFocus();
}

void runDoorScreen(QWidget* parent, FormContext context, const Clock& clock, DoorHooks hooks, int event) {
    // The empty base makes the constructor fall back on the information base's own container. exec
    // returns only when the dialog closes, and the screen, its timer and its station end with this
    // call; the clock is held by reference and must last until then.
    DoorScreen screen(context, clock, std::move(hooks), event, {}, parent);
    screen.exec();
}

} // namespace zev
