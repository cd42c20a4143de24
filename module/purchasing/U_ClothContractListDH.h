#pragma once
// "坯布到货": deliveries of greige purchase contract lines to dye houses. The confirm keeps
// one stock record per line and dye house and posts one greige payable per delivery.
#include "module/purchasing/MovementScreenBase.h"

class TfrmClothContractListDH : public TfrmMovementBase {
    Q_OBJECT
public:
    explicit TfrmClothContractListDH(QWidget* owner = nullptr);

    db::DataSet& ClientDataSet2 = MoveRows;
    ui::GridTableView*& Tv2 = RowsView;

protected:
    void OpenList(const std::optional<QString>& search) override;
    QString RowsSql() const override;
    void AddRows() override;
    QString CheckRows() override;
    bool ConfirmRows(MovementRun& run) override;
    bool DeleteRow(MovementRun& run, int row) override;
    void RowButton(const QString& field) override;

private:
    bool postPayable(MovementRun& run, int row, const QString& mxId);
};
