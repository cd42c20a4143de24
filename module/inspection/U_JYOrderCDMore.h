#pragma once
// Inspection analysis (type 20): vats, pieces, length, grades, weight and defects of the
// inspected cloth per order or per vat number over a date range, from P_JYOrder_HZFX;
// filtered on the screen and exported.
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/grid/Grid.h"

class QButtonGroup;
class QGroupBox;
class QTabBar;
class TMovePanel;

class TfrmJYOrderCDMore : public ui::Form {
    Q_OBJECT
public:
    explicit TfrmJYOrderCDMore(QWidget* owner = nullptr);
    ~TfrmJYOrderCDMore() override;

    db::Query ADOQueryMain;
    db::DataSet CDS_Result;  // the plain copy of the last result, filtered by the panel
    db::DataSet Order_Main;  // what the grid shows

    ui::ToolBar* ToolBar1 = nullptr;
    QAction* TBRafresh = nullptr;
    QAction* TBFind = nullptr;
    QAction* TBExport = nullptr;
    QAction* TBClose = nullptr;

    ui::Panel* Panel1 = nullptr;
    ui::DatePicker* BegDate = nullptr;
    ui::DatePicker* EndDate = nullptr;
    ui::Edit* OrderNo = nullptr;
    ui::Edit* gangno = nullptr;
    ui::Edit* MPRTMF = nullptr;
    ui::Edit* PRTColor = nullptr;
    ui::Edit* MPRTKZ = nullptr;
    ui::Edit* MPRTCodeName = nullptr;
    QGroupBox* RadioGroup1 = nullptr;
    QButtonGroup* RadioItems = nullptr;  // 0 "按订单", 1 "按缸号"
    QTabBar* cxTabControl1 = nullptr;    // 0 "数量统计", 1 "个数统计"

    ui::Grid* cxGrid1 = nullptr;
    ui::GridTableView* Tv1 = nullptr;
    TMovePanel* MovePanel2 = nullptr;

    // The procedure's grouping and measure for the radio group and the tab.
    int PState() const;

    void FormShow() override;
    void TBRafreshClick();
    void TBFindClick();
    void TBExportClick();
    void TBCloseClick();
    void RadioGroup1Click();
    void cxTabControl1Change();
    void OrderNoKeyPress();

    // Runs the procedure for the dates (enddate is the day after) and the order condition.
    void RunInspectionAnalysis();

private:
    void Run(const QString& beg, const QString& end, const QString& ffsql);
    void ShowResult();
    bool loading_ = false;
};
