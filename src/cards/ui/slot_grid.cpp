/*
 * Lays out the events of a card as a grid, one row of widgets per event, with the input widgets
 * named after the card fields they show. Values come in through `load` and `showDate`; what the
 * user changes goes out as `fieldEdited` with a field name and a value, so the grid itself never
 * writes to a card. `m_loading` silences those signals while the code fills the boxes. Events are
 * numbered from 1 in signals and parameters, but `m_rows` counts from 0. A typed date that cannot
 * be read stays in its box, is flagged on its row and is reported by `firstInvalidDate`.
 */
#include "cards/ui/slot_grid.h"

#include "cards/ui/card_form_widgets.h"
#include "infobase/tables/row.h"
#include "infobase/tables/schema.h"
#include "platform/ui/accessible_names.h"
#include "platform/ui/pictures.h"
#include "utilities/dates.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>

namespace zev {

namespace {

// Columns of the grid.
enum Column { Heading, Name, Yes, No, Persons, Date, Note, Present, Status, Mail, Columns };

QLabel* heading(QWidget* parent, const QString& text, const QString& name) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

void keepPlace(QWidget* widget) {
    // Hidden buttons keep their place, so that the grid does not move when the form changes state.
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

} // namespace

SlotGrid::SlotGrid(const QString& imagoFolder, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SlotGrid"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);

    auto* side = new VerticalLabel(QStringLiteral("Eventi Mngt"), this);
    side->setObjectName(QStringLiteral("label_eventi"));
    // Runs down the whole grid: the two heading rows plus one row for each event.
    grid->addWidget(side, 0, Heading, 2 + kSlots, 1);
    grid->addWidget(heading(this, QStringLiteral("Nome Evento"), QStringLiteral("label_nome_evento")), 0, Name, 2, 1,
                    Qt::AlignLeft | Qt::AlignBottom);
    // Spans the SI and NO columns, which have their own headings on the row below.
    grid->addWidget(heading(this, QStringLiteral(" Conferma"), QStringLiteral("label_conferma")), 0, Yes, 1, 2);
    grid->addWidget(heading(this, QStringLiteral("SI"), QStringLiteral("label_si")), 1, Yes);
    grid->addWidget(heading(this, QStringLiteral("NO"), QStringLiteral("label_no")), 1, No);
    grid->addWidget(heading(this, QStringLiteral("Num."), QStringLiteral("label_num")), 1, Persons);
    grid->addWidget(heading(this, QStringLiteral(" Data"), QStringLiteral("label_data")), 1, Date);
    grid->addWidget(heading(this, QStringLiteral("Note"), QStringLiteral("label_note_evento")), 1, Note);
    grid->addWidget(heading(this, QStringLiteral("Pres."), QStringLiteral("label_pres")), 1, Present);
    for (int e = 1; e <= kSlots; ++e)
        buildRow(e, grid, imagoFolder);
    // The names take the width they need, the notes what is left.
    grid->setColumnStretch(Name, 0);
    grid->setColumnStretch(Note, 1);
}

// The handler hangs on `clicked`, which `setChecked` does not emit, so filling the grid is not
// taken for an edit. The flag goes out as 1 or 0 under the name of its field, and a box that is
// read-only sends nothing.
ReadOnlyCheckBox* SlotGrid::addFlag(ReadOnlyCheckBox* box, const QString& field) {
    box->setObjectName(field);
    connect(box, &QCheckBox::clicked, this, [this, box, field](bool checked) {
        if (!m_loading && !box->isReadOnly()) emit fieldEdited(field, checked ? 1 : 0);
    });
    return box;
}

// The signal handlers run long after this call, so they capture the event number and the field
// suffix by value.
void SlotGrid::buildRow(int event, QGridLayout* grid, const QString& imagoFolder) {
    SlotRow& r = m_rows[event - 1];
    const QString nn = schema::slotNumber(event);
    // Grid rows 0 and 1 hold the headings: event 1 stands on grid row 2 while its widgets are in
    // `m_rows[0]`.
    const int row = event + 1;

    // Created in the order they stand on the row, which is the order Tab follows.
    r.invited = addFlag(new ElidedCheckBox(QStringLiteral(" Evento %1").arg(event), this), fields::contatto::e + nn);
    r.yes = addFlag(new ReadOnlyCheckBox(QString(), this), fields::contatto::ce + nn);
    r.no = addFlag(new ReadOnlyCheckBox(QString(), this), fields::contatto::cn + nn);

    r.persons = new QLineEdit(this);
    r.persons->setObjectName(fields::contatto::np + nn);
    // An optional minus and at most four digits: "-12" and "1234" can be typed, "12345" cannot.
    // The width set below is measured on "-0000", the longest text allowed.
    r.persons->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,4}")), r.persons));
    r.persons->setAlignment(Qt::AlignRight);
    r.persons->setFixedWidth(r.persons->fontMetrics().horizontalAdvance(QStringLiteral("-0000")) + 12);
    connect(r.persons, &QLineEdit::textEdited, this, [this, nn](const QString& text) {
        // An emptied box or a lone "-" is no number and goes out as 0, which `load` shows as an
        // empty box again.
        if (!m_loading) emit fieldEdited(fields::contatto::np + nn, text.trimmed().toLongLong());
    });

    r.date = new QLineEdit(this);
    r.date->setObjectName(fields::contatto::de + nn);
    r.date->setMaxLength(10);
    r.date->setFixedWidth(r.date->fontMetrics().horizontalAdvance(QStringLiteral("00-00-00000")) + 8);
    connect(r.date, &QLineEdit::textEdited, this, [this, event, nn](const QString& text) {
        if (m_loading) return;
        SlotRow& slot = m_rows[event - 1];
        // A date is stored only once it is a real one; a half-typed text waits in the box and Confirm names it.
        const QDate date = parseDateText(text);
        // An emptied box does not count as invalid: it is sent on too, so that a date can be
        // removed. While the text is unreadable nothing is emitted, and the receiver keeps the
        // last value it was sent.
        slot.dateInvalid = !text.trimmed().isEmpty() && !date.isValid();
        if (!slot.dateInvalid) emit fieldEdited(fields::contatto::de + nn, date);
    });
    r.pickDate = new QToolButton(this);
    r.pickDate->setObjectName(QStringLiteral("Sel_de") + nn);
    r.pickDate->setToolTip(QStringLiteral(" Seleziona Data"));
    r.pickDate->setIcon(imagoIcon(imagoFolder, QStringLiteral("timer.bmp"), QStyle::SP_ArrowDown));
    // The button sits in one cell with the date box; keeping its place when hidden stops the box
    // and the columns after it from shifting.
    keepPlace(r.pickDate);
    // The button only asks. The date picked comes back through `showDate`.
    connect(r.pickDate, &QToolButton::clicked, this, [this, event] { emit dateRequested(event); });
    auto* dateCell = new QHBoxLayout;
    dateCell->setSpacing(1);
    dateCell->addWidget(r.date);
    dateCell->addWidget(r.pickDate);

    r.note = new QLineEdit(this);
    r.note->setObjectName(fields::contatto::nt + nn);
    r.note->setMaxLength(40);
    r.note->setMinimumWidth(r.note->fontMetrics().averageCharWidth() * 20);
    connect(r.note, &QLineEdit::textEdited, this, [this, nn](const QString& text) {
        if (!m_loading) emit fieldEdited(fields::contatto::nt + nn, text);
    });

    r.present = addFlag(new ReadOnlyCheckBox(QString(), this), fields::contatto::pr + nn);

    r.status = new QToolButton(this);
    r.status->setObjectName(QStringLiteral("es") + nn);
    r.status->setIcon(imagoIcon(imagoFolder, QString(), QStyle::SP_FileDialogInfoView));
    keepPlace(r.status);
    connect(r.status, &QToolButton::clicked, this, [this, event] { emit statusRequested(event); });

    r.mailList = new QToolButton(this);
    r.mailList->setObjectName(QStringLiteral("ml") + nn);
    r.mailList->setIcon(imagoIcon(imagoFolder, QStringLiteral("email.bmp"), QStyle::SP_DialogApplyButton));
    if (event == 1 || event == 6) r.mailList->setToolTip(QStringLiteral("Crea la Mail List relativa all'evento "));
    connect(r.mailList, &QToolButton::clicked, this, [this, event] { emit mailListRequested(event); });

    // The cells of the row have no caption of their own: a screen reader says their event and column.
    r.invited->setAccessibleName(eventFieldName(event, QStringLiteral("Invitato")));
    nameEventField(r.yes, event, QStringLiteral("Conferma SI"));
    nameEventField(r.no, event, QStringLiteral("Conferma NO"));
    nameEventField(r.persons, event, QStringLiteral("Persone"));
    nameEventField(r.date, event, QStringLiteral("Data"));
    nameEventField(r.pickDate, event, QStringLiteral("Seleziona data"));
    nameEventField(r.note, event, QStringLiteral("Note"));
    nameEventField(r.present, event, QStringLiteral("Presente"));
    nameEventField(r.status, event, QStringLiteral("Stato dell'evento"));
    nameEventField(r.mailList, event, QStringLiteral("Crea la Mail List"));

    grid->addWidget(r.invited, row, Name);
    grid->addWidget(r.yes, row, Yes, Qt::AlignCenter);
    grid->addWidget(r.no, row, No, Qt::AlignCenter);
    grid->addWidget(r.persons, row, Persons);
    grid->addLayout(dateCell, row, Date);
    grid->addWidget(r.note, row, Note);
    grid->addWidget(r.present, row, Present, Qt::AlignCenter);
    grid->addWidget(r.status, row, Status);
    grid->addWidget(r.mailList, row, Mail);
}

// A list shorter than the number of events is allowed: `value` gives an empty name for the missing
// ones, and their captions are cleared. Rows whose name has not changed are skipped, which spares
// the grid a new layout.
void SlotGrid::setEventNames(const QStringList& names) {
    for (int i = 0; i < kSlots; ++i) {
        const QString name = names.value(i).trimmed();
        if (m_rows[i].invited->text() != name) {
            m_rows[i].invited->setText(name);
            m_rows[i].invited->setToolTip(name);
            // The event's name is the box's caption; the name says the event's number too, also while it has none.
            m_rows[i].invited->setAccessibleName(
                eventFieldName(i + 1, name.isEmpty() ? QStringLiteral("Invitato") : QStringLiteral("Invitato: ") + name));
            // The column follows the longest name.
            m_rows[i].invited->updateGeometry();
        }
    }
}

// A null row empties the whole grid, with flags off and boxes blank. Otherwise each value is read
// from the field whose name ends in the row's number.
void SlotGrid::load(const Row& card) {
    m_loading = true;
    for (int i = 0; i < kSlots; ++i) {
        SlotRow& r = m_rows[i];
        const QString nn = schema::slotNumber(i + 1);
        const bool blank = card.isNull();
        r.invited->setChecked(!blank && card.flag(fields::contatto::e + nn));
        r.yes->setChecked(!blank && card.flag(fields::contatto::ce + nn));
        r.no->setChecked(!blank && card.flag(fields::contatto::cn + nn));
        r.present->setChecked(!blank && card.flag(fields::contatto::pr + nn));
        // No persons is shown as an empty box.
        const qint64 persons = blank ? 0 : card.integer(fields::contatto::np + nn);
        // Only 0 is hidden; a negative number is shown with its sign.
        r.persons->setText(persons == 0 ? QString() : QString::number(persons));
        r.date->setText(blank ? QString() : dateText(card.date(fields::contatto::de + nn)));
        // The text just set replaces whatever was typed, so an earlier unreadable date must no
        // longer be reported.
        r.dateInvalid = false;
        r.note->setText(blank ? QString() : card.text(fields::contatto::nt + nn));
        // `setText` leaves the cursor at the end, which would show only the tail of a note longer
        // than the box.
        r.note->setCursorPosition(0);
    }
    m_loading = false;
}

// The check boxes become read-only, the state their click handler tests, while the text boxes are
// disabled. The tool buttons are not touched: status and date buttons have their own methods
// below, and the mail list button stays usable.
void SlotGrid::setEditable(bool editable) {
    for (SlotRow& r : m_rows) {
        for (ReadOnlyCheckBox* box : {r.invited, r.yes, r.no, r.present})
            box->setReadOnly(!editable);
        for (QLineEdit* edit : {r.persons, r.date, r.note})
            edit->setEnabled(editable);
    }
}

void SlotGrid::setStatusButtonsShown(bool shown) {
    for (SlotRow& r : m_rows)
        r.status->setVisible(shown);
}

void SlotGrid::setDateButtonsShown(bool shown) {
    for (SlotRow& r : m_rows)
        r.pickDate->setVisible(shown);
}

// Puts a date in the box without emitting `fieldEdited`, so whoever calls it has to store the date
// as well. It also clears the flag of an unreadable text typed before. Event numbers outside 1 to
// `kSlots` are ignored.
void SlotGrid::showDate(int event, const QDate& date) {
    if (event < 1 || event > kSlots) return;
    SlotRow& r = m_rows[event - 1];
    m_loading = true;
    r.date->setText(dateText(date));
    r.dateInvalid = false;
    m_loading = false;
}

// Answers an event number, not an index: if only `m_rows[2]` is flagged the answer is 3, and 0
// means that no date is invalid. Only typing can raise the flag, as `load` and `showDate` reset
// it.
int SlotGrid::firstInvalidDate() const {
    for (int i = 0; i < kSlots; ++i)
        if (m_rows[i].dateInvalid) return i + 1;
    return 0;
}

} // namespace zev
