#pragma once
// Domestic contract entry.
#include "module/orders/ConInPutBase.h"

// The header and lines the domestic and the processing contracts share.
ConInPutDesign DomesticConInPutDesign();

class TfrmConInPutNX : public TfrmConInPutBase {
    Q_OBJECT
public:
    explicit TfrmConInPutNX(QWidget* owner = nullptr);
};
