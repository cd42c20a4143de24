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
    // The contract line's terms as stored now, read inside the confirm.
    struct LineTerms {
        QString mainId, conNo, supplier, unit, name, spec;
        double price = 0, width = 0, weight = 0;
    };
    static std::optional<LineTerms> readTerms(db::Connection& conn, const QString& subId);
    bool postPayable(MovementRun& run, int row, const QString& mxId, const LineTerms& terms);
};
