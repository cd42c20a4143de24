#pragma once
// Inspection batches (type 10): the operator finds a production order, picks one of its
// greige issue rows and enters the vat loads that came back against it; the save writes
// the batches, the returned totals of the issue row and the works' processing-fee payables
// in one transaction; vat labels print the batch key as a QR code.
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/grid/Grid.h"

class TMovePanel;

class TfrmProductOrderAnPai : public ui::Form {
    Q_OBJECT
public:
    explicit TfrmProductOrderAnPai(QWidget* owner = nullptr);
    ~TfrmProductOrderAnPai() override;

    db::Query ADOQueryTemp;
    db::Query ADOQueryCmd;
    db::DataSet CDS_OrderNo;  // order suggestions
    db::DataSet Order_Main;   // the order's issue rows
    db::DataSet CDS_Sub;      // the current issue row's batches

    ui::ToolBar* ToolBar1 = nullptr;
    QAction* TBRafresh = nullptr;
    QAction* TBCDManage = nullptr;
    QAction* TBClose = nullptr;
    ui::Panel* Panel1 = nullptr;
    ui::Edit* OrderNoM = nullptr;
    ui::Grid* cxGrid4 = nullptr;
    ui::GridTableView* Tv4 = nullptr;
    ui::Grid* cxGrid1 = nullptr;
    ui::GridTableView* Tv1 = nullptr;

    ui::ToolBar* ToolBar2 = nullptr;
    QAction* TBSelAll = nullptr;   // 全选
    QAction* TBSelNone = nullptr;  // 全弃
    QAction* TBAdd = nullptr;      // 增行
    QAction* TBDel = nullptr;      // 删行
    QAction* TBSave = nullptr;
    QAction* TBPrint = nullptr;
    QAction* TBAddLabel = nullptr;  // 添加缸标签
    ui::ComboBox* LBGANG = nullptr;
    ui::Panel* Panel2 = nullptr;
    ui::DatePicker* DateTimePicker1 = nullptr;
    ui::Grid* cxGrid2 = nullptr;
    ui::GridTableView* TV2 = nullptr;
    TMovePanel* MovePanel2 = nullptr;

    void FormShow() override;
    void OrderNoMChange();
    // Enter in the order box takes the first suggestion, as a double click on it would.
    void OrderNoMKeyPress();
    void Tv4DblClick();
    void TBRafreshClick();
    void TBCDManageClick();
    void TBCloseClick();
    void TBSelAllClick();
    void TBSelNoneClick();
    void TBAddClick();
    void TBDelClick();
    void TBSaveClick();
    void TBPrintClick();
    void TBAddLabelClick();
    void FactoryButtonClick();
    void MillButtonClick();
    void APTypeButtonClick();

    // The issue rows of an order (the pick) and their batches.
    void LoadIssueRows(const QString& mainId, bool refresh = false);
    void LoadBatchRows();
    void FillVatLabelTemplates();
    // Writes the batch grid, the issue row's totals and the payables; false after its message.
    bool SaveInspectionBatches();

private:
    void IssueRowChanged();
    void ShowIssueTotals();  // the current issue row's returned totals as stored
    bool ConfirmDropEdits();
    QString issueField(const char* field);
    void refreshLineFlag(const QString& subId);
    bool dirty_ = false;
    bool moving_ = false;
    int issueRow_ = -1;
};

extern TfrmProductOrderAnPai* frmProductOrderAnPai;
