/*
 * Books greige arrivals against purchase contract lines: the upper grid lists the lines, the lower
 * one the Contract_Sub_Mx rows of the selected line. Confirming writes each row's movement, its
 * payable and the dye house's stock record in Contract_Cloth_DH, then recomputes and checks the
 * line as a whole. Deleting a row goes through the same recompute and checks before its payable is
 * removed. SubId ties movements and stock records to the line, and MxId ties a movement to its
 * ledger entry.
 */
#include "module/purchasing/U_ClothContractListDH.h"

#include "module/common/U_Fun.h"
#include "module/host/U_DataLink.h"
#include "module/purchasing/ClothColumns.h"
#include "module/purchasing/GreigeStock.h"
#include "module/purchasing/MovementColumns.h"
#include "platform/data/Record.h"

namespace {

using namespace movecolumns;
using ui::EditorKind;

const QString kNoNumber = QStringLiteral("取明细流水号失败！");
const QString kPurchase = QStringLiteral("采购合同");

MovementDesign arrivalDesign()
{
    MovementDesign d;
    d.formName = QStringLiteral("frmClothContractListDH");
    d.caption = QStringLiteral("坯布到货");
    d.upperLayout = QStringLiteral("坯布合同订单1");
    d.lowerLayout = QStringLiteral("坯布合同订单2");
    d.daysBack = 7;
    d.filters = {{"ConNoM", "合同编号"}, {"C_CodeNameM", "产品名称"}, {"C_Spec", "规格"}, {"sdefstr6", "客户合同号"}};
    d.searchEdit = QStringLiteral("ConNoM");
    d.searchMinBytes = 3;
    d.upperColumns = clothcolumns::listColumns({
        {"合同编号", "ConNo", 100},
        {"产品名称", "C_CodeName", 120},
        {"交货日期", "DeliveryDate"},
        {"签订日期", "QDTime"},
        {"供方", "FactoryNoName", 140},
        {"规格", "C_Spec", 120},
        {"匹数", "Qty1", 60, true},
        {"数量", "C_Qty", 80, true},
        {"单位", "C_Unit", 50},
        {"订单数量", "Sdefstr1"},
        {"到货匹数", "DHQty", 70},
        {"到货数量", "MxQty"},
        {"计划缩率(%)", "Qty2", 70},
        {"指示单号", "OrderNo", 100},
        {"客户合同号", "sdefstr6"},
        {"备注", "C_Note", 150},
        {"染厂工艺", "Sdefstr3", 100},
        {"", "subID", 60},
    });
    // Hides subID by position, so it must stay the final entry above; with a column added after
    // it, that column would be hidden instead.
    d.upperColumns.last().visible = false;
    d.sourceKey = QStringLiteral("SubId");
    d.lowerColumns = columns("v2", {
        {"到货日期", "ComeDate", 90, EditorKind::Date, Copied},
        {"存放地点", "RKPlace", 160, EditorKind::Button, Copied | ButtonOnly},
        {"匹数量", "Qty1", 70, EditorKind::Number, Copied},
        {"数量", "MxQty", 90, EditorKind::Number, Copied | Sum},
        {"数量单位", "MXUnit", 60, EditorKind::Text, Copied | NoFocus | ReadOnly},
        {"备注", "MxNote", 200, EditorKind::Text, Copied},
    });
    d.nonNegative = {QStringLiteral("Qty1"), QStringLiteral("MxQty")};
    d.rowKey = QStringLiteral("MxId");
    d.confirmName = QStringLiteral("ToolButton10");
    d.confirmCaption = QStringLiteral("到坯确定");
    d.confirmError = QStringLiteral("操作异常！");
    d.deleteError = QStringLiteral("删除异常!");
    ui::sumPerUnit(d.upperColumns, QStringLiteral("C_Unit"), {QStringLiteral("C_Qty")});
    ui::sumPerUnit(d.lowerColumns, QStringLiteral("MXUnit"), {QStringLiteral("MxQty")});
    return d;
}

const MovementDesign& theDesign()
{
    static const MovementDesign d = arrivalDesign();
    return d;
}

}  // namespace

TfrmClothContractListDH::TfrmClothContractListDH(QWidget* owner) : TfrmMovementBase(theDesign(), owner) {}

// The extra condition is passed as SQL text, which is why the contract type goes through
// db::quoted.
void TfrmClothContractListDH::OpenList(const std::optional<QString>& search)
{
    OpenContractList(QStringLiteral("ClothContract_QryList"), search,
                     QStringLiteral(" and HTType=%1").arg(db::quoted(kPurchase)));
}

QString TfrmClothContractListDH::RowsSql() const
{
    return QStringLiteral("select * from Contract_Sub_Mx where SubId=:Key order by MxId");
}

// RKPlace starts empty, so CheckRows holds up the save until a place is given. RKPLCode starts
// from the line's JHPlace, but RowButton and ConfirmRows overwrite it with the chosen place.
void TfrmClothContractListDH::AddRows()
{
    // The line's own head: contract numbers are not unique.
    AppendRow({{QStringLiteral("MXUnit"), Source(QStringLiteral("C_Unit"))},
               {QStringLiteral("RKPlace"), QString()},
               {QStringLiteral("RKPLCode"), Source(QStringLiteral("JHPlace"))}});
}

void TfrmClothContractListDH::RowButton(const QString& field)
{
    if (field.compare(QLatin1String("RKPlace"), Qt::CaseInsensitive) != 0 || MoveRows.recNo() < 0)
        return;
    // Taken before the picker opens, so the name goes to the row whose button was pressed.
    const int row = MoveRows.recNo();
    if (const auto name = PickSupplier()) {
        SetRowValue(row, QStringLiteral("RKPlace"), *name);
        SetRowValue(row, QStringLiteral("RKPLCode"), *name);
    }
}

// Returns the message of the first failed test; an empty string means the rows may be saved.
QString TfrmClothContractListDH::CheckRows()
{
    if (FirstEmpty(QStringLiteral("ComeDate")) >= 0)
        return QStringLiteral("到货日期不能为空！");
    if (FirstEmpty(QStringLiteral("RKPlace")) >= 0)
        return QStringLiteral("存放地点不能为空！");
    if (FirstEmpty(QStringLiteral("MxQty")) >= 0)
        return QStringLiteral("到货数量不能为空！");
    return {};
}

// The inner join gives nullopt for a line without a head just as for a deleted line, and
// ConfirmRows reports both as ui::kRowGone.
std::optional<TfrmClothContractListDH::LineTerms> TfrmClothContractListDH::readTerms(db::Connection& conn,
                                                                                   const QString& subId)
{
    // The column order is tied to the indexes below: 6 is price, 7 width, 8 weight. A null number
    // is read as 0, so an unpriced line is posted at price 0.
    const db::RowSet rs = conn.select(
        QStringLiteral("select S.MainId, M.ConNo, M.FactoryNoName, S.C_Unit, S.C_CodeName, S.C_Spec,"
                       " isnull(S.Price,0), isnull(S.MFQty,0), isnull(S.KZQty,0)"
                       " from Contract_Sub S inner join Contract_Main M on M.MainId=S.MainId where S.SubId=:SubId"),
        {{QStringLiteral("SubId"), subId}});
    if (rs.rowCount() == 0)
        return std::nullopt;
    LineTerms t;
    t.mainId = rs.text(0, 0).trimmed();
    t.conNo = rs.text(0, 1).trimmed();
    t.supplier = rs.text(0, 2).trimmed();
    t.unit = rs.text(0, 3).trimmed();
    t.name = rs.text(0, 4).trimmed();
    t.spec = rs.text(0, 5).trimmed();
    t.price = rs.toFloat(0, 6);
    t.width = rs.toFloat(0, 7);
    t.weight = rs.toFloat(0, 8);
    return t;
}

// Posts under the MxId, the key DeleteRow later uses to remove the entry. Date, quantity and
// pieces come from the grid row; supplier, unit and price come from the terms just read. For 500
// at a line price of 12 it passes qty 500 and price 12, and works out no amount itself.
bool TfrmClothContractListDH::postPayable(MovementRun& run, int row, const QString& mxId, const LineTerms& terms)
{
    LedgerPosting p;
    p.kind = LedgerKind::GreigeArrival;
    p.sourceKey = mxId;
    p.party = terms.supplier;
    p.orderNo = terms.conNo;
    p.date = MoveRows.value(row, MoveRows.indexOf(QStringLiteral("ComeDate")));
    p.qty = RowNumber(row, QStringLiteral("MxQty"));
    p.pieces = RowNumber(row, QStringLiteral("Qty1"));
    p.price = terms.price;
    p.unit = terms.unit;
    return run.ledger.PostLedgerEntry(p);
}

// Writes the rows one by one and returns false at the first failure, when earlier rows may already
// be posted; undoing them is left to the caller's transaction.
bool TfrmClothContractListDH::ConfirmRows(MovementRun& run)
{
    const QString subId = SourceKey();
    // The list may be older than the line: another station may have changed its price,
    // unit, width, weight or supplier since, and the arrival is booked on what holds now.
    greige::LockLine(run.conn, subId);
    const auto terms = readTerms(run.conn, subId);
    if (!terms)
        return run.Fail(ui::kRowGone);
    const QString unit = terms->unit;
    const double width = terms->width;
    const double weight = terms->weight;
    for (int r = 0; r < MoveRows.recordCount(); ++r) {
        QString key;
        db::Record mx(run.conn);
        if (!run.OpenRow(mx, r, QStringLiteral("Contract_Sub_Mx"), QStringLiteral("MxId"), QStringLiteral("MX"), kNoNumber,
                         key))
            return false;
        // Read before post(), while the state still tells a new record from an edited one. Filler
        // is set for new ones alone, so a later edit here does not put another name on it.
        const bool isNew = mx.state() == db::Record::State::Insert;
        mx.setValue(QStringLiteral("MxId"), key);
        mx.setValue(QStringLiteral("SubId"), subId);
        // CopyGridRowToRecord is given no row number, so the data set must stand on row r first.
        // The values set after the copy override the grid's place, unit and pieces.
        MoveRows.moveTo(r);
        if (!CopyGridRowToRecord(mx, RowsView, MoveRows, QStringLiteral("Contract_Sub_Mx"), 2))
            return run.Fail({});
        // The dye house's name is its key in both columns, so records are found, summed
        // and deleted by one value.
        const QString place = RowText(r, QStringLiteral("RKPlace"));
        const double qty = RowNumber(r, QStringLiteral("MxQty"));
        mx.setValue(QStringLiteral("RKPlace"), place);
        mx.setValue(QStringLiteral("RKPLCode"), place);
        mx.setValue(QStringLiteral("MXUnit"), unit);
        mx.setValue(QStringLiteral("Qty1"), RowNumber(r, QStringLiteral("Qty1")));
        // Without a width or weight a quantity in Kg has no metres; a stale value is not kept.
        const auto m = greige::metres(qty, unit, width, weight);
        mx.setValue(QStringLiteral("MxMQty"), m ? QVariant(*m) : QVariant());
        if (isNew)
            mx.setValue(QStringLiteral("Filler"), DName.trimmed());
        mx.post();
        run.SetRowKey(r, key);

        if (!postPayable(run, r, key, *terms))
            return run.Fail({});

        // Rows of one line with the same place share a stock record: with rows of 300 and 200 for
        // one dye house, the first appends it and the second finds and edits it. No quantity is
        // set here; that is left to the recompute after the loop.
        db::Record dh(run.conn);
        dh.open(QStringLiteral("Contract_Cloth_DH"),
                QStringLiteral("SubId=:SubId and FirstName=:Place and isnull(DHType,'')=''"),
                {{QStringLiteral("SubId"), subId}, {QStringLiteral("Place"), place}});
        if (dh.isEmpty()) {
            QString dhId;
            if (!run.Draw(dhId, QStringLiteral("DH"), QStringLiteral("Contract_Cloth_DH"), 4, kNoNumber))
                return false;
            dh.append();
            dh.setValue(QStringLiteral("DHId"), dhId);
            dh.setValue(QStringLiteral("MainId"), terms->mainId);
            dh.setValue(QStringLiteral("SubId"), subId);
            dh.setValue(QStringLiteral("FirstNo"), place);
            dh.setValue(QStringLiteral("FirstName"), place);
            dh.setValue(QStringLiteral("Filler"), DName.trimmed());
        } else {
            dh.edit();
        }
        // Set on new and existing records alike, so a changed unit, name, width or weight on the
        // contract line reaches records made earlier.
        dh.setValue(QStringLiteral("DHUnit"), unit);
        dh.setValue(QStringLiteral("PBName"), terms->name);
        dh.setValue(QStringLiteral("PBSpec"), terms->spec);
        dh.setValue(QStringLiteral("PBMF"), width);
        dh.setValue(QStringLiteral("PBKZ"), weight);
        dh.post();
    }
    // Order matters: recompute, drop, then check what is left. Moving the only row of dye house A
    // to B can leave A's record without arrivals, and the save is refused if cloth was already
    // issued from it.
    greige::RecomputeArrivalRecords(run.conn, subId);
    greige::DropUnsupportedRecords(run.conn, subId);
    if (greige::LineHasOrphanIssues(run.conn, subId))
        return run.Fail(QStringLiteral("产生的领料数据将找不到对应的染厂，不能保存!"));
    // Another station may have issued from these records meanwhile: checked here, in the
    // transaction.
    if (greige::LineOverIssued(run.conn, subId))
        return run.Fail(QStringLiteral("到货数量不能少于已投坯数量，不能保存!"));
    return true;
}

bool TfrmClothContractListDH::DeleteRow(MovementRun& run, int row)
{
    const QString subId = SourceKey();
    const QString mxId = RowText(row, QStringLiteral("MxId"));
    // Deleted first, so that the recompute and both checks see the line without this arrival.
    run.conn.execute(QStringLiteral("delete from Contract_Sub_Mx where MxId=:MxId"), {{QStringLiteral("MxId"), mxId}});
    greige::RecomputeArrivalRecords(run.conn, subId);
    greige::DropUnsupportedRecords(run.conn, subId);
    if (greige::LineHasOrphanIssues(run.conn, subId))
        return run.Fail(QStringLiteral("已产生投坯，不能删除!"));
    // With 500 arrived and 400 issued, deleting a row of 200 would leave 300, so it is refused.
    // The payable is removed only after both checks pass.
    if (greige::LineOverIssued(run.conn, subId))
        return run.Fail(QStringLiteral("到货数量将少于已投坯数量，不能删除!"));
    // The payable is under the supplier it was booked to, which the list may no longer show.
    run.ledger.RemoveSourceEntries(LedgerKind::GreigeArrival, mxId);
    return true;
}
