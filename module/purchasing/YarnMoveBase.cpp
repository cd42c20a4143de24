/*
 * Books yarn movements against one contract line and keeps the stock records and payables in step
 * with them. ConfirmRows saves each grid row as a movement, posts its payable and makes sure a
 * yarn record exists for the factory; only after the last row does yarn::SettleLine recompute the
 * totals and check them. DeleteRow goes the same way back. The rules object decides whether a row
 * is an arrival or yarn sent on. A failure can come after rows were written, so the callers'
 * transaction has to undo them.
 */
#include "module/purchasing/YarnMoveBase.h"

#include "module/common/U_Fun.h"
#include "module/pickers/DictionaryPick.h"
#include "module/pickers/U_ZDYHelp.h"
#include "module/purchasing/YarnStock.h"
#include "platform/data/Record.h"

namespace {

// Shared by the two key draws, for movements and for yarn records.
const QString kNoNumber = QStringLiteral("取明细流水号失败！");

}  // namespace

TfrmYarnMoveBase::TfrmYarnMoveBase(const MovementDesign& design, const YarnMoveRules& rules, QWidget* owner)
    : TfrmMovementBase(design, owner), rules_(rules)
{
}

void TfrmYarnMoveBase::RowButton(const QString& field)
{
    if (field.compare(QLatin1String("RKPlace"), Qt::CaseInsensitive) != 0 || MoveRows.isEmpty())
        return;
    // The row number is taken before the picker opens, so the choice goes to the row whose button
    // was pressed.
    const int row = MoveRows.recNo();
    const auto pick = PickZdyItem(QStringLiteral("Factory"), QStringLiteral("入库地点"),
                                  [](TfrmZDYHelp& h) { h.ZdyMainType = QStringLiteral("PBFactory"); });
    if (!pick)
        return;
    SetRowValue(row, QStringLiteral("RKPlace"), pick->name.trimmed());
    // The name goes into the code field too; ConfirmRows writes the same pair, and yarn records
    // are matched by this name.
    SetRowValue(row, QStringLiteral("RKPLCode"), pick->name.trimmed());
}

// Rules are checked in their listed order, and the first field with an empty row gives the
// refusal. An empty result lets the confirm go on.
QString TfrmYarnMoveBase::CheckRows()
{
    for (const auto& [field, refusal] : rules_.required)
        if (FirstEmpty(field) >= 0)
            return refusal;
    return {};
}

// Finds or makes the yarn record for this line, factory and kind. Quantities are left to
// SettleLine: two rows of 30 and 20 for one factory give one record, inserted with 0 by the first
// row, found by the second, and set to 50 at the end.
bool TfrmYarnMoveBase::keepRecord(MovementRun& run, const QString& place, const QString& unit)
{
    const QString subId = Source(rules_.lineField);
    const db::RowSet rec = run.conn.select(
        QStringLiteral("select DHId from ContractSX_Cloth_DH where SubId=:SubId and FirstName=:Place and DHType=:Kind"),
        {{QStringLiteral("SubId"), subId}, {QStringLiteral("Place"), place}, {QStringLiteral("Kind"), rules_.kind}});
    if (rec.rowCount() > 0) {
        // An existing record takes over the unit of the latest row and keeps its key, which
        // sent-on movements and weaving issues point to.
        run.conn.execute(QStringLiteral("update ContractSX_Cloth_DH set DHUnit=:Unit where DHId=:DHId"),
                         {{QStringLiteral("Unit"), unit}, {QStringLiteral("DHId"), rec.text(0, 0).trimmed()}});
        return true;
    }
    QString dhId;
    if (!run.Draw(dhId, rules_.recordPrefix, QStringLiteral("ContractSX_Cloth_DH"), 4, kNoNumber))
        return false;
    run.conn.execute(QStringLiteral("insert into ContractSX_Cloth_DH (DHId, MainId, SubId, FirstNo, FirstName, DHUnit,"
                                    " DHType, DHQty, TPQtyHZ) values (:DHId, :MainId, :SubId, :Place, :Place, :Unit,"
                                    " :Kind, 0, 0)"),
                     {{QStringLiteral("DHId"), dhId}, {QStringLiteral("MainId"), Source(QStringLiteral("MainId"))},
                      {QStringLiteral("SubId"), subId}, {QStringLiteral("Place"), place},
                      {QStringLiteral("Unit"), unit}, {QStringLiteral("Kind"), rules_.kind}});
    return true;
}

bool TfrmYarnMoveBase::ConfirmRows(MovementRun& run)
{
    const QString subId = Source(rules_.lineField);
    QString unit = Source(rules_.unitField);
    double linePrice = SourceNumber(QStringLiteral("Price"));
    QString party = Source(rules_.partyField);
    QString conNo = Source(QStringLiteral("ConNo"));
    if (!rules_.sentOn) {
        // Arrivals are booked on the line's terms as stored now, not as the list showed them.
        yarn::LockLine(run.conn, subId);
        const db::RowSet line = run.conn.select(
            QStringLiteral("select S.C_Unit, isnull(S.Price,0), M.FactoryNoName, M.ConNo from ContractSX_Sub S"
                           " inner join ContractSX_Main M on M.MainId=S.MainId where S.SubId=:SubId"),
            {{QStringLiteral("SubId"), subId}});
        if (line.rowCount() == 0)
            return run.Fail(ui::kRowGone);
        unit = line.text(0, 0).trimmed();
        linePrice = line.toFloat(0, 1);
        party = line.text(0, 2).trimmed();
        conNo = line.text(0, 3).trimmed();
    }
    for (int r = 0; r < MoveRows.recordCount(); ++r) {
        QString mxId;
        db::Record mx(run.conn);
        // Gives the record to write and its key in mxId, which also serves as the ledger's source
        // key below.
        if (!run.OpenRow(mx, r, QStringLiteral("ContractSX_Sub_Mx"), QStringLiteral("MxId"), rules_.movePrefix, kNoNumber,
                         mxId))
            return false;
        mx.setValue(QStringLiteral("MxId"), mxId);
        mx.setValue(QStringLiteral("SubId"), subId);
        // The copy reads the current row of the data set, so the cursor has to stand on r first.
        MoveRows.moveTo(r);
        // A row that cannot be copied is not confirmed as if it had been.
        if (!CopyGridRowToRecord(mx, RowsView, MoveRows, QStringLiteral("ContractSX_Sub_Mx"), 2))
            return run.Fail({});
        const QString place = RowText(r, QStringLiteral("RKPlace"));
        // Yarn sent on is priced row by row; an arrival always takes the price of the contract
        // line.
        const double price = rules_.sentOn ? RowNumber(r, QStringLiteral("MxPrice")) : linePrice;
        // Set after the grid copy, so these values win over whatever the grid held in the same
        // fields.
        mx.setValue(QStringLiteral("MXUnit"), unit);
        mx.setValue(QStringLiteral("RKPLCode"), place);
        mx.setValue(QStringLiteral("DHType"), rules_.kind);
        if (rules_.sentOn) {
            // Links the movement to the yarn record it left. RecomputeTaken adds up TPQtyHZ
            // through this key, so without it the source would seem untouched.
            mx.setValue(QStringLiteral("QJGDHID"), SourceKey());
            mx.setValue(QStringLiteral("MxPrice"), price);
        }
        mx.post();
        run.SetRowKey(r, mxId);

        LedgerPosting p;
        p.kind = rules_.ledger;
        p.sourceKey = mxId;
        p.party = party;
        p.orderNo = conNo;
        p.date = MoveRows.value(r, MoveRows.indexOf(QStringLiteral("ComeDate")));
        p.qty = RowNumber(r, QStringLiteral("MxQty"));
        p.price = price;
        p.unit = unit;
        if (!run.ledger.PostLedgerEntry(p))
            return run.Fail({});
        if (!keepRecord(run, place, unit))
            return false;
    }
    // Records of factories no row names any more go, unless yarn left them already.
    switch (yarn::SettleLine(run.conn, subId)) {
    case yarn::Settled::Orphans:
        return run.Fail(QStringLiteral("产生的领料数据将找不到对应的染厂，不能保存!"));
    case yarn::Settled::Overdrawn:
        return run.Fail(rules_.overdrawn);
    case yarn::Settled::Ok:
        break;
    }
    return true;
}

bool TfrmYarnMoveBase::DeleteRow(MovementRun& run, int row)
{
    const QString mxId = RowText(row, QStringLiteral("MxId"));
    // The row goes first, so that the sums in SettleLine no longer count it.
    run.conn.execute(QStringLiteral("delete from ContractSX_Sub_Mx where MxId=:MxId"), {{QStringLiteral("MxId"), mxId}});
    // Yarn sent on or woven from a record keeps what it came from.
    if (yarn::SettleLine(run.conn, Source(rules_.lineField)) != yarn::Settled::Ok)
        return run.Fail(QStringLiteral("已产生的数据，不能删除!"));
    // The payable is under the party it was booked to, which the list may no longer show.
    run.ledger.RemoveSourceEntries(rules_.ledger, mxId);
    return true;
}

// The kind condition is appended as it stands after "where 1=1", so it must begin with " and". It
// cannot contain parameters of its own, because the query's parameters are cleared here and it is
// opened before returning.
void OpenYarnRecords(db::Query& query, const QString& kindCondition, const std::optional<QString>& search,
                     const QDate& from, const QDate& to)
{
    QString sql = QStringLiteral(
        "select isnull(D.DHQty,0)-isnull(D.TPQtyHZ,0) as ClothQty, D.*, M.ConNo, M.FactoryNoName, S.C_CodeName,"
        " S.C_CodeName as C_CodeNameM, S.C_Spec, S.MFQty, S.KZQty, S.C_Note"
        " from ContractSX_Cloth_DH D inner join ContractSX_Main M on M.MainId=D.MainId"
        " inner join ContractSX_Sub S on S.SubId=D.SubId where 1=1")
                  + kindCondition;
    query.close();
    query.clearParams();
    if (search) {
        // A search drops the date limits altogether, and likeLiteral with its escape clause makes
        // wildcard characters in the text match as themselves.
        sql += QStringLiteral(" and M.ConNo like :Pattern") + db::likeEscape();
        query.setParam(QStringLiteral("Pattern"), QStringLiteral("%") + db::likeLiteral(*search) + QStringLiteral("%"));
    } else {
        sql += QStringLiteral(" and M.FillTime>=:begdate and M.FillTime<:enddate");
        query.setParam(QStringLiteral("begdate"), from);
        // The upper bound is the start of the following day and is excluded, so records filled in
        // at any time on the last day are included.
        query.setParam(QStringLiteral("enddate"), to.addDays(1));
    }
    query.setSql(sql + QStringLiteral(" order by D.DHId"));
    query.open();
}
