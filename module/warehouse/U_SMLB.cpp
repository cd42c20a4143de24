/*
 * Keeps rolls moving between three lists: a scan takes one from the pending list CDSTM to the scan
 * list CDSMJID, and printing moves it on to CDSSEL. ScanCode decides whether a code is accepted
 * and AddLabelRoll makes the move. Button1Click empties the scan list from the top, while
 * Button2Click sends the current row back to pending. The lists, the order number and the scan box
 * come from TPackWindowBase, so an order has to be loaded before an unlisted roll is accepted.
 */
#include "module/warehouse/U_SMLB.h"

#include "module/common/FinishedStockLedger.h"
#include "module/warehouse/RollLabelQuery.h"
#include "module/warehouse/WarehouseCommon.h"
#include "platform/report/Report.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"

namespace {

const QString kScanned = QStringLiteral("扫描成功");

// Built on the first call and shared by reference by every window of this class, so it must stay
// free of per-window state.
const PackWindowDesign& labelDesign()
{
    static const PackWindowDesign d = [] {
        PackWindowDesign x;
        x.formName = QStringLiteral("frmSMLB");
        x.caption = QStringLiteral("打包窗口");
        // Own layout names: the packing window's lists have other columns.
        x.layoutCaption = QStringLiteral("扫描打印卷标签");
        x.headerHeight = 50;
        // The prefix and position give the column names, here Tv3Column1 (MJID) to Tv3Column5
        // (MJlen); inserting a column renames those after it.
        x.pendingColumns = WarehouseColumns("Tv3", {
            {"条码", "MJID", 100},
            {"品名", "MPRTCodeName", 90},
            {"颜色", "PRTColor", 60},
            {"花型", "PRTHX", 60},
            {"数量", "MJlen", 55},
        });
        x.scanColumns = PackListColumns("TV2", {.note = true});
        x.doneColumns = PackListColumns("TV4", {.tick = true});
        return x;
    }();
    return d;
}

}  // namespace

TfrmSMLB::TfrmSMLB(QWidget* owner) : TPackWindowBase(labelDesign(), owner)
{
    ui::Builder h(Panel1);
    CheckBox1 = h.checkBox(QStringLiteral("CheckBox1"), QStringLiteral("卷标签"), {290, 12});
    CheckBox1->adjustSize();  // as wide as its caption
    h.label(QStringLiteral("Label2"), QStringLiteral("份数"), {370, 14});
    ComboBox1 = h.comboBox(QStringLiteral("ComboBox1"), {404, 8, 50},
                           {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}, false);
    // Index 1 is the second entry, so a new window starts with 2 copies.
    ComboBox1->setCurrentIndex(1);
    Button1 = h.button(QStringLiteral("Button1"), QStringLiteral("打印"), {470, 6, 70, 30});
    Button2 = h.button(QStringLiteral("Button2"), QStringLiteral("删除"), {548, 6, 70, 30});
    Button4 = h.button(QStringLiteral("Button4"), QStringLiteral("关闭"), {626, 6, 70, 30});
    BtnChoose->hide();
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TfrmSMLB::Button1Click);
    ui::connectGuarded(Button2, &QPushButton::clicked, this, &TfrmSMLB::Button2Click);
    ui::connectGuarded(Button4, &QPushButton::clicked, this, [this] { close(); });
}

void TfrmSMLB::LoadOrder()
{
    LoadOrderRolls(QString());
}

void TfrmSMLB::ScanCode(const QString& code)
{
    if (FindRoll(CDSMJID, code) >= 0) {
        ShowMessage(code, QStringLiteral("此卷号重复扫描！"));
    } else if (FindRoll(CDSTM, code) >= 0) {
        AddLabelRoll(code);
    } else {
        const db::RowSet roll = ReadRoll(code);
        const QString order = OrderNo->text().trimmed();
        // The order test ignores case and outer blanks. A blank order number is refused first, as
        // it would otherwise equal a roll whose OrderNoM is blank.
        if (roll.rowCount() == 0)
            ShowMessage(code, QStringLiteral("此卷号错误！"));
        else if (order.isEmpty() || !ADOQueryMain.isOpen()
                 || roll.text(0, roll.indexOf(u"OrderNoM")).trimmed().compare(order, Qt::CaseInsensitive) != 0)
            ShowMessage(code, QStringLiteral("此卷不属于当前订单！"));
        else
            // A roll of the order printed before in this window, or inspected after the
            // load, is printed again like a listed one.
            AddLabelRoll(code);
    }
    // Reached after refused scans too, so the next code never gets appended to the last one.
    SmNO->clear();
    FocusScan();
}

void TfrmSMLB::AddLabelRoll(const QString& code)
{
    HideMessage();
    const db::RowSet roll = ReadRoll(code);
    if (roll.rowCount() == 0)
        ShowMessage(code, QStringLiteral("此条码不存在"));
    else
        AppendRoll(CDSMJID, roll, 0, kScanned);
    // Runs even when the roll could not be read, so its pending row goes as well. For a roll that
    // was not pending, FindRoll gives a negative row, which RemoveRow must keep accepting.
    RemoveRow(CDSTM, FindRoll(CDSTM, code));
}

void TfrmSMLB::Button1Click()
{
    if (!CheckBox1->isChecked()) {
        ui::showMessage(QStringLiteral("没有选择要打印的标签！"), ui::kTitleHint);
        return;
    }
    const int copies = report::copiesFromText(ComboBox1->currentText());
    const int mjid = CDSMJID.indexOf(u"MJID");
    // A printed row leaves the scan list at once, so printing again after a stop prints
    // only what is left.
    while (!CDSMJID.isEmpty()) {
        // On failure the current roll stays at row 0. With three rolls and a failure on the
        // second, one is in CDSSEL and the next click starts with the second.
        if (!warehouse::PrintRollLabel(ADOQueryTemp.connection(), CDSMJID.text(0, mjid),
                                       warehouse::LabelOutput::Print, copies))
            return;
        CopyRow(CDSSEL, CDSMJID, 0);
        RemoveRow(CDSMJID, 0);
    }
}

void TfrmSMLB::Button2Click()
{
    if (CDSMJID.isEmpty() || CDSMJID.recNo() < 0)
        return;
    // Keeps one row number for both calls; the copy comes first because removal would put another
    // row at r.
    const int r = CDSMJID.recNo();
    CopyRow(CDSTM, CDSMJID, r);
    RemoveRow(CDSMJID, r);
}
