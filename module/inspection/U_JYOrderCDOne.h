#pragma once
// The roll list (type 19): inspected rolls with their order, vat card and warehouse data
// from P_JYOrder_HZFX20, by inspection date or searched over all dates by order number,
// roll barcode or vat card code; filtered on the screen, ticked, exported. Its actions
// correct the ticked rolls (void, edit, move to another order line, length unit,
// conversion, unpacking), print their labels and packing list, and open the packing,
// label reprint and vat number change windows.
//
// A correction runs in one transaction that reads each roll's state again: a roll put
// away or dispatched since the list was read is refused there, or its stock rows are
// corrected with it through the finished-goods ledger.
#include "module/common/MovePanel.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/grid/Grid.h"

#include <functional>

class FinishedStockLedger;

class TfrmJYOrderCDOne : public ui::Form {
    Q_OBJECT
public:
    explicit TfrmJYOrderCDOne(QWidget* owner = nullptr);
    ~TfrmJYOrderCDOne() override;

    db::Query ADOQueryMain;  // the last list or search
    db::Query ADOQueryTemp;
    db::DataSet CDS_Result;  // plain copy of the last result: what the filter narrows
    db::DataSet CDS_Main;    // what the grid shows, with the ticks
    db::DataSet CDS_HZ;      // packing-list detail rows
    db::DataSet CDS_PRT;     // packing-list summary rows

    ui::ToolBar* ToolBar1 = nullptr;
    ui::ToolBar* ToolBar2 = nullptr;
    QAction* TBRafresh = nullptr;
    QAction* TBFind = nullptr;
    QAction* TBExport = nullptr;
    QAction* TBDel = nullptr;      // 作废
    QAction* TBEdit = nullptr;     // 编辑
    QAction* TBZD = nullptr;       // 转单
    QAction* TBUnit = nullptr;     // 批量修改数量单位
    QAction* TBXS = nullptr;       // 换算系数
    QAction* TBPrtMJ = nullptr;    // 打印卷标签
    QAction* TBSMLB = nullptr;     // 扫描打印卷标签
    QAction* TBDBao = nullptr;     // 布匹打包
    QAction* TBCXDB = nullptr;     // 撤销打包
    QAction* TBPrtBao = nullptr;   // 打印包标签
    QAction* TBGangNo = nullptr;   // 布匹换缸
    QAction* TBMD = nullptr;       // 打包码单
    QAction* TBClose = nullptr;

    ui::Panel* Panel1 = nullptr;  // filter panel
    ui::DatePicker* BegDate = nullptr;
    ui::DatePicker* EndDate = nullptr;
    ui::Edit* OrderNo = nullptr;
    ui::Edit* MJID = nullptr;
    ui::Edit* APID = nullptr;
    ui::ComboBox* Filler = nullptr;
    ui::ComboBox* ISbao = nullptr;  // 是否打包
    ui::CheckBox* CheckBox1 = nullptr;  // 全选

    ui::Grid* cxGrid1 = nullptr;
    ui::GridTableView* Tv1 = nullptr;
    ui::Panel* Panel4 = nullptr;  // cell text
    TMovePanel* Panel4Title = nullptr;
    ui::RichEdit* RichEdit1 = nullptr;
    TMovePanel* MovePanel2 = nullptr;  // wait panel

    ui::Panel* Panel3 = nullptr;  // length unit
    ui::ComboBox* UnitBox = nullptr;
    ui::Button* BtnUnitOk = nullptr;
    ui::Panel* Panel5 = nullptr;  // conversion
    ui::ComboBox* XSType = nullptr;
    ui::CurrencyEdit* XS = nullptr;
    ui::CurrencyEdit* PZ = nullptr;
    ui::Button* BtnXSOk = nullptr;
    ui::Panel* Panel6 = nullptr;  // bale label
    ui::CheckBox* BaoLabel = nullptr;
    ui::ComboBox* BaoCopies = nullptr;
    ui::Button* BtnBaoPrint = nullptr;

    void FormShow() override;
    void TBRafreshClick();
    void TBFindClick();
    void TBExportClick();
    void TBCloseClick();
    void CheckBox1Click();
    // Enter in 订单号, 卷条码 or 缸条码: the search over all dates by that box.
    void SearchBy(ui::Edit* box);
    void Tv1CellDblClick();

    // Corrections.
    void TBDelClick();
    void TBEditClick();
    void TBZDClick();
    void TBUnitClick();
    void BtnUnitOkClick();
    void TBXSClick();
    void BtnXSOkClick();
    void TBCXDBClick();

    // Printing.
    void TBPrtMJClick();
    void TBPrtBaoClick();
    void BtnBaoPrintClick();
    void TBMDClick();

    // The packing, label reprint and vat number change windows.
    void TBDBaoClick();
    void TBSMLBClick();
    void TBGangNoClick();

    // The rows whose tick is set, from the first row.
    QList<int> TickedRows();

private:
    void Run(const QString& beg, const QString& end, int state, const QString& ffsql);
    void ShowResult();
    bool HasRows() const;
    QString RowText(int row, const char* field) const;
    // The ticked rows, or "没有选择数据!" and an empty list.
    QList<int> TickedOrTold();

    // One correction of the ticked rolls in one transaction: step gives a refusal text
    // (the transaction is rolled back and the text shown) or "" for each roll.
    enum class Run_ { Committed, Refused, Failed };
    Run_ CorrectTicked(const QList<int>& rows,
                       const std::function<QString(FinishedStockLedger&, const QString& mjid)>& step,
                       QString& refusal);
    // A change of the ticked rolls' quantities or unit (refused for dispatched rolls, carried
    // into the stock rows of stored ones): its message, and after a commit the panel hidden
    // and the list read again.
    void ChangeTicked(const QList<int>& ticked, const std::function<void(db::Connection&, const QString&)>& write,
                      QWidget* panel);
    // Shows a floating panel of an action, centred horizontally when asked.
    void ShowFloating(QWidget* panel, bool centred);
};
