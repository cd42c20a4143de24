#pragma once
// "坯布领料": greige at dye houses issued to production order lines. The confirm keeps one
// issue ledger row per stock record and order line and the issued totals of the record.
#include "module/purchasing/GreigeIssueBase.h"

class TfrmClothContractListLL : public TfrmGreigeIssueBase {
    Q_OBJECT
public:
    explicit TfrmClothContractListLL(QWidget* owner = nullptr);

    db::DataSet& ClientDataSet3 = MoveRows;
    ui::GridTableView*& Tv3 = RowsView;

protected:
    void OpenList(const std::optional<QString>& search) override;
    QString RowsSql() const override;
    void AddRows() override;
    QString CheckRows() override;
    bool ConfirmRows(MovementRun& run) override;
    QString RefuseDelete(int row) override;
    bool DeleteRow(MovementRun& run, int row) override;

private:
    bool refreshVatFee(MovementRun& run, const QVariant& date);
    bool checkHolds(MovementRun& run, const QString& refusal);
};
