#pragma once
// The put-away order picker: production-order lines that have inspected rolls waiting for
// put-away ("未入库"), with the count and length of those rolls per grade. Serves the
// put-away station and the packing windows.
#include "module/warehouse/OrderPickerBase.h"

class TfrmOrderSelRK : public TOrderPickerBase {
    Q_OBJECT
public:
    explicit TfrmOrderSelRK(QWidget* owner = nullptr);
};
