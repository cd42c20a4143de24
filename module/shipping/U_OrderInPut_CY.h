#pragma once
// "出货计划": the shipping plan of one production order (JYOrderCY_Main / JYOrderCY_Sub),
// filled from the order and its sales contract and completed by hand. Opened by the plan
// list in new, edit, copy and view mode (see TfrmShipInPutBase for the calling protocol).
#include "module/shipping/ShipInPutBase.h"

// Messages of the plan.
inline const QString kPlanNoOrder = QStringLiteral("订单号不能为空！");
inline const QString kPlanNoNumber = QStringLiteral("出运单号不能为空！");
inline const QString kPlanNoShortName = QStringLiteral("客户简称不能为空！");
inline const QString kPlanNoLines = QStringLiteral("明细不能为空!");
inline const QString kPlanNoPrice = QStringLiteral("单价不能为空!");
inline const QString kPlanNoPriceTerm = QStringLiteral("价格术语不能为空");
inline const QString kPlanNumberTaken = QStringLiteral("出运单号重复!");
inline const QString kPlanDeleted = QStringLiteral("该出运计划已被删除，不能保存！");
inline const QString kPlanLineDeleted = QStringLiteral("该出运计划明细已被删除，不能保存！");

class TfrmOrderInPut_CY : public TfrmShipInPutBase {
    Q_OBJECT
public:
    explicit TfrmOrderInPut_CY(QWidget* owner = nullptr);

    // The button of "指示单号": pick a production order and fill the plan from it.
    void orderNoBtnClick();
    // The fill itself, by the order's key (exactly that order).
    void FillFromOrder(const QString& orderMainId);

protected:
    QString CheckBeforeSave() override;
    bool WriteHeader(db::Record& main, bool isNew) override;
    void WriteLine(db::Record& line) override;
    void ButtonClicked(const QString& field) override;
};
