#pragma once
// Read-only list columns of the order and contract lists and pickers, declared as rows of
// (caption, field, width, visible, sum). Date fields show "yyyy-MM-dd", the tick field is a
// check box, summed columns get a footer total
// (shown only while the rows share the unit column's value, when one is named).
#include "platform/ui/grid/GridColumn.h"

#include <initializer_list>

namespace orderlist {

struct Col {
    const char* caption;
    const char* field;
    int width = 80;
    bool visible = true;
    bool sum = false;
    const char* unit = nullptr;  // the sum is shown only under one unit (or currency)
};

inline QList<ui::ColumnSpec> columns(const char* prefix, std::initializer_list<Col> cols)
{
    QList<ui::ColumnSpec> specs;
    for (const Col& c : cols) {
        ui::ColumnSpec s;
        s.name = QStringLiteral("%1Column%2").arg(QLatin1String(prefix)).arg(specs.size() + 1);
        s.caption = QString::fromUtf8(c.caption);
        s.field = QString::fromUtf8(c.field);
        s.width = c.width;
        s.visible = c.visible;
        s.editable = false;
        const QString f = s.field.toLower();
        if (f == u"orddate" || f == u"dlydate") {
            s.editor = ui::EditorKind::Date;
            s.displayFormat = QStringLiteral("yyyy-MM-dd");
        } else if (f == u"ssel" || f == u"issc") {
            s.editor = ui::EditorKind::CheckBox;
        }
        if (c.sum) {
            s.footerKind = ui::SummaryKind::Sum;
            s.footerFormat = QStringLiteral("#,0.00");
            if (c.unit)
                s.footerUnitField = QString::fromUtf8(c.unit);
        }
        specs.append(s);
    }
    return specs;
}

}  // namespace orderlist
