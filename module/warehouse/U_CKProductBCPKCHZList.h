#pragma once
// The finished-goods stock summary (type 18): what is in stock per order line, grade,
// storage location and stock unit, with the rolls counted. A click on a row offers the
// colours of its order in the colour box, which then filters exactly.
#include "module/warehouse/SummaryList.h"

class TfrmCKProductBCPKCHZList : public TSummaryListBase {
    Q_OBJECT
public:
    explicit TfrmCKProductBCPKCHZList(QWidget* owner = nullptr);

    ui::ComboBox* PRTColor = nullptr;

    void Tv1CellClick() override;
};
