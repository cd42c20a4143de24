/*
 * Supplies the design of the dispatch list to the movement-list base and adds two ways to undo a
 * dispatch. The ticked-row cancel goes through the base's CorrectTicked, the barcode return
 * through a StockMovementRun; both read the receivable change of a dispatch row, let the ledger
 * undo that row, then post the change on the ledger's connection. The read has to come first
 * because the undo takes away the row it is computed from. Panel2 holds the barcode field and
 * stays hidden until the return action opens it.
 */
#include "module/warehouse/U_CKProductBCPOutList.h"

#include "module/common/U_Fun.h"
#include "module/host/U_DataLink.h"
#include "module/common/DispatchReceivable.h"
#include "module/warehouse/WarehouseCommon.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Guard.h"

#include <QEvent>

namespace {

// Serves as refusal text and as marker: the return step hands it back, and THMJIDKeyPress compares
// the refusal with it to choose the error icon.
const QString kNotDispatched = QStringLiteral("此卷未出库");

MovementListDesign dispatchListDesign()
{
    using C = WarehouseCol;
    using F = ListFilterSpec;
    MovementListDesign d;
    d.formName = QStringLiteral("frmCKProductBCPOutList");
    d.caption = QStringLiteral("成品出库列表");
    d.crType = FinishedStockLedger::kDispatchType;
    d.layoutName = QStringLiteral("仓库出库列表");
    d.layoutFolder = QStringLiteral("成品仓库");
    d.exportName = QStringLiteral("成品出库列表");
    d.exportWithFieldChoice = true;
    d.contractMatch = QStringLiteral("M.OrderNo");
    d.scratchKey = QStringLiteral("BCID");
    d.summarySets = {QStringLiteral("RMDBMain10"), QStringLiteral("RMDBPRT")};
    d.columns = WarehouseColumns("v1", {
        {"选择", "SSel", 40},
        {"订单号", "orderNo", 90},
        {"中文名称", "MPRTCodeName", 100},
        {"颜色", "PRTColor", 70},
        {"颜色(英文)", "SOrddefstr4", 80},
        {"花型花号", "PRTHX", 70},
        {"门幅", "MPRTMF", 50},
        {"克重", "MPRTKZ", 50},
        {"条码", "MJID", 100},
        {"卷号", "MJXH", 45, C::Count, "0"},
        {"类型", "CPType", 45},
        {"出库时间", "FillTime", 130},
        {"皮重", "MJQty3", 50, C::Sum},
        {"净重", "MJQty4", 55, C::Sum},
        {"毛重", "KGQty", 55, C::Sum},
        {"出库长度", "Qty", 65, C::Sum},
        {"长度单位", "QtyUnit", 50},
        {"出库单号", "CKOrdNo", 100},
        {"缸号", "AOrdDefStr1", 80},
        {"包号", "BaoNo", 45},
        {"备注", "CRNote", 100},
        {"包条码", "baoID", 90},
        {"合同号", "conNo", 90},
        {"PO#", "KHCONNO", 90},
        {"缸条码", "APID", 80},
        {"操作员", "filler", 60},
        {"款号", "PRTKuanNO", 70},
        {"库位", "rkplace", 60},
    });
    // Rows can differ in length unit, so the Qty total is tied to QtyUnit; one plain sum would add
    // unlike lengths.
    ui::sumPerUnit(d.columns, QStringLiteral("QtyUnit"), {QStringLiteral("Qty")});
    d.filters = {
        {"MPRTCodeName", "中文名称", 420, 8},  {"orderNo", "订 单 号", 600, 8},
        {"MJID", "条    码", 780, 8},          {"MPRTKZ", "克    重", 960, 8},
        {"MPRTMF", "门幅", 8, 40},             {"CPType", "类    型", 180, 40, 2, F::Choice, {"", "正品", "次品", "多拼"}},
        {"CKOrdNo", "出库单号", 420, 40},      {"conNo", "合 同 号", 600, 40},
        {"KHConNo", "PO#", 780, 40},           {"APID", "缸条码", 960, 40},
        {"PRTKuanNO", "款    号", 8, 72},      {"RKPlace", "库位", 180, 72},
        {"PRTColor", "颜色", 420, 72, 1, F::Combo},
        {"AOrdDefStr1", "缸号", 600, 72, 1, F::Combo},
        {"MJXHM", "卷号", 780, 72, 1},
    };
    // The constructor fetches these two by the same names, so a renamed key has to change in both
    // places.
    d.actions = {{"TBCKCX", "撤销出库", 86}, {"TBTHSM", "退库扫描", 11}};
    return d;
}

const MovementListDesign& listDesign()
{
    // Built on the first call and kept for the life of the program, so the reference handed to the
    // base stays valid.
    static const MovementListDesign d = dispatchListDesign();
    return d;
}

}  // namespace

TfrmCKProductBCPOutList::TfrmCKProductBCPOutList(QWidget* owner) : TMovementListBase(listDesign(), owner)
{
    TBCKCX = action(QStringLiteral("TBCKCX"));
    TBTHSM = action(QStringLiteral("TBTHSM"));
    CKOrdNo = filter<ui::Edit>(QStringLiteral("CKOrdNo"));

    ui::Builder b(this);
    Panel2 = b.panel(QStringLiteral("Panel2"), {360, 180, 420, 70});
    Panel2->setFrameShape(QFrame::Box);
    Panel2->setAutoFillBackground(true);
    ui::Builder p(Panel2);
    p.label(QStringLiteral("Label30"), QStringLiteral("条码编号"), {12, 24});
    THMJID = p.edit(QStringLiteral("THMJID"), {80, 14, 320, 40});
    QFont big = THMJID->font();
    big.setPointSize(16);
    big.setBold(true);
    THMJID->setFont(big);
    Panel2->hide();
    // A double click on the panel arrives as an event, not as a signal, so the form watches the
    // panel and handles it in eventFilter.
    Panel2->installEventFilter(this);

    ui::connectGuarded(TBCKCX, &QAction::triggered, this, &TfrmCKProductBCPOutList::TBCKCXClick);
    ui::connectGuarded(TBTHSM, &QAction::triggered, this, &TfrmCKProductBCPOutList::TBTHSMClick);
    ui::connectGuarded(THMJID, &QLineEdit::returnPressed, this, &TfrmCKProductBCPOutList::THMJIDKeyPress);
}

TfrmCKProductBCPOutList::~TfrmCKProductBCPOutList() = default;

// Takes only the double click on Panel2 and reports it as handled; whatever else arrives goes on
// to the base.
bool TfrmCKProductBCPOutList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Panel2 && event->type() == QEvent::MouseButtonDblClick) {
        Panel2DblClick();
        return true;
    }
    return TMovementListBase::eventFilter(watched, event);
}

void TfrmCKProductBCPOutList::Panel2DblClick()
{
    Panel2->hide();
}

// Cancels the dispatches of the ticked rows. The first callback handles one row, and an empty
// string from it means success while a text refuses; the second posts the sum of the changes
// gathered by row.
void TfrmCKProductBCPOutList::TBCKCXClick()
{
    // The order of each row's dispatch, read before the undo deletes it, is re-summed.
    QHash<int, ReceivableChange> undone;
    CorrectTicked({QStringLiteral("没有选择数据"), QStringLiteral("确定要撤销数据吗？"), QStringLiteral("撤销异常！")},
                  [this, &undone](FinishedStockLedger& ledger, int row) -> QString {
                      undone[row] = ReceivableChange::read(ledger.connection(), {RowText(row, "BCID")});
                      // Another station may have undone it since the list was loaded.
                      if (ledger.undoDispatch(RowText(row, "BCID")) != FinishedStockLedger::Outcome::Done)
                          return QStringLiteral("此卷的出库记录已不存在，不能撤销：") + RowText(row, "MJID");
                      return {};
                  },
                  [this, &undone](FinishedStockLedger& ledger, const QList<int>& rows) {
                      ReceivableChange change;
                      // Adding the changes up first gives one posting for the whole selection:
                      // three ticked rows make one post call, not three.
                      for (int r : rows)
                          change += undone.value(r);
                      return change.post(ledger.connection(), GetServerDate(ADOQueryTemp), DName);
                  });
}

void TfrmCKProductBCPOutList::TBTHSMClick()
{
    Panel2->show();
    Panel2->raise();
    THMJID->clear();
    THMJID->setFocus();
}

// Runs on Enter in the barcode field. bcId is filled in by the step and read again after the
// commit, to drop exactly that row from the list.
void TfrmCKProductBCPOutList::THMJIDKeyPress()
{
    const QString code = THMJID->text().trimmed();
    if (code.isEmpty()) {
        ui::showMessage(QStringLiteral("条码不能为空!"), ui::kTitleHint);
        return;
    }
    db::Connection& c = ADOQueryMain.connection();
    const QDate today = GetServerDate(ADOQueryTemp);
    QString bcId;
    StockMovementRun run;
    // The dispatch row is looked up inside the transaction, so a roll another station has
    // returned meanwhile is "not dispatched" rather than undone twice.
    run.step = [&](FinishedStockLedger& ledger, const QString& mjId) -> QString {
        const db::RowSet rs = c.select(QStringLiteral("select BCID from CK_BanCP_CR where MJID=:id and CRFlag=:out"
                                                      " order by BCID"),
                                       {{QStringLiteral("id"), mjId}, {QStringLiteral("out"), FinishedStockLedger::kDispatchFlag}});
        if (rs.rowCount() == 0)
            return kNotDispatched;
        // Should a roll have several dispatch rows, the first in BCID order is undone and the
        // others stay: with rows 101 and 205, one scan takes 101.
        bcId = rs.value(0, 0).toString().trimmed();
        const ReceivableChange change = ReceivableChange::read(c, {bcId});
        if (ledger.undoDispatch(bcId) != FinishedStockLedger::Outcome::Done)
            return kNotDispatched;
        return change.post(c, today, DName);
    };
    const StockMovementRun::Result result = run.run(c, DName, {code});
    // Cleared whatever the outcome, so the next scan is not appended to this code.
    THMJID->clear();
    THMJID->setFocus();
    switch (result) {
    case StockMovementRun::Result::Committed:
        RemoveRows({bcId});
        break;
    case StockMovementRun::Result::Refused:
        if (run.refusal == kNotDispatched)
            ui::showMessage(kNotDispatched, ui::kTitleInfo, ui::MsgIcon::Error);
        else
            ui::showMessage(run.refusal, ui::kTitleHint);
        break;
    case StockMovementRun::Result::Failed:
        ui::showMessage(QStringLiteral("撤销出库异常！"), ui::kTitleHint);
        break;
    }
}
