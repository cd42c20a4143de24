#pragma once
// The sample statistics (type 29): every line of the samples of an order-date range with
// their fees in one banded grid whose head cells merge per sample; the place where a sample
// is audited together with the customer's payment, and where the audit is undone.
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/grid/Grid.h"

class QTabBar;

// Messages of the audit, titled "提示信息".
inline const QString kFYAuditDone = QStringLiteral("审核成功！");
inline const QString kFYAuditFailed = QStringLiteral("审核失败！");
inline const QString kFYUndoDone = QStringLiteral("撤销成功！");
inline const QString kFYUndoFailed = QStringLiteral("撤销失败！");

class TFrmFanYangListHZ : public ui::Form {
    Q_OBJECT
public:
    explicit TFrmFanYangListHZ(QWidget* owner = nullptr);
    ~TFrmFanYangListHZ() override;

    db::Query ADOQueryMain;
    db::Query ADOQueryTemp;
    db::DataSet Order_Main;

    ui::ToolBar* ToolBar1 = nullptr;
    QAction* TBRafresh = nullptr;
    QAction* TBFind = nullptr;
    QAction* ToolButton1 = nullptr;  // 查看
    QAction* TBPrint = nullptr;
    QAction* TChk = nullptr;
    QAction* TNoChk = nullptr;
    QAction* ToolButton2 = nullptr;  // 导出Excel
    QAction* TBClose = nullptr;

    ui::Panel* Panel1 = nullptr;
    ui::DatePicker* BegDate = nullptr;
    ui::DatePicker* EndDate = nullptr;
    QTabBar* cxTabControl1 = nullptr;
    ui::Grid* cxGrid1 = nullptr;
    ui::GridBandedTableView* TV1 = nullptr;

    ui::Panel* PanelSh = nullptr;  // the audit with payment
    ui::DatePicker* Orddefdate1 = nullptr;
    ui::CurrencyEdit* ordQty9 = nullptr;
    ui::Memo* OrddefNote1 = nullptr;
    ui::Button* Button1 = nullptr;  // 审核通过
    ui::Button* Button2 = nullptr;  // 取消审核

    void FormShow() override;
    void TBRafreshClick();
    void TBFindClick();
    void OrderNoMChange();
    void cxTabControl1Change();
    void ToolButton1Click();
    void TBPrintClick();
    void TChkClick();
    void TNoChkClick();
    void Button1Click();
    void Button2Click();
    void ToolButton2Click();
    void TBCloseClick();

    // Whether two adjacent rows share one cell: a head column within one sample, the
    // colour within one sample and colour.
    bool VOrdDateCompareRowValuesForCellMerging(int rowA, int rowB) const;
    bool V1PRTColorCompareRowValuesForCellMerging(int rowA, int rowB) const;

private:
    bool HasRows() const;
    QString LayoutName() const;
};
