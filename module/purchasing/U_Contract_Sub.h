#pragma once
// "加工合同录入": the processing contract entry. One head holds all lines; the lines are
// imported from a production order and carry their processing amounts.
#include "module/purchasing/ClothConInPutBase.h"

class TfrmContract_Sub : public TfrmClothConInPutBase {
    Q_OBJECT
public:
    explicit TfrmContract_Sub(QWidget* owner = nullptr);
};
