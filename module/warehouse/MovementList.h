#pragma once
// The shape the finished-goods movement lists share (put-away list type 15, dispatch list
// type 16): the ledger's movements of one kind by insert time or by order number, joined to
// their order head, line and roll; a search panel that filters the loaded rows on the
// screen; ticks, export, the packing list of ticked rows of one order, the cell-text panel;
// and, for the rights word "管理", the list's corrections. A correction runs on the ledger as
// one transaction (StockMovementRun) over the ticked rows, holds only for the operator's own
// rows (whatever FormPara1 says), and its rows leave the list only after the commit.
#include "module/common/MovePanel.h"
#include "module/warehouse/StockMovementRun.h"
#include "module/warehouse/WarehouseCommon.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/grid/Grid.h"

// A packing list of ticked rows: the operator's scratch rows in TBSubID are replaced by
// the rows' keys (one transaction), the detail and summary procedures run on them and the
// template is previewed. Rows of more than one order head are refused before the scratch
// rows are touched; no row, or a failed write, prints nothing. False when not shown.
struct PackingListPrint {
    QStringList keys;     // what TBSubID lists, one per ticked row
    QStringList mainIds;  // the order head of each
    QString detailSql;    // its rows go to RMDBHZ
    QString summarySql;   // its rows go to each of summarySets
    QStringList summarySets;
    QString templateName;
};
bool PrintPackingList(db::Query& query, db::DataSet& detail, db::DataSet& summary, const PackingListPrint& print);

struct ListActionSpec {
    QString name;
    QString caption;
    int image = 4;
    bool manageOnly = true;  // shown only for "管理"
};

struct MovementListDesign {
    QString formName;
    QString caption;
    QString crType;        // CK_BanCP_CR.CRType of the rows listed
    QString layoutName;    // grid layout, in layoutFolder
    QString layoutFolder;
    QString exportName;
    bool exportWithFieldChoice = false;  // the column-choice export over the query
    QString contractMatch;  // the head column matched against a sales contract's ConNo for KHConNo
    QString scratchKey;     // the row field the packing list hands to its procedures in TBSubID
    QStringList summarySets;  // report data set names of the packing list's summary rows
    int panelHeight = 104;
    QList<ui::ColumnSpec> columns;
    QList<ListFilterSpec> filters;
    QList<ListActionSpec> actions;  // on the toolbar between "导出" and "打印"
};

class TMovementListBase : public ui::Form {
    Q_OBJECT
public:
    ~TMovementListBase() override;

    const MovementListDesign& design() const { return design_; }

    db::Query ADOQueryMain;
    db::Query ADOQueryTemp;
    db::DataSet CDS_Main;
    db::DataSet CDS_HZ;   // packing-list detail rows
    db::DataSet CDS_PRT;  // packing-list summary rows

    ui::ToolBar* ToolBar1 = nullptr;
    QAction* TBRafresh = nullptr;
    QAction* TBFind = nullptr;
    QAction* TBExport = nullptr;
    QAction* TBPrint = nullptr;
    ui::ComboBox* ComboBox1 = nullptr;  // packing-list layout
    QAction* TBClose = nullptr;

    ui::Panel* Panel1 = nullptr;  // search panel
    ui::DatePicker* BegDate = nullptr;
    ui::TimeEdit* begtime = nullptr;
    ui::DatePicker* EndDate = nullptr;
    ui::TimeEdit* endTime = nullptr;
    ui::Edit* orderNo = nullptr;
    ui::Edit* MJID = nullptr;
    ui::Edit* MPRTCodeName = nullptr;
    ui::Edit* MPRTKZ = nullptr;
    ui::Edit* MPRTMF = nullptr;
    ui::Edit* MJXHM = nullptr;
    ui::Edit* conNo = nullptr;
    ui::Edit* KHConNo = nullptr;
    ui::Edit* APID = nullptr;
    ui::Edit* PRTKuanNO = nullptr;
    ui::Edit* RKPlace = nullptr;
    ui::ComboBox* PRTColor = nullptr;
    ui::ComboBox* AOrdDefStr1 = nullptr;
    ui::ComboBox* CPType = nullptr;
    ui::CheckBox* CheckBox1 = nullptr;

    ui::Grid* cxGrid1 = nullptr;
    ui::GridTableView* Tv1 = nullptr;
    CellTextPanel* Panel4 = nullptr;
    TMovePanel* MovePanel2 = nullptr;  // busy panel

    void FormShow() override;
    void TBRafreshClick();
    void TBFindClick();
    void orderNoKeyPress();
    void TBExportClick();
    void TBPrintClick();
    void TBCloseClick();
    void CheckBox1Click();
    void Tv1CellClick();
    void Tv1CellDblClick();

    // The rows by the time range of the search panel, and by order number over all dates.
    void LoadList();
    void SearchByOrderNo(const QString& text);

protected:
    TMovementListBase(const MovementListDesign& design, QWidget* owner);

    QAction* action(const QString& name) const;
    template <class T>
    T* filter(const QString& name) const { return findChild<T*>(name); }

    // Conditions of the list's own besides the search panel's (a choice of its own), or "".
    virtual QString ExtraFilter() const { return {}; }

    bool HasFocusedRow() const;
    QList<int> TickedRows();
    QString RowText(int row, const char* field) const;

    struct CorrectionTexts {
        QString noTicks;   // nothing ticked
        QString question;  // asked before anything is written
        QString failed;    // a database error
    };
    // Runs a correction over the ticked rows, keyed by their movement key BCID: the step
    // of each row after the owner rule, the closing step, one transaction; the rows leave
    // the list after the commit. True when it committed.
    bool CorrectTicked(const CorrectionTexts& texts,
                       const std::function<QString(FinishedStockLedger&, int row)>& step,
                       const std::function<QString(FinishedStockLedger&, const QList<int>& rows)>& close = {});
    // Removes the rows whose BCID is one of the keys.
    void RemoveRows(const QStringList& bcIds);
    // Shows the busy panel while a correction runs.
    class Busy {
    public:
        explicit Busy(TMovementListBase& list);
        ~Busy();
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        TMovementListBase& l_;
    };

private:
    void Reload(const QString& where, const db::Params& params);

    const MovementListDesign& design_;
    QHash<QString, QAction*> actions_;
};
