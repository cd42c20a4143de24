/*
 * Packs waiting rolls of one order into bales. LoadOrder fills CDSTM with the rolls not yet in a
 * bale; scanning or ticking moves them to CDSMJID, the open bale, which at first exists on screen
 * only. FileNameClick writes that bale to the database in one transaction, moves its rows to
 * CDSSEL and opens the next bale, and Button3Click takes rolls out of closed bales again. The
 * header's number and barcode belong together: baleNoDrawn_ remembers the number for which the
 * barcode was drawn, and scanned rows carry copies of both.
 */
#include "module/warehouse/U_CPDBAO.h"

#include "module/common/FinishedStockLedger.h"
#include "module/common/U_Fun.h"
#include "module/warehouse/PutAwayLabels.h"
#include "module/warehouse/WarehouseCommon.h"
#include "platform/data/Number.h"
#include "platform/devices/QrImage.h"
#include "platform/report/Report.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"

#include <algorithm>

namespace {

const QString kPacked = QStringLiteral("打包成功");
// Put in Sflag once the bale is in the database; Button2Click then refuses to remove the row.
const QString kMarkWritten = QStringLiteral("2");

QList<ui::ColumnSpec> pendingColumns()
{
    return WarehouseColumns("Tv3", {
        {"选择", "Ssel", 40},
        {"条码", "MJID", 100},
        {"品名", "MPRTCodeName", 90},
        {"颜色", "PRTColor", 60},
        {"花型", "PRTHX", 60},
        {"数量", "MJlen", 55},
        {"色号", "SOrddefstr1", 55},
        {"卷号", "MJXH", 40},
        {"缸号", "MJStr4", 70},
    });
}

const PackWindowDesign& packingDesign()
{
    static const PackWindowDesign d = [] {
        PackWindowDesign x;
        x.formName = QStringLiteral("frmCPDBao");
        x.caption = QStringLiteral("打包窗口");
        x.layoutCaption = QStringLiteral("打包窗口");
        x.pendingColumns = pendingColumns();
        x.scanColumns = PackListColumns("TV2", {.note = true, .bale = true});
        x.doneColumns = PackListColumns("TV4", {.tick = true, .bale = true});
        return x;
    }();
    return d;
}

// Bale numbers run per order, over its rolls in every state: the numbers its bales hold (but
// the bale `except`).
QStringList baleNumbers(db::Connection& c, const QString& mainId, const QString& except = {})
{
    // A NULL compared with <> is not true in SQL, so without isnull a roll with a number but no
    // bale barcode would drop out. A bale of ten rolls yields its number ten times, which neither
    // the maximum nor the search for a taken number minds.
    const db::RowSet rs = c.select(QStringLiteral("select BaoNo from WFB_MJJY where MainId=:m and isnull(BaoNo,'')<>''"
                                                  " and isnull(BaoID,'')<>:bao"),
                                   {{QStringLiteral("m"), mainId}, {QStringLiteral("bao"), except}});
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r)
        out.append(rs.text(r, 0).trimmed());
    return out;
}

// The highest whole number among them; one that is no whole number does not count.
int highestOf(const QStringList& numbers)
{
    // Starting from 0 makes the first bale of an order number 1, and keeps negative numbers out.
    // From "3", "12" and "A7" the result is 12.
    int highest = 0;
    for (const QString& n : numbers)
        highest = qMax(highest, db::intOr(n));
    return highest;
}

}  // namespace

TfrmCPDBao::TfrmCPDBao(QWidget* owner) : TPackWindowBase(packingDesign(), owner), numbers_(WarehouseLink())
{
    ui::Builder h(Panel1);
    h.label(QStringLiteral("Label2"), QStringLiteral("包号"), {290, 14});
    baoNo = h.edit(QStringLiteral("baoNo"), {324, 8, 60, 28});
    h.label(QStringLiteral("Label3"), QStringLiteral("包条码"), {394, 14});
    BaoID = h.edit(QStringLiteral("BaoID"), {440, 8, 140, 28});
    // Tick boxes as wide as their captions; each control follows the one before it, so the
    // row stays within a 1024-pixel screen whatever the font.
    int x = 592;
    // Places a control at x and moves x past it; right() is the last pixel inside, hence the + 1.
    // A box 60 wide at 592 ends at 651, and with a gap of 2 the next starts at 654. The width has
    // to be final by then, so adjustSize comes first.
    const auto next = [&x](QWidget* w, int gap = 8) {
        w->move(x, w->y());
        x = w->geometry().right() + 1 + gap;
    };
    CheckBox1 = h.checkBox(QStringLiteral("CheckBox1"), QStringLiteral("包标签"), {x, 12});
    CheckBox1->adjustSize();
    CheckBox1->setChecked(true);
    next(CheckBox1, 2);
    ComboBox1 = h.comboBox(QStringLiteral("ComboBox1"), {x, 8, 50},
                           {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}, false);
    ComboBox1->setCurrentIndex(0);
    next(ComboBox1, 16);
    CheckBox2 = h.checkBox(QStringLiteral("CheckBox2"), QStringLiteral("自动打包"), {x, 12});
    CheckBox2->adjustSize();
    next(CheckBox2, 2);
    QStringList counts;
    for (int i = 1; i <= 14; ++i)
        counts << QString::number(i);
    ComboBox2 = h.comboBox(QStringLiteral("ComboBox2"), {x, 8, 50}, counts, false);
    // No count is preselected, so ticking the automatic packing has no effect until one is chosen.
    ComboBox2->setCurrentIndex(-1);
    FileName = h.button(QStringLiteral("FileName"), QStringLiteral("打印包标签"), {8, 52, 100, 30});
    Button2 = h.button(QStringLiteral("Button2"), QStringLiteral("删除"), {116, 52, 70, 30});
    Button3 = h.button(QStringLiteral("Button3"), QStringLiteral("撤销打包"), {194, 52, 80, 30});
    Button4 = h.button(QStringLiteral("Button4"), QStringLiteral("关闭"), {282, 52, 70, 30});

    // Rolls taken into the bale stand out.
    TV2->setRowStyleRule([this](int row) {
        const int note = CDSMJID.indexOf(u"SDefNote");
        return note >= 0 && row < CDSMJID.recordCount() && CDSMJID.text(row, note).trimmed() == kPacked
                   ? QStringLiteral("Red")
                   : QString();
    });

    ui::connectGuarded(FileName, &QPushButton::clicked, this, &TfrmCPDBao::FileNameClick);
    ui::connectGuarded(Button2, &QPushButton::clicked, this, &TfrmCPDBao::Button2Click);
    ui::connectGuarded(Button3, &QPushButton::clicked, this, &TfrmCPDBao::Button3Click);
    ui::connectGuarded(Button4, &QPushButton::clicked, this, [this] { close(); });
    ui::connectGuarded(BtnChoose, &QPushButton::clicked, this, &TfrmCPDBao::BtnChooseClick);
    ui::connectGuarded(baoNo, &QLineEdit::editingFinished, this, &TfrmCPDBao::baoNoExit);
}

// Draws a barcode for the number now in the header. Barcode and baleNoDrawn_ change together and
// only on success; after a failure both keep their old values and the caller stops.
bool TfrmCPDBao::DrawBaleBarcode()
{
    QString code;
    if (!GetNextNumber(numbers_, code, QStringLiteral("BI"), QStringLiteral("WFB_MJJY"), 3, 1)) {
        ui::showMessage(QStringLiteral("取包条码最大号失败！"), ui::kTitleHint);
        return false;
    }
    BaoID->setText(code.trimmed());
    baleNoDrawn_ = baoNo->text().trimmed();
    return true;
}

// Copies the header to the open bale's rows on screen; the database learns of it in FileNameClick.
void TfrmCPDBao::ShowBaleOnRows()
{
    db::DataSet::DisplaySuspender quiet(CDSMJID);
    for (int r = 0; r < CDSMJID.recordCount(); ++r) {
        CDSMJID.moveTo(r);
        CDSMJID.edit();
        CDSMJID.field(QStringLiteral("BaoNo")).setValue(baoNo->text().trimmed());
        CDSMJID.field(QStringLiteral("BaoID")).setValue(BaoID->text().trimmed());
        CDSMJID.post();
    }
}

// Starts the order afresh: pending rolls are read, the open and the closed bale lists are rebuilt,
// and a number and barcode are set up for the next bale. An order with no pending roll draws no
// barcode.
void TfrmCPDBao::LoadOrder()
{
    LoadOrderRolls(QStringLiteral(" and isnull(A.MJStr2,'')=:waiting and isnull(A.BaoID,'')=''"),
                   {{QStringLiteral("waiting"), FinishedStockLedger::kStateWaiting}});
    for (db::DataSet* ds : {&CDSMJID, &CDSSEL}) {
        db::DataSet::DisplaySuspender quiet(*ds);
        CreateCdsLike(ADOQueryMain, *ds);
    }
    if (CDSTM.isEmpty()) {
        FocusScan();
        return;
    }
    // An order whose highest bale is 7 gets 8 proposed, even if 5 is free. This is a proposal;
    // FileNameClick checks it again. The number must be in the field before the draw, which
    // records it.
    baoNo->setText(QString::number(
        highestOf(baleNumbers(ADOQueryTemp.connection(), CDSTM.text(0, CDSTM.indexOf(u"MainId")).trimmed())) + 1));
    if (DrawBaleBarcode())
        FocusScan();
}

void TfrmCPDBao::baoNoExit()
{
    // The focus merely passing through keeps the open bale's barcode: a barcode drawn for
    // nothing is a number lost.
    if (baoNo->text().trimmed() == baleNoDrawn_)
        return;
    if (baoNo->text().isEmpty()) {
        // Without a number there is no barcode, which makes ScanCode and BtnChooseClick refuse;
        // the emptied memory lets the next number typed draw a fresh one.
        BaoID->clear();
        baleNoDrawn_.clear();
    } else if (!DrawBaleBarcode()) {
        return;
    }
    // The rolls scanned so far go into the bale under what the header now says.
    ShowBaleOnRows();
}

// Sorts a scanned code by where the roll is found: in the open bale, in the pending list, or in
// the database alone. The last case is checked for order, state and bale before the roll is taken,
// and the first failing test gives the message.
void TfrmCPDBao::ScanCode(const QString& code)
{
    if (baoNo->text().trimmed().isEmpty()) {
        ui::showMessage(QStringLiteral("包号不能为空"), ui::kTitleHint);
        return;
    }
    if (BaoID->text().trimmed().isEmpty()) {
        ui::showMessage(QStringLiteral("包条码不能为空"), ui::kTitleHint);
        return;
    }
    if (CDSTM.isEmpty())
        return;
    // This test has to come first. A taken roll has left CDSTM while the database still shows it
    // waiting and unpacked, so the branches below would take it a second time.
    if (FindRoll(CDSMJID, code) >= 0) {
        ShowMessage(code, QStringLiteral("此卷号重复扫描！"));
    } else if (FindRoll(CDSTM, code) >= 0) {
        AddScannedRoll(code);
    } else {
        const db::RowSet roll = ReadRoll(code);
        const QString order = CDSTM.text(0, CDSTM.indexOf(u"OrderNoM")).trimmed();
        if (roll.rowCount() == 0) {
            ShowMessage(code, QStringLiteral("此卷号错误！"));
        } else if (roll.text(0, roll.indexOf(u"OrderNoM")).trimmed().compare(order, Qt::CaseInsensitive) != 0) {
            ShowMessage(code, QStringLiteral("此卷不属于当前订单！"));
        } else if (const QString st = roll.text(0, roll.indexOf(u"MJStr2")).trimmed();
                   st != FinishedStockLedger::kStateWaiting) {
            ShowMessage(code, st);
        } else if (!roll.text(0, roll.indexOf(u"BaoID")).trimmed().isEmpty()) {
            ShowMessage(code, QStringLiteral("此卷已打包！"));
        } else {
            // A waiting roll of the order that is not listed (inspected after the load, or
            // left out by a filter) is packed like a listed one.
            AddScannedRoll(code);
        }
    }
    SmNO->clear();
    FocusScan();
}

void TfrmCPDBao::AddScannedRoll(const QString& code)
{
    HideMessage();
    const db::RowSet roll = ReadRoll(code);
    QString note;
    if (roll.rowCount() == 0) {
        note = QStringLiteral("此条码不存在");
    } else if (const QString st = roll.text(0, roll.indexOf(u"MJStr2")).trimmed();
               st != FinishedStockLedger::kStateWaiting) {
        note = QStringLiteral("此条码") + st;
    } else if (!roll.text(0, roll.indexOf(u"BaoID")).trimmed().isEmpty()) {
        // Packed meanwhile, by another window or by an earlier bale of this one.
        note = QStringLiteral("此卷已打包！");
    } else {
        AppendRoll(CDSMJID, roll, 0, kPacked);
        CDSMJID.last();
        CDSMJID.edit();
        CDSMJID.field(QStringLiteral("BaoNo")).setValue(baoNo->text().trimmed());
        CDSMJID.field(QStringLiteral("BaoID")).setValue(BaoID->text().trimmed());
        CDSMJID.post();
        ++ScanCount;
    }
    if (!note.isEmpty())
        ShowMessage(code, note);
    // The roll leaves the pending list either way: taken, or refused because its listed state was
    // out of date.
    RemoveRow(CDSTM, FindRoll(CDSTM, code));
    // With 12 chosen, the twelfth accepted roll closes the bale; refused scans do not raise the
    // count, and FileNameClick sets it back to 0.
    const int n = db::intOr(ComboBox2->currentText());
    if (CheckBox2->isChecked() && n >= 1 && ScanCount == n)
        FileNameClick();
}

// Takes a listed row without asking the database again and without raising ScanCount; whether the
// roll is still free is decided by the update in FileNameClick.
void TfrmCPDBao::AppendToBale(db::DataSet& from, int row)
{
    AppendRoll(CDSMJID, from, row, kPacked);
    CDSMJID.last();
    CDSMJID.edit();
    CDSMJID.field(QStringLiteral("BaoNo")).setValue(baoNo->text().trimmed());
    CDSMJID.field(QStringLiteral("BaoID")).setValue(BaoID->text().trimmed());
    CDSMJID.post();
}

void TfrmCPDBao::BtnChooseClick()
{
    if (CDSTM.isEmpty())
        return;
    Tv3->commitPendingEdit();
    if (baoNo->text().trimmed().isEmpty()) {
        ui::showMessage(QStringLiteral("包号不能为空"), ui::kTitleHint);
        return;
    }
    if (BaoID->text().trimmed().isEmpty()) {
        ui::showMessage(QStringLiteral("包条码不能为空"), ui::kTitleHint);
        return;
    }
    const int mjid = CDSTM.indexOf(u"MJID");
    // Each removal shifts the rows after it: with 2 and 5 ticked, taking 2 turns 5 into 4. So the
    // ticks are collected anew each round. A duplicate ends the loop, and rolls moved before it
    // stay in the bale.
    for (QList<int> ticked = TickedRows(CDSTM); !ticked.isEmpty(); ticked = TickedRows(CDSTM)) {
        const int r = ticked.first();
        const QString code = CDSTM.text(r, mjid).trimmed();
        if (FindRoll(CDSMJID, code) >= 0) {
            ShowMessage(code, QStringLiteral("此卷号重复扫描！"));
            SmNO->clear();
            FocusScan();
            return;
        }
        AppendToBale(CDSTM, r);
        RemoveRow(CDSTM, r);
    }
}

// Closes the open bale. The database comes first, all rolls or none; only after the commit are the
// rows marked, the next barcode drawn, the rows moved to the closed list and the label printed.
// Refusals are shown after the transaction has ended, so no lock waits for the user.
void TfrmCPDBao::FileNameClick()
{
    const QString bao = BaoID->text().trimmed();
    QString number = baoNo->text().trimmed();
    if (bao.isEmpty()) {
        ui::showMessage(QStringLiteral("包条码不能未空"), ui::kTitleHint);
        return;
    }
    if (CDSMJID.isEmpty())
        return;
    const int mjid = CDSMJID.indexOf(u"MJID");
    const int rowBao = CDSMJID.indexOf(u"BaoID");
    db::Connection& c = ADOQueryTemp.connection();
    db::RowSet bale;
    QString refused;
    try {
        db::Transaction t(c);
        // The number was proposed when the order loaded; another packing window on the same
        // order may have closed a bale under it since. Taken: the next free one of the order.
        // The order head's row lock keeps two windows of one order from reading the same
        // numbers at once, whatever else the database locks.
        const QString mainId = CDSMJID.text(0, CDSMJID.indexOf(u"MainId")).trimmed();
        c.execute(QStringLiteral("update JYOrder_Main set MainId=MainId where MainId=:m"), {{QStringLiteral("m"), mainId}});
        // The bale's own rolls are left out, so closing it again after a failed step does not find
        // its own number taken.
        const QStringList others = baleNumbers(c, mainId, bao);
        // Compared as text and as whole numbers: "05" clashes with "5". If others hold 3, 5 and 7,
        // a wanted 5 becomes 8. A number that is no whole number is compared as text only.
        const int wanted = db::intOr(number);
        if (others.contains(number.trimmed())
            || (wanted > 0 && std::any_of(others.begin(), others.end(),
                                          [&](const QString& o) { return db::intOr(o) == wanted; })))
            number = QString::number(highestOf(others) + 1);
        for (int r = 0; r < CDSMJID.recordCount() && refused.isEmpty(); ++r) {
            // Only a roll still waiting and in no other bale is packed: another station may
            // have packed, put away or dispatched it since it was scanned.
            const qint64 n = c.execute(
                QStringLiteral("update WFB_MJJY set BaoNo=:no, BaoID=:bao where MJID=:MJID"
                               " and isnull(MJStr2,'')=:waiting and (isnull(BaoID,'')='' or BaoID=:bao or BaoID=:own)"),
                {{QStringLiteral("no"), number},
                 {QStringLiteral("bao"), bao},
                 {QStringLiteral("MJID"), CDSMJID.text(r, mjid).trimmed()},
                 {QStringLiteral("waiting"), FinishedStockLedger::kStateWaiting},
                 {QStringLiteral("own"), CDSMJID.text(r, rowBao).trimmed()}});
            if (n != 1)
                refused = CDSMJID.text(r, mjid).trimmed();
        }
        if (refused.isEmpty()) {
            // One bale holds rolls of one order and one length unit.
            bale = BaleLabelQuery(c, bao);
            // BaleLabelQuery ran inside the transaction and so saw the new bale numbers. One row
            // is accepted; several or none undo the bale, and the row count picks the message
            // later.
            if (bale.rowCount() == 1)
                t.commit();
            else
                t.rollback();
        } else {
            t.rollback();
        }
    } catch (const db::DbError&) {
        ui::showMessage(QStringLiteral("数据修改失败！"), ui::kTitleInfo);
        return;
    }
    if (!refused.isEmpty()) {
        ShowMessage(refused, QStringLiteral("此卷已打包或已入库，不能打包！"));
        return;
    }
    if (bale.rowCount() > 1) {
        ui::showMessage(QStringLiteral("打包错误，请重新打包!"), ui::kTitleHint);
        return;
    }
    if (bale.rowCount() == 0) {
        ui::showMessage(QStringLiteral("此包号还未被保存，请保存数据，在打印条码！"), ui::kTitleHint);
        return;
    }
    {
        db::DataSet::DisplaySuspender quiet(CDSMJID);
        for (int r = 0; r < CDSMJID.recordCount(); ++r) {
            CDSMJID.moveTo(r);
            CDSMJID.edit();
            CDSMJID.field(QStringLiteral("Sflag")).setValue(kMarkWritten);
            CDSMJID.field(QStringLiteral("BaoNo")).setValue(number);
            CDSMJID.field(QStringLiteral("BaoID")).setValue(bao);
            CDSMJID.post();
        }
    }
    // The bale is stored by now. After this return its rows stay in the open list, and a second
    // press passes the update because their BaoID equals :bao.
    if (!devices::QrImage(bao)) {
        ui::showMessage(devices::kQrFailedText, ui::kTitleInfo, ui::MsgIcon::Error);
        return;
    }
    // The number goes in before the draw, which records it: bale 7 closed gives 8. setText does
    // not raise editingFinished, so baoNoExit does not draw another.
    baoNo->setText(QString::number(db::intOr(number) + 1));
    if (!DrawBaleBarcode())
        return;
    {
        db::DataSet::DisplaySuspender quietTo(CDSSEL);
        for (int r = 0; r < CDSMJID.recordCount(); ++r)
            CopyRow(CDSSEL, CDSMJID, r);
        CDSMJID.emptyDataSet();
    }
    // The bale is closed: the automatic count starts again even when its label is missing.
    ScanCount = 0;
    if (CheckBox1->isChecked())
        PrintBaleLabel(bale);
    FocusScan();
}

bool TfrmCPDBao::PrintBaleLabel(const db::RowSet& bale)
{
    return PrintBaleLabelRow(bale, report::copiesFromText(ComboBox1->currentText()));
}

// Puts a roll back among the pending ones; nothing needs undoing in the database, as rows already
// written are refused.
void TfrmCPDBao::Button2Click()
{
    if (CDSMJID.isEmpty() || CDSMJID.recNo() < 0)
        return;
    const int r = CDSMJID.recNo();
    if (CDSMJID.text(r, CDSMJID.indexOf(u"Sflag")).trimmed() == kMarkWritten) {
        ui::showMessage(QStringLiteral("已打包，不能删除！"), ui::kTitleInfo);
        return;
    }
    CopyRow(CDSTM, CDSMJID, r);
    RemoveRow(CDSMJID, r);
}

void TfrmCPDBao::Button3Click()
{
    if (CDSSEL.isEmpty())
        return;
    TV4->commitPendingEdit();
    const QList<int> ticked = TickedRows(CDSSEL);
    if (ticked.isEmpty()) {
        ui::showMessage(QStringLiteral("没有选择数据!"), ui::kTitleHint);
        return;
    }
    db::Connection& c = ADOQueryTemp.connection();
    bool stored = false;
    try {
        // All ticked rolls leave their bales together or none does; a roll packed into
        // another bale since keeps that one. A roll put away with its bale keeps it: its
        // stock row carries the bale.
        db::Transaction t(c);
        // Three outcomes per roll: one row updated, it is released; none updated and no longer in
        // this bale, it is passed over; none updated yet still in it, the whole undo is rolled
        // back.
        for (int r : ticked) {
            const db::Params key{{QStringLiteral("MJID"), CDSSEL.text(r, CDSSEL.indexOf(u"MJID")).trimmed()},
                                 {QStringLiteral("bao"), CDSSEL.text(r, CDSSEL.indexOf(u"BaoID")).trimmed()},
                                 {QStringLiteral("waiting"), FinishedStockLedger::kStateWaiting}};
            // The state is tested by the update itself; a roll it left alone and still in the
            // bale has been put away.
            if (c.execute(QStringLiteral("update WFB_MJJY set BaoID='', BaoNo='' where MJID=:MJID and BaoID=:bao"
                                         " and MJStr2=:waiting"),
                          key)
                    == 0
                && c.select(QStringLiteral("select 1 from WFB_MJJY where MJID=:MJID and BaoID=:bao"), key).rowCount()
                       > 0) {
                stored = true;
                break;
            }
        }
        if (stored)
            t.rollback();
        else
            t.commit();
    } catch (const db::DbError&) {
        ui::showMessage(QStringLiteral("数据撤销失败！"), ui::kTitleInfo);
        return;
    }
    if (stored) {
        ui::showMessage(QStringLiteral("此条码已入库不能撤销打包!"), ui::kTitleInfo, ui::MsgIcon::Error);
        return;
    }
    ui::showMessage(QStringLiteral("数据撤销成功！"), ui::kTitleInfo);
    // The reload brings released rolls back into the pending list and sets the header's next
    // number from what the order now holds.
    LoadOrder();
}
