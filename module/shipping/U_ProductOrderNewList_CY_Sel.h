#pragma once
// "出运计划选择": one audited shipping plan for the invoice and freight dialogs.
//
// Calling protocol: create with the calling dialog as owner, set SelectMode 1, showModal();
// on mrOk read currentKey() (the plan's MainId) and free the picker. Any other result, or an
// empty key, means no plan was chosen.
#include "module/shipping/ShipListBase.h"

class TfrmProductOrderNewList_CY_Sel : public TfrmShipListBase {
    Q_OBJECT
public:
    explicit TfrmProductOrderNewList_CY_Sel(QWidget* owner = nullptr);
};
