#pragma once
// "纱线订购合同录入": the yarn purchase contract entry. One entered contract is saved as one
// head per line, each with the line's supplier and the dialog's terms; editing loads every
// head of the contract number and keeps their terms in step.
#include "module/purchasing/ClothConInPutBase.h"

class TfrmClothContractInPutSXMX : public TfrmClothConInPutBase {
    Q_OBJECT
public:
    explicit TfrmClothContractInPutSXMX(QWidget* owner = nullptr);
};
