#pragma once
// "纱线前加工" (screen type 41): yarn records at pre-processing factories above, the yarn
// sent on from the selected one below. A save writes the movements, keeps one yarn record
// per line and target factory, and posts the dyeing fee to the pre-processing factory.
#include "module/purchasing/YarnMoveBase.h"

class TfrmClothContractListDHSXQJG : public TfrmYarnMoveBase {
    Q_OBJECT
public:
    explicit TfrmClothContractListDHSXQJG(QWidget* owner = nullptr);

protected:
    void OpenList(const std::optional<QString>& search) override;
    QString RowsSql() const override;
    void AddRows() override;
};
