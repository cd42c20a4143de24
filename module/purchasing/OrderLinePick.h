#pragma once
// The production order line picker as the contract entries call it: shown modally, then
// its rows are read (the cursor on the focused row, ticked rows with Ssel true).
#include "platform/data/DataSet.h"
#include "platform/ui/Form.h"

#include <memory>


class OrderLinePick {
public:
    explicit OrderLinePick(QWidget* owner);
    ~OrderLinePick();
    // True when the operator chose (modal result OK).
    bool run();
    db::DataSet& rows();

private:
    QWidget* owner_;
    std::unique_ptr<ui::Form> form_;
    db::DataSet empty_;
};
