/*
 * Ties a Qt table, its header, a footer and a group box to a data set through a grid model. The
 * column list holds order, width, sort and group state; changes to it reach the data set as a sort
 * and the table through a model reset, after which widths, hidden sections, spans and the current
 * cell are put back. The cursor is kept in step both ways between data set and table, and syncing_
 * stops one side from echoing the other. In the same way resizing_ separates header changes made
 * by code from those made by the user.
 */
#include "platform/ui/grid/Grid.h"

#include "platform/data/DataSet.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Styles.h"
#include "platform/ui/grid/GridModel.h"
#include "platform/ui/grid/GridParts.h"

#include <QApplication>
#include <QMenu>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace ui {

namespace {

db::SummaryKind toDb(SummaryKind k)
{
    // None has no counterpart here and would end up as Sum, so a caller has to rule it out first,
    // as footerValue does.
    switch (k) {
    case SummaryKind::Count:
        return db::SummaryKind::Count;
    case SummaryKind::Average:
        return db::SummaryKind::Average;
    case SummaryKind::Min:
        return db::SummaryKind::Min;
    case SummaryKind::Max:
        return db::SummaryKind::Max;
    default:
        return db::SummaryKind::Sum;
    }
}

}  // namespace

GridTableView::GridTableView(QWidget* parent) : QWidget(parent)
{
    // The parts belong to this widget through their Qt parents and are deleted only after the
    // destructor body has run, which is why the destructor can still use the model.
    model_ = new GridModel(this);
    table_ = new GridTable(this);
    header_ = new GridHeader(this);
    footer_ = new GridFooter(this);
    groupBox_ = new GridGroupBox(this);

    table_->setHorizontalHeader(header_);
    table_->setModel(model_);
    table_->setItemDelegate(new GridDelegate(this));
    table_->setFont(styleBaseFont());
    table_->setWordWrap(false);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(QFontMetrics(styleBaseFont()).height() + 8);
    table_->verticalHeader()->setFixedWidth(14);
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setSelectionBehavior(QAbstractItemView::SelectItems);
    table_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    header_->setFont(styleBaseFont());
    footer_->setFont(styleBaseFont());
    footer_->hide();
    groupBox_->hide();

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(groupBox_);
    lay->addWidget(table_, 1);
    lay->addWidget(footer_);

    connect(model_, &QAbstractItemModel::modelReset, this, &GridTableView::afterModelReset);
    // Rows that appear or vanish shift the row numbers that spans are tied to, so the spans are
    // worked out anew.
    connect(model_, &GridModel::shownRowsChanged, this, &GridTableView::updateSpans);
    connect(model_, &GridModel::summariesChanged, this, &GridTableView::footerChanged);
    connect(header_, &QHeaderView::sectionClicked, this,
            [this](int logical) { onHeaderClicked(logical, QApplication::keyboardModifiers()); });
    connect(header_, &QHeaderView::sectionMoved, this, &GridTableView::onSectionMoved);
    connect(header_, &QHeaderView::sectionResized, this, &GridTableView::onSectionResized);
    connect(header_, &QHeaderView::geometriesChanged, footer_, qOverload<>(&QWidget::update));
    connect(table_->horizontalScrollBar(), &QScrollBar::valueChanged, footer_, qOverload<>(&QWidget::update));
    connect(header_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // Where no column lies under the mouse, the menu leaves out the entries that act on one.
        // popup() returns at once, so the menu has to delete itself when it closes.
        QMenu* m = createHeaderMenu(column(header_->logicalIndexAt(pos)), this);
        m->setAttribute(Qt::WA_DeleteOnClose);
        m->popup(header_->mapToGlobal(pos));
    });
    connect(table_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (!index.isValid())
            return;
        const int row = index.row();
        if (model_->kind(row) == GridRowKind::Group) {
            // After the view's own handling: expanding rebuilds the rows.
            QMetaObject::invokeMethod(this, [this, row] { setExpanded(row, !isExpanded(row)); }, Qt::QueuedConnection);
            return;
        }
        const int dataRow = model_->dataRowOf(row);
        if (dataRow < 0)
            return;
        emit cellDoubleClicked(dataRow, column(index.column()));
        emit rowDoubleClicked(dataRow);
    });
    setColumnsMovable(true);
}

GridTableView::~GridTableView()
{
    // Stop listening before the columns go.
    model_->setDataSet(nullptr);
}

QTableView* GridTableView::table() const { return table_; }

// ---------------------------------------------------------------- data

void GridTableView::setDataSet(db::DataSet* ds)
{
    if (ds_ == ds)
        return;
    for (const auto& c : dsConnections_)
        disconnect(c);
    dsConnections_.clear();
    ds_ = ds;
    if (ds_) {
        dsConnections_ << connect(ds_, &db::DataSet::currentChanged, this, &GridTableView::onDataCurrentChanged);
        // The row under the cursor before a reload or sort: announcing it again is no move.
        dsConnections_ << connect(ds_, &db::DataSet::aboutToReset, this, [this] { noteCursor(); });
        // The data set is already being destroyed here, so it is only forgotten and not called.
        // ds_ is cleared first, so that the model's reset finds no data set in this view.
        dsConnections_ << connect(ds_, &QObject::destroyed, this, [this] {
            ds_ = nullptr;
            dsConnections_.clear();
            model_->setDataSet(nullptr);
        });
    }
    noteCursor();
    model_->setDataSet(ds_);
    // Sorting and grouping belong to the columns and outlive a data set, so a new one is sorted by
    // them straight away.
    if (ds_ && (!groupedColumns().isEmpty() || !sortedColumns().isEmpty()))
        applySort();
}

// ---------------------------------------------------------------- columns

GridColumn* GridTableView::addColumn(const ColumnSpec& spec)
{
    auto* c = new GridColumn(this, spec);
    columns_.append(c);
    model_->rebuild();
    return c;
}

void GridTableView::addColumns(const QList<ColumnSpec>& specs)
{
    for (const ColumnSpec& s : specs)
        columns_.append(new GridColumn(this, s));
    model_->rebuild();
}

void GridTableView::removeColumn(GridColumn* c)
{
    if (!columns_.contains(c))
        return;
    // Read now because the column is gone by the time the sort is applied.
    const bool resort = c->groupIndex_ >= 0 || c->sortOrder_ != SortOrder::None;
    columns_.removeOne(c);
    // Summary groups keep bare pointers to columns, so links and items naming this one must go
    // before the delete.
    for (GridSummaryGroup& g : summaryGroups_) {
        g.links.removeAll(c);
        g.items.removeIf([c](const GridSummaryItem& it) { return it.column == c; });
    }
    delete c;
    renumberGroups();
    renumberSort();
    if (resort)
        applySort();
    model_->rebuild();
}

void GridTableView::clearColumns()
{
    const bool resort = !groupedColumns().isEmpty() || !sortedColumns().isEmpty();
    qDeleteAll(columns_);
    columns_.clear();
    for (GridSummaryGroup& g : summaryGroups_) {
        g.links.clear();
        g.items.clear();
    }
    if (resort)
        applySort();
    model_->rebuild();
}

GridColumn* GridTableView::columnByName(const QString& name) const
{
    for (GridColumn* c : columns_)
        if (c->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

GridColumn* GridTableView::columnByField(const QString& field) const
{
    // Spaces around either name and letter case do not count; if several columns show the same
    // field, the first in order wins.
    for (GridColumn* c : columns_)
        if (c->fieldName().trimmed().compare(field.trimmed(), Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

void GridTableView::moveColumn(GridColumn* c, int newIndex)
{
    const int from = columns_.indexOf(c);
    newIndex = std::clamp(newIndex, 0, int(columns_.size()) - 1);
    if (from < 0 || from == newIndex)
        return;
    // The focused column is kept as a pointer because the move changes indexes; the rebuild resets
    // the table's current cell, so the focus is set again afterwards.
    GridColumn* focused = focusedColumn();
    columns_.move(from, newIndex);
    model_->rebuild();
    setFocusedColumn(focused);
    emit layoutChanged();
}

void GridTableView::setColumnOrder(const QList<GridColumn*>& order)
{
    // Columns the caller leaves out keep their present order behind the named ones, so none is
    // lost: with A, B, C, D and the order C, A the result is C, A, B, D. Repeats and foreign
    // pointers are dropped.
    QList<GridColumn*> next;
    for (GridColumn* c : order)
        if (columns_.contains(c) && !next.contains(c))
            next.append(c);
    for (GridColumn* c : columns_)
        if (!next.contains(c))
            next.append(c);
    if (next == columns_)
        return;
    GridColumn* focused = focusedColumn();
    columns_ = next;
    model_->rebuild();
    setFocusedColumn(focused);
    emit layoutChanged();
}

void GridTableView::columnChanged(GridColumn* c, bool structure)
{
    Q_UNUSED(c);
    if (structure) {
        syncColumns();
        updateSpans();
    } else {
        emit model_->headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount() - 1));
        table_->viewport()->update();
    }
    footerChanged();
}

// ---------------------------------------------------------------- bands

int GridTableView::addBand(const GridBand& band)
{
    bands_.append(band);
    syncColumns();
    // The returned index is what a column's band number refers to; moveBand renumbers both, so a
    // stored index can go stale.
    return int(bands_.size()) - 1;
}

void GridTableView::addBands(const QList<GridBand>& bands)
{
    bands_.append(bands);
    syncColumns();
}

void GridTableView::setBandVisible(int i, bool on)
{
    if (i < 0 || i >= bands_.size())
        return;
    bands_[i].visible = on;
    syncColumns();
    updateSpans();
}

void GridTableView::moveBand(int from, int to)
{
    if (from < 0 || from >= bands_.size() || to < 0 || to >= bands_.size() || from == to)
        return;
    bands_.move(from, to);
    // Band numbers of the columns follow the move; columns regroup by band, keeping their order.
    QList<int> map(bands_.size());
    for (int i = 0; i < map.size(); ++i)
        map[i] = i;
    map.move(from, to);  // map[newIndex] = oldIndex
    // The inverse of map, from old number to new. Moving band 0 of three to place 2 gives map 1,
    // 2, 0 and newOf 2, 0, 1, so columns of band 0 now carry 2.
    QList<int> newOf(bands_.size());
    for (int n = 0; n < map.size(); ++n)
        newOf[map[n]] = n;
    for (GridColumn* c : columns_)
        if (c->spec_.band >= 0 && c->spec_.band < newOf.size())
            c->spec_.band = newOf[c->spec_.band];
    std::stable_sort(columns_.begin(), columns_.end(),
                     [](const GridColumn* a, const GridColumn* b) { return a->band() < b->band(); });
    model_->rebuild();
    emit layoutChanged();
}

// ---------------------------------------------------------------- options

void GridTableView::setEditable(bool on)
{
    editable_ = on;
    if (!on && table_->isEditing())
        commitPendingEdit();
    table_->setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                     | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
                               : QAbstractItemView::NoEditTriggers);
    table_->viewport()->update();
}

bool GridTableView::canEdit(const GridColumn* c) const
{
    return editable_ && c && c->isEditable() && c->isFocusable();
}

void GridTableView::setRowSelect(bool on)
{
    rowSelect_ = on;
    table_->setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    table_->setTabKeyNavigation(!on);
}

void GridTableView::setMultiSelect(bool on)
{
    multiSelect_ = on;
    table_->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void GridTableView::setRowIndicator(bool on) { table_->verticalHeader()->setVisible(on); }

void GridTableView::setShowFooter(bool on)
{
    showFooter_ = on;
    footer_->setVisible(on);
}

void GridTableView::setGroupFooters(bool on)
{
    groupFooters_ = on;
    model_->rebuild();
}

void GridTableView::setShowGroupBox(bool on) { groupBox_->setVisible(on); }

bool GridTableView::showGroupBox() const { return !groupBox_->isHidden(); }

void GridTableView::setColumnsMovable(bool on) { header_->setSectionsMovable(on); }

void GridTableView::setContentStyle(const QString& name)
{
    contentStyle_ = name;
    table_->viewport()->update();
}

void GridTableView::setHeaderStyle(const QString& name)
{
    headerStyle_ = name;
    const Style& st = styles()[name];
    if (st.hasFont)
        header_->setFont(st.font());
    emit model_->headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount() - 1));
}

void GridTableView::setSelectionStyle(const QString& name)
{
    selectionStyle_ = name;
    const Style& st = styles()[name];
    QPalette pal = table_->palette();
    if (st.background.isValid()) {
        // Both colour groups are set so that the selection keeps its colour when the focus is
        // elsewhere; parts the style does not set keep the palette's present colours.
        pal.setColor(QPalette::Active, QPalette::Highlight, st.background);
        pal.setColor(QPalette::Inactive, QPalette::Highlight, st.background);
    }
    if (st.foreground().isValid()) {
        pal.setColor(QPalette::Active, QPalette::HighlightedText, st.foreground());
        pal.setColor(QPalette::Inactive, QPalette::HighlightedText, st.foreground());
    }
    table_->setPalette(pal);
}

void GridTableView::setRowStyleRule(std::function<QString(int)> rule)
{
    rowStyleRule_ = std::move(rule);
    table_->viewport()->update();
}

// ---------------------------------------------------------------- focus

int GridTableView::focusedRow() const
{
    const QModelIndex cur = table_->currentIndex();
    return cur.isValid() ? model_->dataRowOf(cur.row()) : -1;
}

void GridTableView::setFocusedRow(int dataRow)
{
    if (!ds_ || dataRow < 0 || dataRow >= ds_->recordCount())
        return;
    // Opened first, as a record in a collapsed group has no shown row to focus. If the data set
    // already stands on the record there is no move to react to, so the handler is called
    // directly.
    ensureDataRowShown(dataRow);
    if (ds_->recNo() != dataRow)
        ds_->moveTo(dataRow);
    else
        onDataCurrentChanged(dataRow);
}

GridColumn* GridTableView::focusedColumn() const
{
    const QModelIndex cur = table_->currentIndex();
    return cur.isValid() ? column(cur.column()) : nullptr;
}

void GridTableView::setFocusedColumn(GridColumn* c)
{
    if (!c)
        return;
    const QModelIndex cur = table_->currentIndex();
    const int row = cur.isValid() ? cur.row() : (model_->rowCount() > 0 ? 0 : -1);
    if (row < 0)
        return;
    table_->setCurrentIndex(model_->index(row, c->index()));
}

bool GridTableView::commitPendingEdit()
{
    // Cleared before and after, so the result tells only of a refusal raised while this editor
    // commits. With no open editor the answer is true.
    commitFailed_ = false;
    if (table_->isEditing())
        if (QWidget* editor = table_->indexWidget(table_->currentIndex()))
            table_->commitEditor(editor);
    const bool ok = !commitFailed_;
    commitFailed_ = false;
    return ok;
}

void GridTableView::editFocusedCell()
{
    const QModelIndex cur = table_->currentIndex();
    if (cur.isValid() && (cur.flags() & Qt::ItemIsEditable))
        table_->edit(cur);
}

QWidget* GridTableView::activeEditor() const
{
    if (!table_->isEditing())
        return nullptr;
    return table_->indexWidget(table_->currentIndex());
}

void GridTableView::ensureDataRowShown(int dataRow) { model_->revealDataRow(dataRow); }

void GridTableView::onDataCurrentChanged(int row)
{
    if (!syncing_ && ds_ && row >= 0 && row < ds_->recordCount()) {
        // A cursor that moves into a collapsed group opens it; one the data set only
        // announces again after a reload or a sort leaves the groups as they are.
        const int stored = ds_->storedRow(row);
        // Stored rows are compared because positions change with sorting: a record with stored row
        // 7 that goes from position 2 to 5 still counts as the same, so no group is opened for it.
        placeCurrent(row, stored != lastStoredRow_);
        lastStoredRow_ = stored;
    }
    // Sent even when the placing was skipped, so a move that began in the table is announced as
    // well.
    emit focusedRowChanged(row);
}

void GridTableView::noteCursor()
{
    // An inactive or empty set is noted as -1, which matches no stored row, so the next cursor
    // announcement counts as a move.
    const int r = ds_ && ds_->isActive() ? ds_->recNo() : -1;
    lastStoredRow_ = r >= 0 && r < ds_->recordCount() ? ds_->storedRow(r) : -1;
}

void GridTableView::placeCurrent(int row, bool reveal)
{
    // Mid-reset the rows are stale; the end of the reset places the current row.
    if (!ds_ || row < 0 || row >= ds_->recordCount() || model_->isResetting())
        return;
    // While this is set, onViewCurrentChanged ignores the table's report of its new current cell
    // and does not move the data set.
    syncing_ = true;
    int shown = model_->shownRowOf(row);
    // Three tries: the record's own row, then the same after opening its groups if allowed, and
    // last a row near it. In the last case the table's current row differs from the record the
    // data set stands on, and syncing_ keeps the data set where it is.
    if (shown < 0 && reveal && model_->revealDataRow(row))
        shown = model_->shownRowOf(row);
    if (shown < 0)
        shown = model_->shownRowNear(row);
    if (shown >= 0) {
        const QModelIndex cur = table_->currentIndex();
        int col = cur.isValid() ? cur.column() : -1;
        if (col < 0 || table_->isColumnHidden(col)) {
            col = 0;
            for (int c = 0; c < columnCount(); ++c)
                if (!table_->isColumnHidden(c)) {
                    col = c;
                    break;
                }
        }
        const QModelIndex idx = model_->index(shown, col);
        if (idx.isValid() && idx != cur) {
            QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
            if (rowSelect_)
                flags |= QItemSelectionModel::Rows;
            table_->selectionModel()->setCurrentIndex(idx, flags);
        }
        if (idx.isValid())
            table_->scrollTo(idx);
    }
    syncing_ = false;
}

void GridTableView::onViewCurrentChanged(int shownRow, int)
{
    if (syncing_ || !ds_)
        return;
    const int dataRow = model_->dataRowOf(shownRow);
    if (dataRow < 0 || ds_->recNo() == dataRow)
        return;
    // syncing_ makes onDataCurrentChanged skip both the placing and its note of the row, so the
    // row is noted here; focusedRowChanged is still sent.
    lastStoredRow_ = ds_->storedRow(dataRow);
    syncing_ = true;
    guard([&] { ds_->moveTo(dataRow); });
    syncing_ = false;
}

// ---------------------------------------------------------------- sorting and grouping

QList<GridColumn*> GridTableView::sortedColumns() const
{
    // Grouped columns are left out because they sort through their group level; stable_sort keeps
    // the column order for equal indexes.
    QList<GridColumn*> out;
    for (GridColumn* c : columns_)
        if (c->sortOrder_ != SortOrder::None && c->groupIndex_ < 0)
            out.append(c);
    std::stable_sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->sortIndex_ < b->sortIndex_; });
    return out;
}

QList<GridColumn*> GridTableView::groupedColumns() const
{
    QList<GridColumn*> out;
    for (GridColumn* c : columns_)
        if (c->groupIndex_ >= 0)
            out.append(c);
    std::stable_sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->groupIndex_ < b->groupIndex_; });
    return out;
}

void GridTableView::renumberSort()
{
    // Closes gaps and settles the INT_MAX that sortBy gives a new last key: indexes 0, 1, INT_MAX
    // become 0, 1, 2.
    const QList<GridColumn*> list = sortedColumns();
    for (int i = 0; i < list.size(); ++i)
        list[i]->sortIndex_ = i;
    for (GridColumn* c : columns_)
        if (c->sortOrder_ == SortOrder::None)
            c->sortIndex_ = -1;
}

void GridTableView::renumberGroups()
{
    // Levels stay without gaps: after level 1 of 0, 1, 2 is removed, 0 and 2 become 0 and 1.
    const QList<GridColumn*> list = groupedColumns();
    for (int i = 0; i < list.size(); ++i)
        list[i]->groupIndex_ = i;
}

void GridTableView::applySort()
{
    // Group fields come first, so that records of one group lie next to each other; sort fields
    // order them within it. Grouping by A ascending and sorting by B descending gives fields A, B
    // and desc false, true. Empty and repeated fields are skipped, and so are fields an active
    // data set does not have.
    QStringList fields;
    QList<bool> desc;
    auto add = [&](const GridColumn* c) {
        const QString f = c->fieldName().trimmed();
        if (f.isEmpty() || fields.contains(f, Qt::CaseInsensitive) || (ds_ && ds_->isActive() && !ds_->hasField(f)))
            return;
        fields << f;
        desc << (c->sortOrder_ == SortOrder::Descending);
    };
    for (const GridColumn* c : groupedColumns())
        add(c);
    for (const GridColumn* c : sortedColumns())
        add(c);
    // The header indicator marks one column, so it shows the first sort key; grouped columns do
    // not count.
    const GridColumn* first = sortedColumns().value(0);
    header_->setSortIndicatorShown(first != nullptr);
    if (first)
        header_->setSortIndicator(first->index(), first->sortOrder_ == SortOrder::Descending ? Qt::DescendingOrder
                                                                                            : Qt::AscendingOrder);
    if (ds_ && ds_->isActive() && !ds_->controlsDisabled())
        guard([&] { ds_->setSort(fields, desc); });  // its reset rebuilds the rows
    else {
        // An inactive data set or one with its controls disabled is told the sort too, but the
        // rows are rebuilt here without relying on its reset.
        if (ds_)
            guard([&] { ds_->setSort(fields, desc); });
        model_->rebuild();
    }
}

void GridTableView::sortBy(GridColumn* c, SortOrder o, bool add)
{
    if (!c || !columns_.contains(c))
        return;
    // Without add this becomes the only sort key; grouped columns keep their order, as the
    // grouping needs it.
    if (!add)
        for (GridColumn* other : columns_)
            if (other != c && other->groupIndex_ < 0) {
                other->sortOrder_ = SortOrder::None;
                other->sortIndex_ = -1;
            }
    if (o == SortOrder::None) {
        // A grouped column cannot go without an order, so it goes back to ascending.
        c->sortOrder_ = c->groupIndex_ >= 0 ? SortOrder::Ascending : SortOrder::None;
        c->sortIndex_ = -1;
    } else {
        // A key that is new goes last through INT_MAX, while a column that is already a key keeps
        // its place and only changes direction.
        if (c->sortOrder_ == SortOrder::None || c->sortIndex_ < 0)
            c->sortIndex_ = add ? INT_MAX : -1;
        c->sortOrder_ = o;
    }
    renumberSort();
    applySort();
    emit layoutChanged();
}

void GridTableView::clearSort()
{
    for (GridColumn* c : columns_)
        if (c->groupIndex_ < 0) {
            c->sortOrder_ = SortOrder::None;
            c->sortIndex_ = -1;
        }
    applySort();
    emit layoutChanged();
}

void GridTableView::groupBy(GridColumn* c, int level)
{
    if (!c || !columns_.contains(c))
        return;
    // The column is taken out before the level is checked, so regrouping works: with A, B grouped,
    // moving A to level 2 finds only B left, the level becomes 1 and the result is B, A. A
    // negative level also means last.
    QList<GridColumn*> list = groupedColumns();
    list.removeOne(c);
    if (level < 0 || level > list.size())
        level = int(list.size());
    list.insert(level, c);
    for (int i = 0; i < list.size(); ++i)
        list[i]->groupIndex_ = i;
    if (c->sortOrder_ == SortOrder::None)
        c->sortOrder_ = SortOrder::Ascending;
    // A grouped column is no longer a sort key of its own, so its index goes and renumberSort
    // closes the gap.
    c->sortIndex_ = -1;
    renumberSort();
    applySort();
    syncColumns();
    groupBox_->updateGeometry();
    groupBox_->update();
    emit layoutChanged();
}

void GridTableView::ungroup(GridColumn* c)
{
    if (!c || c->groupIndex_ < 0)
        return;
    c->groupIndex_ = -1;
    c->sortOrder_ = SortOrder::None;
    renumberGroups();
    applySort();
    syncColumns();
    groupBox_->updateGeometry();
    groupBox_->update();
    emit layoutChanged();
}

void GridTableView::clearGrouping()
{
    for (GridColumn* c : columns_)
        if (c->groupIndex_ >= 0) {
            c->groupIndex_ = -1;
            c->sortOrder_ = SortOrder::None;
        }
    applySort();
    syncColumns();
    groupBox_->updateGeometry();
    groupBox_->update();
    emit layoutChanged();
}

void GridTableView::setSortAndGrouping(const QList<QPair<GridColumn*, SortOrder>>& groups,
                                       const QList<QPair<GridColumn*, SortOrder>>& sortKeys)
{
    // Everything is reset first, so the two lists describe the whole state. Unknown and repeated
    // columns are skipped without leaving gaps, and grouping wins: groups A with None and keys A,
    // B both descending give A level 0 ascending and B sort index 0.
    for (GridColumn* c : columns_) {
        c->groupIndex_ = -1;
        c->sortOrder_ = SortOrder::None;
        c->sortIndex_ = -1;
    }
    int level = 0;
    for (const auto& [c, o] : groups)
        if (columns_.contains(c) && c->groupIndex_ < 0) {
            c->groupIndex_ = level++;
            c->sortOrder_ = o == SortOrder::None ? SortOrder::Ascending : o;
        }
    int index = 0;
    for (const auto& [c, o] : sortKeys)
        if (columns_.contains(c) && c->groupIndex_ < 0 && c->sortOrder_ == SortOrder::None && o != SortOrder::None) {
            c->sortOrder_ = o;
            c->sortIndex_ = index++;
        }
    applySort();
    syncColumns();
    groupBox_->updateGeometry();
    groupBox_->update();
    emit layoutChanged();
}

void GridTableView::expandAll() { model_->setAllExpanded(true); }
void GridTableView::collapseAll() { model_->setAllExpanded(false); }
void GridTableView::setExpanded(int shownRow, bool on) { model_->setExpanded(shownRow, on); }
bool GridTableView::isExpanded(int shownRow) const { return model_->isExpanded(shownRow); }

// ---------------------------------------------------------------- summaries

int GridTableView::addSummaryGroup()
{
    summaryGroups_.append(GridSummaryGroup{});
    return int(summaryGroups_.size()) - 1;
}

// Metres and kilograms, or dollars and euros, make no total: false when the rows do not all
// carry one same unit. A row holding 0 adds nothing and needs none; a row without a value
// (an amount not known) refuses the total.
static bool footerUnitsAgree(const db::DataSet& ds, int f, const GridColumn* c)
{
    if (c->footerUnitField().isEmpty())
        return true;
    const int u = ds.indexOf(c->footerUnitField());
    if (u < 0)
        return false;
    QString unit;
    bool seen = false;
    for (int r = 0; r < ds.recordCount(); ++r) {
        // Rows with kg, then 0 without a unit, then kg agree; kg followed by m do not.
        if (!ds.isNull(r, f) && ds.value(r, f).toDouble() == 0)
            continue;
        const QString t = ds.text(r, u).trimmed();
        if (t.isEmpty() || (seen && t != unit))
            return false;
        unit = t;
        seen = true;
    }
    return true;
}

QVariant GridTableView::footerValue(const GridColumn* c) const
{
    if (!c || c->footerKind() == SummaryKind::None || !ds_ || !ds_->isActive())
        return {};
    const int f = ds_->indexOf(c->fieldName().trimmed());
    if (f < 0 || !footerUnitsAgree(*ds_, f, c))
        return {};
    return ds_->summary(f, toDb(c->footerKind()));
}

QString GridTableView::footerText(const GridColumn* c) const
{
    if (!c)
        return {};
    // Units that do not agree show no total rather than a 0.
    if (ds_ && ds_->isActive()) {
        const int f = ds_->indexOf(c->fieldName().trimmed());
        if (f >= 0 && !footerUnitsAgree(*ds_, f, c))
            return {};
    }
    return GridModel::formatSummary(footerValue(c), c->footerKind(), c->footerFormat());
}

void GridTableView::footerChanged() { footer_->invalidate(); }

// ---------------------------------------------------------------- what is shown

int GridTableView::shownRowCount() const { return model_->rowCount(); }
GridRowRef GridTableView::shownRow(int i) const { return model_->rowRef(i); }
QList<GridRowRef> GridTableView::allRows(bool expandAll) const { return model_->allRows(expandAll); }
QString GridTableView::cellText(int dataRow, const GridColumn* c) const { return model_->cellText(dataRow, c); }

QString GridTableView::groupFooterText(int shownRow, const GridColumn* c) const
{
    const QModelIndex idx = model_->index(shownRow, c ? c->index() : 0);
    return model_->kind(shownRow) == GridRowKind::GroupFooter ? idx.data().toString() : QString();
}

void GridTableView::bestFit(GridColumn* c)
{
    if (!c) {
        for (GridColumn* col : columns_)
            if (col->isVisible())
                bestFit(col);
        return;
    }
    const QFontMetrics hfm(header_->font()), fm(table_->font());
    int w = hfm.horizontalAdvance(c->caption()) + 24;
    // Only the first 2000 shown rows are measured, which bounds the time on large sets; a longer
    // text further down has no effect.
    const int rows = std::min(model_->rowCount(), 2000);
    for (int r = 0; r < rows; ++r) {
        const int d = model_->dataRowOf(r);
        if (d >= 0)
            w = std::max(w, fm.horizontalAdvance(cellText(d, c)) + 12);
    }
    // A check box column shows no text to make room for, so the widths measured above are dropped
    // for the caption's.
    if (c->editor() == EditorKind::CheckBox)
        w = std::max(hfm.horizontalAdvance(c->caption()) + 24, 24);
    c->setWidth(w);
}

// ---------------------------------------------------------------- header and layout of the table

void GridTableView::syncColumns()
{
    // Sections resized here would otherwise reach onSectionResized and be written back as if the
    // user had dragged them.
    resizing_ = true;
    for (int i = 0; i < columns_.size(); ++i) {
        const GridColumn* c = columns_[i];
        // A band hides its columns only if their band number is valid; a column outside the bands
        // follows its own setting.
        const bool bandHidden = isBanded() && c->band() >= 0 && c->band() < bands_.size() && !bands_[c->band()].visible;
        // A grouped column leaves the header while grouped; its Visible setting stays.
        table_->setColumnHidden(i, !c->isVisible() || c->groupIndex_ >= 0 || bandHidden);
        // A width of 0 or less leaves the section as it is.
        if (header_->sectionSize(i) != c->width() && c->width() > 0)
            header_->resizeSection(i, c->width());
    }
    resizing_ = false;
    table_->refreshGeometry();
    header_->viewport()->update();
    footer_->update();
}

void GridTableView::afterModelReset()
{
    syncColumns();
    updateSpans();
    // The reset has cleared the table's current cell, so it is placed again. No group is opened
    // for it, and collapsed groups survive a reload.
    if (ds_ && ds_->isActive())
        placeCurrent(ds_->recNo(), false);
}

void GridTableView::updateSpans()
{
    // Spans are tied to row numbers, so those of the earlier rows go first; spansSet_ remembers
    // spans away from the first cell, which the other two tests do not see.
    if (table_->rowSpan(0, 0) > 1 || table_->columnSpan(0, 0) > 1 || spansSet_)
        table_->clearSpans();
    spansSet_ = false;
    const int rows = model_->rowCount(), cols = columnCount();
    if (rows == 0 || cols == 0)
        return;
    if (model_->isGrouped() && cols > 1) {
        for (int r = 0; r < rows; ++r)
            if (model_->kind(r) == GridRowKind::Group) {
                table_->setSpan(r, 0, 1, cols);
                spansSet_ = true;
            }
    }
    for (int c = 0; c < cols; ++c) {
        const GridColumn* col = columns_[c];
        if (!col->merges() || table_->isColumnHidden(c))
            continue;
        const auto& rule = col->mergeRule();
        int start = -1;
        QString startText;
        // The loop runs one row past the end so that a run reaching the last row is closed too.
        // Texts A, A, B give a span of two rows from row 0; B stands alone and gets none. A row
        // without a record ends a run.
        for (int r = 0; r <= rows; ++r) {
            const int d = r < rows ? model_->dataRowOf(r) : -1;
            bool joins = false;
            if (d >= 0 && start >= 0) {
                const int prev = model_->dataRowOf(r - 1);
                // A rule compares neighbouring records, while texts are compared with the first of
                // the run.
                joins = prev >= 0 && (rule ? rule(prev, d) : cellText(d, col) == startText);
            }
            if (joins)
                continue;
            if (start >= 0 && r - start > 1) {
                table_->setSpan(start, c, r - start, 1);
                spansSet_ = true;
            }
            start = d >= 0 ? r : -1;
            if (d >= 0 && !rule)
                startText = cellText(d, col);
        }
    }
}

void GridTableView::onHeaderClicked(int logical, Qt::KeyboardModifiers mods)
{
    GridColumn* c = column(logical);
    if (!c)
        return;
    // Ctrl drops this column from the sort and keeps the others, Shift adds it as a further key,
    // and a plain click makes it the only one. Repeated clicks alternate ascending and descending.
    const SortOrder next = c->sortOrder_ == SortOrder::Ascending ? SortOrder::Descending : SortOrder::Ascending;
    if (mods & Qt::ControlModifier)
        sortBy(c, SortOrder::None, true);
    else
        sortBy(c, next, mods & Qt::ShiftModifier);
}

void GridTableView::onSectionMoved(int logical, int oldVisual, int newVisual)
{
    if (resizing_)
        return;
    // The header only proposes the move: columns keep shown order = index, so the header
    // goes back and the column list moves instead.
    resizing_ = true;
    // moveSection sends sectionMoved again, and the flag set above makes that nested call return
    // at once.
    header_->moveSection(newVisual, oldVisual);
    resizing_ = false;
    GridColumn* c = column(logical);
    if (!c)
        return;
    if (isBanded()) {
        // With the header put back, visual and logical positions agree again, so newVisual names
        // the column at the drop place.
        const GridColumn* target = column(newVisual);
        if (!target || target->band() != c->band())
            return;  // columns stay in their band
    }
    // Queued so that the rebuild runs after the header has finished its own handling of the drag.
    // moveColumn looks the pointer up in the list before using it, so a column removed in the
    // meantime is ignored.
    QMetaObject::invokeMethod(this, [this, c, newVisual] { moveColumn(c, newVisual); }, Qt::QueuedConnection);
}

void GridTableView::onSectionResized(int logical, int, int newSize)
{
    if (resizing_)
        return;
    // Written straight to the spec, since the section already has this size and needs no further
    // update. A hidden column keeps its width for when it is shown again.
    if (GridColumn* c = column(logical))
        if (!table_->isColumnHidden(logical))
            c->spec_.width = newSize;
    footer_->update();
    header_->viewport()->update();
}

// ---------------------------------------------------------------- header menu

QMenu* GridTableView::createHeaderMenu(GridColumn* c, QWidget* parent)
{
    auto* m = new QMenu(parent);
    auto act = [m](const char* name, const QString& text, auto fn) {
        // The object names are fixed keys that find an action whatever its caption says. The
        // connections use the menu as context, so they end with it.
        QAction* a = m->addAction(text);
        a->setObjectName(QLatin1String(name));
        QObject::connect(a, &QAction::triggered, m, fn);
        return a;
    };
    if (c) {
        act("sortAscending", QStringLiteral("升序排序"), [this, c] { sortBy(c, SortOrder::Ascending); });
        act("sortDescending", QStringLiteral("降序排序"), [this, c] { sortBy(c, SortOrder::Descending); });
        // add is true so that only this column's sort is cleared, and not that of the others.
        act("clearSort", QStringLiteral("清除排序"), [this, c] { sortBy(c, SortOrder::None, true); });
        m->addSeparator();
        if (c->groupIndex() >= 0)
            act("ungroup", QStringLiteral("取消分组"), [this, c] { ungroup(c); });
        else
            act("group", QStringLiteral("按此列分组"), [this, c] { groupBy(c); });
    }
    QAction* box = act("groupBox", QStringLiteral("分组框"), [this] { setShowGroupBox(!showGroupBox()); });
    box->setCheckable(true);
    box->setChecked(showGroupBox());
    if (!groupedColumns().isEmpty()) {
        act("expandAll", QStringLiteral("全部展开"), [this] { expandAll(); });
        act("collapseAll", QStringLiteral("全部折叠"), [this] { collapseAll(); });
    }
    m->addSeparator();
    QMenu* cols = m->addMenu(QStringLiteral("选择列"));
    cols->setObjectName(QStringLiteral("columns"));
    for (GridColumn* col : columns_) {
        if (!col->isCustomizable())
            continue;
        QAction* a = cols->addAction(col->caption());
        a->setObjectName(col->objectName());
        a->setCheckable(true);
        a->setChecked(col->isVisible());
        // Connected after setChecked, so filling in the present state does not count as a toggle
        // and change the column.
        connect(a, &QAction::toggled, m, [col](bool on) { col->setVisible(on); });
    }
    if (c)
        act("bestFit", QStringLiteral("最佳宽度"), [this, c] { bestFit(c); });
    act("bestFitAll", QStringLiteral("最佳宽度(所有列)"), [this] { bestFit(nullptr); });
    return m;
}

// ================================================================ grid control

Grid::Grid(QWidget* parent) : QWidget(parent)
{
    // The view fills the control without margins and, as its child, is deleted with it.
    view_ = new GridTableView(this);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(view_);
}

}  // namespace ui
