/*
 * Turns the arguments of a report command into a filled request or a message for the person, and
 * builds the usage text. The list is looked up first, because its kind and its own option names
 * decide how the later arguments are read. One pass over the arguments fills the request; checks
 * that depend on more than one argument, such as a required event or the order implied by a type,
 * wait until that pass is over. The first mistake ends the parsing with the error set, so the
 * request counts only when the error is empty.
 */
#include "printing/report_command.h"

#include "printing/report_lists.h"

#include <QRegularExpression>
#include <QSet>

namespace zev::printing {

namespace {

// The options that stand alone, without a value. parseReportCommand tests this set before it takes
// the next argument as a value, so a switch added here also needs its own assignment there;
// otherwise it is accepted and changes nothing.
const QSet<QString>& switches() {
    static const QSet<QString> s{"--vip", "--svip", "--event-filter", "--confirmed", "--present"};
    return s;
}

// Reads a whole number between low and high, both included. A leading plus is refused although
// toInt takes it, so "+3" fails where "3" passes. value is written even on failure, so callers use
// it only after a true result.
bool number(const QString& text, int low, int high, int& value) {
    bool ok = false;
    value = text.toInt(&ok);
    return ok && value >= low && value <= high && !text.startsWith(QLatin1Char('+'));
}

// Blank text is accepted and gives a null date, so an empty --from replaces the default of today
// instead of failing. For other text the pattern checks only the digits and slashes: 31/02/2024
// matches it and is turned down by isValid.
bool date(const QString& text, QDate& value) {
    if (text.trimmed().isEmpty()) {
        value = QDate();
        return true;
    }
    static const QRegularExpression form(QStringLiteral(R"(^(\d{2})/(\d{2})/(\d{4})$)"));
    const auto m = form.match(text.trimmed());
    if (!m.hasMatch()) return false;
    // The groups hold day, month and year, while QDate takes year, month and day, hence the
    // reversed order.
    value = QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    return value.isValid();
}

} // namespace

QString reportCommandUsage() {
    QStringList names;
    for (const ReportList& l : reportLists()) names << l.name;
    // The names of the lists, wrapped under the command as the other lines of the usage are.
    const QString indent(34, QLatin1Char(' '));
    // The sentence is joined first and then split at its blanks, so each list name keeps its comma
    // and the wrapping below treats names and text alike.
    QStringList words = (QStringLiteral("the list NAME (") + names.join(QStringLiteral(", ")) +
                         QStringLiteral(") into FILE: .pdf with its layout, .xls or .xlsx as the export; the options "
                                        "are those of the list's dialog (lists without a dialog have none):"))
                            .split(QLatin1Char(' '));
    QString text = QStringLiteral("  report NAME --out FILE [OPTIONS]\n");
    QString line;
    for (const QString& w : words) {
        // A line may reach 106 characters, indent included. With 60 already in the line, 34 + 60 +
        // 1 leaves room for 11, so a word of 12 starts the next line. An empty line takes its word
        // whatever the length, so an overlong word never leaves a blank line before it.
        if (!line.isEmpty() && indent.size() + line.size() + 1 + w.size() > 106) {
            text += indent + line + QLatin1Char('\n');
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + w;
    }
    if (!line.isEmpty()) text += indent + line + QLatin1Char('\n');
    return text + QStringLiteral(
        "                                  --category TEXT (applies the category filter; invitations: the card\n"
        "                                  file's category view), --class TEXT, --vip, --svip, --event N (ticks\n"
        "                                  event N), --event-filter (the participant lists' event filter),\n"
        "                                  --confirmed, --present, --order 1|2|3, --type 1-4,\n"
        "                                  --print-type rubrica|elenco, --from dd/mm/yyyy, --to dd/mm/yyyy (both\n"
        "                                  today when not given), --card N; the labels: --stock NAME (a maker's\n"
        "                                  template as brand and part, \"Igepa EA-700x360\", or an office stock in\n"
        "                                  the program folder's etichette/), --start-row N and --start-column N\n"
        "                                  (the first label of the first sheet), --printer NAME (drawn with that\n"
        "                                  printer's calibration offset); badges and placecards need --event N\n");
}

ReportCommand parseReportCommand(const QStringList& args, const QDate& today) {
    ReportCommand c;
    // value(0) gives an empty string when there are no arguments, which leads to the first message
    // below instead of an unknown name.
    const QString name = args.value(0);
    const ReportList* list = reportListNamed(name);
    if (!list) {
        c.error = name.isEmpty() ? QStringLiteral("report needs the name of a list")
                                 : QStringLiteral("unknown list %1").arg(name);
        return c;
    }
    ReportRequest& r = c.request;
    r.kind = list->kind;
    r.channel = Channel::Export;
    r.from = today;
    r.to = today;
    const QStringList& allowed = list->options;
    // Kept apart because r.order alone cannot tell a chosen order from the default. For
    // participants, --type 4 by itself gives order 2, while --type 4 with --order 1 keeps 1,
    // whichever comes first.
    bool orderGiven = false;
    QSet<QString> seen;
    for (int i = 1; i < args.size(); ++i) {
        const QString option = args[i];
        // Values never reach this check, because i is moved past them as they are read. Two
        // options may therefore share the same value, but an option may not be repeated.
        if (seen.contains(option)) {
            c.error = QStringLiteral("%1 is given twice").arg(option);
            return c;
        }
        seen.insert(option);
        // Read before the list's own options are consulted, so every list takes --out.
        if (option == QLatin1String("--out")) {
            if (i + 1 >= args.size() || args[i + 1].isEmpty()) {
                c.error = QStringLiteral("--out needs a file");
                return c;
            }
            c.out = args[++i];
            continue;
        }
        if (!allowed.contains(option)) {
            c.error = option.startsWith(QLatin1String("--"))
                          ? QStringLiteral("%1 is not an option of the list %2").arg(option, name)
                          : QStringLiteral("unexpected argument %1").arg(option);
            return c;
        }
        if (switches().contains(option)) {
            if (option == QLatin1String("--vip")) r.vip = true;
            if (option == QLatin1String("--svip")) r.svip = true;
            if (option == QLatin1String("--event-filter")) r.eventFilter = true;
            if (option == QLatin1String("--confirmed")) r.confirmed = true;
            if (option == QLatin1String("--present")) r.present = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            c.error = QStringLiteral("%1 needs a value").arg(option);
            return c;
        }
        const QString value = args[++i];
        int n = 0;
        if (option == QLatin1String("--category")) {
            if (r.kind == ReportKind::Invitations) {
                r.viewFilter = value;
            } else {
                r.categoryFilter = true;
                r.category = value;
            }
        } else if (option == QLatin1String("--class")) {
            r.classFilter = true;
            r.classe = value;
        } else if (option == QLatin1String("--event")) {
            if (!number(value, 1, 10, n)) {
                c.error = QStringLiteral("--event needs a number from 1 to 10");
                return c;
            }
            r.event = n;
        } else if (option == QLatin1String("--order")) {
            if (!number(value, 1, 3, n)) {
                c.error = QStringLiteral("--order needs 1, 2 or 3");
                return c;
            }
            r.order = n;
            orderGiven = true;
        } else if (option == QLatin1String("--type")) {
            if (!number(value, 1, 4, n)) {
                c.error = QStringLiteral("--type needs a number from 1 to 4");
                return c;
            }
            r.reportType = n;
        } else if (option == QLatin1String("--print-type")) {
            if (value == QLatin1String("rubrica"))
                r.printType = PrintType::Rubrica;
            else if (value == QLatin1String("elenco"))
                r.printType = PrintType::Elenco;
            else {
                c.error = QStringLiteral("--print-type needs rubrica or elenco");
                return c;
            }
        } else if (option == QLatin1String("--from") || option == QLatin1String("--to")) {
            QDate d;
            if (!date(value, d)) {
                c.error = QStringLiteral("%1 needs a date written dd/mm/yyyy").arg(option);
                return c;
            }
            (option == QLatin1String("--from") ? r.from : r.to) = d;
        } else if (option == QLatin1String("--stock")) {
            if (value.trimmed().isEmpty()) {
                c.error = QStringLiteral("--stock needs the name of a label stock");
                return c;
            }
            r.stock = value.trimmed();
        } else if (option == QLatin1String("--start-row") || option == QLatin1String("--start-column")) {
            if (!number(value, 1, 100, n)) {
                c.error = QStringLiteral("%1 needs a number from 1 up").arg(option);
                return c;
            }
            (option == QLatin1String("--start-row") ? r.startRow : r.startColumn) = n;
        } else if (option == QLatin1String("--printer")) {
            r.printer = value.trimmed();
        } else if (option == QLatin1String("--card")) {
            bool ok = false;
            const qint64 card = value.toLongLong(&ok);
            if (!ok || card <= 0) {
                c.error = QStringLiteral("--card needs a card number greater than 0");
                return c;
            }
            r.card = card;
        }
    }
    // number() lets only 1 to 10 through for --event, so a 0 here was not typed by the person.
    if ((r.kind == ReportKind::Badges || r.kind == ReportKind::PlaceCards) && r.event == 0) {
        c.error = QStringLiteral("the list %1 needs --event N").arg(name);
        return c;
    }
    // As on the dialog, the fourth report type moves the order to the second one, unless an order is chosen.
    if (r.kind == ReportKind::Participants && r.reportType == 4 && !orderGiven) r.order = 2;
    if (c.out.isEmpty()) {
        c.error = QStringLiteral("report needs --out FILE");
        return c;
    }
    // Only this copy is lowered for the comparison: Lista.PDF is accepted, and c.out keeps the
    // name as it was written.
    const QString lower = c.out.toLower();
    const bool pdf = lower.endsWith(QLatin1String(".pdf"));
    const bool sheet = lower.endsWith(QLatin1String(".xls")) || lower.endsWith(QLatin1String(".xlsx"));
    if (!pdf && !sheet) {
        c.error = QStringLiteral("--out needs a file ending in .pdf, .xls or .xlsx");
        return c;
    }
    if (sheet && !list->exports()) {
        c.error = QStringLiteral("the list %1 has no export: --out needs a .pdf file").arg(name);
        return c;
    }
    // The ending of the file replaces the Export set at the start: a .pdf takes the printer's
    // channel, a sheet the export's.
    r.channel = pdf ? Channel::Printer : Channel::Export;
    return c;
}

} // namespace zev::printing
