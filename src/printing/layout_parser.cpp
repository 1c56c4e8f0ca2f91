/*
 * Turns the JSON text of a layout into a checked Layout, or into one Italian message that names
 * the first fault and its place. loadLayout reads the bytes and hands them to parseLayout, which
 * walks the root object through one Reader. The Reader's methods share the fault, which keeps the
 * first message while later reads carry on with fallback values, and the map of fonts, which must
 * be filled before the bands are read because items look their fonts up in it. Whether labels or
 * bands fit the paper is checked last, once page and bands are known.
 */
#include "printing/layout_parser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

namespace zev::printing {

namespace {

// Walks the JSON of one layout, remembering where it is so that a fault names its place.
class Reader {
public:
    QString fault; // the first fault found; reading stops there

    bool ok() const { return fault.isEmpty(); }
    // Only the first call counts: once fault holds a text, later calls change nothing, so
    // follow-on faults caused by fallback values cannot hide the real cause. An empty where means
    // the root object, and the message then has no place in front.
    void fail(const QString& where, const QString& what) {
        if (fault.isEmpty()) fault = where.isEmpty() ? what : where + QStringLiteral(": ") + what;
    }

    // Each path returns a number the caller can go on with, even after a fault. An absent key
    // gives the fallback and is a fault only when required; a null or a quoted "70" is present but
    // not a number, so it is a fault either way. A value equal to min passes, and the default min
    // leaves room for negative positions.
    double number(const QJsonObject& o, const QString& key, const QString& where, double fallback, bool required,
                  double min = -1e9) {
        const QJsonValue v = o.value(key);
        if (v.isUndefined()) {
            if (required) fail(where, QStringLiteral("manca \"%1\"").arg(key));
            return fallback;
        }
        if (!v.isDouble()) {
            fail(where, QStringLiteral("\"%1\" deve essere un numero").arg(key));
            return fallback;
        }
        if (v.toDouble() < min) {
            fail(where, QStringLiteral("\"%1\" non può essere minore di %2").arg(key).arg(min));
            return fallback;
        }
        return v.toDouble();
    }

    // A present but empty text passes even where the key is required; only a missing key or a
    // value of another type is a fault.
    QString text(const QJsonObject& o, const QString& key, const QString& where, bool required) {
        const QJsonValue v = o.value(key);
        if (v.isUndefined()) {
            if (required) fail(where, QStringLiteral("manca \"%1\"").arg(key));
            return {};
        }
        if (!v.isString()) {
            fail(where, QStringLiteral("\"%1\" deve essere un testo").arg(key));
            return {};
        }
        return v.toString();
    }

    // A required source that was missing arrives here empty with its fault already noted, and fail
    // keeps that one whatever compile then says.
    TextTemplate templ(const QJsonObject& o, const QString& key, const QString& where, bool required) {
        const QString source = text(o, key, where, required);
        QString error;
        TextTemplate t = TextTemplate::compile(source, &error);
        // Both texts go in through one call of arg, so a %2 inside the template's own source is
        // not taken for a placeholder.
        if (!error.isEmpty()) fail(where, QStringLiteral("l'espressione \"%1\" è errata: %2").arg(source, error));
        return t;
    }

    // A misspelt key would otherwise pass in silence and its default be used. "comment" is let
    // through in each object checked here, as JSON has no comments of its own.
    void knownKeys(const QJsonObject& o, const QStringList& keys, const QString& where) {
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!keys.contains(it.key()) && it.key() != QLatin1String("comment"))
                fail(where, QStringLiteral("voce sconosciuta \"%1\"").arg(it.key()));
    }

    // An absent value is a fault too, so callers with an optional object test for it first. After
    // a fault they get an empty object and can read on.
    QJsonObject object(const QJsonValue& v, const QString& where) {
        if (!v.isObject()) fail(where, QStringLiteral("deve essere un oggetto { ... }"));
        return v.toObject();
    }

    // The font builds up in layers: the base handed in, then the font named by the "base" key,
    // which replaces it whole, then the keys given here. "base" has to be read first, or it would
    // wipe out the others.
    FontSpec font(const QJsonObject& o, const FontSpec& base, const QString& where) {
        knownKeys(o,
                  {QStringLiteral("family"), QStringLiteral("size"), QStringLiteral("minSize"), QStringLiteral("bold"),
                   QStringLiteral("italic"), QStringLiteral("base")},
                  where);
        FontSpec f = base;
        if (o.contains(QLatin1String("base"))) {
            const QString name = text(o, QStringLiteral("base"), where, false);
            if (!fonts.contains(name)) fail(where, QStringLiteral("il carattere \"%1\" non è definito").arg(name));
            f = fonts.value(name, base);
        }
        if (o.contains(QLatin1String("family"))) f.family = text(o, QStringLiteral("family"), where, false);
        f.size = number(o, QStringLiteral("size"), where, f.size, false, 1);
        // minSize never ends above size. From a base of 9 and 6, {"size": 5} gives a minSize of 5,
        // since the fallback is already lowered, and {"size": 7, "minSize": 8} gives 7 through the
        // outer min.
        f.minSize =
            std::min(number(o, QStringLiteral("minSize"), where, std::min(f.minSize, f.size), false, 1), f.size);
        // The argument of toBool is the inherited value, which stays when the key is absent or not
        // a boolean.
        f.bold = o.value(QLatin1String("bold")).toBool(f.bold);
        f.italic = o.value(QLatin1String("italic")).toBool(f.italic);
        return f;
    }

    // Takes three forms: no key gives the default font, a text names one of the layout's fonts,
    // and an object starts from the default and changes only what it lists, unless it names a
    // base.
    FontSpec itemFont(const QJsonValue& v, const QString& where) {
        const FontSpec base = fonts.value(QStringLiteral("default"));
        if (v.isUndefined()) return base;
        if (v.isString()) {
            if (!fonts.contains(v.toString()))
                fail(where, QStringLiteral("il carattere \"%1\" non è definito").arg(v.toString()));
            return fonts.value(v.toString(), base);
        }
        return font(object(v, where + QStringLiteral(".font")), base, where + QStringLiteral(".font"));
    }

    Qt::Alignment alignment(const QJsonObject& o, const QString& where) {
        Qt::Alignment a;
        const QString h = o.contains(QLatin1String("align")) ? text(o, QStringLiteral("align"), where, false)
                                                             : QStringLiteral("left");
        const QString v = o.contains(QLatin1String("valign")) ? text(o, QStringLiteral("valign"), where, false)
                                                              : QStringLiteral("middle");
        static const QMap<QString, Qt::Alignment> horizontal{{QStringLiteral("left"), Qt::AlignLeft},
                                                             {QStringLiteral("center"), Qt::AlignHCenter},
                                                             {QStringLiteral("right"), Qt::AlignRight}};
        static const QMap<QString, Qt::Alignment> vertical{{QStringLiteral("top"), Qt::AlignTop},
                                                           {QStringLiteral("middle"), Qt::AlignVCenter},
                                                           {QStringLiteral("bottom"), Qt::AlignBottom}};
        if (!horizontal.contains(h))
            fail(where, QStringLiteral("\"align\" vale left, center o right, non \"%1\"").arg(h));
        if (!vertical.contains(v))
            fail(where, QStringLiteral("\"valign\" vale top, middle o bottom, non \"%1\"").arg(v));
        // Joins one horizontal and one vertical flag: "right" without a valign gives AlignRight
        // with AlignVCenter. An unknown word has already been noted as a fault, and its fallback
        // only fills the gap.
        return horizontal.value(h, Qt::AlignLeft) | vertical.value(v, Qt::AlignVCenter);
    }

    // All four are required. x and y may be negative, while w and h must be at least 0.1 mm, so a
    // rectangle is never empty or inside out.
    QRectF rect(const QJsonObject& o, const QString& where) {
        return QRectF(number(o, QStringLiteral("x"), where, 0, true), number(o, QStringLiteral("y"), where, 0, true),
                      number(o, QStringLiteral("w"), where, 1, true, 0.1),
                      number(o, QStringLiteral("h"), where, 1, true, 0.1));
    }

    // The fallback is for an absent key only; a text that is there but names no colour is a fault.
    QColor color(const QJsonObject& o, const QString& key, const QString& where, const QColor& fallback) {
        if (!o.contains(key)) return fallback;
        const QColor c = QColor::fromString(text(o, key, where, false));
        if (!c.isValid()) fail(where, QStringLiteral("\"%1\" non è un colore (per esempio \"#404040\")").arg(key));
        return c;
    }

    // The type decides which keys are allowed, so one that belongs to another type, such as fill
    // on a line, is a fault instead of being ignored. Fields that a type does not read keep the
    // defaults of Item.
    Item item(const QJsonObject& o, const QString& where) {
        Item it;
        const QString type = text(o, QStringLiteral("type"), where, true);
        if (type == QLatin1String("text")) {
            knownKeys(o,
                      {"type", "x", "y", "w", "h", "text", "font", "align", "valign", "fit", "dropBlankLines", "color",
                       "upsideDown", "lines"},
                      where);
            it.kind = Item::Kind::Text;
            it.rect = rect(o, where);
            it.text = templ(o, QStringLiteral("text"), where, true);
            it.font = itemFont(o.value(QLatin1String("font")), where);
            it.align = alignment(o, where);
            it.color = color(o, QStringLiteral("color"), where, Qt::black);
            const QString fit = o.contains(QLatin1String("fit")) ? text(o, QStringLiteral("fit"), where, false)
                                                                 : QStringLiteral("shrink");
            if (fit == QLatin1String("shrink"))
                it.fit = TextFit::Shrink;
            else if (fit == QLatin1String("ellipsis"))
                it.fit = TextFit::Ellipsis;
            else if (fit == QLatin1String("wrap"))
                it.fit = TextFit::Wrap;
            else if (fit == QLatin1String("column"))
                it.fit = TextFit::Column;
            else
                fail(where, QStringLiteral("\"fit\" vale shrink, ellipsis, wrap o column, non \"%1\"").arg(fit));
            it.dropBlankLines = o.value(QLatin1String("dropBlankLines")).toBool(false);
            it.upsideDown = o.value(QLatin1String("upsideDown")).toBool(false);
            // The fraction is cut off, so 2.9 gives 2 lines. The minimum of 1 is tested before the
            // cut, so the result is never 0.
            it.lines = int(number(o, QStringLiteral("lines"), where, kColumnLines, false, 1));
        } else if (type == QLatin1String("line")) {
            knownKeys(o, {"type", "x1", "y1", "x2", "y2", "width", "color"}, where);
            it.kind = Item::Kind::Line;
            it.line = QLineF(
                number(o, QStringLiteral("x1"), where, 0, true), number(o, QStringLiteral("y1"), where, 0, true),
                number(o, QStringLiteral("x2"), where, 0, true), number(o, QStringLiteral("y2"), where, 0, true));
            // Unlike a box, a line must have some width, as it has no fill to show without one.
            it.penWidth = number(o, QStringLiteral("width"), where, 0.25, false, 0.01);
            it.color = color(o, QStringLiteral("color"), where, Qt::black);
        } else if (type == QLatin1String("box")) {
            knownKeys(o, {"type", "x", "y", "w", "h", "width", "color", "fill"}, where);
            it.kind = Item::Kind::Box;
            it.rect = rect(o, where);
            it.penWidth = number(o, QStringLiteral("width"), where, 0.25, false, 0);
            it.color = color(o, QStringLiteral("color"), where, Qt::black);
            // The fallback is an invalid colour, meaning no fill; black, as for the outline, would
            // paint over each box that leaves the key out.
            it.fill = color(o, QStringLiteral("fill"), where, QColor());
        } else if (type == QLatin1String("picture")) {
            knownKeys(o, {"type", "x", "y", "w", "h", "file"}, where);
            it.kind = Item::Kind::Picture;
            it.rect = rect(o, where);
            it.picture = text(o, QStringLiteral("file"), where, true);
            // The test looks at the text alone, not at the disk: any ".." is enough, so logo..png
            // is refused too, and a picture that does not exist goes unnoticed here.
            if (QDir::isAbsolutePath(it.picture) || it.picture.contains(QStringLiteral("..")))
                fail(where, QStringLiteral("l'immagine va indicata dentro la cartella del programma, non \"%1\"")
                                .arg(it.picture));
        } else if (type == QLatin1String("barcode")) {
            knownKeys(o, {"type", "x", "y", "w", "h", "data", "symbology"}, where);
            it.kind = Item::Kind::Barcode;
            it.rect = rect(o, where);
            // The data shares the field of a text item's text, so Layout::templates hands it over
            // with the others.
            it.text = templ(o, QStringLiteral("data"), where, true);
            const QString symbology = o.contains(QLatin1String("symbology"))
                                          ? text(o, QStringLiteral("symbology"), where, false)
                                          : QStringLiteral("code128");
            // The symbology is checked but not kept in the item, since with a single value allowed
            // there is nothing to pass on.
            if (symbology != QLatin1String("code128"))
                fail(where, QStringLiteral("il codice a barre \"%1\" non è previsto (solo code128)").arg(symbology));
        } else if (!type.isEmpty()) {
            fail(where,
                 QStringLiteral("tipo di elemento sconosciuto \"%1\" (text, line, box, picture, barcode)").arg(type));
        }
        return it;
    }

    // An absent band comes back with height 0, which present() reads as not there. A band that is
    // given needs a height of at least 0.1, so the two cannot be confused.
    Band band(const QJsonValue& v, const QString& where) {
        Band b;
        if (v.isUndefined()) return b;
        const QJsonObject o = object(v, where);
        knownKeys(o, {QStringLiteral("height"), QStringLiteral("items")}, where);
        b.height = number(o, QStringLiteral("height"), where, 0, true, 0.1);
        const QJsonValue items = o.value(QLatin1String("items"));
        if (!items.isUndefined() && !items.isArray())
            fail(where, QStringLiteral("\"items\" deve essere un elenco [ ... ]"));
        // toArray gives an empty list when items is absent, so a band with only a height is valid.
        const QJsonArray list = items.toArray();
        for (int i = 0; i < list.size() && ok(); ++i) {
            // Places count from 1 for the person reading the message: the first item of the detail
            // band is bands.detail.items[1].
            const QString at = QStringLiteral("%1.items[%2]").arg(where).arg(i + 1);
            b.items.append(item(object(list.at(i), at), at));
        }
        return b;
    }

    // "default" is there from the start, so a layout without fonts still gives its items one, and
    // a failed lookup has something to fall back on.
    QMap<QString, FontSpec> fonts{{QStringLiteral("default"), FontSpec{}}};
};

QString lineAndColumn(const QByteArray& json, int offset) {
    const QByteArray before = json.left(offset);
    const int line = before.count('\n') + 1;
    const int column = offset - (before.lastIndexOf('\n') + 1) + 1;
    return QStringLiteral("riga %1, colonna %2").arg(line).arg(column);
}

// The sentence brings its own full stop, so fault texts are written without one.
LayoutResult failure(const QString& fileName, const QString& fault) {
    return {std::nullopt, QStringLiteral("Il layout \"%1\" non si può usare: %2.").arg(fileName, fault)};
}

} // namespace

// The name comes without its suffix: "elenco" gives elenco.json in the folder. Whether the file
// exists is left to loadLayout.
QString layoutFile(const QString& folder, const QString& name) {
    return QDir(folder).filePath(name + QStringLiteral(".json"));
}

LayoutResult loadLayout(const QString& path) {
    QFile file(path);
    // Tested apart from open, so that a missing file gets its own words instead of the system's
    // error text.
    if (!file.exists()) return failure(QDir::toNativeSeparators(path), QStringLiteral("il file non esiste"));
    if (!file.open(QIODevice::ReadOnly))
        return failure(QDir::toNativeSeparators(path),
                       QStringLiteral("il file non si può leggere (%1)").arg(file.errorString()));
    const QByteArray json = file.readAll();
    // readAll returns whatever it got before an error, so the state is asked afterwards; otherwise
    // a text cut short would be blamed on its JSON.
    if (file.error() != QFileDevice::NoError)
        return failure(QDir::toNativeSeparators(path),
                       QStringLiteral("lettura interrotta (%1)").arg(file.errorString()));
    return parseLayout(json, QDir::toNativeSeparators(path));
}

// fileName goes only into the messages and the layout's name, so a text that comes from no file
// can be parsed too. Once the JSON itself is read, a fault does not end the walk at once: the test
// of r.ok() at the end decides, and a half-filled Layout is never returned.
LayoutResult parseLayout(const QByteArray& json, const QString& fileName) {
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return failure(fileName, QStringLiteral("il testo non è JSON valido a %1 (%2)")
                                     .arg(lineAndColumn(json, parseError.offset), parseError.errorString()));
    if (!doc.isObject()) return failure(fileName, QStringLiteral("il testo deve essere un oggetto { ... }"));
    const QJsonObject root = doc.object();
    Reader r;
    // "labels" is accepted whatever the kind, but read only for a sheet of labels.
    r.knownKeys(root, {"kind", "page", "labels", "fonts", "bands", "totals"}, QString());

    Layout layout;
    layout.name = fileName;
    const QString kind = root.contains(QLatin1String("kind")) ? r.text(root, QStringLiteral("kind"), QString(), false)
                                                              : QStringLiteral("report");
    if (kind == QLatin1String("labels"))
        layout.kind = Layout::Kind::Labels;
    else if (kind != QLatin1String("report"))
        r.fail(QString(), QStringLiteral("\"kind\" vale report o labels, non \"%1\"").arg(kind));

    // page must be there, even if only as {}, which gives an upright A4.
    const QJsonObject page = r.object(root.value(QLatin1String("page")), QStringLiteral("page"));
    r.knownKeys(page, {"size", "orientation", "margins"}, QStringLiteral("page"));
    const QString size = page.contains(QLatin1String("size"))
                             ? r.text(page, QStringLiteral("size"), QStringLiteral("page"), false)
                             : QStringLiteral("A4");
    static const QMap<QString, QPageSize::PageSizeId> sizes{{QStringLiteral("A4"), QPageSize::A4},
                                                            {QStringLiteral("A3"), QPageSize::A3},
                                                            {QStringLiteral("A5"), QPageSize::A5}};
    if (!sizes.contains(size))
        r.fail(QStringLiteral("page"), QStringLiteral("formato \"%1\" sconosciuto (A4, A3, A5)").arg(size));
    // A4 also stands in after an unknown size, so the steps below have a valid page to work with.
    layout.pageSize = QPageSize(sizes.value(size, QPageSize::A4));
    const QString orientation = page.contains(QLatin1String("orientation"))
                                    ? r.text(page, QStringLiteral("orientation"), QStringLiteral("page"), false)
                                    : QStringLiteral("portrait");
    if (orientation == QLatin1String("landscape"))
        layout.orientation = QPageLayout::Landscape;
    else if (orientation != QLatin1String("portrait"))
        r.fail(QStringLiteral("page"),
               QStringLiteral("\"orientation\" vale portrait o landscape, non \"%1\"").arg(orientation));
    // Margins are given all four or not at all: without the key the defaults of Layout stand, with
    // it each side is required.
    if (page.contains(QLatin1String("margins"))) {
        const QString at = QStringLiteral("page.margins");
        const QJsonObject m = r.object(page.value(QLatin1String("margins")), at);
        r.knownKeys(m, {"left", "top", "right", "bottom"}, at);
        layout.margins = QMarginsF(r.number(m, QStringLiteral("left"), at, 15, true, 0),
                                   r.number(m, QStringLiteral("top"), at, 12, true, 0),
                                   r.number(m, QStringLiteral("right"), at, 15, true, 0),
                                   r.number(m, QStringLiteral("bottom"), at, 12, true, 0));
    }

    // fonts may be left out, but object() would take an undefined value for a fault, so an empty
    // object replaces it. This step must stay ahead of the bands, because itemFont knows only the
    // fonts already in the map.
    const QJsonObject fonts =
        r.object(root.value(QLatin1String("fonts")).isUndefined() ? QJsonValue(QJsonObject())
                                                                  : root.value(QLatin1String("fonts")),
                 QStringLiteral("fonts"));
    // The default font first, so that every other one starts from it.
    if (fonts.contains(QLatin1String("default")))
        r.fonts[QStringLiteral("default")] =
            r.font(r.object(fonts.value(QLatin1String("default")), QStringLiteral("fonts.default")), FontSpec{},
                   QStringLiteral("fonts.default"));
    // QJsonObject runs in the order of its keys, not of the file, so a font can take as its base
    // only "default" or one whose name sorts before its own.
    for (auto it = fonts.begin(); it != fonts.end(); ++it)
        if (it.key() != QLatin1String("default"))
            r.fonts[it.key()] = r.font(r.object(it.value(), QStringLiteral("fonts.") + it.key()),
                                       r.fonts.value(QStringLiteral("default")), QStringLiteral("fonts.") + it.key());

    const QJsonObject bands = r.object(root.value(QLatin1String("bands")), QStringLiteral("bands"));
    r.knownKeys(bands, {"pageHeader", "groups", "detail", "summary", "pageFooter"}, QStringLiteral("bands"));
    layout.pageHeader = r.band(bands.value(QLatin1String("pageHeader")), QStringLiteral("bands.pageHeader"));
    layout.detail = r.band(bands.value(QLatin1String("detail")), QStringLiteral("bands.detail"));
    layout.pageFooter = r.band(bands.value(QLatin1String("pageFooter")), QStringLiteral("bands.pageFooter"));
    layout.summary = r.band(bands.value(QLatin1String("summary")), QStringLiteral("bands.summary"));
    const QJsonValue totals = root.value(QLatin1String("totals"));
    if (!totals.isUndefined()) {
        const QJsonObject list = r.object(totals, QStringLiteral("totals"));
        // The key of each entry is the total's name, chosen by the layout, so there is no list of
        // known keys at this level.
        for (auto it = list.begin(); it != list.end() && r.ok(); ++it) {
            const QString at = QStringLiteral("totals.") + it.key();
            const QJsonObject t = r.object(it.value(), at);
            r.knownKeys(t, {"count", "sum"}, at);
            Total total;
            total.name = it.key();
            // Equal means both keys or neither, and both cases are faults. With "sum" alone, false
            // is compared with true and the reading goes on.
            if (t.contains(QLatin1String("count")) == t.contains(QLatin1String("sum"))) {
                r.fail(at, QStringLiteral("va indicato \"count\" oppure \"sum\""));
                break;
            }
            total.kind = t.contains(QLatin1String("sum")) ? Total::Kind::Sum : Total::Kind::Count;
            total.value = r.templ(t, total.kind == Total::Kind::Sum ? QStringLiteral("sum") : QStringLiteral("count"),
                                  at, true);
            layout.totals.append(total);
        }
    }
    if (r.ok() && !layout.detail.present())
        r.fail(QStringLiteral("bands"), QStringLiteral("manca la banda \"detail\""));
    const QJsonValue groups = bands.value(QLatin1String("groups"));
    if (!groups.isUndefined() && !groups.isArray())
        r.fail(QStringLiteral("bands.groups"), QStringLiteral("deve essere un elenco [ ... ]"));
    // A list, unlike an object, keeps the order of the file, and that order sets which group is
    // outermost.
    const QJsonArray groupList = groups.toArray();
    for (int i = 0; i < groupList.size() && r.ok(); ++i) {
        const QString at = QStringLiteral("bands.groups[%1]").arg(i + 1);
        const QJsonObject g = r.object(groupList.at(i), at);
        r.knownKeys(g, {"key", "header", "footer"}, at);
        Group group;
        // The key is required, while header and footer may each be left out.
        group.key = r.templ(g, QStringLiteral("key"), at, true);
        group.header = r.band(g.value(QLatin1String("header")), at + QStringLiteral(".header"));
        group.footer = r.band(g.value(QLatin1String("footer")), at + QStringLiteral(".footer"));
        layout.groups.append(group);
    }

    if (layout.kind == Layout::Kind::Labels && r.ok()) {
        const QString at = QStringLiteral("labels");
        const QJsonObject l = r.object(root.value(QLatin1String("labels")), at);
        r.knownKeys(l, {"width", "height", "columns", "rows", "top", "left", "columnGap", "rowGap"}, at);
        LabelGrid& g = layout.labels;
        g.width = r.number(l, QStringLiteral("width"), at, 70, true, 1);
        g.height = r.number(l, QStringLiteral("height"), at, 35, true, 1);
        // The minimum of 1 is tested before the fraction is cut, so 3.9 gives 3 columns and there
        // is always at least one.
        g.columns = int(r.number(l, QStringLiteral("columns"), at, 3, true, 1));
        g.rows = int(r.number(l, QStringLiteral("rows"), at, 8, true, 1));
        g.top = r.number(l, QStringLiteral("top"), at, 0, false, 0);
        g.left = r.number(l, QStringLiteral("left"), at, 0, false, 0);
        g.columnGap = r.number(l, QStringLiteral("columnGap"), at, 0, false, 0);
        g.rowGap = r.number(l, QStringLiteral("rowGap"), at, 0, false, 0);
        const QSizeF paper = layout.pageSizeMm();
        // The grid starts at left and top and has one gap fewer than it has columns or rows. On an
        // upright A4, 3 columns of 70 without gaps take 210 and pass, while 3 of 71 take 213 and
        // fail. The 0.01 mm lets through sums that rounding pushes just over the edge.
        if (r.ok() && (g.left + g.columns * g.width + (g.columns - 1) * g.columnGap > paper.width() + 0.01 ||
                       g.top + g.rows * g.height + (g.rows - 1) * g.rowGap > paper.height() + 0.01))
            r.fail(at, QStringLiteral("le etichette non stanno sul foglio"));
        if (r.ok() && (!layout.groups.isEmpty() || layout.pageHeader.present() || layout.pageFooter.present() ||
                       layout.summary.present()))
            r.fail(at, QStringLiteral("un foglio di etichette ha solo la banda \"detail\""));
    } else if (r.ok()) {
        const QSizeF paper = layout.pageSizeMm();
        // What margins, header and footer leave for the other bands on a page. On an upright A4
        // with margins of 12 above and below, a header of 20 and a footer of 10, it is 297 - 24 -
        // 30 = 243. pageSizeMm has already swapped the sides for landscape.
        const double room = paper.height() - layout.margins.top() - layout.margins.bottom() - layout.pageHeader.height -
                            layout.pageFooter.height;
        double tallest = layout.detail.height;
        // A group header counts together with one detail: a header of 10 and a detail of 6 need
        // 16. Footers, and the summary after them, count alone.
        for (const Group& g : layout.groups)
            tallest = std::max({tallest, g.header.height + layout.detail.height, g.footer.height});
        tallest = std::max(tallest, layout.summary.height);
        // A band exactly as tall as the room still passes.
        if (room < tallest) r.fail(QStringLiteral("bands"), QStringLiteral("le bande non stanno nella pagina"));
        // Margins that add up to the full width are refused as well, since they leave nothing
        // between them.
        if (layout.margins.left() + layout.margins.right() >= paper.width())
            r.fail(QStringLiteral("page.margins"), QStringLiteral("i margini coprono tutta la pagina"));
    }
    if (!r.ok()) return failure(fileName, r.fault);
    return {std::move(layout), QString()};
}

} // namespace zev::printing
