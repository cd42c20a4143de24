#pragma once
// The two yarn movement screens over ContractSX_Sub_Mx: arrivals at processing factories
// and yarn sent on from a pre-processing factory. Both write one movement per row, keep one
// yarn record per line and factory, post one payable per movement and settle the line's
// yarn records; their differences are data (YarnMoveRules).
#include "module/purchasing/MovementScreenBase.h"

struct YarnMoveRules {
    QString kind;           // DHType of the movements and of the records they make
    QString movePrefix;     // movement keys
    QString recordPrefix;   // yarn record keys
    LedgerKind ledger = LedgerKind::YarnArrival;
    QString partyField;     // the list's column holding the payable's party
    QString lineField;      // the list's column holding the contract line
    QString unitField;      // the list's column holding the unit
    bool sentOn = false;    // QJGDHID is the list's record and the row carries the price
    QList<QPair<QString, QString>> required;  // row field, refusal when empty
    QString overdrawn;      // refusal when a record would hold less than left it
};

class TfrmYarnMoveBase : public TfrmMovementBase {
    Q_OBJECT
protected:
    TfrmYarnMoveBase(const MovementDesign& design, const YarnMoveRules& rules, QWidget* owner);

    QString CheckRows() override;
    bool ConfirmRows(MovementRun& run) override;
    bool DeleteRow(MovementRun& run, int row) override;
    void RowButton(const QString& field) override;

private:
    bool keepRecord(MovementRun& run, const QString& place, const QString& unit);
    const YarnMoveRules& rules_;
};

// The yarn records (ContractSX_Cloth_DH) of the kind condition with their contract line and
// head, registered between the dates or, for a search, with the number in their contract's.
void OpenYarnRecords(db::Query& query, const QString& kindCondition, const std::optional<QString>& search,
                     const QDate& from, const QDate& to);
