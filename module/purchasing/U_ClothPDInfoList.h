#pragma once
// "待检仓库库存": cloth back from dyeing that waits for inspection, per order line and unit.
#include "module/purchasing/MovementScreenBase.h"

class TfrmClothPDInfoList : public TfrmMovementBase {
    Q_OBJECT
public:
    explicit TfrmClothPDInfoList(QWidget* owner = nullptr);

protected:
    void OpenList(const std::optional<QString>& search) override;
};
