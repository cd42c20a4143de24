/*
 * Turns a short table of captions, fields and widths into read-only grid column specs.
 */
#pragma once
// Columns of the contract lists: read-only, numbers summed in the footer where asked.
#include "platform/ui/grid/GridColumn.h"

namespace clothcolumns {

struct Col {
    const char* caption;
    const char* field;
    int width = 80;
    bool sum = false;
};

inline QList<ui::ColumnSpec> listColumns(std::initializer_list<Col> cols)
{
    QList<ui::ColumnSpec> specs;
    for (const Col& c : cols) {
        ui::ColumnSpec s;
        // Names count from 1 in the order given, so a column inserted in the middle renames those
        // after it.
        s.name = QStringLiteral("v1Column%1").arg(specs.size() + 1);
        s.caption = QString::fromUtf8(c.caption);
        s.field = QString::fromUtf8(c.field);
        s.width = c.width;
        s.editable = false;
        // These two fields are recognised by name in either letter case and shown as dates without
        // a time.
        if (s.field.compare(QLatin1String("DeliveryDate"), Qt::CaseInsensitive) == 0
            || s.field.compare(QLatin1String("QDTime"), Qt::CaseInsensitive) == 0) {
            s.editor = ui::EditorKind::Date;
            s.displayFormat = QStringLiteral("yyyy-MM-dd");
        }
        if (c.sum) {
            s.footerKind = ui::SummaryKind::Sum;
            s.footerFormat = QStringLiteral("#,0.00");
        }
        specs.append(s);
    }
    return specs;
}

}  // namespace clothcolumns
