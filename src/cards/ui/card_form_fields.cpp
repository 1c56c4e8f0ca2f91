/*
 * Builds the grid of card fields and files its text boxes, lists and marks in three tables keyed
 * by field name, so that loading, locking and reporting run over the tables. load() copies a row
 * into the widgets and setEditable() opens or closes them. What the user changes leaves through
 * fieldEdited as a field name and a value, and m_loading holds that signal back while load()
 * writes. setChoices() leaves its lists on the empty entry, so a load() has to follow before they
 * show the card's own category and classes again.
 */
#include "cards/ui/card_form_fields.h"

#include "cards/ui/card_form_widgets.h"
#include "infobase/tables/row.h"
#include "infobase/tables/schema.h"
#include "platform/line_breaks.h"
#include "platform/ui/accessible_names.h"
#include "platform/ui/pictures.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace zev {

namespace {

// The column width in the table definition becomes the typing limit of the box. A field the table
// does not know gives 0, which addText() takes as no limit of its own.
int widthOf(const QString& field) {
    const TableDef& def = schema::contatto();
    const int i = def.fieldIndex(field);
    return i < 0 ? 0 : def.field(i).width;
}

const QString kSurname = fields::contatto::cognome;

} // namespace

// The grid is filled from top to bottom. The helpers share `row` by reference, and whatever places
// the last item of a row moves it on. Qt takes the Tab order from the order in which widgets are
// created, so moving a block here moves its place in that order too.
CardFields::CardFields(const QString& imagoFolder, QWidget* parent) : QWidget(parent), m_imago(imagoFolder) {
    setObjectName(QStringLiteral("CardFields"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    // Columns 0 and 2 hold captions and do not stretch; the boxes in columns 1 and 3 share the
    // spare width by weights of 3 and 2.
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(3, 2);

    // A text field on its own row, across the three columns to the right of its caption.
    int row = 0;
    auto wide = [&](const QString& caption, const QString& field) {
        QLineEdit* edit = addText(field, widthOf(field));
        placeLabel(grid, row, 0, caption, edit, field);
        grid->addWidget(edit, row++, 1, 1, 3);
        return edit;
    };
    // Two text fields side by side.
    auto pair = [&](const QString& leftCaption, const QString& left, const QString& rightCaption,
                    const QString& right) {
        QLineEdit* a = addText(left, widthOf(left));
        QLineEdit* b = addText(right, widthOf(right));
        placeLabel(grid, row, 0, leftCaption, a, left);
        grid->addWidget(a, row, 1);
        placeLabel(grid, row, 2, rightCaption, b, right);
        grid->addWidget(b, row++, 3);
    };

    wide(QStringLiteral("Cognome/Societa'"), kSurname);
    wide(QStringLiteral("Nome"), fields::contatto::nome);

    // This row pairs a text box with a list, which `pair` cannot do, so it is laid out by hand and
    // `row` moves on only with the list.
    QLineEdit* titolo = addText(fields::contatto::titolo, widthOf(fields::contatto::titolo));
    placeLabel(grid, row, 0, QStringLiteral("Titolo"), titolo, fields::contatto::titolo);
    grid->addWidget(titolo, row, 1);
    QComboBox* sesso = addList(fields::contatto::sesso);
    // These entries are fixed here and setChoices() does not touch them. The empty one stands for
    // a card with no value.
    sesso->addItems({QString(), QStringLiteral("M"), QStringLiteral("F")});
    placeLabel(grid, row, 2, QStringLiteral("Sesso"), sesso, fields::contatto::sesso);
    grid->addWidget(sesso, row++, 3, Qt::AlignLeft);

    wide(QStringLiteral("Consorte"), fields::contatto::consorte);
    wide(QStringLiteral("Carica"), fields::contatto::carica);
    wide(QStringLiteral("Ente"), fields::contatto::ente);
    wide(QStringLiteral("Uff./Settore"), fields::contatto::ufficio);

    QComboBox* categoria = addList(fields::contatto::categoria);
    placeLabel(grid, row, 0, QStringLiteral("Categoria"), categoria, fields::contatto::categoria);
    grid->addWidget(categoria, row++, 1, 1, 3);
    QComboBox* classea = addList(fields::contatto::classea);
    QComboBox* classeb = addList(fields::contatto::classeb);
    placeLabel(grid, row, 0, QStringLiteral("Classe"), classea, fields::contatto::classea);
    auto* classes = new QHBoxLayout;
    classes->addWidget(classea, 1);
    classes->addWidget(classeb, 1);
    grid->addLayout(classes, row++, 1, 1, 3);
    // One caption serves both class lists and is tied to the first, so the second needs a name of
    // its own.
    nameControl(classeb, QStringLiteral("Seconda classe"));

    wide(QStringLiteral("Indirizzo"), fields::contatto::indirizzo);
    pair(QStringLiteral("CAP"), fields::contatto::cap, QStringLiteral("Città"), fields::contatto::citta);
    QLineEdit* paese = addText(fields::contatto::paese, widthOf(fields::contatto::paese));
    placeLabel(grid, row, 0, QStringLiteral("Paese"), paese, fields::contatto::paese);
    grid->addWidget(paese, row, 1);
    auto* marks = new QHBoxLayout;
    marks->addWidget(addMark(QStringLiteral(" VIP"), fields::contatto::vip));
    marks->addWidget(addMark(QStringLiteral(" SVIP"), fields::contatto::svip));
    marks->addStretch();
    grid->addLayout(marks, row++, 2, 1, 2);

    // The numbers one to a row, each wide enough for a whole number with its prefix on the narrowest screen.
    for (const auto& [caption, field] :
         {std::pair{"Telefono Uff.", fields::contatto::teluff}, std::pair{"Telefono Dir.", fields::contatto::telcasa},
          std::pair{"Mobile", fields::contatto::cell}, std::pair{"Fax", fields::contatto::fax}}) {
        QLineEdit* number = addText(field, widthOf(field));
        number->setMinimumWidth(number->fontMetrics().horizontalAdvance(QStringLiteral("+39 0000 0000000 00")) + 12);
        placeLabel(grid, row, 0, QString::fromLatin1(caption), number, field);
        grid->addWidget(number, row++, 1, 1, 3);
    }

    // The address and the site, each with the button that uses it; each box is made before its button, so that
    // Tab reaches them in the order they stand.
    auto linked = [&](const QString& caption, const QString& field, QToolButton* (CardFields::*make)()) {
        QLineEdit* edit = addText(field, widthOf(field));
        placeLabel(grid, row, 0, caption, edit, field);
        auto* line = new QHBoxLayout;
        line->addWidget(edit, 1);
        // The maker runs only now, after addText(), and also sets the member that the button's
        // accessor returns.
        line->addWidget((this->*make)());
        grid->addLayout(line, row++, 1, 1, 3);
    };
    linked(QStringLiteral("e-mail"), fields::contatto::email, &CardFields::makeAddToCart);
    linked(QStringLiteral("Sito Web"), fields::contatto::website, &CardFields::makeWeb);

    auto* noteLabel = new VerticalLabel(QStringLiteral("NOTE"), this);
    noteLabel->setObjectName(QStringLiteral("label_note"));
    m_note = new QPlainTextEdit(this);
    m_note->setObjectName(fields::contatto::note);
    // Without this, Tab would be typed into the note instead of moving to the next control.
    m_note->setTabChangesFocus(true);
    // The caption stands on its side beside the box, not as its buddy.
    nameControl(m_note, QStringLiteral("Note"));
    keepFocusVisible(m_note);
    m_note->setMinimumHeight(m_note->fontMetrics().lineSpacing() * 3 + 12);
    // textChanged also fires when the program sets the text, unlike the signals used for the other
    // fields. The m_loading test is therefore what keeps load() from reporting the card's own note
    // as an edit.
    connect(m_note, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_loading && !m_note->isReadOnly()) emit fieldEdited(fields::contatto::note, m_note->toPlainText());
    });
    m_notes = pictureButton(QStringLiteral("NotesEntity"), QStringLiteral("pagina.bmp"), QStyle::SP_FileIcon,
                            QStringLiteral("Annotazioni"), QStringLiteral("Annotazioni"));
    m_copy = pictureButton(QStringLiteral("CopyEntity"), QStringLiteral("form.bmp"), QStyle::SP_FileDialogDetailedView,
                           QStringLiteral("Copia i dati della Scheda negli appunti."),
                           QStringLiteral("Copia la scheda negli appunti"));
    m_history = pictureButton(QStringLiteral("HistoryEntity"), QStringLiteral("storia.bmp"), QStyle::SP_FileDialogInfoView,
                              QStringLiteral("Storia delle modifiche della Scheda."), QStringLiteral("Storia"));
    m_history->setText(QStringLiteral("Storia"));
    auto* noteButtons = new QVBoxLayout;
    noteButtons->addWidget(m_notes);
    noteButtons->addWidget(m_copy);
    noteButtons->addWidget(m_history);
    noteButtons->addStretch();
    auto* notes = new QHBoxLayout;
    notes->addWidget(m_note, 1);
    notes->addLayout(noteButtons);
    grid->addWidget(noteLabel, row, 0, Qt::AlignRight | Qt::AlignTop);
    grid->addLayout(notes, row, 1, 1, 3);
    // The notes row is the last, so `row` stays put, and it alone takes the spare height when the
    // form grows.
    grid->setRowStretch(row, 1);
}

QToolButton* CardFields::makeAddToCart() {
    m_addToCart = pictureButton(QStringLiteral("AddToCart"), QStringLiteral("wznewg.bmp"), QStyle::SP_ArrowDown,
                                QStringLiteral("AGGIUNGI email al carrello."),
                                QStringLiteral("Aggiungi l'e-mail al carrello"));
    return m_addToCart;
}

QToolButton* CardFields::makeWeb() {
    m_web = pictureButton(QStringLiteral("GoToWeb"), QString(), QStyle::SP_DriveNetIcon,
                          QStringLiteral("VAI al sito web mediante il Browser predefinito."),
                          QStringLiteral("Vai al sito web"));
    return m_web;
}

// Makes a text box and enters it in m_texts, which is what brings the field under load() and
// setEditable(). textEdited fires for the user's typing only, so the setText() calls here and in
// load() do not come back through this handler. The handler keeps its own copy of the field name,
// since it outlives the argument.
QLineEdit* CardFields::addText(const QString& field, int maxLength) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(field);
    if (maxLength > 0) edit->setMaxLength(maxLength);
    const bool capitals = field == kSurname;
    connect(edit, &QLineEdit::textEdited, this, [this, edit, field, capitals](const QString& typed) {
        QString text = typed;
        if (capitals && text != text.toUpper()) {
            // The surname is entered in capitals: the box shows what will be stored.
            const int cursor = edit->cursorPosition();
            // setText() sends the cursor to the end, so its place is put back. With the cursor
            // after the third letter of ROSI, typing s gives ROSsI and cursor 4; the box then
            // holds ROSSI, and without the restore the next letter would land at 5.
            text = text.toUpper();
            edit->setText(text);
            edit->setCursorPosition(cursor);
        }
        if (!m_loading) emit fieldEdited(field, text);
    });
    m_texts.insert(field, edit);
    return edit;
}

// activated fires when the user picks an entry, not when the program sets the index, so filling
// the list or showing a card reports nothing. Picking the entry already shown fires it too, so a
// listener may receive an unchanged value.
QComboBox* CardFields::addList(const QString& field) {
    auto* list = new QComboBox(this);
    list->setObjectName(field);
    list->setEditable(false);
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The two class lists share one row: ten characters each leave the event block its room on a narrow screen.
    list->setMinimumContentsLength(field == fields::contatto::sesso ? 2 : 10);
    connect(list, &QComboBox::activated, this, [this, list, field] {
        if (!m_loading) emit fieldEdited(field, list->currentText());
    });
    m_lists.insert(field, list);
    return list;
}

// A click on a read-only mark still emits clicked, although nextCheckState() leaves the tick
// alone; the handler has to test isReadOnly() itself. The value goes out as the number 1 or 0, not
// as a bool.
ReadOnlyCheckBox* CardFields::addMark(const QString& caption, const QString& field) {
    auto* mark = new ReadOnlyCheckBox(caption, this);
    mark->setObjectName(field);
    connect(mark, &QCheckBox::clicked, this, [this, mark, field](bool checked) {
        if (!m_loading && !mark->isReadOnly()) emit fieldEdited(field, checked ? 1 : 0);
    });
    m_marks.insert(field, mark);
    return mark;
}

void CardFields::placeLabel(QGridLayout* grid, int row, int column, const QString& caption, QWidget* buddy,
                            const QString& field) {
    auto* label = new QLabel(caption, this);
    label->setObjectName(QStringLiteral("label_") + field);
    nameByLabel(label, buddy);
    grid->addWidget(label, row, column, Qt::AlignRight | Qt::AlignVCenter);
}

// `fallback` carries a QStyle::StandardPixmap as a plain int and is cast back here. With
// Qt::TabFocus a mouse click does not move the focus, so the field being typed in keeps it.
QToolButton* CardFields::pictureButton(const QString& name, const QString& picture, int fallback,
                                       const QString& toolTip, const QString& what) {
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setIcon(imagoIcon(m_imago, picture, QStyle::StandardPixmap(fallback)));
    button->setToolTip(toolTip);
    nameControl(button, what);
    button->setAutoRaise(false);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

// clear() also drops any entry that showInList() had added for an earlier card. The constructor
// has already made the three lists, so the lookup by name finds them.
void CardFields::setChoices(const QStringList& categories, const QStringList& classes) {
    const std::pair<QString, const QStringList*> lists[] = {{fields::contatto::categoria, &categories},
                                                            {fields::contatto::classea, &classes},
                                                            {fields::contatto::classeb, &classes}};
    for (const auto& [field, values] : lists) {
        QComboBox* list = m_lists.value(field);
        list->clear();
        // The empty entry lets a category or class be taken off a card again.
        list->addItem(QString());
        list->addItems(*values);
    }
}

// Shows a row; a null row empties the boxes, lists and marks. m_loading must be set before the
// first write and cleared after the last, the note included.
void CardFields::load(const Row& card) {
    m_loading = true;
    for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it) {
        QString text = card.isNull() ? QString() : card.text(it.key());
        // A surname stored in small letters is shown in capitals, but this is not reported as an
        // edit.
        if (it.key() == kSurname) text = text.toUpper();
        if (it.value()->text() != text) it.value()->setText(text);
        // A text longer than its box is shown from its beginning.
        it.value()->setCursorPosition(0);
    }
    // A value missing from the list gets an entry of its own, which goes again when another card
    // is shown.
    for (auto it = m_lists.cbegin(); it != m_lists.cend(); ++it)
        showInList(it.value(), card.isNull() ? QString() : card.text(it.key()));
    for (auto it = m_marks.cbegin(); it != m_marks.cend(); ++it)
        it.value()->setChecked(!card.isNull() && card.flag(it.key()));
    const QString note = card.isNull() ? QString() : withLineFeeds(card.text(fields::contatto::note));
    // setPlainText() would reset the cursor and the undo steps, so a note that is already shown is
    // left alone.
    if (m_note->toPlainText() != note) m_note->setPlainText(note);
    m_loading = false;
}

// Text boxes and lists are disabled, while the marks and the note only turn read-only: a long note
// can still be scrolled and copied on a locked card.
void CardFields::setEditable(bool editable) {
    for (QLineEdit* edit : std::as_const(m_texts))
        edit->setEnabled(editable);
    for (QComboBox* list : std::as_const(m_lists))
        list->setEnabled(editable);
    for (ReadOnlyCheckBox* mark : std::as_const(m_marks))
        mark->setReadOnly(!editable);
    m_note->setReadOnly(!editable);
}

// Qt gives no focus to a disabled box, so setEditable(true) has to come first.
void CardFields::focusSurname() {
    m_texts.value(kSurname)->setFocus(Qt::OtherFocusReason);
}

} // namespace zev
