/*
 * Records greige sent on from a dye house to a further processor. Each move is a
 * Contract_Cloth_LLMx row whose DHId holds the source's LLID, and the moves to one processor feed
 * a target row in Contract_Cloth_LL, the same table the source is in. ConfirmRows stores move,
 * target and dyeing fee row by row; DeleteRow removes a move and its fee. Both call finishSource
 * once the moves are stored or gone, because it derives targets, flag and returns from the
 * database and refuses what the source cannot cover.
 */
#include "module/purchasing/U_ClothContractListWJG.h"

#include "module/common/GreigeReturns.h"
#include "module/common/U_Fun.h"
#include "module/host/U_DataLink.h"
#include "module/purchasing/GreigeStock.h"
#include "module/purchasing/MovementColumns.h"

namespace {

using namespace movecolumns;
using ui::EditorKind;

const QString kFeeFailed = QStringLiteral("更新染费失败!");
// One wording for three places: the check before a delete, its repeat inside the delete, and
// finishSource.
const QString kReturned = QStringLiteral("已有回仓数据!");

MovementDesign moveDesign()
{
    MovementDesign d;
    d.formName = QStringLiteral("frmClothContractListWJG");
    d.caption = QStringLiteral("外加工");
    d.upperLayout = QStringLiteral("后加工1");
    d.lowerLayout = QStringLiteral("后加工2");
    d.daysBack = 30;
    d.filters = {{"ConNo", "合同编号"},      {"C_CodeName", "产品名称"}, {"C_Spec", "规    格"},
                 {"FactoryNoName", "坯布厂"}, {"FirstName", "染  厂"},   {"khconNO", "PO#"}};
    d.searchEdit = QStringLiteral("ConNo");
    d.searchMinBytes = 2;
    d.searchUntrimmed = true;
    d.upperColumns = columns("v1", {
        {"订单号", "OrderNo", 90, EditorKind::Text, ReadOnly},
        {"颜色", "PRTColor", 60, EditorKind::Text, ReadOnly},
        {"合同编号", "ConNo", 90, EditorKind::Text, ReadOnly},
        {"PO#", "khconNO", 80, EditorKind::Text, ReadOnly},
        {"产品名称", "C_CodeName", 110, EditorKind::Text, ReadOnly},
        {"坯布厂", "FactoryNoName", 120, EditorKind::Text, ReadOnly},
        {"染厂", "FirstName", 120, EditorKind::Text, ReadOnly},
        {"规格", "C_Spec", 100, EditorKind::Text, ReadOnly},
        {"门幅(cm)", "MFQty", 60, EditorKind::Text, ReadOnly},
        {"克重(g/㎡)", "KZQty", 70, EditorKind::Text, ReadOnly},
        {"单位", "TPUnit", 45, EditorKind::Text, ReadOnly},
        {"序次", "LLIdx", 45, EditorKind::Text, ReadOnly},
        {"半成品匹数", "TPPS", 70, EditorKind::Text, ReadOnly | Sum},
        {"半成品数量", "BCPQty", 80, EditorKind::Text, ReadOnly | Sum},
        {"出库匹数", "HCPS", 70, EditorKind::Text, ReadOnly | Sum},
        {"出库数量", "HCQty", 80, EditorKind::Text, ReadOnly | Sum},
        {"库存匹数", "KCPS", 70, EditorKind::Text, ReadOnly | Sum},
        {"库存数量", "KCQty", 80, EditorKind::Text, ReadOnly | Sum},
    });
    d.sourceKey = QStringLiteral("LLID");
    d.lowerGrid = QStringLiteral("cxGrid3");
    d.lowerView = QStringLiteral("Tv3");
    d.lowerData = QStringLiteral("ClientDataSet3");
    d.lowerColumns = columns("v3", {
        {"订单编号", "OrderNo", 90, EditorKind::Text, ReadOnly},
        {"颜色", "PRTColor", 60, EditorKind::Text, ReadOnly | NoFocus},
        {"本厂缸号", "BCgangNO", 80},
        {"染厂缸号", "RCGangNO", 80},
        {"领料日期", "TPDate", 90, EditorKind::Date},
        {"加工厂", "ToName", 140, EditorKind::Button, ButtonOnly},
        {"匹数量", "TPPS", 60, EditorKind::Number},
        {"数量(计划)", "TPQty", 80, EditorKind::Number, Sum},
        {"数量公差", "Qty2", 80, EditorKind::Number},
        {"计划缩率(%)", "Qty3", 70, EditorKind::Number},
        {"数量单位", "TPUnit", 60, EditorKind::DropDownList, NoFocus, {QStringLiteral("M"), QStringLiteral("Kg")}},
        {"领料人", "TPPerson", 60},
        {"上道加工单价", "JGPrice", 80, EditorKind::Number},
        {"外加工类型", "HJGType", 90, EditorKind::DropDownList, 0, {QString(), kReturnThenProcess}},
        {"备注", "TPNote", 150},
        {"投坯匹数", "Qty1", 60, EditorKind::Number, Hidden},
    });
    // The shrinkage percentage Qty3 is left out of this list.
    d.nonNegative = {QStringLiteral("TPPS"), QStringLiteral("TPQty"), QStringLiteral("Qty2")};
    d.rowKey = QStringLiteral("MXId");
    d.confirmName = QStringLiteral("ToolButton11");
    d.confirmCaption = QStringLiteral("后加工确定");
    d.askKeylessDelete = false;
    d.confirmError = QStringLiteral("操作异常！");
    d.deleteError = QStringLiteral("操作失败!");
    // Source rows may count in M or Kg, so the quantities are totalled per unit; pieces carry no
    // unit and are summed directly.
    ui::sumPerUnit(d.upperColumns, QStringLiteral("TPUnit"), {QStringLiteral("BCPQty"), QStringLiteral("HCQty"), QStringLiteral("KCQty")});
    ui::sumPerUnit(d.lowerColumns, QStringLiteral("TPUnit"), {QStringLiteral("TPQty")});
    return d;
}

// These rules go to the base constructor next to the design: the refusal text for a Kg move when
// dyeing was counted in M, the demand for a processor, and the source field that holds the unit.
GreigeIssueRules moveRules()
{
    GreigeIssueRules r;
    r.kgRefusal = QStringLiteral("染色数量单位为M,后加工数量单位不能为Kg！");
    r.needsProcessor = true;
    r.sourceUnitField = QStringLiteral("DHUnit");
    return r;
}

const MovementDesign& theDesign()
{
    static const MovementDesign d = moveDesign();
    return d;
}

// Like the design, built once and kept for the life of the program, since the base class is given
// a reference.
const GreigeIssueRules& theRules()
{
    static const GreigeIssueRules r = moveRules();
    return r;
}

}  // namespace

TfrmClothContractListWJG::TfrmClothContractListWJG(QWidget* owner) : TfrmGreigeIssueBase(theDesign(), theRules(), owner)
{
}

void TfrmClothContractListWJG::OpenList(const std::optional<QString>& search)
{
    ADOQueryMain.close();
    // Parameters of an earlier opening are dropped before the statement and its four values are
    // set again.
    ADOQueryMain.clearParams();
    ADOQueryMain.setSql(QStringLiteral("exec P_HJG_View :begdate,:enddate,:PState,:ConNo"));
    ADOQueryMain.setParam(QStringLiteral("begdate"), BegDate->date().toString(QStringLiteral("yyyy-MM-dd")));
    // A date without a time means midnight, so the following day is sent to take in the whole of
    // the last day: choosing the 10th sends the 11th.
    ADOQueryMain.setParam(QStringLiteral("enddate"), EndDate->date().addDays(1).toString(QStringLiteral("yyyy-MM-dd")));
    // The state tells the procedure whether a search is running: 2 with a search text, 1 without.
    // The dates are sent in both cases.
    ADOQueryMain.setParam(QStringLiteral("PState"), search ? 2 : 1);
    // Wildcards in the typed text are escaped before the percent signs go round it, so A12 becomes
    // %A12% and a typed % is looked for as a character.
    ADOQueryMain.setParam(QStringLiteral("ConNo"),
                          search ? QStringLiteral("%") + db::likeLiteral(*search) + QStringLiteral("%") : QString());
    ADOQueryMain.open();
}

QString TfrmClothContractListWJG::RowsSql() const
{
    // Left joins keep a move in the list even if its order line or order no longer exists. Colour
    // and order number come from the order tables, not from the move.
    return QStringLiteral("select M.*, C.MPRTSpec, B.PRTColor, C.MPRTCodeName, C.OrderNo from Contract_Cloth_LLMx M"
                          " left join JYOrder_Sub B on B.SubId=M.OrdSubId left join JYOrder_Main C on C.MainId=B.MainId"
                          " where M.DHId=:Key order by M.MXId");
}

void TfrmClothContractListWJG::AddRows()
{
    // The finishing works of the row's own order: order numbers of contracts repeat.
    const db::RowSet order = ADOQueryTemp.connection().select(
        QStringLiteral("select O.HZLFactory from JYOrder_Main O inner join JYOrder_Sub S on S.MainId=O.MainId"
                       " where S.SubId=:SubId"),
        {{QStringLiteral("SubId"), Source(QStringLiteral("OrdSubId"))}});
    // Without a matching order the processor starts blank and has to be picked.
    const QString works = order.rowCount() > 0 ? order.text(0, 0).trimmed() : QString();
    // A new move starts in the source's unit and with a blank processing type, which means
    // postDyeingFee will post a fee for it unless the type is changed.
    AppendRow({{QStringLiteral("OrderNo"), Source(QStringLiteral("OrderNo"))},
               {QStringLiteral("PRTColor"), Source(QStringLiteral("PRTColor"))},
               {QStringLiteral("ToName"), works},
               {QStringLiteral("ToNo"), works},
               {QStringLiteral("TPDate"), GetServerDate(ADOQueryTemp)},
               {QStringLiteral("TPUnit"), Source(QStringLiteral("TPUnit"))},
               {QStringLiteral("HJGType"), QString()}});
}

void TfrmClothContractListWJG::RowButton(const QString& field)
{
    if (field.compare(QLatin1String("ToName"), Qt::CaseInsensitive) != 0 || MoveRows.recNo() < 0)
        return;
    const int row = MoveRows.recNo();
    // Both fields must change together. ConfirmRows stores ToNo as it stands when it is filled, so
    // setting only ToName would leave the former processor in ToNo.
    if (const auto name = PickSupplier()) {
        SetRowValue(row, QStringLiteral("ToName"), *name);
        SetRowValue(row, QStringLiteral("ToNo"), *name);
    }
}

// The fee goes to the dye house that holds the source, not to the processor receiving the greige,
// and is keyed by the move's MXId so that each move has its own entry.
bool TfrmClothContractListWJG::postDyeingFee(MovementRun& run, int row, const QString& mxId)
{
    const QString dyeHouse = Source(QStringLiteral("FirstName"));
    // A move processed after returning to store costs no dyeing fee here; one left from an
    // earlier type goes.
    if (RowText(row, QStringLiteral("HJGType")) == kReturnThenProcess)
        return run.ledger.RemoveLedgerEntry(LedgerKind::DyeingMove, dyeHouse, mxId);
    // The posting names the order by its number alone, so that number must belong to exactly one
    // order. With none or two the matching message is shown and false returned, upon which
    // ConfirmRows fails the run.
    const QString orderNo = Source(QStringLiteral("OrderNo"));
    const int orders = int(run.conn.select(QStringLiteral("select count(*) from JYOrder_Main where OrderNo=:No"),
                                           {{QStringLiteral("No"), orderNo}})
                               .toInt(0, 0));
    if (orders != 1) {
        ui::showMessage(orders == 0 ? QStringLiteral("订单未录入!") : QStringLiteral("订单录入重复!"), ui::kTitleHint);
        return false;
    }
    LedgerPosting p;
    p.kind = LedgerKind::DyeingMove;
    p.sourceKey = mxId;
    p.party = dyeHouse;
    p.orderNo = orderNo;
    p.date = MoveRows.value(row, MoveRows.indexOf(QStringLiteral("TPDate")));
    p.qty = RowNumber(row, QStringLiteral("TPQty"));
    p.pieces = RowNumber(row, QStringLiteral("TPPS"));
    p.price = RowNumber(row, QStringLiteral("JGPrice"));
    // The quantity is the move's, so is its unit: the source row may count in another one.
    p.unit = RowText(row, QStringLiteral("TPUnit"));
    return run.ledger.PostLedgerEntry(p);
}

// After the moves of the source changed: targets follow their moves, targets no move
// supports go, the source's flag and returns follow, and nothing was moved that it lacks.
bool TfrmClothContractListWJG::finishSource(MovementRun& run)
{
    // Works on the source as a whole and reads the stored moves, so callers must have posted or
    // deleted theirs first. The order matters: targets are recomputed before they are judged, and
    // returns before the final quantity check.
    const QString llid = SourceKey();
    const db::Params key{{QStringLiteral("LLID"), llid}};
    greige::RecomputeTargets(run.conn, llid);
    // A target already moved on or with batches stays; its moves cannot go before those.
    const QString unsupported = QStringLiteral(
        " from Contract_Cloth_LL where DHIDHelp=:LLID and not exists (select 1 from Contract_Cloth_LLMx M"
        " where M.DHId=Contract_Cloth_LL.DHIDHelp and M.ToName=Contract_Cloth_LL.FirstName)");
    // Three signs show that a target is in use: pieces in HCPS, moves that have it as their
    // source, or rows in JYOrder_Sub_AnPai. Say the only move to B is changed to A: B is left
    // without a move, and the run fails if B shows any of these; otherwise B is deleted below.
    if (run.conn.select(QStringLiteral("select count(*)") + unsupported
                            + QStringLiteral(" and (HCPS>0 or exists (select 1 from Contract_Cloth_LLMx N"
                                             " where N.DHId=Contract_Cloth_LL.LLID) or exists (select 1 from"
                                             " JYOrder_Sub_AnPai P where P.LLID=Contract_Cloth_LL.LLID))"),
                        key)
            .toInt(0, 0)
        > 0)
        return run.Fail(kReturned);
    // Uses the same condition as the count above, so what is deleted is just what was tested.
    run.conn.execute(QStringLiteral("delete") + unsupported, key);
    const bool moved = run.conn.select(QStringLiteral("select count(*) from Contract_Cloth_LLMx where DHId=:LLID"), key)
                           .toInt(0, 0)
                       > 0;
    // Undoes the mark ConfirmRows sets when it creates a target. While at least one move remains,
    // flag and processor name stay as they are.
    if (!moved)
        run.conn.execute(QStringLiteral("update Contract_Cloth_LL set JXJGFlag=0, ToNo='', ToName='' where LLID=:LLID"),
                         key);
    // Greige processed straight on counts as returned from the source, beside its batches.
    RecomputeGreigeReturns(run.conn, llid);
    // Comes last because it has to judge the source with all its moves and the recomputed returns
    // in place.
    if (greige::SourceOverMoved(run.conn, llid))
        return run.Fail(QStringLiteral("外加工数量不能大于领料数量！"));
    return true;
}

// Handles one row at a time: move, then target, then fee. The target lookup of a row sees what
// earlier rows stored, and the totals wait for finishSource.
bool TfrmClothContractListWJG::ConfirmRows(MovementRun& run)
{
    const QString llid = SourceKey();
    for (int r = 0; r < MoveRows.recordCount(); ++r) {
        QString key;
        db::Record mx(run.conn);
        if (!run.OpenRow(mx, r, QStringLiteral("Contract_Cloth_LLMx"), QStringLiteral("MXId"), QStringLiteral("MX"),
                         QStringLiteral("取去向流水号失败！"), key))
            return false;
        // Noted now because the record's state is needed again further down, after values have
        // been set.
        const bool isNew = mx.state() == db::Record::State::Insert;
        const QString unit = RowText(r, QStringLiteral("TPUnit"));
        const QString processor = RowText(r, QStringLiteral("ToName"));
        // At this point mx still holds the stored unit, so it can be compared with the grid. A
        // change is refused once the order line has batches; a mere change of case, KG to Kg, is
        // not a change.
        if (!isNew && mx.field(QStringLiteral("TPUnit")).trimmed().compare(unit, Qt::CaseInsensitive) != 0
            && LineHasBatch(run.conn, Source(QStringLiteral("OrdSubId"))))
            return run.Fail(QStringLiteral("已回仓不能修改数量单位!"));
        // Filler is set on a new move only, so a later edit by someone else keeps the first name.
        if (isNew)
            mx.setValue(QStringLiteral("Filler"), DName.trimmed());
        for (const char* f : {"MainId", "SubId", "SXMainId", "SXDHID", "OrdSubId"})
            mx.setValue(QString::fromLatin1(f), Source(QString::fromLatin1(f)));
        // Despite the field's name this is the source's LLID. RowsSql and the queries in
        // finishSource find the moves by it.
        mx.setValue(QStringLiteral("DHId"), llid);
        mx.setValue(QStringLiteral("MXId"), key);
        mx.setValue(QStringLiteral("TPDate"), MoveRows.value(r, MoveRows.indexOf(QStringLiteral("TPDate"))));
        for (const char* f : {"TPPerson", "HJGType", "TPNote", "RCGangNO", "BCgangNO"})
            mx.setValue(QString::fromLatin1(f), RowText(r, QString::fromLatin1(f)));
        // Any value other than 0 is stored as 1.
        mx.setValue(QStringLiteral("HCFlag"), RowNumber(r, QStringLiteral("HCFlag")) != 0.0 ? 1 : 0);
        // A blank ToNo falls back to the processor's name, as for a row where it was never filled.
        mx.setValue(QStringLiteral("ToNo"), RowEmpty(r, QStringLiteral("ToNo")) ? processor : RowText(r, QStringLiteral("ToNo")));
        mx.setValue(QStringLiteral("ToName"), processor);
        if (!WriteQuantities(run, mx, r))
            return false;
        mx.post();
        run.SetRowKey(r, key);

        // There is one target per source and processor. Two rows for the same processor share it:
        // the first creates it, the second finds it and goes to the edit branch.
        db::Record target(run.conn);
        target.open(QStringLiteral("Contract_Cloth_LL"), QStringLiteral("DHIDHelp=:LLID and FirstName=:Name"),
                    {{QStringLiteral("LLID"), llid}, {QStringLiteral("Name"), processor}});
        if (target.isEmpty()) {
            QString hl;
            if (!run.Draw(hl, QStringLiteral("HL"), QStringLiteral("Contract_Cloth_LL"), 2,
                          QStringLiteral("取后加工最大号失败!")))
                return false;
            target.append();
            target.setValue(QStringLiteral("LLID"), hl);
            // DHIDHelp is the link back to the source. Together with FirstName it is how this
            // lookup, RefuseDelete and finishSource find the target.
            target.setValue(QStringLiteral("DHIDHelp"), llid);
            target.setValue(QStringLiteral("DHID"), Source(QStringLiteral("DHID")));
            target.setValue(QStringLiteral("OrdSubId"), Source(QStringLiteral("OrdSubId")));
            target.setValue(QStringLiteral("SXMainID"), Source(QStringLiteral("SXMainId")));
            target.setValue(QStringLiteral("SXDHID"), Source(QStringLiteral("SXDHID")));
            target.setValue(QStringLiteral("FirstNo"), mx.field(QStringLiteral("ToNo")).isNull() ? processor : processor);
            target.setValue(QStringLiteral("FirstName"), processor);
            target.setValue(QStringLiteral("RCGangNO"), RowText(r, QStringLiteral("RCGangNO")));
            target.setValue(QStringLiteral("BCgangNO"), RowText(r, QStringLiteral("BCgangNO")));
            // Counts the steps of a chain: a source with 1 gives a target with 2, and a move out
            // of that target gives 3.
            target.setValue(QStringLiteral("LLIdx"), SourceNumber(QStringLiteral("LLIdx")) + 1);
            // The source is marked only when a target is created. With new targets for A and then
            // B in one confirm, it ends up naming B.
            run.conn.execute(QStringLiteral("update Contract_Cloth_LL set JXJGFlag=1, ToNo=:Name, ToName=:Name"
                                            " where LLID=:LLID"),
                             {{QStringLiteral("Name"), processor}, {QStringLiteral("LLID"), llid}});
        } else {
            // An existing target keeps its number, links and vat numbers; just unit and processing
            // type follow the row, the last row for the processor winning.
            target.edit();
        }
        target.setValue(QStringLiteral("TPUnit"), unit);
        target.setValue(QStringLiteral("HJGType"), RowText(r, QStringLiteral("HJGType")));
        // No quantities are written here. They follow from the moves when finishSource calls
        // RecomputeTargets.
        target.post();

        // Runs for edited moves too, so a change of quantity, price or processing type reaches the
        // ledger.
        if (!postDyeingFee(run, r, key))
            return run.Fail(kFeeFailed);
    }
    return finishSource(run);
}

// An empty result allows the delete. A target with pieces in HCPS blocks it, even if other moves
// feed the same target; a missing target does not.
QString TfrmClothContractListWJG::RefuseDelete(int row)
{
    const db::RowSet target = ADOQueryTemp.connection().select(
        QStringLiteral("select HCPS from Contract_Cloth_LL where DHIDHelp=:LLID and FirstName=:Name"),
        {{QStringLiteral("LLID"), SourceKey()}, {QStringLiteral("Name"), RowText(row, QStringLiteral("ToName"))}});
    return target.rowCount() > 0 && target.toFloat(0, 0) > 0 ? kReturned : QString();
}

bool TfrmClothContractListWJG::DeleteRow(MovementRun& run, int row)
{
    // Another station may have registered returns meanwhile.
    if (!RefuseDelete(row).isEmpty())
        return run.Fail(kReturned);
    const QString mxId = RowText(row, QStringLiteral("MXId"));
    run.conn.execute(QStringLiteral("delete from Contract_Cloth_LLMx where MXId=:MXId"), {{QStringLiteral("MXId"), mxId}});
    // Called after the delete so that a target losing its last move goes too. It may still refuse,
    // and then the fee is not touched.
    if (!finishSource(run))
        return false;
    // Dye house and MXId must be the pair postDyeingFee used, or the entry would not be found.
    if (!run.ledger.RemoveLedgerEntry(LedgerKind::DyeingMove, Source(QStringLiteral("FirstName")), mxId))
        return run.Fail(kFeeFailed);
    return true;
}
