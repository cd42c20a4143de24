#pragma once
// The shape of the warehouse and inspection summaries (types 18, 30, 31, 32): one query that
// groups and sums in the database — over a date range of whole days and a tab's condition
// where the screen has them — shown read-only with footer sums; a search panel that filters
// the loaded rows on the screen; export; the cell-text panel. Nothing here writes to the
// database, and every operator sees every row.
#include "module/warehouse/WarehouseCommon.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/grid/Grid.h"

class QTabBar;

struct SummaryTab {
    QString caption;
    QString condition;  // put in place of %1 in the query: "" or " and …"
};

struct SummaryListDesign {
    QString formName;
    QString caption;
    // The query. With a date range it reads :beg (the from day) and :end (the day after the
    // to day), both "yyyy-MM-dd"; %1 takes the chosen tab's condition.
    QString sql;
    db::Params params;  // constant values the query binds besides the dates
    bool dateRange = true;
    QString toCaption = QStringLiteral("至");
    QList<SummaryTab> tabs;  // above the grid, the first chosen at first; refreshing on change
    bool cellText = true;    // a double click shows the cell-text panel
    int panelHeight = 72;
    QList<ui::ColumnSpec> columns;
    QList<ListFilterSpec> filters;
};

class TSummaryListBase : public ui::Form {
    Q_OBJECT
public:
    ~TSummaryListBase() override;

    const SummaryListDesign& design() const { return design_; }

    db::Query ADOQueryMain;
    db::Query ADOQueryTemp;
    db::DataSet CDS_Main;  // the working copy the grid shows

    ui::ToolBar* ToolBar1 = nullptr;
    QAction* TBRafresh = nullptr;
    QAction* TBFind = nullptr;
    QAction* TBExport = nullptr;
    QAction* TBClose = nullptr;

    ui::Panel* Panel1 = nullptr;  // search panel
    ui::DatePicker* BegDate = nullptr;
    ui::DatePicker* EndDate = nullptr;
    QTabBar* cxTabControl1 = nullptr;
    ui::Grid* cxGrid1 = nullptr;
    ui::GridTableView* Tv1 = nullptr;
    CellTextPanel* Panel4 = nullptr;
    ui::Panel* Panel2 = nullptr;  // wait panel

    void FormShow() override;
    void TBRafreshClick();
    void TBFindClick();
    void TBExportClick();
    void TBCloseClick();
    void cxTabControl1Change();
    virtual void Tv1CellClick() {}
    void Tv1CellDblClick();

    // Runs the query again; on a database error shows its text and keeps the rows shown.
    void LoadSummary();
    // The layout file's name: the caption the screen had when shown, followed by "Tv1".
    QString LayoutName() const { return layoutName_; }
    bool waitShown() const { return !Panel2->isHidden(); }

protected:
    TSummaryListBase(const SummaryListDesign& design, QWidget* owner);

    template <class T>
    T* filter(const QString& name) const { return findChild<T*>(name); }
    bool HasFocusedRow() const;

private:
    const SummaryListDesign& design_;
    db::DataSet result_;  // the last query result the filters work on
    bool loaded_ = false;
    QString layoutName_;
};

// The daily summaries of ledger movements (types 30, 31): the movements of CK_BanCP_CR whose
// condition (on A., reading :kind) holds, per day of CRTime, grade, order, length unit, vat
// number, colour, pattern and English colour; their search boxes beside the date range.
SummaryListDesign DailyMovementSummaryDesign(const QString& formName, const QString& caption,
                                             const QString& condition, const QString& kind,
                                             const QList<ui::ColumnSpec>& columns);
