#pragma once
// The daily inspection summary (type 32): the rolls inspected per day, inspector, order,
// colour and length unit over a range of whole days; the tabs choose the rolls not yet put
// away (a roll without a stock row), those put away (with one, also once dispatched) or all.
#include "module/warehouse/SummaryList.h"

class TfrmCKJYList : public TSummaryListBase {
    Q_OBJECT
public:
    explicit TfrmCKJYList(QWidget* owner = nullptr);
};
