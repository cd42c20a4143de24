/*
 * Declares a contract entry form that adds only a constructor to its base.
 */
#pragma once
// Customer-processing contract entry.
#include "module/orders/ConInPutBase.h"

class TfrmConInPutJG : public TfrmConInPutBase {
    Q_OBJECT
public:
    explicit TfrmConInPutJG(QWidget* owner = nullptr);
};
