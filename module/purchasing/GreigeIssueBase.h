#pragma once
// The two greige issue screens over Contract_Cloth_LLMx: issue to production order lines
// and moves to outside processors. They share the row checks, the planned shrinkage and the
// quantities written; the rest is each screen's own.
#include "module/purchasing/MovementScreenBase.h"

#include "platform/data/Record.h"

struct GreigeIssueRules {
    QString kgRefusal;            // a "Kg" row from greige counted in "M"
    bool needsProcessor = false;  // ToName required
    bool stockUnitQuantities = false;  // TPYZQty and YZQty2 are written
    QString sourceUnitField;      // the list's column with the unit the greige is counted in
};

inline const QString kIssueNoConversion = QStringLiteral("数量无法换算，请检查单位、门幅和克重！");

class TfrmGreigeIssueBase : public TfrmMovementBase {
    Q_OBJECT
protected:
    TfrmGreigeIssueBase(const MovementDesign& design, const GreigeIssueRules& rules, QWidget* owner);

    QString CheckRows() override;
    void RowEdited(const QString& field, int row) override;

    // Writes TPUnit, the quantities (0 when empty) and their metres (and stock-unit
    // quantities) of the row; false after run.Fail() when they cannot be converted.
    bool WriteQuantities(MovementRun& run, db::Record& rec, int row);
    // An inspection batch has been registered for the order line.
    static bool LineHasBatch(db::Connection& conn, const QString& ordSubId);

private:
    const GreigeIssueRules& rules_;
};
