/*
 * Edits one inspected roll at a time: a barcode typed or scanned into the entry box loads the roll
 * row and its defect rows, which are then changed on screen and written back together. LoadRoll
 * puts the found barcode in loaded_, and saving, voiding and adding or removing defect rows all
 * work on that value and do nothing while it is empty. Defect rows live in Order_MJ, where an
 * empty MCID marks a row not yet stored. SaveData checks the fields, then writes defects, roll and
 * stock changes in one transaction. Deleting a stored defect row takes effect at once, without
 * waiting for a save.
 */
#include "module/inspection/U_MJEdit.h"

#include "module/common/FinishedStockLedger.h"
#include "module/common/GridLayout.h"
#include "module/common/U_Fun.h"
#include "module/host/U_DataLink.h"
#include "module/inspection/InspectionCommon.h"
#include "module/inspection/MJEntryRules.h"
#include "module/inspection/RollRecords.h"
#include "module/pickers/DictionaryPick.h"
#include "platform/data/Number.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Icons.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

#include <cmath>

// The constructor points this at the newest window, and the destructor clears it, so it is null
// while no such window exists.
TfrmMJEdit* frmMJEdit = nullptr;

namespace {

// FormShow restores the grid layout under this name and folder and TBCloseClick saves it there, so
// both must keep using the same pair.
const QString kLayoutName = QStringLiteral("布匹管理");
const QString kLayoutFolder = QStringLiteral("染厂检验管理");
const QString& kRollGone = rolls::kRollGoneText;
const QString& kDispatchedRoll = rolls::kDispatchedText;

// The form's two queries and the transactions in SaveData and TBZFClick all get their connection
// here, which is what lets a key drawn through ADOQueryCmd be rolled back along with the rows.
db::Connection& link()
{
    return InspectionLink();
}

QList<ui::ColumnSpec> defectColumns()
{
    using ui::EditorKind;
    // CDBeg and CDEnd have no number editor, so text can reach them; PositionEdited therefore
    // tests both before calculating CDQty. The button on CDName leads to CDNameButtonClick.
    return {
        {.name = "v1CDName", .caption = "疵点名称", .field = "CDName", .width = 110, .tag = 2,
         .editor = EditorKind::Button},
        {.name = "v1CDBeg", .caption = "位置起", .field = "CDBeg", .width = 70, .tag = 2},
        {.name = "v1CDEnd", .caption = "位置止", .field = "CDEnd", .width = 70, .tag = 2},
        {.name = "v1CDQty", .caption = "数量", .field = "CDQty", .width = 70, .tag = 2, .editor = EditorKind::Number,
         .footerKind = ui::SummaryKind::Sum},
        {.name = "v1CDReason", .caption = "原因", .field = "CDReason", .width = 140, .tag = 2},
        {.name = "v1KouFenQty", .caption = "扣分", .field = "KouFenQty", .width = 60, .tag = 2,
         .editor = EditorKind::Number},
    };
}

bool same(double a, double b)
{
    return std::fabs(a - b) < 1e-9;
}

}  // namespace

TfrmMJEdit::TfrmMJEdit(QWidget* owner) : ui::Form(owner), ADOQueryTemp(link()), ADOQueryCmd(link())
{
    frmMJEdit = this;
    setObjectName(QStringLiteral("frmMJEdit"));
    setCaption(QStringLiteral("布匹管理"));
    setFreeOnClose(true);
    Order_MJ.setObjectName(QStringLiteral("Order_MJ"));

    ui::Builder b(this);
    ToolBar1 = b.toolBar(QStringLiteral("ToolBar1"));
    TBSave = ToolBar1->addButton(QStringLiteral("TBSave"), QStringLiteral("保存"), 7);
    TBZF = ToolBar1->addButton(QStringLiteral("TBZF"), QStringLiteral("作废"), 17);
    ToolButton1 = ToolBar1->addButton(QStringLiteral("ToolButton1"), QStringLiteral("增行"), 3);
    ToolButton2 = ToolBar1->addButton(QStringLiteral("ToolButton2"), QStringLiteral("删行"), 17);
    TBClose = ToolBar1->addButton(QStringLiteral("TBClose"), QStringLiteral("关闭"), ui::ImgClose);

    Panel1 = b.panel(QStringLiteral("Panel1"), {0, 0, -1, 150}).align(ui::Align::Top);
    ui::Builder p(Panel1);
    p.label(QStringLiteral("Label1"), QStringLiteral("布匹条码"), {10, 14});
    MJID = p.edit(QStringLiteral("MJID"), {76, 10, 160});
    LoadedMJID = p.label(QStringLiteral("LoadedMJID"), QString(), {76, 36, 160, 18});
    struct FieldDef {
        ui::Edit** target;
        const char* name;
        const char* caption;
        const char* unit;
        int x, y;
    };
    // A null unit means no fixed unit label. Only MJLen has one, because its unit can be switched:
    // the label M takes that place, at 640 + 144 = 784 across and 10 + 4 = 14 down. An empty
    // string still creates a label, just without text.
    const FieldDef fields[] = {
        {&MJXH, "MJXH", "卷号", "", 260, 10},      {&MJStr4, "MJStr4", "缸号", "", 450, 10},
        {&MJLen, "MJLen", "长度", nullptr, 640, 10}, {&MJQty2, "MJQty2", "赠送", "", 830, 10},
        {&MJMaoZ, "MJMaoZ", "毛重", "Kg", 260, 44}, {&MJQty4, "MJQty4", "净重", "Kg", 450, 44},
        {&MJFK, "MJFK", "幅宽", "cm", 640, 44},     {&MJSJKZ, "MJSJKZ", "克重", "g/㎡", 830, 44},
    };
    for (const FieldDef& f : fields) {
        const QString name = QString::fromLatin1(f.name);
        p.label(QStringLiteral("L_") + name, QString::fromUtf8(f.caption), {f.x, f.y + 4});
        *f.target = p.edit(name, {f.x + 40, f.y, 100});
        if (f.unit)
            p.label(QStringLiteral("U_") + name, QString::fromUtf8(f.unit), {f.x + 144, f.y + 4});
    }
    M = p.label(QStringLiteral("M"), QStringLiteral("M"), {784, 14, 30, 18});
    M->setToolTip(QStringLiteral("双击切换 M / Y"));
    // M is a plain label, so its double click is caught in eventFilter.
    M->installEventFilter(this);
    // MJQty1 and Ma are never shown. They carry the roll's MJQty1 and MJStr1 from LoadRoll to
    // SaveData, so that the update writes those columns back with their loaded values.
    MJQty1 = p.edit(QStringLiteral("MJQty1"), {0, 0, 10}).visible(false);
    Ma = p.label(QStringLiteral("Ma"), QStringLiteral("M"), {0, 0, 10}).visible(false);

    RadioGroup1 = new QGroupBox(Panel1);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setGeometry(260, 78, 300, 48);
    RadioItems = new QButtonGroup(RadioGroup1);
    auto* row = new QHBoxLayout(RadioGroup1);
    for (const QString& g : {rolls::kGradeFirst, rolls::kGradeSecond, rolls::kGradeThird}) {
        auto* r = new QRadioButton(g, RadioGroup1);
        row->addWidget(r);
        // The id is the number of buttons already in the group, giving 0, 1 and 2 in the order of
        // the list. Grade looks the button up by this id.
        RadioItems->addButton(r, RadioItems->buttons().size());
    }
    RadioItems->button(0)->setChecked(true);

    cxGrid1 = b.add<ui::Grid>(QStringLiteral("cxGrid1")).align(ui::Align::Client);
    Tv1 = cxGrid1->view();
    Tv1->setObjectName(QStringLiteral("Tv1"));
    Tv1->addColumns(defectColumns());
    Tv1->setEditable(true);
    Tv1->setShowFooter(true);
    Tv1->setShowGroupBox(false);
    // The condition is never true, so the query returns columns but no rows. That gives Order_MJ
    // its structure before the grid is bound to it and before any roll is loaded.
    ADOQueryTemp.setSql(QStringLiteral("select * from WFB_MJJY_CD where 1=0"));
    ADOQueryTemp.open();
    CreateCdsLike(ADOQueryTemp, Order_MJ);
    Tv1->setDataSet(&Order_MJ);

    ui::connectGuarded(TBSave, &QAction::triggered, this, &TfrmMJEdit::TBSaveClick);
    ui::connectGuarded(TBZF, &QAction::triggered, this, &TfrmMJEdit::TBZFClick);
    ui::connectGuarded(ToolButton1, &QAction::triggered, this, &TfrmMJEdit::ToolButton1Click);
    ui::connectGuarded(ToolButton2, &QAction::triggered, this, &TfrmMJEdit::ToolButton2Click);
    ui::connectGuarded(TBClose, &QAction::triggered, this, &TfrmMJEdit::TBCloseClick);
    ui::connectGuarded(MJID, &QLineEdit::returnPressed, this, &TfrmMJEdit::MJIDKeyPress);
    ui::connectGuarded(Tv1, &ui::GridTableView::buttonClicked, this, [this](ui::GridColumn* c, int) {
        if (c->fieldName() == u"CDName")
            CDNameButtonClick();
    });
    ui::connectGuarded(Tv1, &ui::GridTableView::editCommitted, this,
                       [this](ui::GridColumn* c, int) { PositionEdited(c); });
    resize(1000, 560);
}

TfrmMJEdit::~TfrmMJEdit()
{
    // Order_MJ is a member and is destroyed before the base class deletes the child widgets, so
    // the grid must let go of it first.
    Tv1->setDataSet(nullptr);
    // A later window may have taken over the global pointer; only the window it still points to
    // may clear it.
    if (frmMJEdit == this)
        frmMJEdit = nullptr;
}

void TfrmMJEdit::FormShow()
{
    RestoreGridLayout(kLayoutName, Tv1, kLayoutFolder);
    // The barcode field comes first in the focus chain, so it holds the focus whenever the
    // screen is active (a scanner types into it).
    setFocusProxy(MJID);
}

bool TfrmMJEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == M && event->type() == QEvent::MouseButtonDblClick) {
        MUnitDblClick();
        return true;
    }
    return ui::Form::eventFilter(watched, event);
}

void TfrmMJEdit::MUnitDblClick()
{
    // Any text other than exactly "M", an empty one included, becomes "M". Only the unit changes;
    // the number in MJLen is not converted.
    M->setText(M->text() == u"M" ? QStringLiteral("Y") : QStringLiteral("M"));
}

QString TfrmMJEdit::Grade() const
{
    // checkedId gives -1 when no button is checked, which is returned as an empty grade.
    const int id = RadioItems->checkedId();
    return id < 0 ? QString() : RadioItems->button(id)->text();
}

void TfrmMJEdit::SetGrade(const QString& grade)
{
    // Matches on the button's text, the same text that Grade returns and SaveData stores. The
    // group is exclusive, so checking one button unchecks the others.
    for (QAbstractButton* r : RadioItems->buttons())
        if (r->text() == grade.trimmed())
            r->setChecked(true);
}

void TfrmMJEdit::MJIDKeyPress()
{
    LoadRoll(MJID->text());
}

// Returns true once a roll is loaded. The entry box is cleared whether or not the barcode is
// found, leaving it ready for the next scan; an unknown barcode also empties loaded_, so no later
// action can reach the previous roll.
bool TfrmMJEdit::LoadRoll(const QString& barcode)
{
    ADOQueryTemp.close();
    ADOQueryTemp.setSql(QStringLiteral("select * from WFB_MJJY where MJID=:MJID"));
    ADOQueryTemp.setParam(QStringLiteral("MJID"), barcode.trimmed());
    ADOQueryTemp.open();
    if (ADOQueryTemp.isEmpty()) {
        MJID->clear();
        loaded_.clear();
        LoadedMJID->clear();
        ui::showMessage(QStringLiteral("条码错误!"));
        return false;
    }
    MJXH->setText(ADOQueryTemp.field(QStringLiteral("MJXH")).trimmed());
    MJStr4->setText(ADOQueryTemp.field(QStringLiteral("MJStr4")).trimmed());
    const QList<QPair<ui::Edit*, const char*>> numbers = {
        {MJMaoZ, "MJMaoZ"}, {MJLen, "MJLen"}, {MJQty1, "MJQty1"}, {MJQty2, "MJQty2"},
        {MJQty4, "MJQty4"}, {MJFK, "MJFK"},   {MJSJKZ, "MJSJKZ"},
    };
    for (const auto& [edit, column] : numbers)
        edit->setText(StoredNumberText(ADOQueryTemp.field(QString::fromLatin1(column))));
    M->setText(ADOQueryTemp.field(QStringLiteral("MJTypeOther")).trimmed());
    Ma->setText(ADOQueryTemp.field(QStringLiteral("MJStr1")).trimmed());
    SetGrade(ADOQueryTemp.field(QStringLiteral("MJType")).trimmed());
    // Must come after the roll's fields are read and before LoadDefects, which selects by loaded_
    // and reuses ADOQueryTemp, replacing the roll row it holds.
    loaded_ = ADOQueryTemp.field(QStringLiteral("MJID")).trimmed();
    LoadDefects();
    LoadedMJID->setText(loaded_);
    MJID->clear();
    return true;
}

// Rebuilds Order_MJ from the stored defects of loaded_, so rows added for the previous roll and
// not saved are dropped.
void TfrmMJEdit::LoadDefects()
{
    ADOQueryTemp.close();
    ADOQueryTemp.setSql(QStringLiteral("select * from WFB_MJJY_CD where MJID=:MJID order by MCID"));
    ADOQueryTemp.setParam(QStringLiteral("MJID"), loaded_);
    ADOQueryTemp.open();
    CreateCdsLike(ADOQueryTemp, Order_MJ);
    CopyDataSetToCds(ADOQueryTemp, Order_MJ);
}

void TfrmMJEdit::CDNameButtonClick()
{
    if (Order_MJ.isEmpty())
        return;
    const std::optional<ZdyPick> pick = PickZdyItem(QStringLiteral("WFBCD"), QStringLiteral("疵点"));
    if (!pick)
        return;
    Order_MJ.edit();
    Order_MJ.field(QStringLiteral("CDName")).setValue(pick->name);
    Order_MJ.post();
}

// Derives CDQty as end minus start once both positions are filled: 12.5 to 15 gives 2.5, and equal
// positions give 0. If a position is not a number or the end lies before the start, a message is
// shown and CDQty keeps its old value.
void TfrmMJEdit::PositionEdited(ui::GridColumn* column)
{
    if (column->fieldName() != u"CDBeg" && column->fieldName() != u"CDEnd")
        return;
    // Posts the row still being edited before its positions are read and a new edit is opened for
    // CDQty.
    if (Order_MJ.isEditing())
        Order_MJ.post();
    const QString beg = Order_MJ.field(QStringLiteral("CDBeg")).trimmed();
    const QString end = Order_MJ.field(QStringLiteral("CDEnd")).trimmed();
    if (beg.isEmpty() || end.isEmpty())
        return;
    if (!MJEntryRules::isNumber(beg) || !MJEntryRules::isNumber(end)) {
        ui::showMessage(QStringLiteral("非法数字!"));
        return;
    }
    const double b = db::numberOr(beg);
    const double e = db::numberOr(end);
    if (e < b) {
        ui::showMessage(QStringLiteral("终止位置小于起始位置!"));
        return;
    }
    Order_MJ.edit();
    Order_MJ.field(QStringLiteral("CDQty")).setValue(e - b);
    Order_MJ.post();
}

void TfrmMJEdit::ToolButton1Click()
{
    if (loaded_.isEmpty())
        return;
    // The new row has no MCID; SaveData draws one for it when the roll is saved.
    Order_MJ.append();
    Order_MJ.post();
}

void TfrmMJEdit::ToolButton2Click()
{
    if (loaded_.isEmpty() || Order_MJ.isEmpty())
        return;
    const QString mcid = Order_MJ.field(QStringLiteral("MCID")).trimmed();
    // A row with a key exists in the database, so it is confirmed and deleted there first; if that
    // delete throws, the row stays in the grid. A row without a key is only dropped from the grid.
    if (!mcid.isEmpty()) {
        if (!ui::askYesNo(QStringLiteral("确定要删除数据吗？")))
            return;
        ADOQueryCmd.close();
        ADOQueryCmd.setSql(QStringLiteral("delete from WFB_MJJY_CD where MCID=:MCID"));
        ADOQueryCmd.setParam(QStringLiteral("MCID"), mcid);
        ADOQueryCmd.execute();
    }
    Order_MJ.remove();
}

void TfrmMJEdit::TBSaveClick()
{
    if (loaded_.isEmpty())
        return;
    // Brings a cell still being typed into Order_MJ, since SaveData reads the data set and not the
    // grid.
    Tv1->commitPendingEdit();
    if (SaveData())
        ui::showMessage(QStringLiteral("保存成功!"));
}

// Returns true only after the commit. Each failure shows its own message, so the caller reports
// nothing but success.
bool TfrmMJEdit::SaveData()
{
    // Every filled field must be a number; MJFK, MJQty1 and MJXH too, which the database
    // would otherwise take as text or refuse with no word of which field.
    struct Check {
        ui::Edit* edit;
        const char* message;
    };
    const Check checks[] = {
        {MJMaoZ, "重量非法数字!"}, {MJLen, "长度非法数字!"},   {MJSJKZ, "克重非法数字!"},
        {MJQty2, "赠送数量非法数字!"}, {MJQty4, "净重非法数字!"}, {MJFK, "幅宽非法数字!"},
        {MJQty1, "原码非法数字!"},
    };
    for (const Check& c : checks) {
        const QString t = c.edit->text().trimmed();
        if (!t.isEmpty() && !MJEntryRules::isNumber(t)) {
            ui::showMessage(QString::fromUtf8(c.message));
            return false;
        }
    }
    // The roll number must parse as an integer, unlike the measurements above. A blank one is
    // allowed and stored as NULL.
    const QString rollNo = MJXH->text().trimmed();
    if (!rollNo.isEmpty() && !db::parseInt(rollNo)) {
        ui::showMessage(QStringLiteral("卷号非法数字!"));
        return false;
    }
    auto value = [](ui::Edit* e) { return db::numberOr(e->text()); };
    const QString unit = M->text().trimmed();
    const QString grade = Grade();
    const double length = value(MJLen);
    const double gross = value(MJMaoZ);

    // Keys drawn in this save: put back to empty when it does not commit, so the next save
    // never writes under a number that the rolled-back counter may hand out again.
    QList<int> drawn;
    // drawn holds row positions, not keys. They stay valid because SaveData neither adds nor
    // removes rows. An emptied MCID makes the next save treat the row as new and draw a fresh key.
    auto forgetDrawn = [&] {
        for (int r : drawn) {
            Order_MJ.moveTo(r);
            Order_MJ.edit();
            Order_MJ.field(QStringLiteral("MCID")).setNull();
            Order_MJ.post();
        }
    };
    db::Connection& conn = link();
    try {
        db::Transaction tx(conn);
        // The roll as it stands now: another station may have voided, put away or
        // dispatched it since it was loaded.
        const db::RowSet now = conn.select(
            QStringLiteral("select MJStr2, MJTypeOther, MJLen, MJMaoZ, MJType from WFB_MJJY where MJID=:id"),
            {{"id", loaded_}});
        if (now.rowCount() == 0) {
            tx.rollback();
            ui::showMessage(kRollGone);
            return false;
        }
        // A dispatched roll is refused only if its unit, length, gross weight or grade would
        // change, the same four values handed to the stock ledger below. With a stored length of
        // 50, entering 50.0 passes and 51 is refused; a new vat number or width alone can still be
        // saved.
        if (now.text(0, 0).trimmed() == rolls::kDispatched
            && (now.text(0, 1).trimmed() != unit || !same(now.toFloat(0, 2), length)
                || !same(now.toFloat(0, 3), gross) || now.text(0, 4).trimmed() != grade)) {
            tx.rollback();
            ui::showMessage(kDispatchedRoll);
            return false;
        }

        for (int r = 0; r < Order_MJ.recordCount(); ++r) {
            Order_MJ.moveTo(r);
            QString mcid = Order_MJ.field(QStringLiteral("MCID")).trimmed();
            // Remembered now because GetNextNumber fills mcid, after which a new row would look
            // like a stored one.
            const bool hadKey = !mcid.isEmpty();
            if (!hadKey) {
                const rolls::KeySpec k = rolls::defectKey();
                if (!GetNextNumber(ADOQueryCmd, mcid, k.prefix, k.table, k.width, k.flag)) {
                    tx.rollback();
                    forgetDrawn();
                    ui::showMessage(QStringLiteral("取子流水号失败！"));
                    return false;
                }
                // Recorded only once a key was really drawn, so forgetDrawn leaves alone the keys
                // that came from the database.
                drawn.append(r);
            }
            db::Record cd(conn);
            cd.openByKey(QStringLiteral("WFB_MJJY_CD"), QStringLiteral("MCID"), mcid);
            // A row that came with a key updates its record, or is inserted again under that key
            // if the record has since gone. A freshly drawn key is inserted without regard to what
            // the lookup found.
            if (hadKey && !cd.isEmpty())
                cd.edit();
            else
                cd.append();
            cd.setValue(QStringLiteral("MJID"), loaded_);
            cd.setValue(QStringLiteral("MCID"), mcid);
            const QString name = Order_MJ.field(QStringLiteral("CDName")).trimmed();
            for (const char* col : {"CDName", "CDBeg", "CDEnd", "CDQty", "CDReason"})
                cd.setValue(QString::fromLatin1(col), Order_MJ.field(QString::fromLatin1(col)).value());
            // A width check row is stored with 0 points whatever was entered, and a blank counts
            // as 0: 3 points stay 3 on another defect but become 0 on a width check.
            const db::DataField points = Order_MJ.field(QStringLiteral("KouFenQty"));
            cd.setValue(QStringLiteral("KouFenQty"),
                        name == rolls::kWidthCheck ? 0.0 : (points.isNull() ? 0.0 : points.asFloat()));
            cd.post();
            // Puts the key back into the grid's row, so that another save without reloading
            // updates this defect instead of inserting it twice.
            Order_MJ.edit();
            Order_MJ.field(QStringLiteral("MCID")).setValue(mcid);
            Order_MJ.field(QStringLiteral("MJID")).setValue(loaded_);
            Order_MJ.post();
        }

        conn.execute(QStringLiteral("update WFB_MJJY set MJTypeOther=:unit, MJStr1=:ma, MJStr4=:vat, MJXH=:xh,"
                                    " MJLen=:len, MJQty1=:q1, MJQty2=:q2, MJFK=:fk, MJMaoZ=:mz, MJSJKZ=:kz,"
                                    " MJQty4=:q4, MJType=:grade where MJID=:id"),
                     {{"unit", unit},
                      {"ma", Ma->text().trimmed()},
                      {"vat", MJStr4->text().trimmed()},
                      {"xh", rollNo.isEmpty() ? QVariant() : QVariant(db::intOr(rollNo))},
                      {"len", length},
                      {"q1", value(MJQty1)},
                      {"q2", value(MJQty2)},
                      {"fk", value(MJFK)},
                      {"mz", gross},
                      {"kz", value(MJSJKZ)},
                      {"q4", value(MJQty4)},
                      {"grade", grade},
                      {"id", loaded_}});
        // The ledger works on the same connection and before the commit, so the roll and its stock
        // rows change together or not at all.
        FinishedStockLedger ledger(conn, DName);
        ledger.propagateRollEdit(loaded_, unit, length, gross, grade);
        tx.commit();
        return true;
    } catch (const std::exception&) {
        // The transaction belongs to the try block and is already destroyed here; what remains is
        // to take back the drawn keys held in memory.
        forgetDrawn();
        ui::showMessage(QStringLiteral("保存失败！"));
        return false;
    }
}

void TfrmMJEdit::TBZFClick()
{
    if (loaded_.isEmpty())
        return;
    db::Connection& conn = link();
    // An empty text means the roll may be voided. Asking first spares the user a confirmation for
    // a roll that would be refused anyway.
    QString why = rolls::voidRefusal(conn, loaded_);
    if (!why.isEmpty()) {
        ui::showMessage(why);
        return;
    }
    if (!ui::askYesNo(QStringLiteral("确定要作废数据吗？作废后数据不能恢复。")))
        return;
    // Opened only after the user has answered, so no transaction is held while the question waits
    // on screen.
    db::Transaction tx(conn);
    // Asked again inside the transaction: another station may have put it away meanwhile.
    why = rolls::voidRefusal(conn, loaded_);
    if (!why.isEmpty()) {
        tx.rollback();
        ui::showMessage(why);
        return;
    }
    rolls::deleteRoll(conn, loaded_);
    tx.commit();
    // Cleared after the commit, so an exception before it leaves the roll loaded. From here,
    // saving, voiding and the row buttons do nothing until another barcode is read.
    loaded_.clear();
    LoadedMJID->clear();
}

void TfrmMJEdit::TBCloseClick()
{
    // Saved before close, because the form is set to free itself on closing and the grid goes with
    // it.
    SaveGridLayout(kLayoutName, Tv1, kLayoutFolder);
    close();
}
