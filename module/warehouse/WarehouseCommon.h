#pragma once
// What the warehouse screens share: the session's connection, grid columns and search-panel
// boxes declared as rows of a table, the cell-text panel and the busy panel.
#include "platform/ui/Controls.h"
#include "platform/ui/grid/GridColumn.h"

namespace db {
class Connection;
class DataSet;
}
namespace ui {
class Grid;
}

// The shared connection of the data module; a DbError before the module is connected.
db::Connection& WarehouseLink();

#include <initializer_list>

struct WarehouseCol {
    enum Footer { None, Sum, Count };
    const char* caption;
    const char* field;
    int width = 70;
    Footer footer = None;
    const char* footerFormat = nullptr;  // default "#,0.00" for sums, "0" for counts
    const char* style = nullptr;
};

// Columns named <prefix>Column1, 2 …; the tick column SSel is a check box and the only
// editable one, every other column is read-only.
QList<ui::ColumnSpec> WarehouseColumns(const char* prefix, std::initializer_list<WarehouseCol> cols);
QList<ui::ColumnSpec> WarehouseColumns(const char* prefix, const QList<WarehouseCol>& cols);

namespace ui {
class GridTableView;
}
// The width a grid needs to show every column of the view whole: the columns side by
// side, the table's frame and a vertical scroll bar.
int WidthForAllColumns(ui::GridTableView* view);

// One box of a search panel that filters the loaded rows (BuildPanelWhere): named after the
// column it filters, its label left of it.
struct ListFilterSpec {
    enum Kind { Edit, Combo, Choice };
    QString name{};  // the column it filters
    QString caption{};
    int x = 0;
    int y = 0;
    int tag = 2;  // 1 exact, 2 like (BuildPanelWhere)
    Kind kind = Edit;
    QStringList choices{};  // Choice: the fixed choices, the first shown at first
};
// A label and its box for each spec, tagged for BuildPanelWhere (edits 110 wide, choices 80).
void AddListFilters(QWidget* panel, const QList<ListFilterSpec>& filters);

// The select-list expression of the customer PO number of the first sales contract (lowest
// MainId) whose ConNo equals the SQL expression conNo.
QString FirstContractPoSql(const QString& conNo);

// The floating panel showing the whole text of one cell (double click on a cell): placed at
// the mouse position over the grid, 110 pixels lower, titled with the column's trimmed
// caption; the picture right of the title hides it.
class CellTextPanel : public ui::Panel {
    Q_OBJECT
public:
    explicit CellTextPanel(QWidget* form);
    ui::Label* Title = nullptr;     // Label20
    ui::RichEdit* Text = nullptr;   // RichEdit1
    // The focused column of the rows' current row; nothing without one.
    void ShowFocusedCell(ui::Grid* grid, db::DataSet& rows);
};

// Shows a panel while an operation runs, hidden however it ends.
class BusyPanelShown {
public:
    explicit BusyPanelShown(QWidget* panel);
    ~BusyPanelShown();
    BusyPanelShown(const BusyPanelShown&) = delete;
    BusyPanelShown& operator=(const BusyPanelShown&) = delete;

private:
    QWidget* panel_;
};
