/*
 * Reads descriptions of label sheets, from "Glabels-templates" XML and from the office's own JSON
 * files, and turns them into one sorted catalogue of A4 stocks. Both readers collect millimetres
 * in a Geometry, gridOf makes the grid from it and gridProblem decides whether it fits the paper.
 * A `problem` string travels through the parsing helpers and keeps the first fault found, so their
 * return values need not be checked. readStocks reads the machine's folders first, because office
 * templates may refer to them, but lists the office's stocks first, so that they win when an id
 * occurs twice.
 */
#include "printing/label_stock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>

namespace zev::printing {

namespace {

constexpr double kA4Width = 210;
constexpr double kA4Height = 297;
// Makers round their figures to a tenth of a millimetre or to a point: a grid that ends this close to the paper's
// edge is still on it.
constexpr double kEdgeTolerance = 0.6;

// The C locale keeps a decimal point whatever the workstation's language; five significant digits
// turn 63.4999 into "63.5".
QString number(double mm) {
    QLocale c = QLocale::c();
    return c.toString(mm, 'g', 5);
}

// The geometry of one <Label-rectangle> with its <Layout>, or why it cannot be a stock.
struct Geometry {
    // x0 and y0 place the first label's corner; dx and dy are the pitch from one label's start to
    // the next, not the gap between them.
    double width = 0, height = 0, round = 0, x0 = 0, y0 = 0, dx = 0, dy = 0;
    int nx = 0, ny = 0;
    // Counted rather than flagged, because a stock can hold a single grid: unusable refuses any
    // count but 1.
    int layouts = 0;
    QString problem;
};

LabelGrid gridOf(const Geometry& g) {
    LabelGrid grid;
    grid.width = g.width;
    grid.height = g.height;
    grid.columns = g.nx;
    grid.rows = g.ny;
    grid.left = g.x0;
    grid.top = g.y0;
    // The gap is pitch less label: 72.5 - 70 = 2.5 mm. With a single column the pitch has no
    // meaning and may be left at 0, which would give a gap of -70, so the gap is set to 0; the
    // same goes for a single row.
    grid.columnGap = g.nx > 1 ? g.dx - g.width : 0;
    grid.rowGap = g.ny > 1 ? g.dy - g.height : 0;
    return grid;
}

bool attributeLength(const QXmlStreamAttributes& a, const char* name, double& mm, QString& problem,
                     bool required = true) {
    const QString text = a.value(QLatin1String(name)).toString();
    // An optional length that is absent leaves `mm` at the caller's value. An absent required one
    // goes on to lengthMm, which refuses empty text.
    if (text.isEmpty() && !required) return true;
    if (lengthMm(text, mm)) return true;
    if (problem.isEmpty()) problem = QStringLiteral("%1=\"%2\" non è una misura").arg(QLatin1String(name), text);
    return false;
}

struct Parsed {
    QString brand, part, size, equiv, description;
    Geometry geometry;
    bool rectangle = false;
    int shapes = 0;
};

// Reads the <Template> the reader stands on, up to its end.
Parsed readTemplate(QXmlStreamReader& xml) {
    Parsed t;
    // Attributes belong to the element the reader stands on, so they are taken before it moves to
    // a child.
    const QXmlStreamAttributes a = xml.attributes();
    t.brand = a.value(QLatin1String("brand")).toString().trimmed();
    t.part = a.value(QLatin1String("part")).toString().trimmed();
    t.size = a.value(QLatin1String("size")).toString().trimmed();
    t.equiv = a.value(QLatin1String("equiv")).toString().trimmed();
    t.description = a.value(QLatin1String("_description")).toString().trimmed();
    if (t.description.isEmpty()) t.description = a.value(QLatin1String("description")).toString().trimmed();
    Geometry& g = t.geometry;
    // readNextStartElement stops at the end of the current element. Each child must therefore be
    // consumed up to its own end, or the loop would end early and the caller would lose its place
    // in the file.
    while (xml.readNextStartElement()) {
        const auto name = xml.name();
        if (name.startsWith(QLatin1String("Label-"))) {
            // Other shapes are counted as well, so that a template mixing a rectangle with
            // something else is refused.
            ++t.shapes;
            if (name != QLatin1String("Label-rectangle")) {
                xml.skipCurrentElement();
                continue;
            }
            t.rectangle = true;
            const QXmlStreamAttributes r = xml.attributes();
            attributeLength(r, "width", g.width, g.problem);
            attributeLength(r, "height", g.height, g.problem);
            attributeLength(r, "round", g.round, g.problem, false);
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("Layout")) {
                    ++g.layouts;
                    const QXmlStreamAttributes l = xml.attributes();
                    bool okx = false, oky = false;
                    g.nx = l.value(QLatin1String("nx")).toInt(&okx);
                    g.ny = l.value(QLatin1String("ny")).toInt(&oky);
                    // toInt leaves 0 when the text is not a number; the message is kept only if no
                    // earlier fault was noted.
                    if ((!okx || !oky || g.nx < 1 || g.ny < 1) && g.problem.isEmpty())
                        g.problem = QStringLiteral("nx e ny devono essere numeri da 1 in su");
                    attributeLength(l, "x0", g.x0, g.problem);
                    attributeLength(l, "y0", g.y0, g.problem);
                    // The pitch may be missing, which is enough for a single column or row. With
                    // more than one, the 0 left here makes a negative gap that gridProblem
                    // refuses.
                    attributeLength(l, "dx", g.dx, g.problem, false);
                    attributeLength(l, "dy", g.dy, g.problem, false);
                }
                // Runs for a Layout as well as for other children, since reading attributes does
                // not move the reader.
                xml.skipCurrentElement();
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    return t;
}

// Why a template read from a file cannot be offered; empty when it can.
QString unusable(const Parsed& t) {
    if (t.size != QLatin1String("A4")) return QStringLiteral("foglio %1, non A4").arg(t.size.isEmpty() ? "?" : t.size);
    if (t.shapes != 1 || !t.rectangle) return QStringLiteral("etichette non rettangolari");
    if (t.geometry.layouts != 1) return QStringLiteral("più griglie sullo stesso foglio");
    // Comes before gridProblem because a length that could not be read stays 0, and the grid check
    // would then report a less exact reason.
    if (!t.geometry.problem.isEmpty()) return t.geometry.problem;
    return gridProblem(gridOf(t.geometry));
}

LabelStock stockOf(const QString& id, const QString& description, const QString& origin, const Geometry& g) {
    LabelStock s;
    s.id = id;
    s.description = description;
    s.origin = origin;
    s.grid = gridOf(g);
    s.round = g.round;
    return s;
}

// A JSON number is in millimetres, while a string goes through lengthMm, where a bare number is in
// points: 70 is 70 mm, but "70" is about 24.7 mm. Other types, null included, are refused.
bool jsonLength(const QJsonObject& o, const char* key, double& mm, QString& problem, bool required = true) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() && !required) return true;
    bool ok = false;
    if (v.isDouble()) {
        mm = v.toDouble();
        ok = mm >= 0 && std::isfinite(mm);
    } else if (v.isString()) {
        ok = lengthMm(v.toString(), mm);
    }
    if (!ok && problem.isEmpty())
        problem = v.isUndefined()
                      ? QStringLiteral("manca \"%1\"").arg(QLatin1String(key))
                      : QStringLiteral("\"%1\" non è una misura (\"70mm\", \"2.5in\", ...)").arg(QLatin1String(key));
    return ok;
}

bool jsonCount(const QJsonObject& o, const char* key, int& n, QString& problem) {
    const QJsonValue v = o.value(QLatin1String(key));
    // The default of -1 fails the range test for anything that is not a number. The range is
    // tested before the cast, so int(d) cannot overflow.
    const double d = v.toDouble(-1);
    if (v.isDouble() && d >= 1 && d <= 100 && d == std::floor(d)) {
        n = int(d);
        return true;
    }
    if (problem.isEmpty())
        problem = QStringLiteral("\"%1\" deve essere un numero intero da 1 a 100").arg(QLatin1String(key));
    return false;
}

} // namespace

QString LabelStock::caption() const {
    const QString name = id.isEmpty() ? QStringLiteral("Standard") : id;
    return QStringLiteral("%1 - %2 x %3 mm, %4 x %5 (%6 per foglio)")
        .arg(name, number(grid.width), number(grid.height))
        .arg(grid.columns)
        .arg(grid.rows)
        .arg(grid.perPage());
}

// Accepts digits with an optional decimal point, exponent and unit: ".5in" gives 12.7, "1cm" gives
// 10 and "72" gives 25.4. A sign, a decimal comma or another unit does not match, so lengths are
// never negative. `mm` is written only on success, which lets callers keep a default in it.
bool lengthMm(const QString& text, double& mm) {
    static const QRegularExpression form(
        QStringLiteral(R"(^\s*([0-9]*\.?[0-9]+(?:[eE][-+]?[0-9]+)?)\s*(pt|mm|cm|in)?\s*$)"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch()) return false;
    bool ok = false;
    const double value = m.captured(1).toDouble(&ok);
    // The pattern also lets through exponents too large for a double, such as "1e999"; they stop
    // here.
    if (!ok || !std::isfinite(value)) return false;
    const QString unit = m.captured(2);
    if (unit == QLatin1String("mm"))
        mm = value;
    else if (unit == QLatin1String("cm"))
        mm = value * 10;
    else if (unit == QLatin1String("in"))
        mm = value * 25.4;
    else
        mm = value * 25.4 / 72; // points, also for a bare number
    return true;
}

QString gridProblem(const LabelGrid& g) {
    if (g.width <= 0 || g.height <= 0) return QStringLiteral("etichette senza larghezza o altezza");
    if (g.columns < 1 || g.rows < 1) return QStringLiteral("nessuna colonna o riga di etichette");
    // Pitch and width may come from different units, and rounding can leave touching labels
    // slightly below zero: a pitch of 198.42pt is 69.998 mm against a width of 70 mm, a gap of
    // about -0.002.
    if (g.columnGap < -0.01 || g.rowGap < -0.01)
        return QStringLiteral("etichette più larghe o più alte del loro passo");
    if (g.left < 0 || g.top < 0) return QStringLiteral("la prima etichetta è fuori dal foglio");
    // There is one gap fewer than columns. With left 7.2, three labels of 63.5 and gaps of 2.5 the
    // grid ends at 7.2 + 190.5 + 5 = 202.7 mm, inside the 210.6 allowed.
    const double right = g.left + g.columns * g.width + (g.columns - 1) * g.columnGap;
    const double bottom = g.top + g.rows * g.height + (g.rows - 1) * g.rowGap;
    if (right > kA4Width + kEdgeTolerance || bottom > kA4Height + kEdgeTolerance)
        return QStringLiteral("la griglia (%1 x %2 mm) esce dal foglio A4").arg(number(right), number(bottom));
    return {};
}

StockFile readTemplateFile(const QString& path, const QList<LabelStock>& known) {
    StockFile out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        out.error = QStringLiteral("il file non si può aprire");
        return out;
    }
    QXmlStreamReader xml(&file);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("Glabels-templates")) {
        out.error = QStringLiteral("non è un file di modelli di etichette");
        return out;
    }
    // Templates that only name an equivalent wait until the whole file is read, since the one they
    // name may come later.
    QList<Parsed> equivalents;
    QHash<QString, Parsed> byPart; // brand and part
    const auto key = [](const QString& brand, const QString& part) { return brand + QLatin1Char(' ') + part; };
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("Template")) {
            xml.skipCurrentElement();
            continue;
        }
        Parsed t = readTemplate(xml);
        const QString id = key(t.brand, t.part).trimmed();
        if (!t.equiv.isEmpty()) {
            equivalents << t;
            continue;
        }
        // Stored before the check, so that an equivalent of an unusable template reports the real
        // reason and not that its target is missing.
        byPart.insert(id, t);
        if (const QString why = unusable(t); !why.isEmpty()) {
            out.skipped << QStringLiteral("%1: %2").arg(id, why);
            continue;
        }
        out.stocks << stockOf(id, t.description, path, t.geometry);
    }
    // The loop ends in the same way at the end of the root and at a syntax error, so the error is
    // asked for here. A broken file offers no stocks, not even those read before the fault.
    if (xml.hasError()) {
        out.error = QStringLiteral("XML non valido alla riga %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
        out.stocks.clear();
        return out;
    }
    for (const Parsed& e : std::as_const(equivalents)) {
        const QString id = key(e.brand, e.part).trimmed();
        // An equivalent names only a part, which is looked up under its own brand.
        const QString target = key(e.brand, e.equiv);
        // This file's templates come before the known ones; `known` is searched only for a target
        // that is not here.
        if (auto it = byPart.constFind(target); it != byPart.constEnd()) {
            if (const QString why = unusable(*it); !why.isEmpty()) {
                out.skipped << QStringLiteral("%1: %2").arg(id, why);
                continue;
            }
            out.stocks << stockOf(id, e.description.isEmpty() ? it->description : e.description, path, it->geometry);
            continue;
        }
        const auto same = std::find_if(known.begin(), known.end(), [&](const LabelStock& s) { return s.id == target; });
        if (same == known.end()) {
            out.skipped << QStringLiteral("%1: equivale a %2, che non si trova").arg(id, e.equiv);
            continue;
        }
        // The copy keeps the grid and the corner radius of its model and takes its own id and
        // origin; the description changes only if the template has one.
        LabelStock s = *same;
        s.id = id;
        s.origin = path;
        if (!e.description.isEmpty()) s.description = e.description;
        out.stocks << s;
    }
    return out;
}

StockFile readOfficeStock(const QString& path) {
    StockFile out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        out.error = QStringLiteral("il file non si può aprire");
        return out;
    }
    QJsonParseError parseError;
    // At most 64 KiB are read. An object that goes on beyond that is cut off and fails to parse.
    const QJsonDocument doc = QJsonDocument::fromJson(file.read(64 * 1024), &parseError);
    if (!doc.isObject()) {
        out.error = parseError.error != QJsonParseError::NoError
                        ? QStringLiteral("JSON non valido (%1)").arg(parseError.errorString())
                        : QStringLiteral("il file deve contenere un oggetto JSON");
        return out;
    }
    const QJsonObject o = doc.object();
    Geometry g;
    QString problem;
    const QString name = o.value(QLatin1String("name")).toString().simplified();
    if (name.isEmpty()) problem = QStringLiteral("manca \"name\", il nome del tipo di etichette");
    jsonLength(o, "width", g.width, problem);
    jsonLength(o, "height", g.height, problem);
    jsonCount(o, "columns", g.nx, problem);
    jsonCount(o, "rows", g.ny, problem);
    jsonLength(o, "x0", g.x0, problem);
    jsonLength(o, "y0", g.y0, problem);
    // Without "dx" or "dy" the labels touch: the pitch equals the label and the gap is 0. These
    // defaults must be set after width and height are read and before the optional pitch can
    // replace them.
    g.dx = g.width;
    g.dy = g.height;
    jsonLength(o, "dx", g.dx, problem, false);
    jsonLength(o, "dy", g.dy, problem, false);
    jsonLength(o, "round", g.round, problem, false);
    // The grid is checked only when every value was read, so the first fault in the file is the
    // one reported.
    if (problem.isEmpty()) problem = gridProblem(gridOf(g));
    if (!problem.isEmpty()) {
        out.error = problem;
        return out;
    }
    out.stocks << stockOf(name, o.value(QLatin1String("description")).toString().simplified(), path, g);
    return out;
}

QStringList machineTemplateFolders() {
    return {QStringLiteral("/usr/share/libglabels-3.0/templates"), QStringLiteral("/usr/share/glabels-3.0/templates"),
            QStringLiteral("/usr/local/share/libglabels-3.0/templates")};
}

QString officeStockFolder(const QString& programFolder) {
    return QDir(programFolder).filePath(QStringLiteral("etichette"));
}

// Ids must match exactly, including case. The pointer refers to an element of `stocks` and is
// valid only while the catalogue lives and its list is not changed.
const LabelStock* StockCatalogue::find(const QString& id) const {
    for (const LabelStock& s : stocks)
        if (s.id == id) return &s;
    return nullptr;
}

StockCatalogue readStocks(const QString& programFolder, const QStringList& templateFolders) {
    StockCatalogue catalogue;
    QList<LabelStock> office;
    QList<LabelStock> machine;
    const QDir own(officeStockFolder(programFolder));
    const auto files = [](const QDir& dir, const QString& pattern) {
        QStringList paths;
        for (const QString& f : dir.entryList({pattern}, QDir::Files, QDir::Name))
            paths << dir.filePath(f);
        return paths;
    };
    for (const QString& folder : templateFolders) {
        // The office folder is read further down, with its errors reported, so it is passed over
        // if it is also listed here. Two folders that do not exist both give an empty path and
        // compare equal, which does no harm as there is nothing to read.
        if (QFileInfo(folder).canonicalFilePath() == QFileInfo(own.path()).canonicalFilePath()) continue;
        for (const QString& path : files(QDir(folder), QStringLiteral("*-templates.xml")))
            machine += readTemplateFile(path, machine).stocks;
    }
    if (own.exists()) {
        for (const QString& path : files(own, QStringLiteral("*.xml"))) {
            // Office templates can refer to those of the machine or of their own file, not to
            // those of another office file.
            const StockFile f = readTemplateFile(path, machine);
            if (!f.ok()) catalogue.problems << QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), f.error);
            office += f.stocks;
        }
        for (const QString& path : files(own, QStringLiteral("*.json"))) {
            const StockFile f = readOfficeStock(path);
            if (!f.ok()) catalogue.problems << QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), f.error);
            office += f.stocks;
        }
    }
    const auto byId = [](const LabelStock& a, const LabelStock& b) {
        return QString::compare(a.id, b.id, Qt::CaseInsensitive) < 0;
    };
    // Ids already listed. The office list goes first, so an office stock hides a machine stock
    // with the same id.
    QHash<QString, int> seen;
    for (QList<LabelStock>* list : {&office, &machine}) {
        // The sort must be stable: among equal ids the one read first stays in front, and the loop
        // below keeps that one. The order ignores case but `seen` does not, so ids that differ
        // only in case are both listed.
        std::stable_sort(list->begin(), list->end(), byId);
        for (const LabelStock& s : std::as_const(*list)) {
            // A stock without an id is left out, since caption shows an empty id as "Standard".
            if (s.id.isEmpty() || seen.contains(s.id)) continue;
            seen.insert(s.id, 1);
            catalogue.stocks << s;
        }
    }
    return catalogue;
}

} // namespace zev::printing
