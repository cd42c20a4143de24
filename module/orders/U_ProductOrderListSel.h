#pragma once
// "生产指示单选择": order lines found by part of the order number, with the terms of the
// order's sales contract. The caller may preset OrderNoM (the picker then searches at once)
// and set SingleSelect to 1 when it reads the focused row only. See TfrmOrderPickBase for
// the calling protocol.
#include "module/orders/OrderPickBase.h"

class TfrmProductOrderListSel : public TfrmOrderPickBase {
    Q_OBJECT
public:
    explicit TfrmProductOrderListSel(QWidget* owner = nullptr);

    int SingleSelect = 0;  // 1: no tick column, the focused row is the choice

    QAction* ToolButton3 = nullptr;  // 选择
    QAction* TBClose = nullptr;
    ui::Edit* OrderNoM = nullptr;

    void OrderNoMKeyPress();  // Enter
    void ToolButton3Click();
    void Tv1DblClick();
    void TBCloseClick();

protected:
    void FormShow() override;

private:
    void SearchOrders();
};
