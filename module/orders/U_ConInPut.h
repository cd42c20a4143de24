/*
 * Declares a contract entry form that adds only a constructor to its base.
 */
#pragma once
// Export contract entry.
#include "module/orders/ConInPutBase.h"

class TfrmConInPut : public TfrmConInPutBase {
    Q_OBJECT
public:
    explicit TfrmConInPut(QWidget* owner = nullptr);
};
