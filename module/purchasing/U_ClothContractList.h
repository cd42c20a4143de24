#pragma once
// "坯布采购合同" (screen type 6): greige purchase contract lines by signing date and status.
#include "module/purchasing/ClothContractListBase.h"

class TfrmClothContractList : public TfrmClothContractListBase {
    Q_OBJECT
public:
    explicit TfrmClothContractList(QWidget* owner = nullptr);
};
