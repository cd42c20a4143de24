/*
 * Gives the inspection screens their connection, number text, grid columns and busy display. The
 * connection is looked up on each call, so callers get a DbError rather than a null dereference.
 */
#include "module/inspection/InspectionCommon.h"

#include "module/common/MovePanel.h"
#include "module/host/U_DataLink.h"
#include "module/inspection/MJEntryRules.h"

#include <QApplication>

db::Connection& InspectionLink()
{
    if (!DataLink_Ombrelin)
        throw db::DbError(QStringLiteral("no database connection"));
    return DataLink_Ombrelin->ADOLink;
}

QString StoredNumberText(const db::Field& f)
{
    return f.isNull() ? QString() : MJEntryRules::general(f.asFloat());
}

QList<ui::ColumnSpec> InspectionColumns(const char* prefix, std::initializer_list<InspectionCol> cols)
{
    QList<ui::ColumnSpec> specs;
    for (const InspectionCol& c : cols) {
        ui::ColumnSpec s{.name = QLatin1String(prefix) + QLatin1String(c.field),
                         .caption = QString::fromUtf8(c.caption),
                         .field = QString::fromLatin1(c.field),
                         .width = c.width,
                         .footerKind = c.sum ? ui::SummaryKind::Sum : ui::SummaryKind::None};
        // The date editor is chosen by the field name alone, case-sensitively: a field ending in
        // "Date" gets it, one ending in "date" does not.
        if (QLatin1String(c.field).endsWith(QLatin1String("Date")))
            s.editor = ui::EditorKind::Date;
        specs.append(s);
    }
    return specs;
}

BusyPanel::BusyPanel(TMovePanel* panel) : panel_(panel)
{
    panel_->show();
    panel_->raise();
    // Lets the panel paint before the long work blocks the event loop; user input is held back so
    // no click can start something else meanwhile.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

BusyPanel::~BusyPanel()
{
    panel_->hide();
}
