/*
 * Builders that return a filled-in column description, so a grid's columns can be listed with one
 * call per column. Each of the others starts from text(), directly or through fixed(), and then
 * changes only what sets its kind apart. A change to text() therefore reaches all of them.
 */
#pragma once
// Columns shared by the contract entry grids.
#include "platform/ui/grid/GridColumn.h"

namespace coninput {

inline ui::ColumnSpec text(const char* name, const char* caption, const char* field, int width = 80)
{
    ui::ColumnSpec c;
    c.name = QString::fromUtf8(name);
    c.caption = QString::fromUtf8(caption);
    c.field = QString::fromUtf8(field);
    c.width = width;
    return c;
}
inline ui::ColumnSpec fixed(const char* name, const char* caption, const char* field, int width = 120)
{
    ui::ColumnSpec c = text(name, caption, field, width);
    c.editable = false;
    return c;
}
inline ui::ColumnSpec hidden(const char* name, const char* caption, const char* field)
{
    // Starts from fixed(), so the column is read-only as well as invisible.
    ui::ColumnSpec c = fixed(name, caption, field, 60);
    c.visible = false;
    return c;
}
inline ui::ColumnSpec button(const char* name, const char* caption, const char* field, int width = 80)
{
    ui::ColumnSpec c = text(name, caption, field, width);
    c.editor = ui::EditorKind::Button;
    return c;
}
// Numbers only; the marker "0" stores an empty cell as 0.
inline ui::ColumnSpec number(const char* name, const char* caption, const char* field, bool sum = false)
{
    ui::ColumnSpec c = text(name, caption, field, 80);
    c.editor = ui::EditorKind::Number;
    c.saveMarker = QStringLiteral("0");
    // The footer total is opt-in, as summing a column such as a unit price means nothing.
    if (sum) {
        c.footerKind = ui::SummaryKind::Sum;
        c.footerFormat = QStringLiteral("#,0.##");
    }
    return c;
}

}  // namespace coninput
