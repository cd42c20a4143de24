#pragma once
// The finished-goods stock list (type 17): one row per roll in stock, filtered on the
// screen; export, roll labels of ticked rows, and corrections through the stock ledger
// without a movement: bale numbers typed in the grid, storage location moves and, for
// "管理", the transfer of rolls to another order line.
#include "module/common/FinishedStockLedger.h"
#include "module/warehouse/WarehouseCommon.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/grid/Grid.h"

#include <functional>

class QMenu;

class TfrmCKProductBCPKCList : public ui::Form {
    Q_OBJECT
public:
    explicit TfrmCKProductBCPKCList(QWidget* owner = nullptr);
    ~TfrmCKProductBCPKCList() override;

    db::Query ADOQueryMain;
    db::Query ADOQueryTemp;
    db::DataSet CDS_Main;

    ui::ToolBar* ToolBar1 = nullptr;
    QAction* TBRafresh = nullptr;
    QAction* TBFind = nullptr;
    QAction* TBExport = nullptr;
    QAction* TBZD = nullptr;  // 转单
    QAction* TBSave = nullptr;
    QAction* TBPrint = nullptr;
    QAction* TBClose = nullptr;

    ui::Panel* Panel1 = nullptr;
    ui::Edit* orderNo = nullptr;
    ui::Edit* MPRTCodeName = nullptr;
    ui::Edit* MJID = nullptr;
    ui::Edit* MPRTKZ = nullptr;
    ui::Edit* MPRTMF = nullptr;
    ui::Edit* PRTKuanNO = nullptr;
    ui::Edit* RKplace = nullptr;
    ui::ComboBox* CPType = nullptr;
    ui::ComboBox* PRTColor = nullptr;
    ui::ComboBox* AOrdDefStr1 = nullptr;
    ui::Edit* baoNo = nullptr;
    ui::CheckBox* CheckBox1 = nullptr;  // 全选
    ui::ComboBox* PrintNum = nullptr;   // 打印份数
    ui::ButtonEdit* RKPlace1 = nullptr;
    ui::Button* Button1 = nullptr;      // 确定 (location move)

    ui::Grid* cxGrid1 = nullptr;
    ui::GridTableView* Tv1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* N1 = nullptr;  // 全选
    QAction* N2 = nullptr;  // 全弃
    CellTextPanel* Panel4 = nullptr;  // 事件说明
    ui::Panel* Panel2 = nullptr;  // busy panel

    void FormShow() override;
    void TBRafreshClick();
    void TBFindClick();
    void TBExportClick();
    void TBZDClick();
    void TBSaveClick();
    void TBPrintClick();
    void TBCloseClick();
    void CheckBox1Click();
    void N1Click();
    void N2Click();
    void RKPlace1ButtonClick();
    void Button1Click();
    void Tv1CellClick();
    void Tv1CellDblClick();

    void LoadStockList();
    bool busyShown() const;

private:
    QList<int> TickedRows();
    bool HasFocusedRow() const;
    // One correction over the rows in one transaction through the stock ledger: all
    // rows or none. A row whose roll left the stock meanwhile refuses the whole correction
    // and is named; a database error shows failText. True when committed.
    bool Correct(const QList<int>& rows, const QString& failText, bool busy,
                 const std::function<FinishedStockLedger::Outcome(FinishedStockLedger&, int)>& step);
    void SetFields(const QList<int>& rows, const QHash<QString, QString>& values);
    bool loaded_ = false;
};
