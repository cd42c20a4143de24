#pragma once
// "纱线织成品出库" (screen type 5): every yarn record above, what was woven from the selected
// one below. A confirm writes the issue rows, sets what left the yarn record, keeps one woven
// greige record per yarn record and dye house in the greige stock, and posts the weaving fee
// to the factory that holds the yarn.
#include "module/purchasing/MovementScreenBase.h"

class TfrmClothContractListLLSX : public TfrmMovementBase {
    Q_OBJECT
public:
    explicit TfrmClothContractListLLSX(QWidget* owner = nullptr);

    // Greige metres of a row: the quantity itself unless it is given in Kg.
    static double GreigeMetres(double qty, const QString& unit, double width, double weight);

protected:
    void OpenList(const std::optional<QString>& search) override;
    QString RowsSql() const override;
    void AddRows() override;
    QString CheckRows() override;
    bool ConfirmRows(MovementRun& run) override;
    bool DeleteRow(MovementRun& run, int row) override;
    void RowEdited(const QString& field, int row) override;
    void RowButton(const QString& field) override;

private:
    bool settle(MovementRun& run, const QStringList& dyeHouses, const QString& refusal);
    bool postFee(MovementRun& run, int row, const QString& failure);
};
