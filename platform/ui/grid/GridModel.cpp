/*
 * Presents a data set to Qt as table rows, plain or grouped by column values, and carries cell
 * edits back into it. Data set resets and rebuild() lead to buildGroups(), which cuts the visible
 * rows into a preorder list of group nodes; flatten() turns the expanded part into the shown
 * entries that data(), flags() and the row lookups read. Three row numbers are in play: shown row
 * (index in entries_), data row (index in visibleRows()) and stored row (index in the RowSet).
 * Without grouping the first two are equal. Grouping compares neighbouring rows, so it needs them
 * sorted by the group columns.
 */
#include "platform/ui/grid/GridModel.h"

#include "platform/data/DataSet.h"
#include "platform/data/Number.h"
#include "platform/report/Format.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Styles.h"

#include <QBrush>
#include <QDate>
#include <QLocale>

#include <cmath>
#include <limits>
#include <string>

namespace ui {

namespace {

bool isNumberField(db::FieldType t) { return t == db::FieldType::Integer || t == db::FieldType::Float; }

// Equal as sorting compares: NULLs together, numbers by value, texts without case and
// trailing blanks.
class ValueComparer {
public:
    // a and b are stored rows, not data rows, so callers map through visibleRows() first. The
    // kinds are settled before any text is read: NULL equals only NULL, and a number never equals
    // a text, so the number 5 and the text "5" fall into different groups while integer 2 and
    // float 2.0 share one.
    bool same(const db::RowSet& rs, int a, int b, int col)
    {
        const auto ka = rs.kind(a, col), kb = rs.kind(b, col);
        const bool numA = ka == db::RowSet::Kind::Int || ka == db::RowSet::Kind::Float;
        const bool numB = kb == db::RowSet::Kind::Int || kb == db::RowSet::Kind::Float;
        if (ka == db::RowSet::Kind::Null || kb == db::RowSet::Kind::Null)
            return ka == kb;
        if (numA || numB)
            return numA && numB && rs.toFloat(a, col) == rs.toFloat(b, col);
        const auto ba = rs.bytes(a, col), bb = rs.bytes(b, col);
        // Identical bytes need no folding, which is the usual case for neighbours within one
        // group.
        if (ba == bb)
            return true;
        db::collation::foldUtf8(ba, fa_);
        db::collation::foldUtf8(bb, fb_);
        return db::collation::compareFolded(fa_, fb_) == 0;
    }

private:
    // Members rather than locals, so their storage can be reused from one row to the next. This
    // makes same() non-const.
    std::u32string fa_, fb_;
};

const QColor kGroupRowColor(0xE8, 0xE8, 0xE8);
const QColor kFooterRowColor(0xF2, 0xF2, 0xF2);

}  // namespace

GridModel::GridModel(GridTableView* view) : QAbstractTableModel(view), view_(view) {}

// Old connections are cut before ds_ changes, so the previous data set can no longer drive this
// model. toggled_ is left alone: it is keyed by group values, not row numbers, so groups with the
// same values in the new set keep their expanded state.
void GridModel::setDataSet(db::DataSet* ds)
{
    beginResetModel();
    for (const auto& c : conns_)
        disconnect(c);
    conns_.clear();
    ds_ = ds;
    if (ds_)
        connectDataSet();
    buildGroups();
    endResetModel();
    emit shownRowsChanged();
    emit summariesChanged();
}

// Opens a model reset unless one opened here is still pending, so two "about to" signals in a row
// still give a single beginResetModel().
void GridModel::beginChange()
{
    if (!inReset_) {
        inReset_ = true;
        beginResetModel();
    }
}

// Closes the reset that beginChange() opened, or runs a whole one if none is pending. inReset_ is
// cleared before endResetModel(), so slots run by that call already see isResetting() as false and
// the new rows in place. The two signals come last, when the model can be queried again.
void GridModel::endChange()
{
    if (!inReset_)
        beginResetModel();
    buildGroups();
    inReset_ = false;
    endResetModel();
    emit shownRowsChanged();
    emit summariesChanged();
}

// The "about to" signals open a model change and their counterparts close it, as Qt requires the
// begin call before the data moves. A plain list passes row ranges straight on, because data rows
// are its shown rows. A grouped one takes a full reset instead, since one inserted or removed row
// can create, split or drop groups and shift every entry behind it.
void GridModel::connectDataSet()
{
    conns_ << connect(ds_, &db::DataSet::aboutToReset, this, [this] {
        if (!resorting_)
            beginChange();
    });
    conns_ << connect(ds_, &db::DataSet::reset, this, [this] {
        if (resorting_)
            return;
        // A grouped view needs the rows in group order; reloading a set keeps its sort, but a
        // screen may have sorted it otherwise meanwhile.
        if (isGrouped()) {
            QStringList want;
            for (const GridColumn* c : groupColumns_)
                want << c->fieldName().trimmed();
            // Only the leading sort fields must match the group columns; further ones merely order
            // rows inside a group. Grouped by A, a sort on A, B is accepted, but one on B, A is
            // sorted anew.
            const QStringList have = ds_->sortFields().mid(0, want.size());
            bool same = have.size() == want.size();
            for (int i = 0; same && i < want.size(); ++i)
                same = have[i].compare(want[i], Qt::CaseInsensitive) == 0;
            if (!same) {
                // While applySort() runs, the flag makes the two reset handlers ignore data set
                // signals. Without it a reset raised by the sort would re-enter this handler and
                // close the model reset that is still open here. The single endChange() below
                // finishes for both.
                resorting_ = true;
                view_->applySort();
                resorting_ = false;
            }
        }
        endChange();
    });
    conns_ << connect(ds_, &db::DataSet::rowsAboutToBeInserted, this, [this](int first, int last) {
        if (isGrouped())
            beginChange();
        else
            beginInsertRows({}, first, last);
    });
    conns_ << connect(ds_, &db::DataSet::rowsInserted, this, [this] {
        if (isGrouped())
            return endChange();
        endInsertRows();
        summaryCache_.clear();
        emit shownRowsChanged();
        emit summariesChanged();
    });
    conns_ << connect(ds_, &db::DataSet::rowsAboutToBeRemoved, this, [this](int first, int last) {
        if (isGrouped())
            beginChange();
        else
            beginRemoveRows({}, first, last);
    });
    conns_ << connect(ds_, &db::DataSet::rowsRemoved, this, [this] {
        if (isGrouped())
            return endChange();
        endRemoveRows();
        summaryCache_.clear();
        emit shownRowsChanged();
        emit summariesChanged();
    });
    conns_ << connect(ds_, &db::DataSet::rowChanged, this, [this](int row) {
        if (isGrouped()) {
            // The row may have moved to another group.
            beginChange();
            return endChange();
        }
        // The row keeps its place in a plain list, so repainting its cells is enough and the view
        // keeps its selection and scroll position.
        summaryCache_.clear();
        if (row >= 0 && row < rowCount())
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        emit shownRowsChanged();
        emit summariesChanged();
    });
}

// ---------------------------------------------------------------- groups

int GridModel::fieldOf(const GridColumn* c) const
{
    if (!ds_ || !ds_->isActive() || !c)
        return -1;
    return ds_->indexOf(c->fieldName().trimmed());
}

// Rebuilds nodes_, entries_ and shownOfData_ from the current row order; call it only inside a
// model reset. Everything is cleared before the first return, so a closed data set or one without
// usable group columns leaves isGrouped() false and the plain path in use.
void GridModel::buildGroups()
{
    summaryCache_.clear();
    nodes_.clear();
    entries_.clear();
    shownOfData_.clear();
    groupCols_.clear();
    groupColumns_.clear();
    if (!ds_ || !ds_->isActive())
        return;
    // Columns without a field are skipped in both lists together: groupCols_ and groupColumns_ are
    // parallel and indexed by a node's level.
    for (GridColumn* c : view_->groupedColumns()) {
        const int f = fieldOf(c);
        if (f >= 0) {
            groupCols_.push_back(f);
            groupColumns_.push_back(c);
        }
    }
    if (groupCols_.empty())
        return;

    const db::RowSet& rs = ds_->rows();
    const auto& vis = ds_->visibleRows();
    const int n = int(vis.size());
    const int levels = int(groupCols_.size());
    ValueComparer cmp;
    std::vector<int> open(size_t(levels), -1);  // node open at each level
    // Trimmed and case-folded, so that "Sales" and "SALES " give the same key and a group stays
    // open or closed when its first row is spelt differently after a reload.
    auto keyText = [&](int row, int level) { return ds_->text(row, groupCols_[size_t(level)]).trimmed().toCaseFolded(); };
    for (int r = 0; r < n; ++r) {
        // breakAt is the outermost level whose value differs from the row before; levels means no
        // break. A change at an outer level also restarts the inner ones, even if their values are
        // equal: rows A/x, A/y, B/y break at 0, 1 and 0.
        int breakAt = levels;
        if (r == 0) {
            breakAt = 0;
        } else {
            for (int l = 0; l < levels; ++l)
                if (!cmp.same(rs, vis[size_t(r - 1)], vis[size_t(r)], groupCols_[size_t(l)])) {
                    breakAt = l;
                    break;
                }
        }
        for (int l = breakAt; l < levels; ++l) {
            if (open[size_t(l)] >= 0)
                nodes_[size_t(open[size_t(l)])].last = r - 1;
            // Levels are opened from the outside in, so open[l - 1] already names the right
            // parent. The separator keeps joined values apart: "ab" over "c" and "a" over "bc"
            // would otherwise share one key and expand together.
            const QString parentKey = l == 0 ? QString() : nodes_[size_t(open[size_t(l - 1)])].key;
            open[size_t(l)] = int(nodes_.size());
            nodes_.push_back({l, r, r, 0, parentKey + QChar(0x1f) + keyText(r, l)});
        }
    }
    // Groups still open after the last row get their end here, as no later break closes them. With
    // no rows, nothing was opened and nodes_ stays empty.
    for (int l = 0; l < levels; ++l)
        if (open[size_t(l)] >= 0)
            nodes_[size_t(open[size_t(l)])].last = n - 1;
    // Subtree ends, walking back: a node's subtree ends at the next node of its level or above.
    std::vector<int> next(size_t(levels), int(nodes_.size()));
    // For rows A/x, A/y, B/y the nodes are 0 A, 1 x, 2 y, 3 B, 4 y, and next starts as {5, 5}.
    // Going back, the ends become 5 for nodes 4 and 3, then 3 for node 2, 2 for node 1 and 3 for
    // node 0. Each node also overwrites next for the deeper levels, because it ends any deeper
    // subtree before it.
    for (int i = int(nodes_.size()) - 1; i >= 0; --i) {
        Node& nd = nodes_[size_t(i)];
        nd.end = next[size_t(nd.level)];
        for (int l = nd.level; l < levels; ++l)
            next[size_t(l)] = i;
    }
    // Stepping by end visits the outermost groups only; flatten() descends into the rest.
    for (int i = 0; i < int(nodes_.size()); i = nodes_[size_t(i)].end)
        flatten(i, false, entries_);
    // The reverse of entries_: data row to shown row. Rows inside a collapsed group have no entry
    // and keep -1.
    shownOfData_.assign(size_t(n), -1);
    for (int s = 0; s < int(entries_.size()); ++s)
        if (entries_[size_t(s)].kind == GridRowKind::Data)
            shownOfData_[size_t(entries_[size_t(s)].index)] = s;
}

// toggled_ holds only the exceptions. With a default of expanded, a key in the set means
// collapsed; with a default of collapsed, it means expanded.
bool GridModel::nodeExpanded(int node) const
{
    return view_->expandDefault_ != toggled_.contains(nodes_[size_t(node)].key);
}

// Appends the node's group row, then its contents, then its footer. A collapsed node yields its
// group row alone, without the footer, unless all is set. Only innermost nodes list data rows;
// others recurse into their children, which start at node + 1 and are reached by jumping from end
// to end.
void GridModel::flatten(int node, bool all, std::vector<Entry>& out) const
{
    const Node& nd = nodes_[size_t(node)];
    out.push_back({GridRowKind::Group, node});
    if (!all && !nodeExpanded(node))
        return;
    if (nd.level == int(groupCols_.size()) - 1) {
        for (int r = nd.first; r <= nd.last; ++r)
            out.push_back({GridRowKind::Data, r});
    } else {
        for (int c = node + 1; c < nd.end; c = nodes_[size_t(c)].end)
            flatten(c, all, out);
    }
    if (view_->groupFooters_)
        out.push_back({GridRowKind::GroupFooter, node});
}

// Always a full reset, even for one toggled group. Node numbers and shown rows taken before the
// call are no longer valid after it.
void GridModel::rebuild()
{
    beginResetModel();
    inReset_ = true;
    endChange();
}

// Unlike the lookups below, this does not check the range: with grouping on, shownRow must be an
// existing row.
GridRowKind GridModel::kind(int shownRow) const
{
    if (!isGrouped())
        return GridRowKind::Data;
    return entries_[size_t(shownRow)].kind;
}

int GridModel::dataRowOf(int shownRow) const
{
    if (shownRow < 0 || shownRow >= rowCount())
        return -1;
    if (!isGrouped())
        return shownRow;
    const Entry& e = entries_[size_t(shownRow)];
    return e.kind == GridRowKind::Data ? e.index : -1;
}

int GridModel::shownRowOf(int dataRow) const
{
    if (!isGrouped())
        return dataRow >= 0 && dataRow < rowCount() ? dataRow : -1;
    return dataRow >= 0 && dataRow < int(shownOfData_.size()) ? shownOfData_[size_t(dataRow)] : -1;
}

// Entries are in preorder, so a later match is a deeper group and the last one wins. A group that
// starts behind the data row ends the search. With A holding x (row 0, open) and y (row 1,
// collapsed), the entries are A, x, row 0, y: data row 1 matches A at 0, then y at 3, and 3 is
// returned.
int GridModel::shownRowNear(int dataRow) const
{
    const int s = shownRowOf(dataRow);
    if (s >= 0 || !isGrouped() || dataRow < 0)
        return s;
    int best = -1;
    for (int i = 0; i < int(entries_.size()); ++i) {
        const Entry& e = entries_[size_t(i)];
        if (e.kind == GridRowKind::Group && dataRow >= nodes_[size_t(e.index)].first
            && dataRow <= nodes_[size_t(e.index)].last)
            best = i;
        else if (e.kind == GridRowKind::Group && nodes_[size_t(e.index)].first > dataRow)
            break;
    }
    return best;
}

// -1 stands for a data row, a plain list or a row out of range, so callers that must tell these
// apart check the range themselves.
int GridModel::nodeOf(int shownRow) const
{
    if (!isGrouped() || shownRow < 0 || shownRow >= int(entries_.size()))
        return -1;
    const Entry& e = entries_[size_t(shownRow)];
    return e.kind == GridRowKind::Data ? -1 : e.index;
}

// Data rows count as one level below the innermost group: 2 with two group columns, 0 in a plain
// list.
int GridModel::levelOf(int shownRow) const
{
    const int n = nodeOf(shownRow);
    return n >= 0 ? nodes_[size_t(n)].level : int(groupCols_.size());
}

bool GridModel::isExpanded(int shownRow) const
{
    const int n = nodeOf(shownRow);
    return n >= 0 && nodeExpanded(n);
}

void GridModel::setExpanded(int shownRow, bool on)
{
    const int n = nodeOf(shownRow);
    if (n < 0 || nodeExpanded(n) == on)
        return;
    // A reference into nodes_, which rebuild() clears, so it must not be used after that call.
    const QString& key = nodes_[size_t(n)].key;
    if (toggled_.contains(key))
        toggled_.remove(key);
    else
        toggled_.insert(key);
    rebuild();
}

// Records an exception for each present group only when the wanted state differs from the default.
// A group that first appears later therefore starts in the default state.
void GridModel::setAllExpanded(bool on)
{
    toggled_.clear();
    if (on != view_->expandDefault_)
        for (const Node& nd : nodes_)
            toggled_.insert(nd.key);
    rebuild();
}

// The row is hidden if a group at any level above it is collapsed, so each collapsed node whose
// range holds it is flipped. The rebuild waits until after the loop because it replaces the nodes
// being walked.
bool GridModel::revealDataRow(int dataRow)
{
    if (!isGrouped() || shownRowOf(dataRow) >= 0 || dataRow < 0)
        return false;
    bool changed = false;
    for (int i = 0; i < int(nodes_.size()); ++i) {
        const Node& nd = nodes_[size_t(i)];
        if (dataRow < nd.first || dataRow > nd.last)
            continue;
        if (!nodeExpanded(i)) {
            if (toggled_.contains(nd.key))
                toggled_.remove(nd.key);
            else
                toggled_.insert(nd.key);
            changed = true;
        }
    }
    if (changed)
        rebuild();
    return changed;
}

// For group rows and footers dataRow is the first row of the group, from which its values can be
// read; data() answers DataRowRole with -1 for the same rows. Only group rows get a text here, as
// a footer's text depends on the column.
GridRowRef GridModel::rowRef(int shownRow) const
{
    GridRowRef ref;
    const int n = nodeOf(shownRow);
    if (n < 0) {
        ref.dataRow = dataRowOf(shownRow);
        ref.level = int(groupCols_.size());
        return ref;
    }
    const Node& nd = nodes_[size_t(n)];
    ref.kind = entries_[size_t(shownRow)].kind;
    ref.level = nd.level;
    ref.dataRow = nd.first;
    if (ref.kind == GridRowKind::Group)
        ref.text = groupRowText(n);
    return ref;
}

// With expandAll the nodes are walked afresh into a local list, so the whole tree is returned
// while the expanded state on screen stays as it is. Otherwise the rows are those shown now.
QList<GridRowRef> GridModel::allRows(bool expandAll) const
{
    QList<GridRowRef> out;
    if (!ds_ || !ds_->isActive())
        return out;
    if (!isGrouped()) {
        out.reserve(ds_->recordCount());
        for (int r = 0; r < ds_->recordCount(); ++r)
            out.append({GridRowKind::Data, 0, r, {}});
        return out;
    }
    std::vector<Entry> walk;
    if (expandAll) {
        for (int i = 0; i < int(nodes_.size()); i = nodes_[size_t(i)].end)
            flatten(i, true, walk);
    } else {
        walk = entries_;
    }
    out.reserve(int(walk.size()));
    for (const Entry& e : walk) {
        GridRowRef ref;
        ref.kind = e.kind;
        if (e.kind == GridRowKind::Data) {
            ref.dataRow = e.index;
            ref.level = int(groupCols_.size());
        } else {
            ref.level = nodes_[size_t(e.index)].level;
            ref.dataRow = nodes_[size_t(e.index)].first;
            if (e.kind == GridRowKind::Group)
                ref.text = groupRowText(e.index);
        }
        out.append(ref);
    }
    return out;
}

// ---------------------------------------------------------------- summaries and texts

QVariant GridModel::summarize(int field, SummaryKind kind, int first, int last) const
{
    if (!ds_ || field < 0)
        return {};
    const db::RowSet& rs = ds_->rows();
    const auto& vis = ds_->visibleRows();
    double total = 0;
    int n = 0;
    QVariant best;
    for (int r = first; r <= last; ++r) {
        const int s = vis[size_t(r)];
        switch (kind) {
        case SummaryKind::Count:
            n += rs.isNull(s, field) ? 0 : 1;
            break;
        case SummaryKind::Sum:
        case SummaryKind::Average:
            // n counts only what was added, so NULLs and texts that are no number do not pull an
            // average down: 10, "abc", NULL and 20 give 30 / 2 = 15. Numbers kept as text do take
            // part.
            switch (rs.kind(s, field)) {
            case db::RowSet::Kind::Int:
            case db::RowSet::Kind::Float:
                total += rs.toFloat(s, field);
                ++n;
                break;
            case db::RowSet::Kind::Text: {
                if (const std::optional<double> d = db::parseNumber(rs.text(s, field)))
                    total += *d, ++n;
                break;
            }
            default:
                break;
            }
            break;
        case SummaryKind::Min:
        case SummaryKind::Max: {
            if (rs.isNull(s, field))
                break;
            const QVariant v = rs.value(s, field);
            const auto c = QVariant::compare(v, best);
            // The first value that is not NULL is taken whatever the comparison says, as there is
            // nothing yet to compare it with.
            if (!best.isValid() || (kind == SummaryKind::Min ? c == QPartialOrdering::Less : c == QPartialOrdering::Greater))
                best = v;
            break;
        }
        case SummaryKind::None:
            return {};
        }
    }
    switch (kind) {
    case SummaryKind::Count:
        return n;
    case SummaryKind::Sum:
        return n ? QVariant(total) : QVariant();
    case SummaryKind::Average:
        return n ? QVariant(total / n) : QVariant();
    default:
        return best;
    }
}

QString GridModel::formatSummary(const QVariant& v, SummaryKind kind, const QString& format)
{
    if (kind == SummaryKind::None)
        return {};
    QVariant value = v;
    // A sum beyond the range of numbers is no total: shown as none rather than "inf".
    if (value.typeId() == QMetaType::Double && !std::isfinite(value.toDouble()))
        return {};
    // An empty sum or count still shows its number, as a total row reads best.
    if (!value.isValid() && (kind == SummaryKind::Sum || kind == SummaryKind::Count))
        value = 0.0;
    if (!value.isValid())
        return {};
    // Count, sum and average are numbers and use the number format; a minimum or maximum may be a
    // date or a text, so it goes through the general one. An average without values has already
    // returned as blank above.
    if (format.isEmpty())
        return report::displayText(value);
    if (kind == SummaryKind::Count || kind == SummaryKind::Sum || kind == SummaryKind::Average)
        return report::formatNumber(value.toDouble(), format);
    return report::formatValue(value, format);
}

// dataRow is a data row, not a shown row. A NULL, an unknown field or a row out of range gives
// blank text. The column's own format comes first, then the default date format for date editors;
// without either, text fields show the data set's text as it is.
QString GridModel::cellText(int dataRow, const GridColumn* c) const
{
    const int f = fieldOf(c);
    if (f < 0 || dataRow < 0 || dataRow >= ds_->recordCount() || ds_->isNull(dataRow, f))
        return {};
    if (c->editor() == EditorKind::CheckBox) {
        const QVariant v = ds_->value(dataRow, f);
        return v.toBool() ? QStringLiteral("√") : QString();
    }
    const QVariant v = ds_->value(dataRow, f);
    const db::FieldType t = ds_->fieldDef(f).type;
    QString fmt = c->displayFormat();
    if (fmt.isEmpty() && c->editor() == EditorKind::Date)
        fmt = QString::fromLatin1(kDateFormat);
    if (fmt.isEmpty())
        return t == db::FieldType::Text ? ds_->text(dataRow, f) : report::displayText(v);
    return report::formatValue(v, fmt);
}

// Builds caption, value and summaries, such as "Dept : Sales (3, 120)" for parts "3" and "120".
// The value comes from the group's first row, which speaks for the rest because the rows compare
// equal in that column.
QString GridModel::groupRowText(int node) const
{
    const Node& nd = nodes_[size_t(node)];
    const GridColumn* gc = groupColumns_[size_t(nd.level)];
    QString text = gc->caption().trimmed() + QStringLiteral(" : ") + cellText(nd.first, gc);
    QStringList parts;
    bool linked = false;
    for (const GridSummaryGroup& g : view_->summaryGroups_) {
        if (!g.links.contains(const_cast<GridColumn*>(gc)))
            continue;
        // A summary group linked to this column replaces the columns' own group summaries
        // altogether, even when none of its items is meant for the group row.
        linked = true;
        for (const GridSummaryItem& it : g.items) {
            if (it.position != GridSummaryItem::Position::GroupRow || !it.column)
                continue;
            const QVariant v = summarize(fieldOf(it.column), it.kind, nd.first, nd.last);
            parts << formatSummary(v, it.kind, it.format);
        }
    }
    if (!linked) {
        for (const GridColumn* c : view_->columns_) {
            if (c->groupKind() == SummaryKind::None)
                continue;
            const QVariant v = summarize(fieldOf(c), c->groupKind(), nd.first, nd.last);
            parts << formatSummary(v, c->groupKind(), c->groupFormat());
        }
    }
    if (!parts.isEmpty())
        text += QStringLiteral(" (") + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
    return text;
}

// Here the column's own footer setting wins, and the linked summary groups are asked only when it
// has none: the opposite order to groupRowText(). The first item that fits the column is used.
QString GridModel::groupFooterText(int node, const GridColumn* c) const
{
    const Node& nd = nodes_[size_t(node)];
    if (c->groupFooterKind() != SummaryKind::None)
        return formatSummary(summarize(fieldOf(c), c->groupFooterKind(), nd.first, nd.last), c->groupFooterKind(),
                             c->groupFooterFormat());
    const GridColumn* gc = groupColumns_[size_t(nd.level)];
    for (const GridSummaryGroup& g : view_->summaryGroups_) {
        if (!g.links.contains(const_cast<GridColumn*>(gc)))
            continue;
        for (const GridSummaryItem& it : g.items)
            if (it.position == GridSummaryItem::Position::GroupFooter && it.column == c)
                return formatSummary(summarize(fieldOf(c), it.kind, nd.first, nd.last), it.kind, it.format);
    }
    return {};
}

// ---------------------------------------------------------------- Qt model

int GridModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !ds_ || !ds_->isActive())
        return 0;
    return isGrouped() ? int(entries_.size()) : ds_->recordCount();
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : view_->columnCount();
}

// Looks from the most specific style to the most general: cell rule, row rule, column style, view
// style. Each role is resolved by itself, so a cell rule that sets only a background still lets
// the font come from the row rule. Both rules receive the data row.
QVariant GridModel::styleData(int dataRow, const GridColumn* c, int role) const
{
    if (c->cellStyleRule()) {
        const QString name = c->cellStyleRule()(dataRow);
        if (!name.isEmpty()) {
            const QVariant v = styles()[name].data(role);
            if (v.isValid())
                return v;
        }
    }
    if (view_->rowStyleRule_) {
        const QString name = view_->rowStyleRule_(dataRow);
        if (!name.isEmpty()) {
            const QVariant v = styles()[name].data(role);
            if (v.isValid())
                return v;
        }
    }
    if (!c->styleName().isEmpty()) {
        const QVariant v = styles()[c->styleName()].data(role);
        if (v.isValid())
            return v;
    }
    if (!view_->contentStyle_.isEmpty())
        return styles()[view_->contentStyle_].data(role);
    return {};
}

QVariant GridModel::dataRowData(int dataRow, int col, int role) const
{
    const GridColumn* c = view_->column(col);
    switch (role) {
    case Qt::DisplayRole:
        // A check box cell has no text; its state reaches the view through CheckStateRole. Other
        // editors return nothing for that role, which keeps Qt from drawing a box in their cells.
        return c->editor() == EditorKind::CheckBox ? QVariant() : QVariant(cellText(dataRow, c));
    case Qt::EditRole: {
        const int f = fieldOf(c);
        return f < 0 ? QVariant() : ds_->value(dataRow, f);
    }
    case Qt::CheckStateRole: {
        if (c->editor() != EditorKind::CheckBox)
            return {};
        const int f = fieldOf(c);
        // toBool() reads the RowSet directly, so it needs the stored row, while the data set's own
        // calls take the data row.
        const bool on = f >= 0 && !ds_->isNull(dataRow, f) && ds_->rows().toBool(ds_->storedRow(dataRow), f);
        return on ? Qt::Checked : Qt::Unchecked;
    }
    case Qt::TextAlignmentRole: {
        if (c->alignment())
            return int(c->alignment());
        if (c->editor() == EditorKind::CheckBox)
            return int(Qt::AlignCenter);
        const int f = fieldOf(c);
        if (f >= 0 && isNumberField(ds_->fieldDef(f).type))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
    case Qt::FontRole:
        return styleData(dataRow, c, role);
    case DataRowRole:
        return dataRow;
    default:
        return {};
    }
}

// The three roles about the row itself are answered for group rows and data rows alike, before the
// two part ways. A group row's text is given in column 0 only; a footer has a text per column.
QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !ds_ || index.column() >= columnCount())
        return {};
    const int shown = index.row();
    if (role == RowKindRole)
        return int(kind(shown));
    if (role == LevelRole)
        return levelOf(shown);
    if (role == ExpandedRole)
        return isExpanded(shown);
    const int node = nodeOf(shown);
    if (node < 0)
        return dataRowData(dataRowOf(shown), index.column(), role);
    const GridColumn* c = view_->column(index.column());
    const bool footer = entries_[size_t(shown)].kind == GridRowKind::GroupFooter;
    switch (role) {
    case Qt::DisplayRole:
        if (footer)
            return groupFooterText(node, c);
        return index.column() == 0 ? QVariant(groupRowText(node)) : QVariant();
    case Qt::BackgroundRole:
        return QBrush(footer ? kFooterRowColor : kGroupRowColor);
    case Qt::TextAlignmentRole:
        return footer ? int(Qt::AlignRight | Qt::AlignVCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
    case DataRowRole:
        return -1;
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    const GridColumn* c = view_->column(section);
    if (!c)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return c->caption();
    case Qt::TextAlignmentRole:
        return int(c->headerAlignment());
    case Qt::FontRole:
    case Qt::ForegroundRole:
    case Qt::BackgroundRole:
        return view_->headerStyle_.isEmpty() ? QVariant() : styles()[view_->headerStyle_].data(role);
    default:
        return {};
    }
}

// Check box cells are made checkable, not editable, so a click arrives in setData() with
// CheckStateRole and no editor opens. Group rows and footers can be selected but never edited.
Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (kind(index.row()) != GridRowKind::Data)
        return f;
    const GridColumn* c = view_->column(index.column());
    if (c->editor() == EditorKind::CheckBox)
        return view_->canEdit(c) ? f | Qt::ItemIsUserCheckable : f;
    if (view_->canEdit(c))
        f |= Qt::ItemIsEditable;
    return f;
}

// Converts the value to what the field takes, then moves to the row, edits and posts in one go.
// Every refusal happens before the data set is touched. dataChanged is not emitted here; the
// rowChanged connection does that.
bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || !ds_ || (role != Qt::EditRole && role != Qt::CheckStateRole))
        return false;
    const int dataRow = dataRowOf(index.row());
    GridColumn* c = view_->column(index.column());
    const int f = fieldOf(c);
    if (dataRow < 0 || f < 0 || !view_->canEdit(c))
        return false;
    QVariant v = value;
    if (role == Qt::CheckStateRole)
        v = value.toInt() == Qt::Checked;
    else if (c->editor() == EditorKind::Number && v.typeId() == QMetaType::QString) {
        // An emptied number cell is NULL (the screen decides whether that means 0); text that
        // is no number is refused with a word to the operator, never dropped in silence.
        const QString text = v.toString().trimmed();
        if (text.isEmpty()) {
            v = QVariant();
        } else {
            // The number edits' rule: what they take, a number cell takes.
            const std::optional<double> d = readNumber(text);
            if (!d) {
                showMessage(notANumberMessage(text));
                return false;
            }
            v = *d;
            // A count is whole: "2.5" is refused, never rounded to 3.
            if (ds_->fieldDef(f).type == db::FieldType::Integer) {
                if (*d != std::trunc(*d)) {
                    showMessage(QStringLiteral("“%1”不是有效的整数！").arg(text));
                    return false;
                }
                // Checked before the cast, since converting a double outside the target's range is
                // undefined in C++. 2147483648 is refused, being one above the largest 32-bit int.
                if (*d < std::numeric_limits<int>::min() || *d > std::numeric_limits<int>::max()) {
                    showMessage(QStringLiteral("“%1”超出整数的范围！").arg(text));
                    return false;
                }
                v = qint64(*d);
            }
        }
    }
    const bool ok = guard([&] {
        // A failed edit or post must not leave the data set in edit mode, so it is cancelled
        // first. The exception is then thrown on for guard() to deal with, and its result decides
        // what the view is told.
        try {
            if (ds_->recNo() != dataRow)
                ds_->moveTo(dataRow);
            ds_->edit();
            ds_->field(f).setValue(v);
            ds_->post();
        } catch (...) {
            if (ds_->isEditing())
                ds_->cancel();
            throw;
        }
    });
    // The record number is read again after the post instead of reusing dataRow, so listeners get
    // the record the data set stands on now.
    if (ok)
        emit view_->editCommitted(c, ds_->recNo());
    return ok;
}

}  // namespace ui
