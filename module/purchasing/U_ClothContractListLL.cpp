/*
 * Issues greige cloth from dye house stock records to order lines. The upper list shows the
 * records with what is left on them, the lower one their issue rows, and new rows come from the
 * order picker. A confirm writes the rows to Contract_Cloth_LLMx and keeps a Contract_Cloth_LL row
 * per record and order line. Totals are then recomputed from the stored rows before the limits are
 * tested, and a delete follows the same sequence. Both finish with the vat fee entry, and the
 * limit checks depend on the recompute having run first.
 */
#include "module/purchasing/U_ClothContractListLL.h"

#include "module/common/U_Fun.h"
#include "module/host/U_DataLink.h"
#include "module/orders/U_ProductOrderListSel.h"
#include "module/purchasing/GreigeStock.h"
#include "module/purchasing/MovementColumns.h"

#include <QSet>

namespace {

using namespace movecolumns;
using ui::EditorKind;

const QString kNoNumber = QStringLiteral("取去向流水号失败！");
// Shared by RefuseDelete and the repeated test in DeleteRow, so the operator reads the same
// message from either.
const QString kReturned = QStringLiteral("已有回仓数据,不能删除!");

MovementDesign issueDesign()
{
    MovementDesign d;
    d.formName = QStringLiteral("frmClothContractListLL");
    d.caption = QStringLiteral("坯布领料");
    d.upperLayout = QStringLiteral("坯布合同订单ll1");
    d.lowerLayout = QStringLiteral("坯布合同订单llr11");
    d.daysBack = 30;
    d.filters = {{"ConNo", "合同编号"},
                 {"C_CodeName", "产品名称"},
                 {"C_Spec", "规格"},
                 {"FactoryNoName", "坯布厂"},
                 {"FirstName", "染厂"}};
    d.searchEdit = QStringLiteral("ConNo");
    d.searchMinBytes = 2;
    d.upperColumns = columns("v1", {
        {"合同编号", "ConNo", 100, EditorKind::Text, ReadOnly},
        {"产品名称", "C_CodeName", 120, EditorKind::Text, ReadOnly},
        {"坯布厂", "FactoryNoName", 130, EditorKind::Text, ReadOnly},
        {"染厂", "FirstName", 130, EditorKind::Text, ReadOnly},
        {"规格", "C_Spec", 110, EditorKind::Text, ReadOnly},
        {"门幅(cm)", "MFQty", 60, EditorKind::Text, ReadOnly},
        {"克重(g/㎡)", "KZQty", 70, EditorKind::Text, ReadOnly},
        {"单位", "DHUnit", 50, EditorKind::Text, ReadOnly},
        {"到货匹数", "DHPS", 70, EditorKind::Text, ReadOnly | Sum},
        {"到货数量", "DHQty", 80, EditorKind::Text, ReadOnly | Sum},
        {"白坯匹数", "ClothPS", 70, EditorKind::Text, ReadOnly | Sum},
        {"白坯数量", "ClothQty", 80, EditorKind::Text, ReadOnly | Sum},
    });
    d.sourceKey = QStringLiteral("DHID");
    d.lowerGrid = QStringLiteral("cxGrid3");
    d.lowerView = QStringLiteral("Tv3");
    d.lowerData = QStringLiteral("ClientDataSet3");
    const QStringList units{QStringLiteral("M"), QStringLiteral("Kg")};
    d.lowerColumns = columns("v3", {
        {"订单编号", "OrderNo", 90, EditorKind::Text, ReadOnly},
        {"品名", "MprtCodeName", 100, EditorKind::Text, ReadOnly},
        {"颜色", "PRTColor", 70, EditorKind::Text, ReadOnly | NoFocus},
        {"色号", "SOrddefstr1", 60, EditorKind::Text, ReadOnly | NoFocus},
        {"款号", "PrtKuanNO", 60, EditorKind::Text, ReadOnly},
        {"花型花号", "PRTHX", 70, EditorKind::Text, ReadOnly | NoFocus},
        {"公斤数", "PRTOrderKgQty", 60, EditorKind::Number, ReadOnly | NoFocus},
        {"订单数量", "PRTOrderQty", 70, EditorKind::Number, ReadOnly | NoFocus},
        {"订单单位", "OrderUnit", 50, EditorKind::Text, ReadOnly | NoFocus},
        {"领料日期", "TPDate", 90, EditorKind::Date},
        {"匹数量", "TPPS", 60, EditorKind::Number, Sum},
        {"数量(计划)", "TPQty", 80, EditorKind::Number, Sum},
        {"计划缩率(%)", "Qty3", 70, EditorKind::Number, Sum},
        {"数量公差", "Qty2", 80, EditorKind::Number, Sum},
        {"数量单位", "TPUnit", 60, EditorKind::DropDownList, ReadOnly, units},
        {"投坯人", "TPPerson", 60},
        {"备注", "TPNote", 150},
        {"投坯匹数", "Qty1", 60, EditorKind::Number, Hidden},
        {"缸费", "GangFee", 60, EditorKind::Number, Hidden},
    });
    // Qty3, the planned shrinkage, is left out of this list, so the rule does not refuse a
    // negative percentage.
    d.nonNegative = {QStringLiteral("TPPS"), QStringLiteral("TPQty"), QStringLiteral("Qty2")};
    d.rowKey = QStringLiteral("MXId");
    d.confirmName = QStringLiteral("ToolButton11");
    d.confirmCaption = QStringLiteral("坯布领料确定");
    d.fillDown = true;
    d.askKeylessDelete = false;
    d.confirmError = QStringLiteral("操作异常！");
    d.deleteError = QStringLiteral("操作异常!");
    // Records and issues can be in M or Kg, so their quantities are totalled by unit. Piece counts
    // such as DHPS and TPPS are not passed here and keep the plain sum of their column flag.
    ui::sumPerUnit(d.upperColumns, QStringLiteral("DHUnit"), {QStringLiteral("DHQty"), QStringLiteral("ClothQty")});
    ui::sumPerUnit(d.lowerColumns, QStringLiteral("TPUnit"), {QStringLiteral("TPQty"), QStringLiteral("Qty2")});
    return d;
}

GreigeIssueRules issueRules()
{
    GreigeIssueRules r;
    // An issue row can be in M or Kg while its record counts in DHUnit. This text refuses the
    // combination of a record in M and an issue in Kg; sourceUnitField names the field that tells
    // the record's unit.
    r.kgRefusal = QStringLiteral("白坯合同数量单位为M,领料数量单位不能为Kg！");
    r.stockUnitQuantities = true;
    r.sourceUnitField = QStringLiteral("DHUnit");
    return r;
}

const MovementDesign& theDesign()
{
    static const MovementDesign d = issueDesign();
    return d;
}

const GreigeIssueRules& theRules()
{
    static const GreigeIssueRules r = issueRules();
    return r;
}

// The two kinds of stock record: made from arrivals, and woven from yarn.
const char* const kListSql =
    "select A.DHPS-A.TPPSHZ as ClothPS, A.DHQty-A.TPQtyHZ as ClothQty, A.DHUnit, '' as SXMainId, '' as SXDHID,"
    " A.MainId, A.SubId, A.DHID, A.DHPS, A.TPPSHZ, A.TPQtyHZ, A.DHQty, A.FirstName, B.ConNo, C.C_CodeName,"
    " C.C_Spec, C.MFQty, C.KZQty, B.FactoryNoName"
    " from Contract_Cloth_DH A inner join Contract_Main B on B.MainId=A.MainId"
    " inner join Contract_Sub C on C.SubId=A.SubId where isnull(A.DHType,'')='' and %1"
    " union all "
    "select A.DHPS-A.TPPSHZ as ClothPS, A.DHQty-A.TPQtyHZ as ClothQty, A.DHUnit, A.SXMainId, A.SXDHID,"
    " A.MainId, A.SubId, A.DHID, A.DHPS, A.TPPSHZ, A.TPQtyHZ, A.DHQty, A.FirstName,"
    " (select min(X.ConNo) from ContractSX_Main X where X.MainId=A.SXMainId) as ConNo, A.PBName as C_CodeName,"
    " A.PBSpec as C_Spec, A.PBMF as MFQty, A.PBKZ as KZQty,"
    " (select min(Y.FirstName) from ContractSX_Cloth_DH Y where Y.DHID=A.SXDHID) as FactoryNoName"
    " from Contract_Cloth_DH A where isnull(A.DHType,'')<>''"
    " and exists(select 1 from ContractSX_Main B where B.MainId=A.SXMainId and %1)"
    " order by DHID";

}  // namespace

TfrmClothContractListLL::TfrmClothContractListLL(QWidget* owner)
    : TfrmGreigeIssueBase(theDesign(), theRules(), owner)
{
}

void TfrmClothContractListLL::OpenList(const std::optional<QString>& search)
{
    // The two branches below use different parameters, so those of the previous run are cleared
    // first; otherwise Pattern would linger when a search is followed by a date listing.
    ADOQueryMain.close();
    ADOQueryMain.clearParams();
    // A search ignores the date range and looks through the contract numbers of any period; the
    // dates apply when no search text is given.
    if (search) {
        // The statement holds %1 twice, and a single arg() call replaces both. The same condition
        // fits both halves of the union because B is the contract head in each: Contract_Main in
        // the first, ContractSX_Main in the second.
        ADOQueryMain.setSql(QString::fromUtf8(kListSql).arg(QStringLiteral("B.ConNo like :Pattern") + db::likeEscape()));
        // The operator's text is escaped before the wildcards are added, so a typed % or _ is
        // searched for as itself; the escape clause appended to the condition belongs to this.
        ADOQueryMain.setParam(QStringLiteral("Pattern"),
                              QStringLiteral("%") + db::likeLiteral(*search) + QStringLiteral("%"));
    } else {
        ADOQueryMain.setSql(QString::fromUtf8(kListSql).arg(QStringLiteral("B.FillTime>=:BegDate and B.FillTime<:EndDate")));
        ADOQueryMain.setParam(QStringLiteral("BegDate"), BegDate->date().toString(QStringLiteral("yyyy-MM-dd")));
        // The upper bound is the day after EndDate, compared with "<", so the last day counts in
        // full: with 31 March chosen the limit is 1 April, and a contract filled at 16:30 on the
        // 31st is still listed.
        ADOQueryMain.setParam(QStringLiteral("EndDate"),
                              EndDate->date().addDays(1).toString(QStringLiteral("yyyy-MM-dd")));
    }
    ADOQueryMain.open();
}

// Width is in cm and weight in g/㎡: 1000 M at 150 cm and 200 g give 1000 * 1.5 * 0.2 = 300 kg, and
// 1000 Y give 274 after the factor 0.9144 and rounding. The 1.00 keeps the division from being
// done in whole numbers. An order in another unit gets null. The left joins keep an issue row in
// the list even when its order line is gone.
QString TfrmClothContractListLL::RowsSql() const
{
    // The order's weight from its quantity and the greige's width and weight.
    return QStringLiteral(
        "select M.*, C.MPRTSpec, B.PRTColor, C.MPRTCodeName, C.OrderNo, B.PrtKuanNo, B.SOrddefstr1, B.PRTHX,"
        " B.PRTOrderQty, B.OrderUnit,"
        " case when B.OrderUnit='M' then round(B.PRTOrderQty*D.PBMF*1.00/100*D.PBKZ/1000,0)"
        " when B.OrderUnit='Y' then round(B.PRTOrderQty*0.9144*D.PBMF*1.00/100*D.PBKZ/1000,0)"
        " when B.OrderUnit='Kg' then B.PRTOrderQty end as PRTOrderKgQty"
        " from Contract_Cloth_LLMx M left join JYOrder_Sub B on B.SubId=M.OrdSubId"
        " left join JYOrder_Main C on C.MainId=B.MainId left join Contract_Cloth_DH D on D.DHId=M.DHId"
        " where M.DHId=:Key order by M.MXId");
}

void TfrmClothContractListLL::AddRows()
{
    TfrmProductOrderListSel picker(this);
    // The picker opens with the contract number already entered as the order number to look for.
    picker.OrderNoM->setText(Source(QStringLiteral("ConNo")));
    if (picker.showModal() != ui::mrOk)
        return;
    db::DataSet& lines = picker.Order_Main;
    // Reads from the current row of the picker's data set, so moveTo has to come before the calls
    // in the loop below.
    const auto text = [&](const char* f) { return lines.field(QString::fromLatin1(f)).trimmed(); };
    for (const int r : picker.TickedRows()) {
        lines.moveTo(r);
        // OrdSubId takes the order line's SubId, which is not the SubId of the contract line that
        // ConfirmRows reads through Source. The order weight starts at 0 because the calculation
        // is done in RowsSql, when the rows are read from the database.
        AppendRow({{QStringLiteral("OrdSubId"), text("SubId")},
                   {QStringLiteral("OrderNo"), text("OrderNo")},
                   {QStringLiteral("MPRTCodeName"), text("MPRTCodeName")},
                   {QStringLiteral("MPRTSpec"), text("MPRTSpec")},
                   {QStringLiteral("PRTColor"), text("PRTColor")},
                   {QStringLiteral("PrtKuanNo"), text("PRTkuanNo")},
                   {QStringLiteral("SOrddefstr1"), text("SOrddefstr1")},
                   {QStringLiteral("PRTOrderQty"), text("PRTOrderQty")},
                   {QStringLiteral("OrderUnit"), text("OrderUnit")},
                   {QStringLiteral("PRTHX"), text("PRTHX")},
                   {QStringLiteral("PRTOrderKgQty"), 0},
                   {QStringLiteral("TPUnit"), Source(QStringLiteral("DHUnit"))},
                   {QStringLiteral("Qty2"), 0}});
    }
}

QString TfrmClothContractListLL::CheckRows()
{
    // The shared checks come first and their refusal wins. The piece check that follows adds up
    // the grid: rows of 40 and 35 pieces against 70 arrived make 75 and are refused. The issued
    // totals are tested again from the database in checkHolds.
    QString refusal = TfrmGreigeIssueBase::CheckRows();
    if (!refusal.isEmpty())
        return refusal;
    // Every row of the record is in the grid, so the sum is all that was issued from it.
    if (greige::exceeds(MoveRows.sum(QStringLiteral("TPPS")), SourceNumber(QStringLiteral("DHPS"))))
        return QStringLiteral("投坯匹数不能大于到货匹数！");
    return {};
}

// The vat fees of the record's issue rows: the entry follows them (and goes at 0).
bool TfrmClothContractListLL::refreshVatFee(MovementRun& run, const QVariant& date)
{
    const QString dhId = SourceKey();
    // The second count matters when the last fee has just been removed: no issue row has a GangFee
    // above 0, but an existing GF entry still makes the sum 1, so the posting runs and the entry
    // can follow. With 0 + 0 there is nothing to update and the method succeeds without posting.
    const bool any = run.conn.select(QStringLiteral("select (select count(*) from Contract_Cloth_LLMx where DHId=:Key"
                                                    " and GangFee>0)+(select count(*) from YF_Money_CR"
                                                    " where YFTypeId=:Key and YFID like 'GF%')"),
                                     {{QStringLiteral("Key"), dhId}})
                         .toInt(0, 0)
                     > 0;
    if (!any)
        return true;
    // The posting names the record, the dye house, the contract and the date but sets no amount
    // here; dhId is the key that ties the entry to the issue rows.
    LedgerPosting p;
    p.kind = LedgerKind::VatFee;
    p.sourceKey = dhId;
    p.party = Source(QStringLiteral("FirstName"));
    p.orderNo = Source(QStringLiteral("ConNo"));
    p.date = date;
    p.unit = QStringLiteral("缸");
    return run.ledger.PostLedgerEntry(p);
}

// Inside the transaction: the record still holds what was issued, and no ledger row holds
// less than was moved on from it.
bool TfrmClothContractListLL::checkHolds(MovementRun& run, const QString& refusal)
{
    const QString dhId = SourceKey();
    // Depends on RecomputeIssued having run in this transaction, since the record's stored total
    // is what the rows just written or deleted have changed.
    if (greige::RecordOverIssued(run.conn, dhId))
        return run.Fail(refusal);
    // The DHIDHelp condition limits the test to the same kind of ledger row that ConfirmRows
    // creates and RefuseDelete reads; rows with a DHIDHelp are left out.
    const db::RowSet ledger = run.conn.select(
        QStringLiteral("select LLID from Contract_Cloth_LL where DHID=:DHId and isnull(DHIDHelp,'')=''"),
        {{QStringLiteral("DHId"), dhId}});
    for (int r = 0; r < ledger.rowCount(); ++r)
        if (greige::SourceOverMoved(run.conn, ledger.text(r, 0).trimmed()))
            return run.Fail(QStringLiteral("投坯数量不能少于已外加工数量！"));
    return true;
}

// Writes the grid rows one by one together with their ledger rows, then recomputes and tests once
// for the whole record. A false return can come after earlier rows have been posted, so the method
// relies on the surrounding transaction to undo them.
bool TfrmClothContractListLL::ConfirmRows(MovementRun& run)
{
    const QString dhId = SourceKey();
    // Collects the order lines touched, without duplicates: two issue rows for the same order line
    // lead to one ledger recompute.
    QSet<QString> lines;
    for (int r = 0; r < MoveRows.recordCount(); ++r) {
        QString key;
        db::Record mx(run.conn);
        if (!run.OpenRow(mx, r, QStringLiteral("Contract_Cloth_LLMx"), QStringLiteral("MXId"), QStringLiteral("MX"),
                         kNoNumber, key))
            return false;
        // Has to be read before post(), while the record still tells an insert from an edit.
        const bool isNew = mx.state() == db::Record::State::Insert;
        const QString ordSubId = RowText(r, QStringLiteral("OrdSubId"));
        const QString unit = RowText(r, QStringLiteral("TPUnit"));
        // Trimmed and compared without case, so a stored "KG" against "Kg" is no change. A real
        // change is refused once cloth has been processed outside or returned, because those
        // quantities were booked while the old unit applied.
        if (!isNew && mx.field(QStringLiteral("TPUnit")).trimmed().compare(unit, Qt::CaseInsensitive) != 0) {
            if (greige::RecordHasMovedLedger(run.conn, dhId, ordSubId))
                return run.Fail(QStringLiteral("已外加工不能修改数量单位!"));
            if (LineHasBatch(run.conn, ordSubId))
                return run.Fail(QStringLiteral("已回仓不能修改数量单位!"));
        }
        // Set on insert alone, so a later edit by someone else keeps the name of the person who
        // entered the row.
        if (isNew)
            mx.setValue(QStringLiteral("Filler"), DName.trimmed());
        mx.setValue(QStringLiteral("MainId"), Source(QStringLiteral("MainId")));
        mx.setValue(QStringLiteral("SXMainId"), Source(QStringLiteral("SXMainId")));
        mx.setValue(QStringLiteral("SXDHID"), Source(QStringLiteral("SXDHID")));
        mx.setValue(QStringLiteral("SubId"), Source(QStringLiteral("SubId")));
        mx.setValue(QStringLiteral("DHId"), dhId);
        mx.setValue(QStringLiteral("MXId"), key);
        mx.setValue(QStringLiteral("OrdSubId"), ordSubId);
        mx.setValue(QStringLiteral("TPDate"), MoveRows.value(r, MoveRows.indexOf(QStringLiteral("TPDate"))));
        mx.setValue(QStringLiteral("TPPerson"), RowText(r, QStringLiteral("TPPerson")));
        mx.setValue(QStringLiteral("TPNote"), RowText(r, QStringLiteral("TPNote")));
        if (!WriteQuantities(run, mx, r))
            return false;
        mx.post();
        // Hands the key back to the grid row, which for a new row was drawn during this confirm.
        run.SetRowKey(r, key);

        db::Record ll(run.conn);
        // Looks for the ledger row of this record and order line. When two grid rows share an
        // order line, the first appends the ledger row and the second finds it and edits it, which
        // works because ll is posted before the next turn of the loop.
        ll.open(QStringLiteral("Contract_Cloth_LL"),
                QStringLiteral("DHID=:DHId and OrdSubId=:OrdSubId and isnull(DHIDHelp,'')=''"),
                {{QStringLiteral("DHId"), dhId}, {QStringLiteral("OrdSubId"), ordSubId}});
        if (ll.isEmpty()) {
            QString llid;
            if (!run.Draw(llid, QStringLiteral("LL"), QStringLiteral("Contract_Cloth_LL"), 4, kNoNumber))
                return false;
            ll.append();
            ll.setValue(QStringLiteral("LLID"), llid);
            ll.setValue(QStringLiteral("DHID"), dhId);
            ll.setValue(QStringLiteral("SXDHID"), Source(QStringLiteral("SXDHID")));
            ll.setValue(QStringLiteral("SXMainID"), Source(QStringLiteral("SXMainId")));
            ll.setValue(QStringLiteral("FirstNo"), Source(QStringLiteral("FirstName")));
            ll.setValue(QStringLiteral("FirstName"), Source(QStringLiteral("FirstName")));
            ll.setValue(QStringLiteral("OrdSubId"), ordSubId);
            ll.setValue(QStringLiteral("LLIdx"), 1);
        } else {
            ll.edit();
        }
        // No quantity is written to the ledger row here; that is left to RecomputeIssueLedger
        // after the loop, when the issue rows it depends on are stored.
        ll.setValue(QStringLiteral("TPUnit"), unit);
        ll.post();
        lines.insert(ordSubId);
    }
    // The record's total and then the ledger rows are brought up to date before unsupported ledger
    // rows are dropped and the limits tested. Testing earlier would judge the totals from before
    // this confirm.
    greige::RecomputeIssued(run.conn, dhId);
    for (const QString& ordSubId : lines)
        greige::RecomputeIssueLedger(run.conn, dhId, ordSubId);
    greige::DropUnsupportedLedger(run.conn, dhId);
    if (!checkHolds(run, QStringLiteral("投坯数量不能大于到货数量！")))
        return false;
    // The record has one fee entry for its issue rows, so the entry takes the date of the first
    // row in the grid.
    return refreshVatFee(run, MoveRows.value(0, MoveRows.indexOf(QStringLiteral("TPDate"))));
}

// Returns an empty text when the delete may go on, which includes an order line that has no ledger
// row yet. A returned quantity above 0 blocks it.
QString TfrmClothContractListLL::RefuseDelete(int row)
{
    const db::RowSet ll = ADOQueryTemp.connection().select(
        QStringLiteral("select HCQty from Contract_Cloth_LL where DHID=:DHId and OrdSubId=:OrdSubId"
                       " and isnull(DHIDHelp,'')=''"),
        {{QStringLiteral("DHId"), SourceKey()}, {QStringLiteral("OrdSubId"), RowText(row, QStringLiteral("OrdSubId"))}});
    return ll.rowCount() > 0 && ll.toFloat(0, 0) > 0 ? kReturned : QString();
}

bool TfrmClothContractListLL::DeleteRow(MovementRun& run, int row)
{
    const QString dhId = SourceKey();
    const QString ordSubId = RowText(row, QStringLiteral("OrdSubId"));
    // Another station may have registered returns meanwhile.
    if (!RefuseDelete(row).isEmpty())
        return run.Fail(kReturned);
    // The row is removed first so that the recomputes below no longer count it; a refusal after
    // this point relies on the transaction being undone.
    run.conn.execute(QStringLiteral("delete from Contract_Cloth_LLMx where MXId=:MXId"),
                     {{QStringLiteral("MXId"), RowText(row, QStringLiteral("MXId"))}});
    greige::RecomputeIssued(run.conn, dhId);
    // Other issue rows of the same order line may remain. If rows of 30 and 20 exist and the 30 is
    // deleted, the ledger row is still supported by the 20, and checkHolds decides whether that
    // covers what was moved on.
    greige::RecomputeIssueLedger(run.conn, dhId, ordSubId);
    // A ledger row moved on to outside processing stays while its moves do.
    if (greige::RecordHasMovedLedger(run.conn, dhId, ordSubId)
        && run.conn.select(QStringLiteral("select count(*) from Contract_Cloth_LLMx where DHId=:DHId"
                                          " and OrdSubId=:OrdSubId"),
                           {{QStringLiteral("DHId"), dhId}, {QStringLiteral("OrdSubId"), ordSubId}})
                   .toInt(0, 0)
               == 0)
        return run.Fail(QStringLiteral("已外加工,不能删除!"));
    // Comes after the test for moved ledger rows, which might otherwise miss a row that had just
    // been dropped.
    greige::DropUnsupportedLedger(run.conn, dhId);
    if (!checkHolds(run, QStringLiteral("投坯数量不能大于到货数量！")))
        return false;
    // The deleted row is still in the grid at this point, so its date can be used for the fee
    // entry.
    if (!refreshVatFee(run, MoveRows.value(row, MoveRows.indexOf(QStringLiteral("TPDate")))))
        return run.Fail(QStringLiteral("更新缸费异常!"));
    return true;
}
