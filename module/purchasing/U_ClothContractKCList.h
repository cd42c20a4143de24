#pragma once
// "坯布库存汇总查询": per greige stock record (contract line and dye house) what was bought,
// arrived, issued to production and is left, for the contracts registered in the range.
#include "module/purchasing/MovementScreenBase.h"

class TfrmClothContractKCList : public TfrmMovementBase {
    Q_OBJECT
public:
    explicit TfrmClothContractKCList(QWidget* owner = nullptr);

protected:
    void OpenList(const std::optional<QString>& search) override;
};
