#pragma once
// "加工合同" (screen type 611): processing contract lines by signing date; 修改 for "高权限".
#include "module/purchasing/ClothContractListBase.h"

class TfrmContract_Main : public TfrmClothContractListBase {
    Q_OBJECT
public:
    explicit TfrmContract_Main(QWidget* owner = nullptr);
};
