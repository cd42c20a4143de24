#pragma once
// The sales contract lists: export (type 0), domestic (type 1) and customer processing
// (type -1). One screen design; what the three kinds differ in is a ContractListDesign.
//
// The list shows the contracts of one kind by order date and status tab, the lines of the
// focused contract below it, and opens the contract entries, completes, reopens, deletes,
// exports, prints and manages the attached files. Entries and attachments change nothing on
// the screen until "刷新".
//
// The production order list shares this shape: its tabs, filter edits, words and messages
// are design data too, and it replaces the steps that read and write its own tables
// (QueryList, SearchByEdit, LinesSql, DeleteFocused, PrintFocused, OpenEntry).
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/grid/Grid.h"

#include <functional>

class QTabBar;

class TfrmConInPutBase;
using ContractEntryFactory = std::function<TfrmConInPutBase*(QWidget* owner)>;

// A status tab: which rows it lists (empty status: all) and which of the status buttons it shows.
struct ListTab {
    QString caption;
    QString status;
    bool edit = false, del = false, complete = false, reopen = false;
};

// A filter edit of Panel1 (contains-match on the working copy's column of its name); with
// search set, Enter in it searches the database by it.
struct ListFilter {
    QString name;
    QString caption;
    int width = 100;
    bool search = true;
};

struct ContractListDesign {
    int screenType = 0;
    QString caption = QStringLiteral("订单合同");  // design caption; the host's replaces it
    QString formName;        // objectName of the screen
    QString table = QStringLiteral("JYOrderCon_Main");  // the listed rows' table, keyed by MainId
    QString kind;            // MPRTType of the listed contracts
    QString layoutName;      // Layout/生产指示单管理/<layoutName>.dbg
    QString exportName;      // FieldExportSet/<exportName>.INI; empty: the layout name
    int daysBack = 30;       // BegDate = server date - daysBack
    QList<ListTab> tabs;
    QList<ListFilter> filters;
    ContractEntryFactory makeEntry;  // the entry dialog opened by 新增/修改/复制/查看
    QString khConLabel;      // caption of the KHConNO filter
    QString completeButton;  // name of the "合同完成" button
    QString completeCaption = QStringLiteral("合同完成");
    QString reopenButton = QStringLiteral("Tnochk");
    QString attachButton;    // name of the "合同附件" button
    QString attachCaption = QStringLiteral("合同附件");
    QString attachKind = QStringLiteral("合同");  // TP_File.TFType of the attachments
    // The attachment list (owner, MainId, kind); empty: the list with the file names.
    std::function<void(QWidget*, const QString&, const QString&)> showAttachments;
    QString completeWord;    // SY_SysLog.acction of 合同完成
    QString reopenWord;      // SY_SysLog.acction of 撤销完成
    QString deleteWord;      // SY_SysLog.acction of 删除; empty: no log row
    QString logKeyField = QStringLiteral("ConNo");     // the row's number in the log event
    QString logKeyPrefix = QStringLiteral("合同号：");
    // Status moves: completing from/to, reopening from/to.
    QString completeFrom = QStringLiteral("0"), completeTo = QStringLiteral("1");
    QString reopenFrom = QStringLiteral("1"), reopenTo = QStringLiteral("0");
    QString completedText, completeFailedText, reopenedText, reopenFailedText;
    QString templateName;    // Report/<templateName>.rmf
    bool priceNote10 = false;  // print rows carry the place of the price term
    QList<ui::ColumnSpec> mainColumns;
    QList<ui::ColumnSpec> detailColumns;
};

const ContractListDesign& ContractListDesignOf(int screenType);  // 0, 1 or -1

// Messages of the lists.
inline const QString kContractNotOwner = QStringLiteral("不能操作他人的数据!");  // as CheckOwner says
inline const QString kContractAskDelete = QStringLiteral("确定要删除数据吗？");
inline const QString kContractDeleteFailed = QStringLiteral("数据删除异常！");
inline const QString kContractHasOrders = QStringLiteral("该合同已生成生产指示单,不能删除!");
inline const QString kContractCompleted = QStringLiteral("操作合同完成成功！");
inline const QString kContractCompleteFailed = QStringLiteral("操作合同完成失败！");
inline const QString kContractReopened = QStringLiteral("撤销合同完成成功！");
inline const QString kContractReopenFailed = QStringLiteral("撤销合同完成失败！");

// The contract total as the printed form spells it ("EngMoney"): rounded to cents, in upper
// case; empty for a contract without lines (a NULL total).
QString ContractAmountInWords(const QVariant& total);

// How the lists open the entry dialogs. The default runner creates the dialog by the
// design's factory, sets the fields, shows it modally and frees it; tests put their own in place.
struct ContractEntryCall {
    ContractEntryFactory makeEntry;
    int EditState = 0;
    QString EditMainId;
    int CopyMode = 0;
    bool viewOnly = false;
};
using ContractEntryRunner = std::function<void(QWidget* owner, const ContractEntryCall&)>;
// An empty runner puts the default back; returns the runner in use before.
ContractEntryRunner SetContractEntryRunner(ContractEntryRunner runner);

class TfrmContractListBase : public ui::Form {
    Q_OBJECT
public:
    ~TfrmContractListBase() override;

    const ContractListDesign& design() const { return design_; }

    db::Query ADOQueryMain;   // list
    db::Query ADOQuerySub;    // lines of the focused contract
    db::Query ADOQueryCmd;    // writes
    db::Query ADOQueryTemp;   // server date, totals
    db::Query ADOQueryPrint;  // print rows
    db::DataSet Order_Main;   // working copy of the list, shown by Tv1
    db::DataSet CDS_Sub;      // the lines as TV2 shows them
    db::DataSet CDS_Print;    // print rows the report reads

    ui::ToolBar* ToolBar1 = nullptr;
    QAction* TBRafresh = nullptr;
    QAction* TBFind = nullptr;
    QAction* TBAdd = nullptr;
    QAction* TBEdit = nullptr;
    QAction* ToolButton2 = nullptr;  // 复制
    QAction* ToolButton1 = nullptr;  // 查看
    QAction* TBDel = nullptr;
    QAction* Tchk = nullptr;         // 合同完成 (named tchk on the domestic and processing lists)
    QAction* Tnochk = nullptr;
    QAction* TBExport = nullptr;
    QAction* TBPrint = nullptr;
    QAction* TBAttach = nullptr;     // 合同附件 (ToolButton3 or ToolButton5)
    QAction* TBClose = nullptr;

    ui::Panel* Panel1 = nullptr;
    ui::DatePicker* BegDate = nullptr;
    ui::DatePicker* EndDate = nullptr;
    // Filter edits the contract lists have; null where a design has none of that name.
    ui::Edit* CustomerNoName = nullptr;
    ui::Edit* ConNo = nullptr;
    ui::Edit* ConPerson1 = nullptr;
    ui::Edit* KHConNO = nullptr;
    QTabBar* cxTabControl1 = nullptr;
    ui::Grid* cxGrid1 = nullptr;
    ui::GridTableView* Tv1 = nullptr;
    ui::Grid* cxGrid2 = nullptr;
    ui::GridTableView* TV2 = nullptr;

    // Handlers.
    void FormShow() override;
    void TBRafreshClick();
    void TBFindClick();
    void CustomerNoNameChange();
    void ConNoKeyPress(ui::Edit* edit);  // Enter in a filter edit
    void cxTabControl1Change();
    void TBAddClick();
    void TBEditClick();
    void ToolButton2Click();
    void ToolButton1Click();
    void Tv1CellDblClick();
    void TBDelClick();
    void TchkClick();
    void TnochkClick();
    void TBExportClick();
    void TBPrintClick();
    void AttachClick();
    void TBCloseClick();

    // Steps.
    void InitSalesContractList();
    void QuerySalesContracts();
    virtual void SetTabButtons();
    void LoadContractLines();
    void DeleteSalesContract();

    // The filter edit of that name, or null.
    ui::Edit* FilterEdit(const QString& name) const;

protected:
    TfrmContractListBase(const ContractListDesign& design, QWidget* owner);

    // The steps a list over other tables replaces.
    virtual void QueryList() { QuerySalesContracts(); }
    virtual void SearchByEdit(ui::Edit* edit);
    virtual QString LinesSql() const;
    virtual void DeleteFocused();
    virtual void PrintFocused();
    virtual void OpenEntry(int editState, int copyMode, bool viewOnly);

    void FillWorkingCopy();
    // Opens ADOQueryMain as set and makes the working copy of it; on an error the list is
    // left empty and the error goes on.
    void OpenMainQuery();
    // Where Panel1 has room for more controls, right of the last filter edit.
    QPoint PanelSpot() const { return panelSpot_; }
    bool HasFocusedContract() const;
    bool OwnerAllows();
    void SetStatus(bool complete);

private:
    QString ListSql(const QString& where) const;
    void ApplyPanelFilter();

    const ContractListDesign& design_;
    QList<ui::Edit*> filterEdits_;
    QPoint panelSpot_;
};

class TfrmContractList : public TfrmContractListBase {
    Q_OBJECT
public:
    explicit TfrmContractList(QWidget* owner = nullptr);
};

class TfrmContractListNX : public TfrmContractListBase {
    Q_OBJECT
public:
    explicit TfrmContractListNX(QWidget* owner = nullptr);
};

class TfrmContractListJG : public TfrmContractListBase {
    Q_OBJECT
public:
    explicit TfrmContractListJG(QWidget* owner = nullptr);
};
