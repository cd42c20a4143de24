/*
 * Keeps each column's declared spec and tells the owning view when it changes. Most setters write
 * spec_ first and then call changed(), whose flag separates structural changes from changes of
 * look. Grouping and sorting run the other way: their setters only ask the view, since levels and
 * sort keys are shared between columns. The view is also the QObject parent, so a column does not
 * outlive it.
 */
#include "platform/ui/grid/GridColumn.h"

#include "platform/ui/grid/Grid.h"

namespace ui {

// Columns copy their spec when built, so this must run on the list before the columns are added.
void sumPerUnit(QList<ColumnSpec>& specs, const QString& unitField, const QStringList& fields)
{
    for (ColumnSpec& s : specs)
        if (fields.contains(s.field, Qt::CaseInsensitive))
            s.footerUnitField = unitField;
}

GridColumn::GridColumn(GridTableView* view, const ColumnSpec& spec) : QObject(view), view_(view), spec_(spec)
{
    setObjectName(spec.name);
    // Only exactly 0 or 1 after trimming becomes the marker: " 1 " gives "1", "0.00" gives none. A
    // marker declared in the spec wins.
    const QString f = spec.groupFooterFormat.trimmed();
    if (spec_.saveMarker.isEmpty() && (f == u"0" || f == u"1"))
        spec_.saveMarker = f;
}

// Gives -1 while the column is not in the view's list.
int GridColumn::index() const { return view_->columns_.indexOf(const_cast<GridColumn*>(this)); }

void GridColumn::changed(bool structure) { view_->columnChanged(this, structure); }

void GridColumn::setCaption(const QString& c)
{
    spec_.caption = c;
    changed();
}

void GridColumn::setFieldName(const QString& f)
{
    spec_.field = f;
    changed(true);
}

void GridColumn::setVisible(bool on)
{
    if (spec_.visible == on)
        return;
    spec_.visible = on;
    changed(true);
}

void GridColumn::setWidth(int w)
{
    spec_.width = std::max(w, 0);
    changed(true);
}

void GridColumn::setEditor(EditorKind k)
{
    spec_.editor = k;
    changed();
}

void GridColumn::setDisplayFormat(const QString& f)
{
    spec_.displayFormat = f;
    changed();
}

void GridColumn::setHeaderAlignment(Qt::Alignment a)
{
    spec_.headerAlignment = a;
    changed();
}

void GridColumn::setAlignment(Qt::Alignment a)
{
    spec_.alignment = a;
    changed();
}

void GridColumn::setStyleName(const QString& s)
{
    spec_.style = s;
    changed();
}

void GridColumn::setFooter(SummaryKind k, const QString& format)
{
    // Only the footer is told; rows and headers do not depend on these two fields.
    spec_.footerKind = k;
    spec_.footerFormat = format;
    view_->footerChanged();
}

void GridColumn::setGroupSummary(SummaryKind k, const QString& format)
{
    spec_.groupKind = k;
    spec_.groupFormat = format;
    changed();
}

void GridColumn::setGroupFooterSummary(SummaryKind k, const QString& format)
{
    spec_.groupFooterKind = k;
    spec_.groupFooterFormat = format;
    changed();
}

void GridColumn::setGroupIndex(int level)
{
    if (level < 0)
        view_->ungroup(this);
    else
        view_->groupBy(this, level);
}

void GridColumn::setSortOrder(SortOrder o) { view_->sortBy(this, o); }

void GridColumn::setBand(int b)
{
    spec_.band = b;
    changed(true);
}

void GridColumn::setMerge(bool on)
{
    spec_.merge = on;
    changed(true);
}

void GridColumn::setMergeRule(MergeRule rule)
{
    // A new rule can change which cells span rows, hence the structural flag.
    mergeRule_ = std::move(rule);
    changed(true);
}

void GridColumn::setCellStyleRule(CellStyleRule rule)
{
    cellStyleRule_ = std::move(rule);
    changed();
}

}  // namespace ui
