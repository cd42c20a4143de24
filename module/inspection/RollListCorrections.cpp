// The roll list's corrections of its ticked rolls (and of the current roll for editing).
// Each runs in one transaction that reads every roll again as it stands: rolls put away
// meanwhile have their stock rows corrected with them through the ledger, and what the
// later records forbid (a movement for a void or an edit, a dispatch for the changes of
// quantity or order line, any state but "未入库" for unpacking) refuses the whole action.
#include "module/common/FinishedStockLedger.h"
#include "module/host/U_DataLink.h"
#include "module/inspection/InspectionCommon.h"
#include "module/inspection/RollRecords.h"
#include "module/inspection/U_JYOrderCDOne.h"
#include "module/inspection/U_MJEdit.h"
#include "module/orders/U_ProductOrderListSel.h"
#include "platform/ui/Dialogs.h"

#include <QSet>

#include <cmath>
#include <memory>
#include <optional>

namespace {

const QString kSaved = QStringLiteral("数据保存成功！");
const QString kSaveFailed = QStringLiteral("数据保存失败！");

// The roll's warehouse state as stored; empty when the roll is gone.
std::optional<QString> storedState(db::Connection& conn, const QString& mjid)
{
    const db::RowSet rs =
        conn.select(QStringLiteral("select coalesce(MJStr2,'') from WFB_MJJY where MJID=:MJID"), {{"MJID", mjid}});
    if (rs.rowCount() == 0)
        return std::nullopt;
    return rs.text(0, 0).trimmed();
}

// Rounds half away from zero at the given decimals, as a decimal cast does on the server;
// the small nudge keeps 25.75 from reading as 25.7499999….
double roundDecimal(double v, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double nudge = v >= 0 ? 1e-9 : -1e-9;
    return std::round(v * scale + nudge) / scale;
}

// A quantity change of a roll: refused once dispatched (its dispatch row keeps what left),
// else written and carried into the roll's put-away and stock rows.
QString changeQuantities(FinishedStockLedger& ledger, const QString& mjid,
                         const std::function<void(db::Connection&)>& write)
{
    db::Connection& c = ledger.connection();
    const std::optional<QString> state = storedState(c, mjid);
    if (!state)
        return rolls::kRollGoneText + mjid;
    if (*state == rolls::kDispatched)
        return rolls::kDispatchedText + mjid;
    write(c);
    const db::RowSet now = c.select(
        QStringLiteral("select MJTypeOther, MJLen, MJMaoZ, MJType from WFB_MJJY where MJID=:MJID"), {{"MJID", mjid}});
    ledger.propagateRollEdit(mjid, now.text(0, 0), now.value(0, 1), now.value(0, 2), now.text(0, 3));
    return {};
}

}  // namespace

TfrmJYOrderCDOne::Run_ TfrmJYOrderCDOne::CorrectTicked(
    const QList<int>& rows, const std::function<QString(FinishedStockLedger&, const QString&)>& step,
    QString& refusal)
{
    db::Connection& c = ADOQueryMain.connection();
    BusyPanel busy(MovePanel2);
    try {
        db::Transaction t(c);
        FinishedStockLedger ledger(c, DName);
        for (int r : rows) {
            refusal = step(ledger, RowText(r, "MJID"));
            if (!refusal.isEmpty()) {
                t.rollback();
                return Run_::Refused;
            }
        }
        t.commit();
    } catch (const db::DbError& e) {
        refusal = e.message();
        return Run_::Failed;
    }
    return Run_::Committed;
}

void TfrmJYOrderCDOne::TBDelClick()
{
    const QList<int> ticked = TickedOrTold();
    if (ticked.isEmpty())
        return;
    if (!ui::askYesNo(QStringLiteral("确定要作废数据吗？作废后数据不能恢复。")))
        return;
    db::Connection& c = ADOQueryMain.connection();
    QStringList voided;
    QString refusal;
    // Roll by roll, each in its own transaction that asks again whether it may go: the walk
    // stops at the first roll that may not, and the rolls before it stay voided.
    for (int r : ticked) {
        const QString mjid = RowText(r, "MJID");
        try {
            db::Transaction t(c);
            refusal = rolls::voidRefusal(c, mjid);
            if (!refusal.isEmpty())
                break;
            rolls::deleteRoll(c, mjid);
            t.commit();
        } catch (const db::DbError& e) {
            refusal = e.message();
            break;
        }
        voided << mjid;
    }
    // Voided rolls leave the list and the held result, so no later filter brings them back.
    {
        db::DataSet::DisplaySuspender quiet(CDS_Main);
        for (const QString& mjid : voided) {
            if (CDS_Main.locate({QStringLiteral("MJID")}, {mjid}))
                CDS_Main.remove();
            const bool filtered = CDS_Result.isFiltered();
            CDS_Result.setFiltered(false);
            if (CDS_Result.locate({QStringLiteral("MJID")}, {mjid}))
                CDS_Result.remove();
            CDS_Result.setFiltered(filtered);
        }
    }
    if (!refusal.isEmpty())
        ui::showMessage(refusal);
}

void TfrmJYOrderCDOne::TBEditClick()
{
    if (!HasRows() || CDS_Main.recNo() < 0)
        return;
    const QString mjid = CDS_Main.field(QStringLiteral("MJID")).trimmed();
    db::Connection& c = ADOQueryMain.connection();
    if (rolls::hasStockMovements(c, mjid)) {
        ui::showMessage(rolls::kHasMovementsText);
        return;
    }
    // The editing screen opened by the host (if any) stays the one its pointer names.
    struct KeepScreen {
        TfrmMJEdit* screen = frmMJEdit;
        ~KeepScreen() { frmMJEdit = screen; }
    } keep;
    std::unique_ptr<TfrmMJEdit> edit(new TfrmMJEdit(this));
    edit->setFreeOnClose(false);
    edit->MJID->setText(mjid);
    if (!edit->LoadRoll(mjid)) {
        edit->LoadedMJID->hide();
        return;
    }
    // Units the roll does not hold show its inspection batch's.
    const db::RowSet roll =
        c.select(QStringLiteral("select coalesce(R.MJTypeOther,''), coalesce(R.MJStr1,''), coalesce(B.AOrddefstr3,''),"
                                " coalesce(B.AOrddefstr2,'') from WFB_MJJY R left join JYOrder_Sub_AnPai B"
                                " on B.APID=R.APId where R.MJID=:MJID"),
                 {{"MJID", mjid}});
    if (roll.rowCount()) {
        if (roll.text(0, 0).trimmed().isEmpty())
            edit->M->setText(roll.text(0, 2).trimmed());
        if (roll.text(0, 1).trimmed().isEmpty())
            edit->Ma->setText(roll.text(0, 3).trimmed());
    }
    edit->showModal();
}

void TfrmJYOrderCDOne::TBZDClick()
{
    const QList<int> ticked = TickedOrTold();
    if (ticked.isEmpty())
        return;
    if (!ui::askYesNo(QStringLiteral("确定要转单吗？")))
        return;
    QString mainId;
    QString subId;
    {
        TfrmProductOrderListSel picker(this);
        picker.SingleSelect = 1;  // the focused line is the one taken
        if (picker.showModal() == ui::mrOk) {
            mainId = picker.Picked(QStringLiteral("MainID")).trimmed();
            subId = picker.Picked(QStringLiteral("subID")).trimmed();
        }
    }
    if (mainId.isEmpty())
        return;
    QSet<QString> moving;
    for (int r : ticked)
        moving.insert(RowText(r, "MJID").toUpper());
    QString refusal;
    const Run_ result = CorrectTicked(ticked, [&](FinishedStockLedger& ledger, const QString& mjid) -> QString {
        db::Connection& c = ledger.connection();
        const std::optional<QString> state = storedState(c, mjid);
        if (!state)
            return rolls::kRollGoneText + mjid;
        if (*state == rolls::kDispatched)
            return QStringLiteral("此卷已出库，不能转单：") + mjid;
        // A bale moves whole or not at all: one bale never holds two orders' rolls.
        const db::RowSet bale = c.select(
            QStringLiteral("select O.MJID from WFB_MJJY R inner join WFB_MJJY O on O.BaoID=R.BaoID"
                           " where R.MJID=:MJID and coalesce(R.BaoID,'')<>''"),
            {{"MJID", mjid}});
        for (int b = 0; b < bale.rowCount(); ++b)
            if (!moving.contains(bale.text(b, 0).trimmed().toUpper()))
                return QStringLiteral("此卷所在的包还有未选的布匹，请整包转单或先撤销打包：") + mjid;
        // A roll in stock moves with its put-away row.
        const db::RowSet put = c.select(
            QStringLiteral("select CRID from CK_BanCP_CR where MJID=:MJID and CRType=:pa"),
            {{"MJID", mjid}, {"pa", FinishedStockLedger::kPutAwayType}});
        if (put.rowCount()) {
            if (ledger.transfer(int(put.value(0, 0).toLongLong()), mainId, subId, QStringList(moving.begin(), moving.end()))
                != FinishedStockLedger::Outcome::Done)
                return QStringLiteral("此卷已不在库存中，不能转单：") + mjid;
            return {};
        }
        c.execute(QStringLiteral("update WFB_MJJY set MainId=:m, SubId=:s where MJID=:MJID"),
                  {{"m", mainId}, {"s", subId}, {"MJID", mjid}});
        return {};
    }, refusal);
    if (result == Run_::Committed)
        TBRafreshClick();
    else
        ui::showMessage(result == Run_::Refused ? refusal : QStringLiteral("转单失败!") + refusal);
}

void TfrmJYOrderCDOne::ShowFloating(QWidget* panel, bool centred)
{
    if (centred)
        panel->move((width() - panel->width()) / 2, panel->y());
    panel->show();
    panel->raise();
}

void TfrmJYOrderCDOne::ChangeTicked(const QList<int>& ticked,
                                    const std::function<void(db::Connection&, const QString&)>& write,
                                    QWidget* panel)
{
    QString refusal;
    const Run_ result = CorrectTicked(ticked, [&](FinishedStockLedger& ledger, const QString& mjid) {
        return changeQuantities(ledger, mjid, [&](db::Connection& c) { write(c, mjid); });
    }, refusal);
    if (result != Run_::Committed) {
        // The panel stays open with the operator's choice.
        ui::showMessage(result == Run_::Refused ? refusal : kSaveFailed, ui::kTitleInfo);
        return;
    }
    ui::showMessage(kSaved, ui::kTitleInfo);
    panel->hide();
    TBRafreshClick();
}

void TfrmJYOrderCDOne::TBUnitClick()
{
    ShowFloating(Panel3, false);
}

void TfrmJYOrderCDOne::BtnUnitOkClick()
{
    if (!HasRows())
        return;
    const QList<int> ticked = TickedOrTold();
    if (ticked.isEmpty())
        return;
    const QString unit = UnitBox->currentText().trimmed();
    if (unit.isEmpty()) {
        ui::showMessage(QStringLiteral("数量单位不能为空!"));
        return;
    }
    ChangeTicked(ticked, [&](db::Connection& c, const QString& mjid) {
        c.execute(QStringLiteral("update WFB_MJJY set MJTypeOther=:u where MJID=:MJID"), {{"u", unit}, {"MJID", mjid}});
    }, Panel3);
}

void TfrmJYOrderCDOne::TBXSClick()
{
    ShowFloating(Panel5, true);
}

void TfrmJYOrderCDOne::BtnXSOkClick()
{
    if (!HasRows())
        return;
    const QList<int> ticked = TickedOrTold();
    if (ticked.isEmpty())
        return;
    const QString kind = XSType->currentText().trimmed();
    if (kind.isEmpty()) {
        ui::showMessage(QStringLiteral("换算类型不能为空!"));
        return;
    }
    // A missing coefficient would set every ticked roll's weight (or length) to 0.
    if (!XS->isNumber() || XS->value() <= 0) {
        ui::showMessage(QStringLiteral("系数不能为空!"));
        return;
    }
    const double coef = XS->value();
    const double tare = PZ->value();
    const bool toWeight = kind == u"长度换算净重";
    ChangeTicked(ticked, [&](db::Connection& c, const QString& mjid) {
        // On the stored values, read inside the transaction.
        const db::RowSet now = c.select(
            QStringLiteral("select coalesce(MJLen,0), coalesce(MJQty4,0) from WFB_MJJY where MJID=:MJID"),
            {{"MJID", mjid}});
        double len = now.toFloat(0, 0);
        double net = now.toFloat(0, 1);
        if (toWeight)
            net = roundDecimal(1.00000 * len * coef, 1);
        else
            len = roundDecimal(1.00000 * net * coef, 0);
        c.execute(QStringLiteral("update WFB_MJJY set MKXS=:c, MJQty3=:t, MJQty4=:net, MJLen=:len,"
                                 " MJMaoZ=:gross where MJID=:MJID"),
                  {{"c", coef}, {"t", tare}, {"net", net}, {"len", len}, {"gross", roundDecimal(net + tare, 4)},
                   {"MJID", mjid}});
    }, Panel5);
}

void TfrmJYOrderCDOne::TBCXDBClick()
{
    if (!HasRows())
        return;
    const QList<int> ticked = TickedOrTold();
    if (ticked.isEmpty())
        return;
    QString refusal;
    const Run_ result = CorrectTicked(ticked, [&](FinishedStockLedger& ledger, const QString& mjid) -> QString {
        // The state as stored now, not as the list read it.
        db::Connection& c = ledger.connection();
        if (storedState(c, mjid).value_or(QString()) != rolls::kNotStored)
            return QStringLiteral("此条码已入库不能撤销打包!");
        c.execute(QStringLiteral("update WFB_MJJY set BaoID='', BaoNo='' where MJID=:MJID"), {{"MJID", mjid}});
        return {};
    }, refusal);
    if (result == Run_::Refused) {
        ui::showMessage(refusal, ui::kTitleInfo, ui::MsgIcon::Error);
        return;
    }
    if (result == Run_::Failed) {
        ui::showMessage(QStringLiteral("数据撤销失败！"), ui::kTitleInfo);
        return;
    }
    ui::showMessage(QStringLiteral("数据撤销成功！"), ui::kTitleInfo);
    TBRafreshClick();
}
