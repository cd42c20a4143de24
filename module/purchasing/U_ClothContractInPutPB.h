#pragma once
// "坯布订购合同录入": the greige purchase contract entry. Every new line becomes a contract
// of its own (one head, one line) with the dialog's terms and its line's supplier.
#include "module/purchasing/ClothConInPutBase.h"

class TfrmClothContractInPutPB : public TfrmClothConInPutBase {
    Q_OBJECT
public:
    explicit TfrmClothContractInPutPB(QWidget* owner = nullptr);
};
