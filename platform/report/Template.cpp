/*
 * Turns the JSON text of a report template into a Template, checking it on the way.
 * Template::parse reads the page setup first, then the template font, then the bands, and hands
 * that font down through bandFrom and sectionFrom to itemFrom, so each level starts from the font
 * above it. The small readers in the unnamed namespace take one value each and report bad input by
 * throwing. That exception is caught in parse, which turns it into an empty result and a message.
 * Expressions in texts and showIf are stored as written and not evaluated here.
 */
#include "platform/report/Template.h"

#include <QFontDatabase>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace report {
namespace {

// Carries a message from any depth of the readers up to parse, whose catch block copies the text
// into *error. Readers that can throw it must therefore run inside that try block.
struct ParseError {
    QString text;
};

[[noreturn]] void fail(const QString& text) { throw ParseError{text}; }

// A missing key and an explicit null both give def. A number written as a text, such as "5", is an
// error and is not converted.
double num(const QJsonObject& o, const char* key, double def = 0)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return def;
    if (!v.isDouble())
        fail(QStringLiteral("\"%1\" must be a number").arg(QLatin1String(key)));
    return v.toDouble();
}

QString str(const QJsonObject& o, const char* key, const QString& def = {})
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return def;
    if (!v.isString())
        fail(QStringLiteral("\"%1\" must be a text").arg(QLatin1String(key)));
    return v.toString();
}

// Unlike num and str this never fails: a value that isn't true or false, such as 1 or "true",
// gives def.
bool flag(const QJsonObject& o, const char* key, bool def)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isBool() ? v.toBool() : def;
}

// Changes only the properties whose keys are present, so an item with { "bold": true } under a 9
// point template font becomes 9 point bold. An explicit null is not the same as leaving the key
// out: "size": null reads as 0 and is refused.
QFont fontFrom(const QJsonObject& o, const QFont& base)
{
    QFont f = base;
    if (o.isEmpty())
        return f;
    // The default family stays second in the list, so characters the named family lacks, or a
    // family that isn't installed, can fall back to it.
    if (o.contains(QLatin1String("family")))
        f.setFamilies({str(o, "family"), defaultFontFamily()});
    if (o.contains(QLatin1String("size"))) {
        const double size = num(o, "size");
        if (size <= 0)
            fail(QStringLiteral("font size must be above 0"));
        f.setPointSizeF(size);
    }
    if (o.contains(QLatin1String("bold")))
        f.setBold(flag(o, "bold", false));
    if (o.contains(QLatin1String("italic")))
        f.setItalic(flag(o, "italic", false));
    if (o.contains(QLatin1String("underline")))
        f.setUnderline(flag(o, "underline", false));
    return f;
}

QColor colorFrom(const QString& text, const QColor& def)
{
    if (text.isEmpty())
        return def;
    QColor c = QColor::fromString(text);
    if (!c.isValid())
        fail(QStringLiteral("unknown colour \"%1\"").arg(text));
    return c;
}

// Combines one horizontal and one vertical Qt flag. Missing keys give left and vertically centred,
// the same as the default of Item::align.
int alignFrom(const QJsonObject& o)
{
    int a = 0;
    const QString h = str(o, "align", QStringLiteral("left")).toLower();
    if (h == QLatin1String("left"))
        a |= Qt::AlignLeft;
    else if (h == QLatin1String("center"))
        a |= Qt::AlignHCenter;
    else if (h == QLatin1String("right"))
        a |= Qt::AlignRight;
    else
        fail(QStringLiteral("unknown align \"%1\"").arg(h));
    const QString v = str(o, "valign", QStringLiteral("center")).toLower();
    if (v == QLatin1String("top"))
        a |= Qt::AlignTop;
    else if (v == QLatin1String("center"))
        a |= Qt::AlignVCenter;
    else if (v == QLatin1String("bottom"))
        a |= Qt::AlignBottom;
    else
        fail(QStringLiteral("unknown valign \"%1\"").arg(v));
    return a;
}

// Builds a FrameSide bit set: "lb" gives 1 | 8 = 9, and an empty text gives 0, no frame. Letters
// may come in any order or be repeated.
int framesFrom(const QString& text)
{
    int sides = 0;
    // Must come before the letter loop, which would reject the "a" of "all".
    if (text.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0)
        return FrameLeft | FrameTop | FrameRight | FrameBottom;
    for (QChar c : text.toLower()) {
        switch (c.unicode()) {
        case 'l': sides |= FrameLeft; break;
        case 't': sides |= FrameTop; break;
        case 'r': sides |= FrameRight; break;
        case 'b': sides |= FrameBottom; break;
        default: fail(QStringLiteral("frame is \"all\" or some of the letters l, t, r and b"));
        }
    }
    return sides;
}

QRectF rectFrom(const QJsonObject& o)
{
    const QRectF r(num(o, "x"), num(o, "y"), num(o, "w"), num(o, "h"));
    if (r.width() < 0 || r.height() < 0)
        fail(QStringLiteral("an item's width and height cannot be negative"));
    return r;
}

Item itemFrom(const QJsonObject& o, const QFont& font)
{
    Item it;
    const QString type = str(o, "type", QStringLiteral("text")).toLower();
    it.showIf = str(o, "showIf");
    // The key depends on the type: a text reads "frameWidth", while an image, a line and a box
    // read "width". Both default to 0.2 mm.
    it.penWidth = num(o, type == QLatin1String("text") ? "frameWidth" : "width", 0.2);
    it.color = colorFrom(str(o, "color"), Qt::black);
    // An invalid colour means no fill, and the padding default below tests for exactly that.
    it.fill = colorFrom(str(o, "fill"), QColor());
    if (type == QLatin1String("text")) {
        it.kind = Item::Kind::Text;
        it.rect = rectFrom(o);
        it.text = str(o, "text");
        it.font = fontFrom(o.value(QLatin1String("font")).toObject(), font);
        it.align = alignFrom(o);
        it.wrap = flag(o, "wrap", false);
        it.grow = flag(o, "grow", false);
        // Growing fits the height to wrapped text, so "grow" turns wrapping on even when the
        // template says "wrap": false.
        if (it.grow)
            it.wrap = true;
        it.frameSides = framesFrom(str(o, "frame"));
        it.stretch = flag(o, "stretch", false);
        // Text in a frame or on a fill keeps off its edges.
        it.padding = num(o, "padding", it.frameSides || it.fill.isValid() ? 0.6 : 0);
    } else if (type == QLatin1String("image")) {
        it.kind = Item::Kind::Image;
        it.rect = rectFrom(o);
        it.text = str(o, "source");
        it.keepAspect = flag(o, "keepAspect", true);
        it.frameSides = framesFrom(str(o, "frame"));
    } else if (type == QLatin1String("line")) {
        it.kind = Item::Kind::Line;
        it.line = QLineF(num(o, "x1"), num(o, "y1"), num(o, "x2"), num(o, "y2"));
    } else if (type == QLatin1String("box")) {
        it.kind = Item::Kind::Box;
        it.rect = rectFrom(o);
    } else {
        fail(QStringLiteral("unknown item type \"%1\"").arg(type));
    }
    return it;
}

// An empty object gives height 0 and no items, for which Section::isEmpty() is true. That is how a
// data band without a header or footer ends up with empty ones.
Section sectionFrom(const QJsonObject& o, const QFont& font)
{
    Section s;
    s.height = num(o, "height");
    if (s.height < 0)
        fail(QStringLiteral("a band's height cannot be negative"));
    const QJsonValue items = o.value(QLatin1String("items"));
    if (!items.isUndefined() && !items.isArray())
        fail(QStringLiteral("\"items\" must be a list"));
    for (const QJsonValue& v : items.toArray()) {
        if (!v.isObject())
            fail(QStringLiteral("every item must be an object"));
        s.items.append(itemFrom(v.toObject(), font));
    }
    return s;
}

Band bandFrom(const QJsonObject& o, const QFont& font)
{
    Band b;
    const QString kind = str(o, "kind", QStringLiteral("data"));
    static const QList<QPair<QString, Band::Kind>> kinds{
        {QStringLiteral("pageHeader"), Band::Kind::PageHeader},
        {QStringLiteral("title"), Band::Kind::Title},
        {QStringLiteral("data"), Band::Kind::Data},
        {QStringLiteral("summary"), Band::Kind::Summary},
        {QStringLiteral("pageFooter"), Band::Kind::PageFooter}};
    bool known = false;
    for (const auto& [name, k] : kinds) {
        if (kind.compare(name, Qt::CaseInsensitive) == 0) {
            b.kind = k;
            known = true;
        }
    }
    if (!known)
        fail(QStringLiteral("unknown band kind \"%1\"").arg(kind));
    b.body = sectionFrom(o, font);
    b.showIf = str(o, "showIf");
    // The data set, page break, header and footer are read for data bands only; on other kinds
    // these keys are ignored without an error.
    if (b.kind == Band::Kind::Data) {
        b.dataSet = str(o, "dataSet").trimmed();
        b.newPage = flag(o, "newPage", false);
        b.header = sectionFrom(o.value(QLatin1String("header")).toObject(), font);
        b.footer = sectionFrom(o.value(QLatin1String("footer")).toObject(), font);
    }
    return b;
}

}  // namespace

QString defaultFontFamily()
{
    // Worked out once, on the first call, and kept for the life of the process. Fonts registered
    // with the application after that call don't change the answer.
    static const QString family = [] {
        const QString wanted = QStringLiteral("WenQuanYi Zen Hei");
        return QFontDatabase::families().contains(wanted) ? wanted : QFont().defaultFamily();
    }();
    return family;
}

// Returns nothing for text it can't read instead of throwing, because it is also callable from
// outside parse; parse turns that into its own error.
std::optional<QSizeF> parsePageSize(const QString& text)
{
    const QString t = text.trimmed();
    static const QList<QPair<QString, QSizeF>> named{
        {QStringLiteral("A3"), {297, 420}}, {QStringLiteral("A4"), {210, 297}},
        {QStringLiteral("A5"), {148, 210}}, {QStringLiteral("B5"), {176, 250}},
        {QStringLiteral("Letter"), {215.9, 279.4}}};
    for (const auto& [name, size] : named)
        if (t.compare(name, Qt::CaseInsensitive) == 0)
            return size;
    // Anchored at both ends, so units or trailing text are refused. "100 x 70" and "100*70.5"
    // match, while a minus sign does not.
    static const QRegularExpression re(QStringLiteral("^(\\d+(?:\\.\\d+)?)\\s*[xX*]\\s*(\\d+(?:\\.\\d+)?)$"));
    const auto m = re.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    const QSizeF size(m.captured(1).toDouble(), m.captured(2).toDouble());
    // The pattern lets zero through, so "0x70" is turned down here.
    if (size.width() <= 0 || size.height() <= 0)
        return std::nullopt;
    return size;
}

std::optional<Template> Template::parse(const QByteArray& text, QString* error)
{
    QJsonParseError jerr;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &jerr);
    // Valid JSON whose top level is a list also ends here, with no parser error set; hence the two
    // messages below.
    if (jerr.error != QJsonParseError::NoError || !doc.isObject()) {
        if (error) {
            // Line numbers help whoever edits the file by hand.
            const int line = int(text.left(jerr.offset).count('\n')) + 1;
            *error = jerr.error != QJsonParseError::NoError
                         ? QStringLiteral("line %1: %2").arg(line).arg(jerr.errorString())
                         : QStringLiteral("the text must be one object");
        }
        return std::nullopt;
    }
    try {
        const QJsonObject root = doc.object();
        // Starts with A4 portrait and 10 mm margins from PageSetup, which stay in force for
        // whatever "page" leaves out.
        Template t;
        t.name = str(root, "name");
        const QJsonObject page = root.value(QLatin1String("page")).toObject();
        if (page.contains(QLatin1String("size"))) {
            const auto size = parsePageSize(str(page, "size"));
            if (!size)
                fail(QStringLiteral("unknown page size \"%1\"").arg(str(page, "size")));
            t.page.size = *size;
        }
        const QString orientation = str(page, "orientation", QStringLiteral("portrait")).toLower();
        if (orientation != QLatin1String("portrait") && orientation != QLatin1String("landscape"))
            fail(QStringLiteral("orientation is portrait or landscape"));
        // Sizes read as given ("100x70" is a wide label); landscape only turns a tall sheet.
        if (orientation == QLatin1String("landscape") && t.page.size.width() < t.page.size.height())
            t.page.size.transpose();
        const QJsonValue margins = page.value(QLatin1String("margins"));
        // Only a missing key keeps the default margins. A null or a single number converts to an
        // empty list and fails the count of four.
        if (!margins.isUndefined()) {
            const QJsonArray m = margins.toArray();
            if (m.size() != 4)
                fail(QStringLiteral("margins are [left, top, right, bottom]"));
            t.page.margins = QMarginsF(m[0].toDouble(), m[1].toDouble(), m[2].toDouble(), m[3].toDouble());
        }

        QFont base;
        base.setFamilies({defaultFontFamily()});
        base.setPointSizeF(9);
        base.setHintingPreference(QFont::PreferNoHinting);
        // Must be read before the bands, since every text item starts from a copy of this font.
        t.font = fontFrom(root.value(QLatin1String("font")).toObject(), base);

        const QJsonValue bands = root.value(QLatin1String("bands"));
        // The list is required but may be empty, which gives a template without bands.
        if (!bands.isArray())
            fail(QStringLiteral("\"bands\" must be a list"));
        for (const QJsonValue& v : bands.toArray()) {
            if (!v.isObject())
                fail(QStringLiteral("every band must be an object"));
            t.bands.append(bandFrom(v.toObject(), t.font));
        }
        return t;
    } catch (const ParseError& e) {
        // Callers may pass a null error pointer when they need only the result. On success *error
        // is left untouched.
        if (error)
            *error = e.text;
        return std::nullopt;
    }
}

}  // namespace report
