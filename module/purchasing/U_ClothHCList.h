#pragma once
// "布匹回仓查询": the dye batches returned to store in the range, with what of each was
// inspected, put away and dispatched; Enter in the order-number edits searches every date.
#include "module/purchasing/MovementScreenBase.h"

class TfrmClothHCList : public TfrmMovementBase {
    Q_OBJECT
public:
    explicit TfrmClothHCList(QWidget* owner = nullptr);

    ui::GridTableView*& TV2 = Tv1;

protected:
    void OpenList(const std::optional<QString>& search) override;
};
