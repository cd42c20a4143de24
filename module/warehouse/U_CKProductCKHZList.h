#pragma once
// The daily dispatch summary (type 31): the rolls dispatched per day, order, colour, vat
// number, grade and length unit over a range of whole days.
#include "module/warehouse/SummaryList.h"

class TfrmCKProductCKHZList : public TSummaryListBase {
    Q_OBJECT
public:
    explicit TfrmCKProductCKHZList(QWidget* owner = nullptr);
};
