/*
 * Checks, completes and converts the rows of a greige issue on their way into a record. CheckRows
 * answers with the first refusal message, or an empty string when the rows pass. RowEdited keeps
 * planned output and shrinkage in step while the user types. WriteQuantities copies one row into a
 * record and adds the converted quantities, taking width, weight and stock unit from the source
 * line and the rest from MoveRows.
 */
#include "module/purchasing/GreigeIssueBase.h"

#include "module/purchasing/GreigeStock.h"

// The rules are held by reference, so the object passed in must outlive the screen.
TfrmGreigeIssueBase::TfrmGreigeIssueBase(const MovementDesign& design, const GreigeIssueRules& rules,
                                         QWidget* owner)
    : TfrmMovementBase(design, owner), rules_(rules)
{
}

QString TfrmGreigeIssueBase::CheckRows()
{
    if (FirstEmpty(QStringLiteral("OrderNo")) >= 0)
        return QStringLiteral("指定订单编号不能为空！");
    if (rules_.needsProcessor && FirstEmpty(QStringLiteral("ToName")) >= 0)
        return QStringLiteral("加工厂不能为空！");
    if (FirstEmpty(QStringLiteral("TPPS")) >= 0)
        return QStringLiteral("匹数不能为空！");
    if (FirstEmpty(QStringLiteral("TPQty")) >= 0)
        return QStringLiteral("数量不能为空！");
    if (FirstEmpty(QStringLiteral("Qty2")) >= 0)
        return QStringLiteral("数量公差不能为空！");
    if (FirstEmpty(QStringLiteral("TPUnit")) >= 0)
        return QStringLiteral("数量单位不能为空！");
    // Row 0 sets the unit and the other rows must match it, ignoring case. RecomputeIssueLedger
    // later adds up TPQty without converting, so mixed units would give a meaningless sum.
    const QString first = RowText(0, QStringLiteral("TPUnit"));
    for (int r = 1; r < MoveRows.recordCount(); ++r)
        if (RowText(r, QStringLiteral("TPUnit")).compare(first, Qt::CaseInsensitive) != 0)
            return QStringLiteral("领料数量单位不一致!");
    // greige::inStockUnit turns metres into kilograms but not the reverse, so a kilogram row
    // against stock counted in metres is refused here with the screen's own message.
    if (Source(rules_.sourceUnitField).compare(greige::kUnitMetre, Qt::CaseInsensitive) == 0)
        for (int r = 0; r < MoveRows.recordCount(); ++r)
            if (RowText(r, QStringLiteral("TPUnit")).compare(greige::kUnitKg, Qt::CaseInsensitive) == 0)
                return rules_.kgRefusal;
    return {};
}

// The planned output and shrinkage follow each other: output and quantity give the
// shrinkage, a typed shrinkage gives the output.
void TfrmGreigeIssueBase::RowEdited(const QString& field, int row)
{
    const bool qty = field.compare(QLatin1String("TPQty"), Qt::CaseInsensitive) == 0
                     || field.compare(QLatin1String("Qty2"), Qt::CaseInsensitive) == 0;
    const bool shrink = field.compare(QLatin1String("Qty3"), Qt::CaseInsensitive) == 0;
    if (!qty && !shrink)
        return;
    // A cleared cell becomes 0, so the row holds a number before the other field is derived from
    // it.
    if (RowEmpty(row, field))
        SetRowValue(row, field, 0);
    const double planned = RowNumber(row, QStringLiteral("TPQty"));
    if (qty) {
        const double output = RowNumber(row, QStringLiteral("Qty2"));
        // The product is 0 when either figure is missing, which avoids a division by zero and
        // leaves the old shrinkage standing. Planned 200 with output 190 gives 5 percent.
        if (planned * output != 0.0)
            SetRowValue(row, QStringLiteral("Qty3"), (planned - output) * 100.0 / planned);
    } else {
        // The reverse direction: planned 200 with 5 percent shrinkage gives an output of 190.
        SetRowValue(row, QStringLiteral("Qty2"), planned * (1.0 - RowNumber(row, QStringLiteral("Qty3")) / 100.0));
    }
}

bool TfrmGreigeIssueBase::WriteQuantities(MovementRun& run, db::Record& rec, int row)
{
    const QString unit = RowText(row, QStringLiteral("TPUnit"));
    const double width = SourceNumber(QStringLiteral("MFQty"));
    const double weight = SourceNumber(QStringLiteral("KZQty"));
    const double planned = RowNumber(row, QStringLiteral("TPQty"));
    const double output = RowNumber(row, QStringLiteral("Qty2"));
    rec.setValue(QStringLiteral("TPUnit"), unit);
    for (const char* f : {"TPQty", "TPPS", "JGPrice", "Qty1", "Qty2", "Qty3", "GangFee"}) {
        const QString field = QString::fromLatin1(f);
        // A column that MoveRows lacks is left out of the record instead of being written as 0.
        if (MoveRows.hasField(field))
            rec.setValue(field, RowNumber(row, field));
    }
    const auto m = greige::metres(planned, unit, width, weight);
    const auto m2 = greige::metres(output, unit, width, weight);
    // By now rec already holds the unit and plain quantities, so a caller must not store it after
    // a false result.
    if (!m || !m2)
        return run.Fail(kIssueNoConversion);
    rec.setValue(QStringLiteral("TPMQty"), *m);
    rec.setValue(QStringLiteral("MQty2"), *m2);
    if (rules_.stockUnitQuantities) {
        const QString stockUnit = Source(rules_.sourceUnitField);
        const auto y = greige::inStockUnit(planned, unit, stockUnit, width, weight);
        const auto y2 = greige::inStockUnit(output, unit, stockUnit, width, weight);
        if (!y || !y2)
            return run.Fail(kIssueNoConversion);
        // RecomputeIssued sums TPYZQty into the issued total, which is compared with the stock
        // held.
        rec.setValue(QStringLiteral("TPYZQty"), *y);
        rec.setValue(QStringLiteral("YZQty2"), *y2);
    }
    return true;
}

bool TfrmGreigeIssueBase::LineHasBatch(db::Connection& conn, const QString& ordSubId)
{
    return conn.select(QStringLiteral("select count(*) from JYOrder_Sub_AnPai where SubId=:SubId"),
                       {{QStringLiteral("SubId"), ordSubId}})
               .toInt(0, 0)
           > 0;
}
