#include "module/warehouse/U_CKProductBCPInList.h"

#include "module/common/FinishedStockLedger.h"
#include "module/common/GridExport.h"
#include "module/common/GridLayout.h"
#include "module/common/U_Fun.h"
#include "module/host/U_DataLink.h"
#include "module/warehouse/PutAwayLabels.h"
#include "module/warehouse/WarehouseCommon.h"
#include "platform/report/Report.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Guard.h"

#include <QCursor>
#include <QDateTimeEdit>
#include <QFileInfo>
#include <QTableView>

namespace {

constexpr int kExactTag = 1;
constexpr int kLikeTag = 2;
const QString kLayoutName = QStringLiteral("半成品仓库入库");
const QString kLayoutFolder = QStringLiteral("半成品仓库");

QList<ui::ColumnSpec> listColumns()
{
    using C = WarehouseCol;
    return WarehouseColumns("v1", {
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
}

const QString kListSelect = QStringLiteral(
    "select A.*, M.OrderNo, M.conNo, M.MPRTCodeName, M.MPRTSpec, M.MprtkuanNo, M.MPRTMF, M.MPRTKZ,"
    " isnull(M.customerNoName, M.OrderNo) as KHName, S.prtkuanNo, S.PRTColor, S.SOrddefstr4, S.PRTHX,"
    " R.MJXH, R.MJQty3, R.MJQty4, R.MJStr4 as AOrdDefStr1, cast(R.MJXH as varchar(20)) as MJXHM,"
    " (select C.KHConNo from JYOrderCon_Main C where C.MainId=(select min(C2.MainId) from JYOrderCon_Main C2"
    " where C2.ConNo=M.ConNo)) as KHConNo"
    " from CK_BanCP_CR A inner join JYOrder_Main M on M.MainId=A.MainId"
    " inner join JYOrder_Sub S on S.SubId=A.SubId"
    " inner join WFB_MJJY R on R.MJID=A.MJID"
    " where A.CRType=:pa and ");

}  // namespace

TfrmCKProductBCPInList::TfrmCKProductBCPInList(QWidget* owner)
    : ui::Form(owner), ADOQueryMain(WarehouseLink()), ADOQueryTemp(WarehouseLink())
{
    setObjectName(QStringLiteral("frmCKProductBCPInList"));
    setCaption(QStringLiteral("成品入库列表"));
    setFreeOnClose(true);
    CDS_Main.setObjectName(QStringLiteral("CDS_Main"));

    ui::Builder b(this);
    ToolBar1 = b.toolBar(QStringLiteral("ToolBar1"));
    TBRafresh = ToolBar1->addButton(QStringLiteral("TBRafresh"), QStringLiteral("刷新"), ui::ImgRefresh);
    TBFind = ToolBar1->addButton(QStringLiteral("TBFind"), QStringLiteral("过滤"), 20);
    TBExport = ToolBar1->addButton(QStringLiteral("TBExport"), QStringLiteral("导出"), 36);
    TBRKCX = ToolBar1->addButton(QStringLiteral("TBRKCX"), QStringLiteral("撤销入库"), 86);
    TBBao = ToolBar1->addButton(QStringLiteral("TBBao"), QStringLiteral("包条码重打"), 4);
    TBRKD = ToolBar1->addButton(QStringLiteral("TBRKD"), QStringLiteral("入库单重打"), 4);
    TBPrint = ToolBar1->addButton(QStringLiteral("TBPrint"), QStringLiteral("打印"), 4);
    ComboBox1 = new ui::ComboBox(ToolBar1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(false);
    ComboBox1->addItems({QStringLiteral("dov"), QStringLiteral("单色包装"), QStringLiteral("混色包装")});
    ToolBar1->addWidget(ComboBox1);
    TBClose = ToolBar1->addButton(QStringLiteral("TBClose"), QStringLiteral("关闭"), ui::ImgClose);

    Panel1 = b.panel(QStringLiteral("Panel1"), {0, 0, -1, 104}).align(ui::Align::Top);
    ui::Builder p(Panel1);
    p.label(QStringLiteral("Label1"), QStringLiteral("查询时间"), {8, 12});
    BegDate = p.datePicker(QStringLiteral("BegDate"), {64, 8, 100});
    begtime = p.timeEdit(QStringLiteral("begtime"), {166, 8, 60});
    p.label(QStringLiteral("Label2"), QStringLiteral("至"), {230, 12});
    EndDate = p.datePicker(QStringLiteral("EndDate"), {246, 8, 100});
    endTime = p.timeEdit(QStringLiteral("endTime"), {348, 8, 60});
    for (ui::DatePicker* d : {BegDate, EndDate})
        d->editor()->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    for (ui::TimeEdit* t : {begtime, endTime})
        t->setDisplayFormat(QStringLiteral("HH:mm"));
    begtime->setTime(QTime(0, 0));
    endTime->setTime(QTime(23, 59));

    struct FilterEdit {
        ui::Edit** target;
        const char* name;
        const char* caption;
        int x, y, tag;
    };
    const FilterEdit edits[] = {
        {&orderNo, "orderNo", "订 单 号", 420, 8, kLikeTag},      {&MJID, "MJID", "条    码", 600, 8, kLikeTag},
        {&MPRTCodeName, "MPRTCodeName", "中文名称", 780, 8, kLikeTag}, {&MPRTKZ, "MPRTKZ", "克    重", 960, 8, kLikeTag},
        {&MPRTMF, "MPRTMF", "门幅", 8, 40, kLikeTag},              {&MJXHM, "MJXHM", "卷    号", 180, 40, kExactTag},
        {&RKOrdID, "RKOrdID", "入库单号", 420, 40, kExactTag},     {&conNo, "conNo", "合 同 号", 600, 40, kLikeTag},
        {&KHConNo, "KHConNo", "PO#", 780, 40, kLikeTag},           {&APID, "APID", "缸条码", 960, 40, kLikeTag},
        {&PRTKuanNO, "PRTKuanNO", "款号", 8, 72, kLikeTag},        {&RKPlace, "RKPlace", "库    位", 180, 72, kLikeTag},
    };
    for (const FilterEdit& e : edits) {
        p.label(QStringLiteral("L_") + QLatin1String(e.name), QString::fromUtf8(e.caption), {e.x, e.y + 4});
        *e.target = p.edit(QString::fromLatin1(e.name), {e.x + 56, e.y, 110}).tag(e.tag);
    }
    p.label(QStringLiteral("L_PRTColor"), QStringLiteral("颜色"), {420, 76});
    PRTColor = p.comboBox(QStringLiteral("PRTColor"), {476, 72, 110}).tag(kExactTag);
    p.label(QStringLiteral("L_AOrdDefStr1"), QStringLiteral("缸号"), {600, 76});
    AOrdDefStr1 = p.comboBox(QStringLiteral("AOrdDefStr1"), {656, 72, 110}).tag(kExactTag);
    p.label(QStringLiteral("L_CPType"), QStringLiteral("类型"), {780, 76});
    CPType = p.comboBox(QStringLiteral("CPType"), {836, 72, 80},
                        {QStringLiteral("正品"), QStringLiteral("次品"), QStringLiteral("多拼"), QString()}, false)
                 .tag(kLikeTag);
    CPType->setCurrentIndex(3);
    p.label(QStringLiteral("L_ISbao"), QStringLiteral("是否打包"), {960, 76});
    ISbao = p.comboBox(QStringLiteral("ISbao"), {1016, 72, 80},
                       {QString(), QStringLiteral("已打包"), QStringLiteral("未打包")}, false);
    CheckBox1 = p.checkBox(QStringLiteral("CheckBox1"), QStringLiteral("全选"), {1110, 74});

    cxGrid1 = b.add<ui::Grid>(QStringLiteral("cxGrid1")).align(ui::Align::Client);
    Tv1 = cxGrid1->view();
    Tv1->setObjectName(QStringLiteral("Tv1"));
    Tv1->addColumns(listColumns());
    Tv1->setEditable(true);
    Tv1->setShowFooter(true);
    Tv1->setShowGroupBox(false);
    Tv1->setDataSet(&CDS_Main);

    Panel4 = b.panel(QStringLiteral("Panel4"), {300, 200, 360, 200});
    Panel4->setFrameShape(QFrame::Box);
    Panel4->setAutoFillBackground(true);
    ui::Builder n(Panel4);
    Panel4Title = n.label(QStringLiteral("Label20"), QStringLiteral("事件说明"), {6, 4, 320, 20});
    ui::Button* hide = n.button(QStringLiteral("Image2"), QStringLiteral("×"), {334, 2, 22, 22});
    RichEdit1 = n.richEdit(QStringLiteral("RichEdit1"), {4, 28, 352, 168}).readOnly();
    Panel4->hide();
    connect(hide, &QPushButton::clicked, Panel4, &QWidget::hide);

    ui::connectGuarded(TBRafresh, &QAction::triggered, this, &TfrmCKProductBCPInList::TBRafreshClick);
    ui::connectGuarded(TBFind, &QAction::triggered, this, &TfrmCKProductBCPInList::TBFindClick);
    ui::connectGuarded(TBExport, &QAction::triggered, this, &TfrmCKProductBCPInList::TBExportClick);
    ui::connectGuarded(TBRKCX, &QAction::triggered, this, &TfrmCKProductBCPInList::TBRKCXClick);
    ui::connectGuarded(TBBao, &QAction::triggered, this, &TfrmCKProductBCPInList::TBBaoClick);
    ui::connectGuarded(TBRKD, &QAction::triggered, this, &TfrmCKProductBCPInList::TBRKDClick);
    ui::connectGuarded(TBPrint, &QAction::triggered, this, &TfrmCKProductBCPInList::TBPrintClick);
    ui::connectGuarded(TBClose, &QAction::triggered, this, &TfrmCKProductBCPInList::TBCloseClick);
    ui::connectGuarded(orderNo, &QLineEdit::returnPressed, this, &TfrmCKProductBCPInList::orderNoKeyPress);
    ui::connectGuarded(orderNo, &QLineEdit::textChanged, this, [this] {
        if (orderNo->text().trimmed().size() > 3)
            TBFindClick();
    });
    for (ui::Edit* e : {MJID, MPRTCodeName, MPRTKZ, MPRTMF, MJXHM, RKOrdID, conNo, KHConNo, APID, PRTKuanNO, RKPlace})
        ui::connectGuarded(e, &QLineEdit::textChanged, this, &TfrmCKProductBCPInList::TBFindClick);
    for (ui::ComboBox* c : {CPType, ISbao, AOrdDefStr1})
        ui::connectGuarded(c, &QComboBox::currentTextChanged, this, &TfrmCKProductBCPInList::TBFindClick);
    ui::connectGuarded(PRTColor, &QComboBox::currentTextChanged, this, [this] {
        TBFindClick();
        if (HasFocusedRow())
            FillAnPaiCodeCombo(CDS_Main.field(QStringLiteral("SubId")).trimmed(), AOrdDefStr1, ADOQueryTemp);
    });
    ui::connectGuarded(CheckBox1, &QCheckBox::clicked, this, &TfrmCKProductBCPInList::CheckBox1Click);
    ui::connectGuarded(Tv1->table(), &QAbstractItemView::clicked, this, &TfrmCKProductBCPInList::Tv1CellClick);
    ui::connectGuarded(Tv1, &ui::GridTableView::cellDoubleClicked, this, &TfrmCKProductBCPInList::Tv1CellDblClick);
    resize(1200, 640);
}

TfrmCKProductBCPInList::~TfrmCKProductBCPInList()
{
    Tv1->setDataSet(nullptr);
}

bool TfrmCKProductBCPInList::HasFocusedRow() const
{
    return CDS_Main.isActive() && !CDS_Main.isEmpty() && CDS_Main.recNo() >= 0;
}

void TfrmCKProductBCPInList::FormShow()
{
    const QDate today = GetServerDateTime(ADOQueryTemp).date();
    BegDate->setDate(today);
    EndDate->setDate(today);
    RestoreGridLayout(kLayoutName, Tv1, kLayoutFolder);
    const bool manage = FormPara2.trimmed() == u"管理";
    for (QAction* a : {TBRKCX, TBBao, TBRKD})
        a->setVisible(manage);
    // The day's put-aways are shown at once.
    LoadPutAwayList();
}

void TfrmCKProductBCPInList::Reload(const QString& where, const db::Params& params)
{
    ADOQueryMain.close();
    ADOQueryMain.clearParams();
    ADOQueryMain.setSql(kListSelect + where);
    ADOQueryMain.setParam(QStringLiteral("pa"), FinishedStockLedger::kPutAwayType);
    for (const auto& [name, value] : params)
        ADOQueryMain.setParam(name, value);
    ADOQueryMain.open();
    db::DataSet::DisplaySuspender quiet(CDS_Main);
    CreateCdsLike(ADOQueryMain, CDS_Main);
    CopyDataSetToCds(ADOQueryMain, CDS_Main);
}

void TfrmCKProductBCPInList::LoadPutAwayList()
{
    BegDate->setFocus();
    // The end minute is included: a put-away at 23:59:30 belongs to the range ending 23:59.
    const QDateTime beg(BegDate->date(), QTime(begtime->time().hour(), begtime->time().minute()));
    const QDateTime end = QDateTime(EndDate->date(), QTime(endTime->time().hour(), endTime->time().minute())).addSecs(60);
    Reload(QStringLiteral("A.FillTime>=:beg and A.FillTime<:end order by A.FillTime, A.MJID"),
           {{QStringLiteral("beg"), db::toDbDateTime(beg)}, {QStringLiteral("end"), db::toDbDateTime(end)}});
}

void TfrmCKProductBCPInList::SearchByOrderNo(const QString& text)
{
    // The typed text matches itself: a % or _ in it is no wildcard.
    Reload(QStringLiteral("M.OrderNo like :pat") + db::likeEscape()
               + QStringLiteral(" and A.APID in (select APId from JYOrder_Sub_AnPai) order by A.FillTime, A.MJID"),
           {{QStringLiteral("pat"), QStringLiteral("%") + db::likeLiteral(text) + QStringLiteral("%")}});
}

void TfrmCKProductBCPInList::TBRafreshClick()
{
    LoadPutAwayList();
}

void TfrmCKProductBCPInList::orderNoKeyPress()
{
    const QString text = orderNo->text().trimmed();
    if (text.size() > 3)
        SearchByOrderNo(text);
}

void TfrmCKProductBCPInList::TBFindClick()
{
    if (!ADOQueryMain.isOpen() || !CDS_Main.isActive())
        return;
    QString where;
    BuildPanelWhere(Panel1, kExactTag, kLikeTag, where);
    QString bale;
    if (ISbao->currentText() == u"已打包")
        bale = QStringLiteral("baoNo>'0'");
    else if (ISbao->currentText() == u"未打包")
        bale = QStringLiteral("(baoNo='' or baoNo is null)");
    if (!bale.isEmpty())
        where = where.isEmpty() ? bale : where + QStringLiteral(" and ") + bale;
    db::DataSet::DisplaySuspender quiet(CDS_Main);
    CreateCdsLike(ADOQueryMain, CDS_Main);
    CopyDataSetToCds(ADOQueryMain, CDS_Main);
    SetQueryFilter(CDS_Main, where);
}

void TfrmCKProductBCPInList::TBExportClick()
{
    if (ADOQueryMain.isOpen() && !ADOQueryMain.isEmpty())
        ExportGridToXls(QStringLiteral("入库列表"), Tv1);
}

void TfrmCKProductBCPInList::CheckBox1Click()
{
    if (CDS_Main.isActive())
        SetAllSelected(CDS_Main, CheckBox1->isChecked());
}

void TfrmCKProductBCPInList::Tv1CellClick()
{
    if (!HasFocusedRow())
        return;
    const QSignalBlocker color(PRTColor);
    const QSignalBlocker vat(AOrdDefStr1);
    FillOrderColorCombo(CDS_Main.field(QStringLiteral("MainId")).trimmed(), PRTColor, ADOQueryTemp);
    FillAnPaiCodeCombo(CDS_Main.field(QStringLiteral("SubId")).trimmed(), AOrdDefStr1, ADOQueryTemp);
}

void TfrmCKProductBCPInList::Tv1CellDblClick()
{
    if (!HasFocusedRow() || !Tv1->focusedColumn())
        return;
    const QPoint at = cxGrid1->mapFromGlobal(QCursor::pos());
    Panel4->move(at.x(), at.y() + 110);
    Panel4Title->setText(Tv1->focusedColumn()->caption());
    RichEdit1->setText(CDS_Main.field(Tv1->focusedColumn()->fieldName()).asString());
    Panel4->show();
    Panel4->raise();
}

void TfrmCKProductBCPInList::TBRKCXClick()
{
    if (!CDS_Main.isActive() || CDS_Main.isEmpty())
        return;
    Tv1->commitPendingEdit();
    QList<int> ticked;
    const int sel = CDS_Main.indexOf(u"SSel");
    for (int r = 0; r < CDS_Main.recordCount(); ++r)
        if (CDS_Main.value(r, sel).toBool())
            ticked << r;
    if (ticked.isEmpty()) {
        ui::showMessage(QStringLiteral("没有选择数据!"), ui::kTitleHint);
        return;
    }
    if (!ui::askYesNo(QStringLiteral("确定要执行操作吗？"), ui::kTitleHint))
        return;
    QStringList keys;
    QString refusal;
    bool failed = false;
    try {
        db::Transaction t(ADOQueryMain.connection());
        FinishedStockLedger ledger(ADOQueryMain.connection(), DName);
        for (int r : ticked) {
            // Only the operator who put the roll away may cancel it, whatever the rights.
            if (CDS_Main.text(r, CDS_Main.indexOf(u"Filler")).trimmed() != DName.trimmed()) {
                refusal = QStringLiteral("不能撤销其他人的数据！");
                break;
            }
            const QString bcId = CDS_Main.text(r, CDS_Main.indexOf(u"BCID")).trimmed();
            const FinishedStockLedger::Outcome o = ledger.cancelPutAway(bcId);
            if (o == FinishedStockLedger::Outcome::Dispatched) {
                refusal = QStringLiteral("已出库不能撤销入库!");
                break;
            }
            if (o != FinishedStockLedger::Outcome::Done) {
                refusal = QStringLiteral("此卷的入库记录已不存在，不能撤销：")
                    + CDS_Main.text(r, CDS_Main.indexOf(u"MJID")).trimmed();
                break;
            }
            keys << bcId;
        }
        if (refusal.isEmpty())
            t.commit();
        else
            t.rollback();
    } catch (const db::DbError&) {
        failed = true;
    }
    if (failed || !refusal.isEmpty()) {
        ui::showMessage(failed ? QStringLiteral("撤销失败!") : refusal, ui::kTitleHint);
        return;
    }
    db::DataSet::DisplaySuspender quiet(CDS_Main);
    for (const QString& key : keys)
        if (CDS_Main.locate({QStringLiteral("BCID")}, {key}))
            CDS_Main.remove();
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
    PreviewSlipLabel(ADOQueryMain.connection(), CDS_Main.field(QStringLiteral("RKOrdID")).trimmed());
}

void TfrmCKProductBCPInList::TBPrintClick()
{
    if (!CDS_Main.isActive() || CDS_Main.isEmpty())
        return;
    Tv1->commitPendingEdit();
    QStringList rolls;
    QString mainId;
    const int sel = CDS_Main.indexOf(u"SSel");
    for (int r = 0; r < CDS_Main.recordCount(); ++r) {
        if (!CDS_Main.value(r, sel).toBool())
            continue;
        const QString m = CDS_Main.text(r, CDS_Main.indexOf(u"MainId")).trimmed();
        if (rolls.isEmpty())
            mainId = m;
        else if (m != mainId) {
            // Checked before the scratch rows are touched, so a refusal loses nothing.
            ui::showMessage(QStringLiteral("选择的不是同一个指示单，不能一起打印！"), ui::kTitleInfo);
            return;
        }
        rolls << CDS_Main.text(r, CDS_Main.indexOf(u"MJID")).trimmed();
    }
    if (rolls.isEmpty()) {
        ui::showMessage(QStringLiteral("没有选择数据"), ui::kTitleHint);
        return;
    }
    db::Connection& c = ADOQueryMain.connection();
    try {
        // The scratch rows are replaced whole or not at all: a half-written selection would
        // print a packing list that looks complete.
        db::Transaction t(c);
        c.execute(QStringLiteral("delete from TBSubID where DName=:d"), {{QStringLiteral("d"), DCode}});
        for (const QString& id : rolls)
            c.execute(QStringLiteral("insert into TBSubID (SubId, DName) values (:s, :d)"),
                      {{QStringLiteral("s"), id}, {QStringLiteral("d"), DCode}});
        t.commit();
    } catch (const db::DbError& e) {
        ui::showMessage(QStringLiteral("打印失败：") + e.message(), ui::kTitleHint);
        return;
    }
    struct Layout {
        const char* choice;
        const char* detail;
        const char* summaryFlag;
    };
    static const Layout layouts[] = {{"dov", "P_Do_PrintMd10", "10"},
                                     {"单色包装", "P_Do_PrintMd20", "20"},
                                     {"混色包装", "P_Do_PrintMd30", "10"}};
    const QString choice = ComboBox1->currentText().trimmed();
    for (const Layout& l : layouts) {
        if (choice != QString::fromUtf8(l.choice))
            continue;
        ADOQueryTemp.close();
        ADOQueryTemp.clearParams();
        ADOQueryTemp.setSql(QStringLiteral("exec %1 @mainID='', @DName=%2, @flag='0'")
                                .arg(QLatin1String(l.detail), db::quoted(DCode)));
        ADOQueryTemp.open();
        CreateCdsLikePlain(ADOQueryTemp, CDS_HZ);
        CopyQueryToCdsPlain(ADOQueryTemp, CDS_HZ);
        ADOQueryTemp.close();
        ADOQueryTemp.setSql(QStringLiteral("exec P_Do_PrintMd_HZ @mainID='', @DName=%1, @flag=%2")
                                .arg(db::quoted(DCode), db::quoted(QString::fromLatin1(l.summaryFlag))));
        ADOQueryTemp.open();
        CreateCdsLikePlain(ADOQueryTemp, CDS_PRT);
        CopyQueryToCdsPlain(ADOQueryTemp, CDS_PRT);
    }
    const QString path = report::templatePath(choice);
    if (!QFileInfo::exists(path)) {
        ui::showMessage(report::missingTemplateText(path), ui::kTitleHint);
        return;
    }
    report::Report r;
    if (!r.load(path)) {
        ui::showMessage(r.errorText(), ui::kTitleHint);
        return;
    }
    r.setDataSet(QStringLiteral("RMDBHZ"), CDS_HZ);
    for (const char* name : {"RMDBPRT", "RMDBMain10", "RMDBMain"})
        r.setDataSet(QString::fromLatin1(name), CDS_PRT);
    r.preview();
}

void TfrmCKProductBCPInList::TBCloseClick()
{
    SaveGridLayout(kLayoutName, Tv1, kLayoutFolder);
    close();
}
