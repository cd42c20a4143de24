/*
 * Builds the common controls of the list screens and fills the row set they show. The builders put
 * a date range, filter edits and two stacked grids on a form and hand back pointers to them. Data
 * takes one path: a query is opened, its result is copied into a separate row set, and the panel's
 * edits then filter that copy without running the query again.
 */
#include "module/orders/ListParts.h"

#include "module/common/U_Fun.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/report/Report.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/grid/Grid.h"

#include <QDateTimeEdit>

namespace orderlist {

DateRange AddDateRange(ui::Builder& p, const QString& caption)
{
    DateRange r;
    p.label(QStringLiteral("Label1"), caption, {10, 12});
    r.beg = p.datePicker(QStringLiteral("BegDate"), {70, 8, 100});
    p.label(QStringLiteral("Label2"), QStringLiteral("-"), {174, 12});
    r.end = p.datePicker(QStringLiteral("EndDate"), {184, 8, 100});
    for (ui::DatePicker* d : {r.beg, r.end})
        d->editor()->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return r;
}

void AddPlacedFilters(ui::Builder& p, std::initializer_list<PlacedFilter> filters, int labelWidth, QObject* context,
                      const std::function<void()>& onChange)
{
    for (const PlacedFilter& f : filters) {
        const QString name = QString::fromLatin1(f.name);
        // The label sits 4 lower than its edit so that the two texts line up: with y 8 and
        // labelWidth 60, a filter at x 10 gets its label at (10, 12) and its edit at (70, 8).
        p.label(QStringLiteral("Label_") + name, QString::fromUtf8(f.caption), {f.x, f.y + 4});
        *f.edit = p.edit(name, {f.x + labelWidth, f.y, 100}).tag(kContainsTag);
        // The lambda keeps its own copy of onChange, so the signal can still call it after this
        // function has returned.
        ui::connectGuarded(*f.edit, &QLineEdit::textChanged, context, [onChange] { onChange(); });
    }
}

GridPair AddSplitGrids(ui::Builder& b, int topShare, int bottomShare)
{
    auto* split = b.splitter(QStringLiteral("cxSplitter1"), Qt::Vertical).align(ui::Align::Client).get();
    GridPair g;
    g.top = new ui::Grid(split);
    g.top->setObjectName(QStringLiteral("cxGrid1"));
    g.bottom = new ui::Grid(split);
    g.bottom->setObjectName(QStringLiteral("cxGrid2"));
    split->addWidget(g.top);
    split->addWidget(g.bottom);
    // Stretch factors go by position in the splitter, so the top grid has to be added first;
    // shares of 2 and 1 split spare height two to one.
    split->setStretchFactor(0, topShare);
    split->setStretchFactor(1, bottomShare);
    return g;
}

void FillWorkingCopy(db::Query& query, db::DataSet& rows)
{
    // Lives to the end of the function, so both the rebuilding of the columns and the copying of
    // the rows happen while display is suspended.
    db::DataSet::DisplaySuspender quiet(rows);
    CreateCdsLike(query, rows);
    CopyDataSetToCds(query, rows);
}

void ListByProcedure(db::Query& query, db::DataSet& rows, const QString& procedure, const QString& begDate,
                     const QString& endDate, const QString& wsql)
{
    // A filter left by FilterByPanel belongs to the old rows, so it is switched off before the
    // copy is refilled.
    if (rows.isActive())
        rows.setFiltered(false);
    query.close();
    query.clearParams();
    query.setSql(QStringLiteral("exec ") + procedure + QStringLiteral(" :begdate,:enddate,:WSql"));
    query.setParam(QStringLiteral("begdate"), begDate);
    query.setParam(QStringLiteral("enddate"), endDate);
    query.setParam(QStringLiteral("WSql"), wsql);
    query.open();
    FillWorkingCopy(query, rows);
}

void FilterByPanel(QWidget* panel, db::DataSet& rows)
{
    QString where;
    BuildPanelWhere(panel, kExactTag, kContainsTag, where);
    SetQueryFilter(rows, where);
    rows.first();
}

bool LoadTemplate(report::Report& rpt, const QString& path)
{
    if (rpt.load(path))
        return true;
    ui::showMessage(rpt.errorText(), ui::kTitleHint);
    return false;
}

}  // namespace orderlist
