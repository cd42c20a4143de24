#pragma once
// "纱线到货" (screen type 4): yarn contract lines above, their arrivals at processing
// factories below. A confirm writes the arrivals, keeps one yarn record per line and factory
// and posts one payable to the supplier per arrival.
#include "module/purchasing/YarnMoveBase.h"

class TfrmClothContractListDHSX : public TfrmYarnMoveBase {
    Q_OBJECT
public:
    explicit TfrmClothContractListDHSX(QWidget* owner = nullptr);

protected:
    void OpenList(const std::optional<QString>& search) override;
    QString RowsSql() const override;
    void AddRows() override;
};
