#pragma once
// Grid columns of the movement screens, declared as one line each.
#include "platform/ui/grid/GridColumn.h"

namespace movecolumns {

enum Flag : unsigned {
    ReadOnly = 1,    // not editable
    NoFocus = 2,     // Enter and Tab pass over it
    Hidden = 4,
    Sum = 8,         // footer sum
    ButtonOnly = 16,  // Button editor: changed through the button only
    Copied = 32,     // Tag 2: copied into the stored row by the row binder
    Blue = 64,       // blue text
    Red = 128,       // red text
};

struct Col {
    const char* caption;
    const char* field;
    int width = 80;
    ui::EditorKind editor = ui::EditorKind::Text;
    unsigned flags = 0;
    QStringList items = {};
};

inline QList<ui::ColumnSpec> columns(const char* namePrefix, std::initializer_list<Col> cols)
{
    QList<ui::ColumnSpec> specs;
    for (const Col& c : cols) {
        ui::ColumnSpec s;
        s.name = QStringLiteral("%1Column%2").arg(QString::fromLatin1(namePrefix)).arg(specs.size() + 1);
        s.caption = QString::fromUtf8(c.caption);
        s.field = QString::fromUtf8(c.field);
        s.width = c.width;
        s.editor = c.editor;
        s.items = c.items;
        s.editable = !(c.flags & ReadOnly);
        s.focusable = !(c.flags & NoFocus);
        s.visible = !(c.flags & Hidden);
        s.buttonOnly = c.flags & ButtonOnly;
        s.tag = (c.flags & Copied) ? 2 : 0;
        if (c.editor == ui::EditorKind::Date)
            s.displayFormat = QStringLiteral("yyyy-MM-dd");
        if (c.flags & Blue)
            s.style = QStringLiteral("FontBlue");
        else if (c.flags & Red)
            s.style = QStringLiteral("FoneRed");
        if (c.flags & Sum) {
            s.footerKind = ui::SummaryKind::Sum;
            s.footerFormat = QStringLiteral("#,0.00");
        }
        specs.append(s);
    }
    return specs;
}

}  // namespace movecolumns
