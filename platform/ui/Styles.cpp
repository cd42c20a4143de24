/*
 * Builds the fixed set of named styles and turns a style into values for Qt item roles. The set is
 * filled once, in the repository's constructor, and lookups ignore case. Parts a style leaves
 * unset come out as invalid values, so a caller can fall back to its own look.
 */
#include "platform/ui/Styles.h"

#include <QBrush>

namespace ui {

namespace {

// Colours given as 0x00BBGGRR numbers.
QColor bgr(quint32 v)
{
    // The lowest byte is red: 4707838 is 0x47D5FE, which gives red 254, green 213, blue 71.
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

const QColor kWindowText(0, 0, 0);
const QColor kWindow(255, 255, 255);
const QColor kButtonText(0, 0, 0);
const QColor kSkyBlue(166, 202, 240);
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kBlack(0, 0, 0);
const QColor kMaroon(128, 0, 0);
const QColor kLime(0, 255, 0);

Style regular(const char* name, QColor bg, QColor text = {})
{
    // Without a text argument, foreground() falls back to the window text colour given here.
    return {QString::fromLatin1(name), bg, true, false, kWindowText, text};
}

Style bold(const char* name, QColor fontColor, QColor text = {})
{
    return {QString::fromLatin1(name), {}, true, true, fontColor, text};
}

}  // namespace

QFont styleBaseFont()
{
    QFont f;
    f.setFamilies({QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Noto Sans CJK SC")});
    f.setPixelSize(12);
    return f;
}

QFont Style::font() const
{
    QFont f = styleBaseFont();
    f.setBold(bold);
    return f;
}

QVariant Style::data(int role) const
{
    switch (role) {
    case Qt::BackgroundRole:
        // An invalid QVariant tells a Qt view to use its default, so an unset colour is not
        // wrapped in a brush.
        return background.isValid() ? QVariant(QBrush(background)) : QVariant();
    case Qt::FontRole:
        return hasFont ? QVariant(font()) : QVariant();
    case Qt::ForegroundRole: {
        const QColor c = foreground();
        return c.isValid() ? QVariant(QBrush(c)) : QVariant();
    }
    default:
        return {};
    }
}

StyleRepository::StyleRepository()
{
    styles_ = {
        regular("SHuangSe", bgr(4707838), kButtonText),
        regular("SkyBlue", kSkyBlue),
        bold("Default", kWindowText),
        regular("QHuangSe", bgr(8454143)),
        regular("Red", kRed),
        bold("FontBlue", kBlue, kBlue),
        bold("TextSHuangSe", kWindowText, kBlack),
        bold("FonePurple", kWindow, kBlack),
        bold("FoneClMaroon", kWindowText, kMaroon),
        bold("FoneRed", kRed, kRed),
        {QStringLiteral("RowColor"), bgr(16311512), false, false, {}, {}},
        bold("handBlack", kWindowText),
        regular("cxBlue", bgr(16711731)),
        {QStringLiteral("cxStyle1"), kLime, false, false, {}, {}},
    };
}

const Style* StyleRepository::find(const QString& name) const
{
    for (const Style& s : styles_)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

const Style& StyleRepository::operator[](const QString& name) const
{
    // A static object, so the reference stays valid after the call; it has no font and no valid
    // colours.
    static const Style empty;
    const Style* s = find(name);
    return s ? *s : empty;
}

QStringList StyleRepository::names() const
{
    QStringList out;
    for (const Style& s : styles_)
        out.append(s.name);
    return out;
}

const StyleRepository& styles()
{
    // Built on the first call and then shared, so pointers from find() stay valid until exit.
    static const StyleRepository repo;
    return repo;
}

}  // namespace ui
