#pragma once
// The daily put-away summary (type 30): the rolls put away per day, order, colour, vat
// number, grade and length unit over a range of whole days.
#include "module/warehouse/SummaryList.h"

class TfrmCKProductRKHZList : public TSummaryListBase {
    Q_OBJECT
public:
    explicit TfrmCKProductRKHZList(QWidget* owner = nullptr);
};
