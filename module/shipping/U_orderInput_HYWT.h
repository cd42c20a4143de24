#pragma once
// "货运委托": the freight entrustments of a fill-date range, one row per line, on the tabs
// 未审核 / 已审核 / 完成, with add, edit, view, delete, audit and undo audit (each with its
// log row, re-checking the status in its transaction) and the entrustment letter (screen
// type 26).
#include "module/shipping/ShipListBase.h"

const ShipListDesign& FreightListDesign();

inline const QString kFreightMoved = QStringLiteral("该货运委托已被审核或删除，请刷新后再操作！");

class TfrmorderInput_HYWT : public TfrmShipListBase {
    Q_OBJECT
public:
    explicit TfrmorderInput_HYWT(QWidget* owner = nullptr);

protected:
    bool ChangeRowStatus(const ShipStatusAction& action) override;
    QString OwnerCondition() const override { return {}; }  // every operator's entrustments
    void OpenList(const QString& wsql) override;
    void PrintCurrent() override;
};
