#pragma once
// "采购合同" (screen type 3): yarn purchase contract lines by registration date. Operators
// whose rights word is "1" see no prices and cannot print.
#include "module/purchasing/ClothContractListBase.h"

class TfrmClothContractListHZ : public TfrmClothContractListBase {
    Q_OBJECT
public:
    explicit TfrmClothContractListHZ(QWidget* owner = nullptr);
};
