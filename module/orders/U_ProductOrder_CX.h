#pragma once
// "生产指示单": order lines found by order date range or by part of the order number,
// narrowed by the filter edits; the operator ticks lines and may type the letterhead
// (SYRName) a caller takes over. See TfrmOrderPickBase for the calling protocol.
#include "module/orders/OrderPickBase.h"

class TFrmProductOrder_CX : public TfrmOrderPickBase {
    Q_OBJECT
public:
    explicit TFrmProductOrder_CX(QWidget* owner = nullptr);

    QAction* ToolButton1 = nullptr;  // 选择
    QAction* TBRafresh = nullptr;
    QAction* TBFind = nullptr;
    QAction* TBClose = nullptr;
    ui::DatePicker* BegDate = nullptr;
    ui::DatePicker* EndDate = nullptr;
    ui::Edit* orderNO = nullptr;
    ui::CheckBox* CheckBox1 = nullptr;  // 全选

    void TBRafreshClick();
    void TBFindClick();
    void ConNoChange();
    void orderNOKeyPress();  // Enter
    void CheckBox1Click();
    void ToolButton1Click();
    void Tv1CellDblClick();
    void TBCloseClick();

protected:
    void FormShow() override;

private:
    void DateSearch();
    void ApplyFilter();
};
