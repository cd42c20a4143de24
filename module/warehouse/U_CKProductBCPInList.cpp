/*
 * Sets up the list of put-away movements and adds three operations to it: cancelling the ticked
 * put-aways and previewing a bale or a slip label for the focused row. The design names the
 * columns, search boxes and buttons; TMovementListBase receives it, and the constructor then looks
 * up buttons and boxes by name and connects the clicks. Cancelling runs row by row through
 * CorrectTicked and the stock ledger, while the previews take a code from the focused row and pass
 * it on.
 */
#include "module/warehouse/U_CKProductBCPInList.h"

#include "module/warehouse/PutAwayLabels.h"
#include "module/warehouse/WarehouseCommon.h"
#include "platform/ui/Guard.h"

namespace {

MovementListDesign putAwayListDesign()
{
    using C = WarehouseCol;
    using F = ListFilterSpec;
    MovementListDesign d;
    d.formName = QStringLiteral("frmCKProductBCPInList");
    d.caption = QStringLiteral("成品入库列表");
    d.crType = FinishedStockLedger::kPutAwayType;
    d.layoutName = QStringLiteral("半成品仓库入库");
    d.layoutFolder = QStringLiteral("半成品仓库");
    d.exportName = QStringLiteral("入库列表");
    d.contractMatch = QStringLiteral("M.ConNo");
    d.scratchKey = QStringLiteral("MJID");
    d.summarySets = {QStringLiteral("RMDBPRT"), QStringLiteral("RMDBMain10"), QStringLiteral("RMDBMain")};
    d.columns = WarehouseColumns("v1", {
        {"选择", "SSel", 40},
        {"订单号", "orderNo", 90},
        {"中文名称", "MPRTCodeName", 100},
        {"缸号", "AOrdDefStr1", 80},
        {"颜色", "PRTColor", 70},
        {"颜色(英文)", "SOrddefstr4", 80},
        {"花型花号", "PRTHX", 70},
        {"包条码", "baoID", 90},
        {"门幅", "MPRTMF", 50},
        {"克重", "MPRTKZ", 50},
        {"条码", "MJID", 100},
        {"入库单号", "RKOrdID", 100},
        {"缸条码", "APID", 80},
        {"库位", "RKPlace", 60},
        {"卷号", "MJXH", 45, C::Count, "0"},
        {"包号", "BaoNo", 45},
        {"类型", "CPType", 45},
        {"入库时间", "FillTime", 130},
        {"皮重", "MJqty3", 50, C::Sum},
        {"净重", "MJqty4", 55, C::Sum},
        {"毛重", "KGQty", 55, C::Sum},
        {"入库长度", "Qty", 65, C::Sum},
        {"长度单位", "QtyUnit", 50},
        {"合同号", "conNo", 90},
        {"PO#", "KHconNo", 90},
        {"操作员", "Filler", 60},
        {"款号", "PRTKuanNO", 70},
    });
    // Qty is tied to the unit in QtyUnit, so that lengths in different units do not run into one
    // sum.
    ui::sumPerUnit(d.columns, QStringLiteral("QtyUnit"), {QStringLiteral("Qty")});
    // ISbao names no column of the list. It carries 0 where other boxes give 1 or 2, and
    // ExtraFilter turns its choice into a condition on baoNo.
    d.filters = {
        {"orderNo", "订 单 号", 420, 8},       {"MJID", "条    码", 600, 8},
        {"MPRTCodeName", "中文名称", 780, 8},  {"MPRTKZ", "克    重", 960, 8},
        {"MPRTMF", "门幅", 8, 40},             {"MJXHM", "卷    号", 180, 40, 1},
        {"RKOrdID", "入库单号", 420, 40, 1},   {"conNo", "合 同 号", 600, 40},
        {"KHConNo", "PO#", 780, 40},           {"APID", "缸条码", 960, 40},
        {"PRTKuanNO", "款号", 8, 72},          {"RKPlace", "库    位", 180, 72},
        {"PRTColor", "颜色", 420, 72, 1, F::Combo},
        {"AOrdDefStr1", "缸号", 600, 72, 1, F::Combo},
        {"CPType", "类型", 780, 72, 2, F::Choice, {"", "正品", "次品", "多拼"}},
        {"ISbao", "是否打包", 960, 72, 0, F::Choice, {"", "已打包", "未打包"}},
    };
    // The first text of each entry is the key the constructor passes to action(), so a renamed
    // button has to change in both places.
    d.actions = {{"TBRKCX", "撤销入库", 86}, {"TBBao", "包条码重打"}, {"TBRKD", "入库单重打"}};
    return d;
}

const MovementListDesign& listDesign()
{
    // Static because listDesign() hands out a reference that the form base goes on using after the
    // constructor.
    static const MovementListDesign d = putAwayListDesign();
    return d;
}

}  // namespace

TfrmCKProductBCPInList::TfrmCKProductBCPInList(QWidget* owner) : TMovementListBase(listDesign(), owner)
{
    TBRKCX = action(QStringLiteral("TBRKCX"));
    TBBao = action(QStringLiteral("TBBao"));
    TBRKD = action(QStringLiteral("TBRKD"));
    RKOrdID = filter<ui::Edit>(QStringLiteral("RKOrdID"));
    ISbao = filter<ui::ComboBox>(QStringLiteral("ISbao"));
    ui::connectGuarded(TBRKCX, &QAction::triggered, this, &TfrmCKProductBCPInList::TBRKCXClick);
    ui::connectGuarded(TBBao, &QAction::triggered, this, &TfrmCKProductBCPInList::TBBaoClick);
    ui::connectGuarded(TBRKD, &QAction::triggered, this, &TfrmCKProductBCPInList::TBRKDClick);
}

TfrmCKProductBCPInList::~TfrmCKProductBCPInList() = default;

// Turns the packed choice into a condition on the bale number. The comparison is on text: an empty
// or null number fails baoNo>'0', while '1' or '12' passes. The blank choice gives an empty
// condition.
QString TfrmCKProductBCPInList::ExtraFilter() const
{
    if (ISbao->currentText() == u"已打包")
        return QStringLiteral("baoNo>'0'");
    if (ISbao->currentText() == u"未打包")
        return QStringLiteral("(baoNo='' or baoNo is null)");
    return {};
}

void TfrmCKProductBCPInList::TBRKCXClick()
{
    // The three texts are for nothing ticked, the question before the work and a failure. The step
    // handles one row: an empty string means the put-away was cancelled, other text is the reason
    // it was refused.
    CorrectTicked({QStringLiteral("没有选择数据!"), QStringLiteral("确定要执行操作吗？"), QStringLiteral("撤销失败!")},
                  [this](FinishedStockLedger& ledger, int row) -> QString {
                      switch (ledger.cancelPutAway(RowText(row, "BCID"))) {
                      case FinishedStockLedger::Outcome::Done:
                          return {};
                      case FinishedStockLedger::Outcome::Dispatched:
                          return QStringLiteral("已出库不能撤销入库!");
                      // Outcomes other than Done and Dispatched are reported as a missing record,
                      // with the roll's code added so the operator can find the row.
                      default:
                          return QStringLiteral("此卷的入库记录已不存在，不能撤销：") + RowText(row, "MJID");
                      }
                  });
}

void TfrmCKProductBCPInList::TBBaoClick()
{
    if (!HasFocusedRow())
        return;
    const QString baoId = CDS_Main.field(QStringLiteral("BaoID")).trimmed();
    if (baoId.isEmpty()) {
        // Without a bale code the query would gather every unpacked roll as one "bale".
        ui::showMessage(QStringLiteral("此卷没有包条码！"), ui::kTitleHint);
        return;
    }
    PreviewBaleLabel(ADOQueryMain.connection(), baoId);
}

void TfrmCKProductBCPInList::TBRKDClick()
{
    if (!HasFocusedRow())
        return;
    // The slip number comes from the focused row, not from the ticked ones, so one click previews
    // one slip.
    PreviewSlipLabel(ADOQueryMain.connection(), CDS_Main.field(QStringLiteral("RKOrdID")).trimmed());
}
