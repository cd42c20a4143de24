#pragma once
// The grid of every list and entry screen: a view over a working copy (db::DataSet) with
// declared columns, editors, footer summaries, grouping with group summaries, bands with
// merged cells, sorting and a header menu. One widget serves table and banded views: a
// QTableView over a model that flattens group rows and data rows (group rows and merged
// cells are spans), a band header inside the column header, and a footer row that follows
// the column widths.
//
// Rows: "data rows" are the visible rows of the data set (db::DataSet numbering). "Shown
// rows" are the model's rows: group rows, data rows of expanded groups and group footers.
// Columns keep their shown order as their index: moving a column in the header moves it
// in the list.
//
// The focused data row follows the data set's cursor and the cursor follows the focused row.
// Edits are posted to the data set at once; a value the field does not take is reported
// to the operator and the row keeps its old value.
#include "platform/ui/grid/GridColumn.h"

#include <QWidget>

#include <functional>
#include <initializer_list>

class QMenu;
class QTableView;

namespace db {
class DataSet;
}

namespace ui {

class GridModel;
class GridFooter;
class GridGroupBox;
class GridHeader;
class GridTable;

enum class GridRowKind { Data, Group, GroupFooter };

// One shown row, as the export walks them.
struct GridRowRef {
    GridRowKind kind = GridRowKind::Data;
    int level = 0;      // group level of a group row or footer; number of group levels for data
    int dataRow = -1;   // data rows; for a group row or footer its first data row
    QString text;       // group rows: the text the row shows
};

class GridTableView : public QWidget {
    Q_OBJECT
public:
    explicit GridTableView(QWidget* parent = nullptr);
    ~GridTableView() override;

    // ---- data
    void setDataSet(db::DataSet* ds);  // not owned; nullptr detaches
    db::DataSet* dataSet() const { return ds_; }

    // ---- columns, in shown order
    GridColumn* addColumn(const ColumnSpec& spec);
    void addColumns(const QList<ColumnSpec>& specs);
    void removeColumn(GridColumn* c);
    void clearColumns();
    int columnCount() const { return int(columns_.size()); }
    GridColumn* column(int i) const { return columns_.value(i); }
    GridColumn* columnByName(const QString& name) const;  // objectName, without case
    GridColumn* columnByField(const QString& field) const;
    void moveColumn(GridColumn* c, int newIndex);
    // Puts the columns in this order at once; columns not listed follow in their order.
    void setColumnOrder(const QList<GridColumn*>& order);

    // ---- bands: a view with bands is a banded view
    int addBand(const GridBand& band);
    void addBands(const QList<GridBand>& bands);
    int bandCount() const { return int(bands_.size()); }
    const GridBand& band(int i) const { return bands_[i]; }
    void setBandVisible(int i, bool on);
    void moveBand(int from, int to);  // with its columns
    bool isBanded() const { return !bands_.isEmpty(); }

    // ---- options
    void setEditable(bool on);  // the whole view; columns add their own setting
    bool isEditable() const { return editable_; }
    bool canEdit(const GridColumn* c) const;
    void setRowSelect(bool on);  // whole rows, no focused cell shown
    bool rowSelect() const { return rowSelect_; }
    void setMultiSelect(bool on);
    void setRowIndicator(bool on);
    void setShowFooter(bool on);
    bool showFooter() const { return showFooter_; }
    void setGroupFooters(bool on);
    void setShowGroupBox(bool on);
    bool showGroupBox() const;
    void setEnterMovesNext(bool on) { enterMovesNext_ = on; }  // Enter as Tab: next cell
    bool enterMovesNext() const { return enterMovesNext_; }
    void setColumnsMovable(bool on);
    void setGroupsExpandedByDefault(bool on) { expandDefault_ = on; }
    // Named styles (ui::styles()): content of data rows, header, selection.
    void setContentStyle(const QString& name);
    void setHeaderStyle(const QString& name);
    void setSelectionStyle(const QString& name);
    // A style name per data row (empty = none); it wins over the column and content styles.
    void setRowStyleRule(std::function<QString(int dataRow)> rule);
    QString contentStyle() const { return contentStyle_; }
    QString selectionStyle() const { return selectionStyle_; }
    QString headerStyle() const { return headerStyle_; }
    const std::function<QString(int)>& rowStyleRule() const { return rowStyleRule_; }

    // ---- focus
    int focusedRow() const;  // data row, -1 when a group row or nothing is focused
    void setFocusedRow(int dataRow);
    GridColumn* focusedColumn() const;
    void setFocusedColumn(GridColumn* c);
    // Writes a value being edited into the data set (as when focus leaves the grid); false
    // when the field refused it.
    bool commitPendingEdit();
    // Opens the editor of the focused cell (tests and screens that start editing themselves).
    void editFocusedCell();
    QWidget* activeEditor() const;

    // ---- sorting and grouping
    // Sorts by c; with add the column joins the current sort keys instead of replacing them.
    void sortBy(GridColumn* c, SortOrder o, bool add = false);
    void clearSort();
    QList<GridColumn*> sortedColumns() const;   // by sort index
    void groupBy(GridColumn* c, int level = -1);  // -1 = innermost
    void ungroup(GridColumn* c);
    void clearGrouping();
    // Replaces sorting and grouping at once (a restored layout): groups outermost first,
    // then the sort keys; one re-sort of the data set.
    void setSortAndGrouping(const QList<QPair<GridColumn*, SortOrder>>& groups,
                            const QList<QPair<GridColumn*, SortOrder>>& sortKeys);
    QList<GridColumn*> groupedColumns() const;  // by level
    void expandAll();
    void collapseAll();
    void setExpanded(int shownRow, bool on);  // a group row
    bool isExpanded(int shownRow) const;

    // ---- summaries
    int addSummaryGroup();  // every call adds one
    int summaryGroupCount() const { return int(summaryGroups_.size()); }
    GridSummaryGroup& summaryGroup(int i) { return summaryGroups_[i]; }
    const GridSummaryGroup& summaryGroup(int i) const { return summaryGroups_[i]; }
    QVariant footerValue(const GridColumn* c) const;  // over the visible rows; NULL when none
    QString footerText(const GridColumn* c) const;    // formatted as the footer shows it

    // ---- what is shown
    int shownRowCount() const;
    GridRowRef shownRow(int i) const;
    // Every row as shown with all groups expanded (the export's walk), or only as expanded now.
    QList<GridRowRef> allRows(bool expandAll = true) const;
    QString cellText(int dataRow, const GridColumn* c) const;  // as the cell shows it
    // The group summaries of a group row or a group footer, per column (footers) or joined.
    QString groupFooterText(int shownRow, const GridColumn* c) const;

    void bestFit(GridColumn* c = nullptr);  // nullptr: every visible column

    // ---- parts, for screens that need more and for tests
    QTableView* table() const;
    GridModel* model() const { return model_; }
    // The header menu of a column (sorting, grouping, column choice, best fit); caller owns it.
    QMenu* createHeaderMenu(GridColumn* c, QWidget* parent = nullptr);

signals:
    void cellDoubleClicked(int dataRow, ui::GridColumn* column);
    void rowDoubleClicked(int dataRow);
    void buttonClicked(ui::GridColumn* column, int buttonIndex);
    // A value the operator entered has been posted to the data set.
    void editCommitted(ui::GridColumn* column, int dataRow);
    void focusedRowChanged(int dataRow);
    void focusedColumnChanged(ui::GridColumn* column);
    void layoutChanged();  // columns, sorting or grouping changed

private:
    friend class GridColumn;
    friend class GridModel;
    friend class GridTable;
    friend class GridHeader;
    friend class GridFooter;
    friend class GridGroupBox;
    friend class GridDelegate;

    void columnChanged(GridColumn* c, bool structure);
    void applySort();
    void renumberSort();
    void renumberGroups();
    void syncColumns();        // widths, visibility, header after a structural change
    void afterModelReset();    // spans, current row
    void updateSpans();
    void onDataCurrentChanged(int row);
    void placeCurrent(int dataRow, bool reveal);
    void noteCursor();
    void onViewCurrentChanged(int shownRow, int shownCol);
    void onHeaderClicked(int logical, Qt::KeyboardModifiers mods);
    void onSectionMoved(int logical, int oldVisual, int newVisual);
    void onSectionResized(int logical, int oldSize, int newSize);
    void ensureDataRowShown(int dataRow);
    void footerChanged();

    db::DataSet* ds_ = nullptr;
    QList<GridColumn*> columns_;
    QList<GridBand> bands_;
    QList<GridSummaryGroup> summaryGroups_;
    GridModel* model_;
    GridTable* table_;
    GridHeader* header_;
    GridFooter* footer_;
    GridGroupBox* groupBox_;
    bool editable_ = false;
    bool rowSelect_ = false;
    bool multiSelect_ = false;
    bool showFooter_ = false;
    bool groupFooters_ = false;
    bool enterMovesNext_ = false;
    bool expandDefault_ = false;
    bool syncing_ = false;
    bool resizing_ = false;
    bool commitFailed_ = false;
    bool spansSet_ = false;
    int lastStoredRow_ = -1;
    QString contentStyle_, headerStyle_, selectionStyle_;
    std::function<QString(int)> rowStyleRule_;
    QList<QMetaObject::Connection> dsConnections_;
};

// The banded view is the same view with bands.
using GridBandedTableView = GridTableView;

// The grid control: a frame holding one view.
class Grid : public QWidget {
    Q_OBJECT
public:
    explicit Grid(QWidget* parent = nullptr);
    GridTableView* view() const { return view_; }

private:
    GridTableView* view_;
};

}  // namespace ui
