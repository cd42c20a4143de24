#pragma once
// "外加工": issue ledger rows moved on to outside processors. The confirm keeps one target
// ledger row per source and processor, posts the dyeing fee of moves processed straight on
// and books those moves as returned from the source.
#include "module/purchasing/GreigeIssueBase.h"

class TfrmClothContractListWJG : public TfrmGreigeIssueBase {
    Q_OBJECT
public:
    explicit TfrmClothContractListWJG(QWidget* owner = nullptr);

    db::DataSet& ClientDataSet3 = MoveRows;
    ui::GridTableView*& Tv3 = RowsView;

protected:
    void OpenList(const std::optional<QString>& search) override;
    QString RowsSql() const override;
    void AddRows() override;
    bool ConfirmRows(MovementRun& run) override;
    QString RefuseDelete(int row) override;
    bool DeleteRow(MovementRun& run, int row) override;
    void RowButton(const QString& field) override;

private:
    bool postDyeingFee(MovementRun& run, int row, const QString& mxId);
    bool finishSource(MovementRun& run);
};
