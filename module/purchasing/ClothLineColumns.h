#pragma once
// Line columns the cloth contract entries share beyond the plain text and number columns.
#include "module/orders/ConInPutLines.h"

namespace clothlines {

// A column filled only through its picker.
inline ui::ColumnSpec pickOnly(const char* name, const char* caption, const char* field, int width = 100)
{
    ui::ColumnSpec c = coninput::button(name, caption, field, width);
    c.buttonOnly = true;
    return c;
}

// The line's quantity unit: metres or kilograms.
inline ui::ColumnSpec unitChoice(const char* name, const char* caption, int width)
{
    ui::ColumnSpec c = coninput::text(name, caption, "C_Unit", width);
    c.editor = ui::EditorKind::DropDownList;
    c.items = {QStringLiteral("M"), QStringLiteral("Kg")};
    return c;
}

}  // namespace clothlines
