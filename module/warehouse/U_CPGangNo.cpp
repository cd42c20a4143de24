/*
 * Gives scanned rolls of one order a new vat number and keeps their roll numbers unique there.
 * Each scan goes through AddVatChangeRoll, which either reports why the roll is refused or adds it
 * to CDSMJID, the list that every button works on. Saving updates all listed rolls in one
 * transaction, lets RenumberOntoVat settle the roll numbers inside it, and touches the list only
 * after the commit. One refused roll therefore undoes the change for the whole list. Label
 * previews work on ticked rows and read the roll data separately from the save.
 */
#include "module/warehouse/U_CPGangNo.h"

#include "module/common/FinishedStockLedger.h"
#include "module/warehouse/RollLabelQuery.h"
#include "module/warehouse/WarehouseCommon.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"

#include <QHash>
#include <QSet>

namespace {

const QString kScanned = QStringLiteral("扫描成功");

// Built once, on the first call, and then shared by every window of this class, so nothing
// specific to one window may be put into it.
const PackWindowDesign& vatDesign()
{
    static const PackWindowDesign d = [] {
        PackWindowDesign x;
        x.formName = QStringLiteral("frmCPGangNo");
        x.caption = QStringLiteral("换缸号窗口");
        x.layoutCaption = QStringLiteral("换缸号窗口");
        x.headerHeight = 50;
        // There is no order to choose here: the first accepted roll decides it, and LoadOrder is
        // empty to match.
        x.orderPanel = false;
        x.scanColumns =
            PackListColumns("TV2", {.tick = true, .note = true, .order = true, .bale = true, .vatCaption = "原缸号"});
        return x;
    }();
    return d;
}

}  // namespace

TfrmCPGangNo::TfrmCPGangNo(QWidget* owner) : TPackWindowBase(vatDesign(), owner)
{
    ui::Builder h(Panel1);
    h.label(QStringLiteral("Label2"), QStringLiteral("修改后缸号"), {290, 14});
    baoNo = h.edit(QStringLiteral("baoNo"), {360, 8, 120, 28});
    Button1 = h.button(QStringLiteral("Button1"), QStringLiteral("保存"), {490, 6, 60, 30});
    Button2 = h.button(QStringLiteral("Button2"), QStringLiteral("删除"), {556, 6, 60, 30});
    Button3 = h.button(QStringLiteral("Button3"), QStringLiteral("打印卷标签"), {622, 6, 90, 30});
    Button4 = h.button(QStringLiteral("Button4"), QStringLiteral("关闭"), {718, 6, 60, 30});
    h.label(QStringLiteral("Label3"), QStringLiteral("打印份数"), {790, 14});
    ComboBox1 = h.comboBox(QStringLiteral("ComboBox1"), {846, 8, 50},
                           {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}, false);
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TfrmCPGangNo::Button1Click);
    ui::connectGuarded(Button2, &QPushButton::clicked, this, &TfrmCPGangNo::Button2Click);
    ui::connectGuarded(Button3, &QPushButton::clicked, this, &TfrmCPGangNo::Button3Click);
    ui::connectGuarded(Button4, &QPushButton::clicked, this, [this] { close(); });
    resize(1000, 560);
}

// The box is cleared and focused again whether or not the roll was accepted, so the next scan
// never appends to an old code.
void TfrmCPGangNo::ScanCode(const QString& code)
{
    AddVatChangeRoll(code);
    SmNO->clear();
    FocusScan();
}

// Checks one scanned roll and appends it when no note was set. The tests form a chain, so only the
// first reason is shown: a roll of another order that is also put away is reported as a different
// order. The state read here can be out of date by the time of saving, which is why Button1Click
// tests it again in its update.
void TfrmCPGangNo::AddVatChangeRoll(const QString& code)
{
    HideMessage();
    const db::RowSet roll = ReadRoll(code);
    QString note;
    if (roll.rowCount() == 0) {
        note = QStringLiteral("此条码不存在");
    } else {
        // The first roll fixes the order of the change.
        const QString order = roll.text(0, roll.indexOf(u"OrderNoM")).trimmed();
        // An empty list accepts any order. Otherwise one matching row is enough, because every
        // listed roll passed this same test. Removing all rows frees the window for another order.
        bool sameOrder = CDSMJID.isEmpty();
        for (int r = 0; r < CDSMJID.recordCount() && !sameOrder; ++r)
            sameOrder = CDSMJID.text(r, CDSMJID.indexOf(u"OrderNo")).trimmed().compare(order, Qt::CaseInsensitive) == 0;
        const QString st = roll.text(0, roll.indexOf(u"MJStr2")).trimmed();
        if (!sameOrder)
            note = QStringLiteral("订单号不相同");
        else if (st == FinishedStockLedger::kStateStored)
            note = QStringLiteral("此条码已入库");
        else if (st == FinishedStockLedger::kStateDispatched)
            note = QStringLiteral("此条码已出库");
        else if (FindRoll(CDSMJID, code) >= 0)
            note = QStringLiteral("此条码已扫描");
    }
    if (!note.isEmpty()) {
        ShowMessage(code, note);
        return;
    }
    AppendRoll(CDSMJID, roll, 0, kScanned);
    // The scan fills no bale values.
    CDSMJID.last();
    CDSMJID.edit();
    CDSMJID.field(QStringLiteral("BaoID")).setNull();
    CDSMJID.field(QStringLiteral("BaoNo")).setNull();
    CDSMJID.post();
}

// Saves the new vat number for the whole list, ticked or not. The steps are: update each roll,
// renumber, commit, then copy the stored values into the list. The loop ends at the first refused
// roll, so the message names that one only.
void TfrmCPGangNo::Button1Click()
{
    if (CDSMJID.isEmpty())
        return;
    const QString vat = baoNo->text().trimmed();
    if (vat.isEmpty()) {
        // A blank would wipe the vat number of every listed roll.
        ui::showMessage(QStringLiteral("修改后缸号不能为空！"), ui::kTitleHint);
        return;
    }
    const int mjid = CDSMJID.indexOf(u"MJID");
    db::Connection& c = ADOQueryTemp.connection();
    QString refused;
    QString refusedState;
    QHash<QString, int> renumbered;
    try {
        db::Transaction t(c);
        for (int r = 0; r < CDSMJID.recordCount() && refused.isEmpty(); ++r) {
            const QString id = CDSMJID.text(r, mjid).trimmed();
            // A roll put away or dispatched since it was scanned keeps its vat number: its
            // stock rows and labels carry it.
            const qint64 n = c.execute(QStringLiteral("update WFB_MJJY set MJStr4=:vat where MJID=:MJID"
                                                      " and isnull(MJStr2,'') not in (:stored, :out)"),
                                       {{QStringLiteral("vat"), vat},
                                        {QStringLiteral("MJID"), id},
                                        {QStringLiteral("stored"), FinishedStockLedger::kStateStored},
                                        {QStringLiteral("out"), FinishedStockLedger::kStateDispatched}});
            // The state condition is part of the update, so check and write cannot be separated by
            // another user's put-away. A count of 0 means the roll is gone or its state forbids
            // the change; the select below finds out which.
            if (n != 1) {
                refused = id;
                const db::RowSet st = c.select(QStringLiteral("select MJStr2 from WFB_MJJY where MJID=:MJID"),
                                               {{QStringLiteral("MJID"), id}});
                refusedState = st.rowCount() ? st.text(0, 0).trimmed() : QString();
            }
        }
        // Runs after all the vat updates and before the commit: it expects the moved rolls to be
        // on the new vat already, and its numbers must stand or fall with them.
        if (refused.isEmpty())
            renumbered = RenumberOntoVat(c, vat);
        if (refused.isEmpty())
            t.commit();
        else
            t.rollback();
    } catch (const db::DbError&) {
        ui::showMessage(QStringLiteral("数据修改失败！"), ui::kTitleInfo);
        return;
    }
    if (!refused.isEmpty()) {
        ShowMessage(refused, refusedState == FinishedStockLedger::kStateDispatched ? QStringLiteral("此条码已出库")
                             : refusedState == FinishedStockLedger::kStateStored   ? QStringLiteral("此条码已入库")
                                                                                     : QStringLiteral("此条码不存在"));
        ui::showMessage(QStringLiteral("数据修改失败！"), ui::kTitleInfo);
        return;
    }
    // The list shows the new number once it is stored.
    db::DataSet::DisplaySuspender quiet(CDSMJID);
    for (int r = 0; r < CDSMJID.recordCount(); ++r) {
        CDSMJID.moveTo(r);
        CDSMJID.edit();
        CDSMJID.field(QStringLiteral("MJstr4")).setValue(vat);
        // The map is keyed by trimmed upper-case MJID, so the lookup must use the same form. A
        // roll missing from it kept its number, and its MJXH stays untouched.
        const auto no = renumbered.constFind(CDSMJID.field(QStringLiteral("MJID")).trimmed().toUpper());
        if (no != renumbered.cend())
            CDSMJID.field(QStringLiteral("MJXH")).setValue(*no);
        CDSMJID.post();
    }
    ui::showMessage(QStringLiteral("数据修改成功！"), ui::kTitleInfo);
}

// Works line by line through the list and returns only the rolls whose number changed. Example
// without other rolls on the vat: scanned numbers 3, 3, 5 become 3, 6, 5, as the second 3 is a
// duplicate and 5 is the highest kept. With another roll numbered 7 there, the same three become
// 8, 9, 10. Saving the same list again gives the same numbers, because only unlisted rolls count
// as others.
QHash<QString, int> TfrmCPGangNo::RenumberOntoVat(db::Connection& c, const QString& vat)
{
    // Rolls are numbered uniquely within their order line and vat. Onto a vat without other
    // rolls of their line the moved rolls keep their numbers where no earlier scanned one
    // holds it already; the rest, and all that join rolls already there, take the numbers
    // after the highest, in the order scanned.
    const int mjid = CDSMJID.indexOf(u"MJID");
    const int sub = CDSMJID.indexOf(u"SubId");
    // Lets the query result be split into listed rolls and rolls that were on the vat before; both
    // come back from the same select.
    QSet<QString> moved;
    QStringList lines;
    for (int r = 0; r < CDSMJID.recordCount(); ++r) {
        moved.insert(CDSMJID.text(r, mjid).trimmed().toUpper());
        const QString line = CDSMJID.text(r, sub).trimmed();
        if (!lines.contains(line))
            lines.append(line);
    }
    QHash<QString, int> numbers;
    for (const QString& line : lines) {
        // The line's row lock keeps two vat changes of one line from reading the same last
        // number at once, whatever else the database locks.
        c.execute(QStringLiteral("update JYOrder_Sub set SubId=SubId where SubId=:s"), {{QStringLiteral("s"), line}});
        // The caller's update has already run in this transaction, so the result includes the
        // moved rolls under the new vat.
        const db::RowSet onVat = c.select(
            QStringLiteral("select MJID, MJXH from WFB_MJJY where SubId=:s and MJStr4=:vat"),
            {{QStringLiteral("s"), line}, {QStringLiteral("vat"), vat}});
        int last = 0;
        bool others = false;
        QHash<QString, int> stored;
        for (int i = 0; i < onVat.rowCount(); ++i) {
            const QString id = onVat.text(i, 0).trimmed().toUpper();
            const int no = int(onVat.value(i, 1).toDouble());
            if (moved.contains(id)) {
                stored.insert(id, no);
                continue;
            }
            others = true;
            last = qMax(last, no);
        }
        QSet<int> kept;
        QStringList renumber;
        for (int r = 0; r < CDSMJID.recordCount(); ++r) {
            if (CDSMJID.text(r, sub).trimmed() != line)
                continue;
            const QString id = CDSMJID.text(r, mjid).trimmed();
            // The number comes from the database, not from the list. A roll without one yields 0
            // and is renumbered.
            const int no = stored.value(id.toUpper());
            if (!others && no > 0 && !kept.contains(no)) {
                kept.insert(no);
                last = qMax(last, no);
            } else {
                renumber << id;
            }
        }
        // New numbers are given out only after the whole line has been walked, when last covers
        // every kept number. Assigning them during the walk could hand out a number that a later
        // roll keeps.
        for (const QString& id : renumber) {
            c.execute(QStringLiteral("update WFB_MJJY set MJXH=:xh where MJID=:MJID"),
                      {{QStringLiteral("xh"), ++last}, {QStringLiteral("MJID"), id}});
            numbers.insert(id.toUpper(), last);
        }
    }
    return numbers;
}

void TfrmCPGangNo::Button2Click()
{
    if (CDSMJID.isEmpty() || CDSMJID.recNo() < 0)
        return;
    RemoveRow(CDSMJID, CDSMJID.recNo());
}

void TfrmCPGangNo::Button3Click()
{
    if (CDSMJID.isEmpty())
        return;
    // A tick still being edited in the grid would otherwise be missing from TickedRows.
    TV2->commitPendingEdit();
    const QList<int> ticked = TickedRows(CDSMJID);
    if (ticked.isEmpty()) {
        ui::showMessage(QStringLiteral("没有选择数据!"), ui::kTitleHint);
        return;
    }
    const int mjid = CDSMJID.indexOf(u"MJID");
    // The first label that fails ends the run, and the remaining ticked rolls are not tried.
    for (int r : ticked)
        if (!warehouse::PrintRollLabel(ADOQueryTemp.connection(), CDSMJID.text(r, mjid),
                                       warehouse::LabelOutput::Preview))
            return;
}
