#pragma once
// Named styles the grids and screens share: background, font and text colour. The set is
// the data module's style repository; grids hand a style's parts to their models' roles.
#include <QColor>
#include <QFont>
#include <QString>
#include <QVariant>

namespace ui {

struct Style {
    QString name;
    QColor background;  // invalid = not set
    bool hasFont = false;
    bool bold = false;
    QColor fontColor;  // invalid = not set
    QColor textColor;  // invalid = not set; wins over the font colour

    QFont font() const;
    QColor foreground() const { return textColor.isValid() ? textColor : fontColor; }
    // The style's value for a model role (background, font, foreground), or an invalid value.
    QVariant data(int role) const;
};

// The shared font of the styles: 12 pixels, a CJK family.
QFont styleBaseFont();

class StyleRepository {
public:
    StyleRepository();
    const Style* find(const QString& name) const;
    // An unknown name gives an empty style.
    const Style& operator[](const QString& name) const;
    QStringList names() const;

private:
    QList<Style> styles_;
};

// The styles MirelColorBase offers.
const StyleRepository& styles();

}  // namespace ui
