#pragma once
// The lists of shipping (plans, invoices, freight entrustments) and the plan picker: the
// documents of a date range on status tabs, the lines of the focused one below, the entry
// dialog opened for add/edit/copy/view, delete and two status changes logged in SY_SysLog,
// a print of the focused document and the export. A list is a ShipListDesign; the picker is
// the same design shown as a modal choice (ShipListMode::Picker):
//
//   list     host screen, status tabs, owner rule unless "高权限", the buttons of each tab
//   picker   modal, caption of its own, one fixed tab, every operator's rows, "选择"
//
// Rows come from `exec <procedure> :begdate,:enddate,:WSql`; WSql is built here from fixed
// texts and quoted literals. Number filters match the whole number, or its beginning when
// the operator ends the text with "*"; other filters match each word anywhere.
#include "module/orders/ListColumns.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/grid/Grid.h"

#include <functional>
#include <optional>

class QButtonGroup;
class QGroupBox;
class QTabBar;
class TfrmShipInPutBase;

struct ShipListTab {
    QString caption;
    std::optional<QString> status;  // the status column's value on this tab; none: any
    QStringList highButtons;   // shown to "高权限" on this tab, of TChk, TNOChk, TBEdit, TBDel
    QStringList otherButtons;  // shown to everyone else
};

struct ShipListFilter {
    const char* label;
    const char* name;  // the column filtered
    bool number = false;
    int width = 110;
};

// A logged status change of the focused row.
struct ShipStatusAction {
    QString button;   // object name
    QString caption;
    QString from;     // the status the row must still have
    QString to;
    QString action;   // SY_SysLog.acction
    QString eventLabel;
    QString eventField;  // of the list row, after the label
    QString done;     // message after the change; none: no message
    QString failed;   // message when it failed or the row had moved meanwhile
    QString ask;      // asked first (Yes/No) when given
    QString title = QStringLiteral("提示信息");  // of the messages
    // The change is the save of the entry dialog opened for the row with the save button
    // captioned as the action (a voided invoice made normal again); the list reads again
    // after it ended with OK.
    bool viaEntry = false;
};

// A radio group filtering the loaded rows on one column; the last item shows every row.
struct ShipListChoice {
    QString label;
    QString column;
    QStringList items;
};

enum class ShipDblClick { Copy, View, None };

// A later record that keeps the focused document from being deleted.
struct ShipDeleteRef {
    QString countSql;  // count(*) with :MainId
    QString refusal;
};

struct ShipListDesign {
    QString formName;
    QString caption;  // design caption; the host's caption replaces it
    QString pickerFormName;
    QString pickerCaption;
    QString layoutFolder = QStringLiteral("生产指示单管理");
    QString mainTable;
    QString statusColumn = QStringLiteral("status");
    QString statusNullAs = QStringLiteral("0");  // what a NULL status counts as
    QString procedure;  // exec <procedure> :begdate,:enddate,:WSql
    QString ownerColumn = QStringLiteral("Filler");
    QString dateLabel = QStringLiteral("制单日期");
    QList<ShipListFilter> filters;
    std::optional<ShipListChoice> choice;
    QList<ShipListTab> tabs;
    int listDays = 7;     // the date range at show: server date minus this
    int pickerDays = 30;
    int pickerTab = 1;    // the tab whose status the picker offers
    QList<ui::ColumnSpec> mainColumns;
    QList<ui::ColumnSpec> detailColumns;
    QString linesSql;  // the lines of :MainId; none (and no detailColumns): no line grid
    // Delete: the row must still have deleteStatus (none: any); refs refuse; the statements
    // run with :MainId; the log row names eventField of the row after eventLabel.
    std::optional<QString> deleteStatus;
    QList<ShipDeleteRef> deleteRefs;
    QStringList deleteSql;
    QString deleteAction;
    QString deleteEventLabel;
    QString deleteEventField;
    QString deleteStale;  // the row had moved or gone meanwhile
    ShipStatusAction check;    // TChk
    ShipStatusAction uncheck;  // TNOChk
    QString templateName;      // Report/<templateName>.rmf
    QString printSql;          // the print rows of :MainId
    QString printDataSet = QStringLiteral("RMDBMain");
    QString notChosen;         // the picker's row is no longer on offer
    bool copyAndExport = true;    // "复制" and "导出" offered
    bool exportOffered = true;    // "导出" offered (with copyAndExport)
    ShipDblClick dblClick = ShipDblClick::Copy;  // on a row of either grid
    bool reloadAfterEdit = false; // "修改" ended with OK reads the list again
    bool queryClearsFilter = false; // a new query shows every row until the next "过滤"
    std::function<TfrmShipInPutBase*(QWidget* owner)> makeEntry;
};

// Read-only list columns as the order lists declare them; every date field shows its day.
QList<ui::ColumnSpec> ShipListColumns(const char* prefix, std::initializer_list<orderlist::Col> cols);

enum class ShipListMode { List, Picker };

// How the lists open their entry dialog. The default creates it by the design's factory,
// sets the fields, shows it modally and frees it; tests put their own in place.
struct ShipEntryCall {
    int EditState = 0;
    QString EditMainId;
    int CopyMode = 0;
    bool viewOnly = false;
    QString EditOrderNo;     // the row's OrderNo
    QString OpenMode;        // the list's
    QString restoreCaption;  // a status action made by saving: the save button's caption
};
using ShipEntryRunner = std::function<int(QWidget* owner, const ShipListDesign&, const ShipEntryCall&)>;
// An empty runner puts the default back; returns the runner in use before.
ShipEntryRunner SetShipEntryRunner(ShipEntryRunner runner);

inline const QString kShipListAskDelete = QStringLiteral("确定要删除数据吗？");
inline const QString kShipListDeleteFailed = QStringLiteral("数据删除异常！");

class TfrmShipListBase : public ui::Form {
    Q_OBJECT
public:
    ~TfrmShipListBase() override;

    const ShipListDesign& design() const { return design_; }
    ShipListMode mode() const { return mode_; }

    int SelectMode = 0;  // picker: 1 = "刷新" keeps the rows loaded at show
    QString OpenMode;    // set by the host's screen table; passed to the entry dialog

    db::Query ADOQueryMain;
    db::Query ADOQuerySub;
    db::Query ADOQueryCmd;
    db::Query ADOQueryTemp;
    db::Query ADOQueryPrint;
    db::DataSet Order_Main;
    db::DataSet CDS_Sub;
    db::DataSet CDS_Print;

    ui::ToolBar* ToolBar1 = nullptr;
    QAction* TBRafresh = nullptr;
    QAction* TBFind = nullptr;
    QAction* ToolButton3 = nullptr;  // 选择 (picker)
    QAction* TBAdd = nullptr;
    QAction* TBEdit = nullptr;
    QAction* TBDel = nullptr;
    QAction* ToolButton2 = nullptr;  // 复制
    QAction* ToolButton1 = nullptr;  // 查看
    QAction* TChk = nullptr;
    QAction* TNOChk = nullptr;
    QAction* TBExport = nullptr;
    QAction* TBPrint = nullptr;
    QAction* TBClose = nullptr;

    ui::Panel* Panel1 = nullptr;
    ui::DatePicker* BegDate = nullptr;
    ui::DatePicker* EndDate = nullptr;
    QGroupBox* RadioGroup1 = nullptr;  // the design's choice
    QButtonGroup* RadioItems = nullptr;
    QTabBar* cxTabControl1 = nullptr;
    ui::Grid* cxGrid1 = nullptr;
    ui::GridTableView* Tv1 = nullptr;
    ui::Grid* cxGrid2 = nullptr;
    ui::GridTableView* Tv2 = nullptr;

    ui::Edit* filterEdit(const QString& name) const;
    // The key of the focused row, trimmed; empty when the list is empty.
    QString currentKey();

    void FormShow() override;
    void TBRafreshClick();
    void TBFindClick();
    void cxTabControl1Change();
    void TBAddClick();
    void TBEditClick();
    void TBDelClick();
    void ToolButton2Click();  // 复制
    void ToolButton1Click();  // 查看
    void ToolButton3Click();  // 选择
    void TChkClick();
    void TNOChkClick();
    void TBExportClick();
    void TBPrintClick();
    void TBCloseClick();
    void Tv1DblClick();
    void Tv2DblClick();

    void QueryList();
    void SetTabButtons();
    void LoadLines();

protected:
    TfrmShipListBase(const ShipListDesign& design, ShipListMode mode, QWidget* owner);

    // The status change with its log row; true when it was made. Lists whose change writes
    // more (ledger entries) override it and keep it one transaction.
    virtual bool ChangeRowStatus(const ShipStatusAction& action);
    // The condition on whose rows the list shows (" and Filler='name'"), from fixed texts and
    // quoted literals; empty for the picker and for "高权限".
    virtual QString OwnerCondition() const;
    // Opens ADOQueryMain on the date range and the condition wsql (" and ..."): by default
    // the design's procedure with :begdate, :enddate (the day after the end date) and :WSql.
    virtual void OpenList(const QString& wsql);
    // "打印" on the focused row (there is one): the design's rows into CDS_Print, the template.
    virtual void PrintCurrent();

private:
    QString filterWhere() const;
    QString layoutName(const QString& grid) const;
    bool hasRow() const;
    int openEntry(int editState, int copyMode, bool viewOnly, const QString& restoreCaption = {});
    void applyStatus(const ShipStatusAction& action);
    void fillWorkingCopy();

    const ShipListDesign& design_;
    ShipListMode mode_;
};
