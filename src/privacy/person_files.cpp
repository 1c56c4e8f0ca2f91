/*
 * Produces a PDF of a person's data for reading and a JSON file beside it, both from one
 * collectPersonData call. personLines flattens cards, calls and history into section, field and
 * value lines, LineRows hands them to the report renderer as rows, and the renderer draws them
 * with a layout from the program folder. The PDF is finished and in place before the JSON is
 * begun. Problems are reported through the message of the result.
 */
#include "privacy/person_files.h"

#include "infobase/infobase.h"
#include "infobase/tables/schema.h"
#include "infobase/tables/storage_values.h"
#include "printing/layout_parser.h"
#include "printing/page_canvas.h"
#include "printing/report_renderer.h"
#include "privacy/history_lines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>

namespace zev {

namespace {

const QString kCard = QStringLiteral("Scheda");
const QString kDeletedCard = QStringLiteral("Scheda eliminata, non ancora rimossa");
const QString kEvents = QStringLiteral("Eventi");
const QString kCalls = QStringLiteral("Telefonate");
const QString kNotes = QStringLiteral("Note");
const QString kHistory = QStringLiteral("Storia");
// Counted in characters, not measured in the font of the layout.
constexpr int kLineWidth = 90;

// A long value on as many lines as it needs, broken at blanks where it can.
QStringList wrapped(const QString& text) {
    QStringList out;
    for (QString paragraph : QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')).split(QLatin1Char('\n'))) {
        paragraph = paragraph.trimmed();
        while (paragraph.size() > kLineWidth) {
            // The search runs backwards from index 90, so a blank right after 90 characters still
            // allows a full line. With no blank in reach the text is cut hard: 100 characters
            // without one become lines of 90 and 10.
            qsizetype cut = paragraph.lastIndexOf(QLatin1Char(' '), kLineWidth);
            if (cut <= 0) cut = kLineWidth;
            out << paragraph.left(cut).trimmed();
            paragraph = paragraph.mid(cut).trimmed();
        }
        // Blank lines are dropped, as is the empty piece between "\r" and "\n", so a value of
        // blanks alone gives no lines.
        if (!paragraph.isEmpty()) out << paragraph;
    }
    return out;
}

void add(std::vector<PersonLine>& lines, const QString& section, const QString& field, const QString& value) {
    const QStringList parts = wrapped(value);
    // Only the first line carries the field name; continuation lines leave it empty.
    for (int i = 0; i < parts.size(); ++i) lines.push_back({section, i == 0 ? field : QString(), parts[i]});
}

// These card fields are left out of the plain list because personLines shows them in words under
// the events and notes sections.
bool isSlotOrNote(const QString& name) {
    namespace c = fields::contatto;
    if (name == c::note) return true;
    for (const QString& prefix : {c::e, c::ce, c::cn, c::np, c::de, c::nt, c::pr})
        if (name.size() == prefix.size() + 2 && name.startsWith(prefix) && name.at(prefix.size()).isDigit()) return true;
    return false;
}

// An empty result makes addRow skip the field. That drops integers of 0 and missing dates, while a
// flag that is not set still shows as "no".
QString fieldValue(const FieldDef& f, const QVariant& v) {
    switch (f.type) {
    case FieldType::Flag: return v.toLongLong() ? QStringLiteral("sì") : QStringLiteral("no");
    case FieldType::Date: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case FieldType::DateTime: return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case FieldType::Integer: return v.toLongLong() ? QString::number(v.toLongLong()) : QString();
    default: return v.toString().trimmed();
    }
}

void addRow(std::vector<PersonLine>& lines, const QString& section, const Row& row, bool allFields) {
    const TableDef& def = *row.def();
    for (int i = 0; i < def.fields.size(); ++i) {
        const FieldDef& f = def.fields[i];
        if (!allFields && isSlotOrNote(f.name)) continue;
        const QString value = fieldValue(f, row.at(i));
        // Captions come from the same function as in the history, so a field is named alike in
        // both sections.
        if (!value.isEmpty()) add(lines, section, historyFieldCaption(def.name, f.name), value);
    }
}

// Feeds the lines to the renderer one by one. It keeps a reference to the vector, which must
// outlive it and not change during the run; the card number is copied.
class LineRows : public printing::RowSource {
public:
    LineRows(const std::vector<PersonLine>& lines, const PersonData& data) : m_lines(lines), m_number(data.number) {}
    QStringList fields() const override {
        // next() must fill its values in this same order. The card number is repeated on each row.
        return {QStringLiteral("sezione"), QStringLiteral("campo"), QStringLiteral("valore"), fields::contatto::cnt_ide};
    }
    qint64 count() const override { return qint64(m_lines.size()); }
    bool rewind() override {
        m_at = 0;
        return true;
    }
    bool next(QVariantList& values) override {
        // At the end the caller's values are left untouched; rewind() starts again from the first
        // line.
        if (m_at >= m_lines.size()) return false;
        const PersonLine& l = m_lines[m_at++];
        values = {l.section, l.field, l.value, m_number};
        return true;
    }

private:
    const std::vector<PersonLine>& m_lines;
    qint64 m_number;
    size_t m_at = 0;
};

QString jsonBeside(const QString& pdf) {
    const QFileInfo info(pdf);
    // completeBaseName drops only the last suffix: "scheda.7.pdf" gives "scheda.7.json" in the
    // same folder.
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".json"));
}

} // namespace

std::vector<PersonLine> personLines(const PersonData& data) {
    std::vector<PersonLine> lines;
    for (const Row& card : data.cards) {
        const QString section = card.deleted ? kDeletedCard : kCard;
        addRow(lines, section, card, false);
        for (const QString& slot : eventSlotsInWords(card, data.eventNames)) {
            // "Evento 03: invitato, presente" splits into the field "Evento 03" and the value
            // "invitato, presente"; the 2 steps over the colon and the blank.
            const qsizetype colon = slot.indexOf(QStringLiteral(": "));
            add(lines, kEvents, slot.left(colon), slot.mid(colon + 2));
        }
        if (const QString note = card.text(fields::contatto::note).trimmed(); !note.isEmpty()) add(lines, kNotes, QString(), note);
    }
    for (const Row& call : data.calls) {
        const QString when = call.dateTime(fields::cagenda::when).toString(QStringLiteral("dd/MM/yyyy hh:mm"));
        const QString what = QStringList{call.text(fields::cagenda::forwhat).trimmed(), call.text(fields::cagenda::fordesc).trimmed()}
                                 .join(QStringLiteral(" - "));
        // Deleted calls are listed too, told apart by the mark after their time.
        add(lines, kCalls, when + (call.deleted ? QStringLiteral(" (eliminata)") : QString()), what.isEmpty() ? QStringLiteral("-") : what);
    }
    for (const HistoryEntry& e : data.history) {
        const HistoryLine l = historyLineOf(e);
        const QString who = QStringLiteral("%1 %2").arg(l.when, l.user).trimmed();
        // Card entries get no prefix; the word marks changes to a call, since both kinds share
        // this section.
        const QString table = e.table == tables::cagenda ? QStringLiteral("Telefonata, ") : QString();
        add(lines, kHistory, who, QStringLiteral("%1%2: «%3» → «%4»").arg(table, l.field, l.before, l.after));
    }
    return lines;
}

PersonFiles writePersonFiles(InfoBase& infoBase, qint64 number, const QString& pdf, const QString& by) {
    PersonFiles out;
    out.pdf = pdf;
    out.json = jsonBeside(pdf);
    // Without this check a name ending in .json would give the same path for both files, and the
    // second would replace the first.
    if (!pdf.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
        out.message = QStringLiteral("Il file %1 deve finire in .pdf.").arg(pdf);
        return out;
    }
    PersonData data;
    if (DbResult r = collectPersonData(infoBase, number, &data); !r) {
        out.message = r.detail.isEmpty() ? QStringLiteral("I dati della scheda %1 non possono essere letti ora.").arg(number) : r.detail;
        return out;
    }
    // Loaded before any file is created, so a layout that cannot be used leaves the disk as it
    // was.
    const printing::LayoutResult layout = printing::loadLayout(
        QDir(infoBase.programFolder()).filePath(QStringLiteral("layouts/%1.json").arg(QString::fromLatin1(kPersonLayout))));
    if (!layout) {
        out.message = layout.error;
        return out;
    }
    // Taken once, so the printed time and the date passed to the renderer agree even around
    // midnight. The JSON takes its own time when it is written.
    const QDateTime made = QDateTime::currentDateTime();
    const std::vector<PersonLine> lines = personLines(data);
    LineRows rows(lines, data);
    printing::ReportVariables variables;
    variables.insert(QStringLiteral("made"), made.toString(QStringLiteral("dd/MM/yyyy hh:mm")));
    variables.insert(QStringLiteral("madeby"), by.isEmpty() ? QStringLiteral("-") : by);
    // Written beside the target and renamed over it, so that a failed run leaves no half file under its name.
    const QString partial = pdf + QStringLiteral(".part");
    printing::RenderResult rendered;
    {
        // The block ends before the rename so that the canvas and then the writer are destroyed,
        // which completes and closes the PDF.
        QPdfWriter writer(partial);
        writer.setResolution(600);
        writer.setCreator(QStringLiteral("ZEV"));
        writer.setTitle(QStringLiteral("Dati della persona, scheda %1").arg(number));
        printing::PagedDeviceCanvas canvas(writer);
        rendered = printing::renderReport(*layout.layout, rows, variables, canvas, {infoBase.programFolder(), made.date()});
    }
    // The order matters: an existing PDF is touched only after the rendering succeeded, and it is
    // removed first because QFile::rename does not replace a file.
    if (!rendered.ok || (QFile::exists(pdf) && !QFile::remove(pdf)) || !QFile::rename(partial, pdf)) {
        QFile::remove(partial);
        out.message = rendered.error.isEmpty() ? QStringLiteral("Il file %1 non può essere scritto.").arg(pdf) : rendered.error;
        return out;
    }
    out.pages = rendered.pages;
    QString error;
    // The PDF is already in place here, so a message together with a page count means that only
    // the JSON failed.
    if (!writePersonJson(data, out.json, by, &error))
        out.message = QStringLiteral("Il file %1 non può essere scritto.").arg(out.json);
    return out;
}

} // namespace zev
