#include "module/warehouse/WarehouseCommon.h"

#include "module/host/U_DataLink.h"

db::Connection& WarehouseLink()
{
    if (!DataLink_Ombrelin)
        throw db::DbError(QStringLiteral("no database connection"));
    return DataLink_Ombrelin->ADOLink;
}

QList<ui::ColumnSpec> WarehouseColumns(const char* prefix, std::initializer_list<WarehouseCol> cols)
{
    return WarehouseColumns(prefix, QList<WarehouseCol>(cols));
}

QList<ui::ColumnSpec> WarehouseColumns(const char* prefix, const QList<WarehouseCol>& cols)
{
    QList<ui::ColumnSpec> specs;
    for (const WarehouseCol& c : cols) {
        ui::ColumnSpec s;
        s.name = QStringLiteral("%1Column%2").arg(QLatin1String(prefix)).arg(specs.size() + 1);
        s.caption = QString::fromUtf8(c.caption);
        s.field = QString::fromUtf8(c.field);
        s.width = c.width;
        const bool tick = s.field.compare(u"SSel", Qt::CaseInsensitive) == 0;
        s.editable = tick;
        if (tick)
            s.editor = ui::EditorKind::CheckBox;
        if (c.footer == WarehouseCol::Sum) {
            s.footerKind = ui::SummaryKind::Sum;
            s.footerFormat = c.footerFormat ? QString::fromUtf8(c.footerFormat) : QStringLiteral("#,0.00");
        } else if (c.footer == WarehouseCol::Count) {
            s.footerKind = ui::SummaryKind::Count;
            s.footerFormat = c.footerFormat ? QString::fromUtf8(c.footerFormat) : QStringLiteral("0");
        }
        if (c.style)
            s.style = QString::fromUtf8(c.style);
        specs.append(s);
    }
    return specs;
}
