#pragma once
// Production progress (type 23): one row per production order line of an order-date range,
// with greige issued and returned, cloth put away, dispatched and in stock, and the losses
// between the steps (all figures from P_View_order_Jd, which defines them); a panel of the
// focused row below the list, and the progress detail of its order. Writes nothing.
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/grid/Grid.h"

#include <QVariant>

// The warning of a put-away above what came back from dyeing: more than 5 % over the
// returned quantity, compared in one unit only — kilograms put away against a return in
// Kg, the cloth's quantity against a return in the cloth's unit. No warning when the units
// differ or a value is missing. The factor 1.05 is exact (four decimal places).
bool PutAwayOverReturn(const QVariant& hcQty, const QString& hcUnit, const QVariant& rkQty, const QVariant& rkKgQty,
                       const QString& clothUnit);

class TfrmProductOrderNewList_JD : public ui::Form {
    Q_OBJECT
public:
    explicit TfrmProductOrderNewList_JD(QWidget* owner = nullptr);
    ~TfrmProductOrderNewList_JD() override;

    db::Query ADOQueryMain;
    db::Query ADOQueryTemp;
    db::DataSet Order_Main;

    ui::ToolBar* ToolBar1 = nullptr;
    QAction* TBRafresh = nullptr;
    QAction* TBFind = nullptr;
    QAction* ToolButton4 = nullptr;  // 查看明细
    QAction* TBExport = nullptr;
    QAction* TBClose = nullptr;

    ui::Panel* Panel1 = nullptr;
    ui::DatePicker* BegDate = nullptr;
    ui::DatePicker* EndDate = nullptr;
    ui::Edit* OrderNo = nullptr;
    ui::Edit* CustomerNoName = nullptr;
    ui::Edit* OrdPerson2 = nullptr;
    ui::Edit* MPRTCodeName = nullptr;
    ui::Edit* ConNo = nullptr;
    ui::Edit* PrtColor = nullptr;
    ui::Edit* khConNo = nullptr;
    QList<ui::Edit*> LossEdits;  // SH, SL, Z_SH, Z_SL, H_SH, H_SL of the focused row

    ui::Grid* cxGrid1 = nullptr;
    ui::GridTableView* Tv1 = nullptr;
    ui::Panel* Panel2 = nullptr;  // the focused row
    QList<ui::Edit*> DetailEdits;

    void FormShow() override;
    void TBRafreshClick();
    void TBFindClick();
    void OrderNoChange();
    void OrderNoKeyPress();
    void ToolButton4Click();
    void TBExportClick();
    void TBCloseClick();

    // Whether the "入库数量(KG)" cell of a row is drawn in the warning colour.
    bool v1Column3CustomDrawCell(int dataRow) const;
    // The focused row into the loss edits and the detail panel.
    void ShowFocusedRow();

private:
    QString LayoutName() const;
    bool HasRows() const;
    void RefreshProgressList();
    void LoadProgress(const QString& begDate, const QString& endDate, const QString& wsql);
};
