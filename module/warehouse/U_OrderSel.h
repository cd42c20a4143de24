#pragma once
// The dispatch order picker: production-order lines that have finished stock (put-away rows
// whose stock row still holds something), with the count and length in stock per grade.
// Serves the dispatch station.
#include "module/warehouse/OrderPickerBase.h"

class TfrmOrderSel : public TOrderPickerBase {
    Q_OBJECT
public:
    explicit TfrmOrderSel(QWidget* owner = nullptr);
};
