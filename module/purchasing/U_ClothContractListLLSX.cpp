/*
 * Turns edited weaving rows into stored issue rows and keeps three things in step with them: the
 * woven greige record of each dye house, the taken total of the order line and the weaving fee.
 * ConfirmRows and DeleteRow change the issue rows first, then hand the touched dye houses to
 * settle, which works from what is stored, and end in postFee. CheckRows must pass before a
 * confirm, since GreigeMetres divides by the width and weight it tests. The methods read grid
 * fields by name, so a field renamed in the design must be renamed in them too.
 */
#include "module/purchasing/U_ClothContractListLLSX.h"

#include "module/common/U_Fun.h"
#include "module/pickers/DictionaryPick.h"
#include "module/pickers/U_ZDYHelp.h"
#include "module/purchasing/MovementColumns.h"
#include "module/purchasing/YarnMoveBase.h"
#include "module/purchasing/YarnStock.h"
#include "platform/data/Record.h"

namespace {

// Shared by the two number draws of a confirm: the key of an issue row and the key of a woven
// record.
const QString kNoNumber = QStringLiteral("取去向流水号失败！");

MovementDesign weavingDesign()
{
    using namespace movecolumns;
    MovementDesign d;
    d.formName = QStringLiteral("frmClothContractListLLSX");
    d.caption = QStringLiteral("纱线织成品出库");
    d.upperLayout = QStringLiteral("AA坯布合同订单ll1SX");
    d.lowerLayout = QStringLiteral("AA坯布合同订单llr1SX");
    d.daysBack = 30;
    d.filters = {{"ConNo", "合同编号"},
                 {"C_CodeName", "产品名称"},
                 {"C_Spec", "规格"},
                 {"FactoryNoName", "原材料厂", 120},
                 {"FirstName", "坯布厂", 120}};
    d.searchEdit = QStringLiteral("ConNo");
    d.searchMinBytes = 2;
    d.upperColumns = columns("v1", {
        {"合同编号", "ConNo", 100, ui::EditorKind::Text, ReadOnly},
        {"产品名称", "C_CodeName", 120, ui::EditorKind::Text, ReadOnly},
        {"规格", "C_Spec", 120, ui::EditorKind::Text, ReadOnly},
        {"原材料厂", "FactoryNoName", 150, ui::EditorKind::Text, ReadOnly},
        {"坯布厂", "FirstName", 150, ui::EditorKind::Text, ReadOnly},
        {"单位", "DHUnit", 50, ui::EditorKind::Text, ReadOnly},
        {"到货数量", "DHQty", 90, ui::EditorKind::Number, ReadOnly | Sum},
        {"纱线数量", "ClothQty", 90, ui::EditorKind::Number, ReadOnly | Sum},
        {"备注", "C_Note", 150, ui::EditorKind::Text, ReadOnly},
    });
    d.sourceKey = QStringLiteral("DHId");
    d.lowerGrid = QStringLiteral("cxGrid3");
    d.lowerView = QStringLiteral("Tv3");
    d.lowerData = QStringLiteral("ClientDataSet3");
    d.lowerColumns = columns("v3", {
        {"坯布名称", "PBName", 120, ui::EditorKind::Button, ButtonOnly},
        {"坯布规格", "PBSpec", 120},
        {"坯布门幅(cm)", "PBMF", 80, ui::EditorKind::Number},
        {"坯布克重(g/㎡)", "PBKZ", 80, ui::EditorKind::Number},
        {"染厂", "ToName", 150, ui::EditorKind::Button, ButtonOnly},
        {"出库日期", "TPDate", 100, ui::EditorKind::Date},
        {"出库匹数", "SXPS", 70, ui::EditorKind::Number, Sum},
        {"出库数量", "SXQty", 90, ui::EditorKind::Number, Sum},
        {"数量单位", "SXUnit", 70, ui::EditorKind::DropDownList, 0, {QStringLiteral("M"), QStringLiteral("Kg")}},
        {"折算系数", "ZSXS", 70, ui::EditorKind::Number},
        {"纱线数量", "TPQty", 90, ui::EditorKind::Number, Sum},
        {"加工单价", "JGPrice", 70, ui::EditorKind::Number},
        {"备注", "TPNote", 150},
    });
    // A conversion factor has no meaningful sum, so its footer shows the mean with two decimals:
    // factors 0.30 and 0.34 show 0.32.
    for (ui::ColumnSpec& c : d.lowerColumns)
        if (c.field == u"ZSXS") {
            c.footerKind = ui::SummaryKind::Average;
            c.footerFormat = QStringLiteral("#,0.00");
        }
    d.nonNegative = {QStringLiteral("SXPS"), QStringLiteral("SXQty"), QStringLiteral("TPQty")};
    d.rowKey = QStringLiteral("MXId");
    d.confirmName = QStringLiteral("ToolButton11");
    d.confirmCaption = QStringLiteral("织成品出库确定");
    d.fillDown = true;
    d.askKeylessDelete = false;
    d.deleteError = QStringLiteral("操作异常!");
    // Metres and kilograms can stand in one list, so the totals are kept apart by the unit field
    // instead of being added together.
    ui::sumPerUnit(d.upperColumns, QStringLiteral("DHUnit"), {QStringLiteral("DHQty"), QStringLiteral("ClothQty")});
    ui::sumPerUnit(d.lowerColumns, QStringLiteral("SXUnit"), {QStringLiteral("SXQty")});
    return d;
}

// The design is built on first use and then lives until the program ends, so the reference handed
// to the base constructor stays valid for every screen opened.
const MovementDesign& theDesign()
{
    static const MovementDesign d = weavingDesign();
    return d;
}

// Compares units and field names without regard to case, so "KG" and "Kg" are the same unit.
bool same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

TfrmClothContractListLLSX::TfrmClothContractListLLSX(QWidget* owner) : TfrmMovementBase(theDesign(), owner) {}

// Kilograms are divided by the weight in kg/㎡ to give square metres, then by the width in metres.
// 100 Kg at 200 g/㎡ and 150 cm gives 100 / 0.2 / 1.5 = 333.33 m. Width and weight must be above 0
// for Kg rows; for another unit they are not used.
double TfrmClothContractListLLSX::GreigeMetres(double qty, const QString& unit, double width, double weight)
{
    if (!same(unit, QStringLiteral("Kg")))
        return qty;
    return qty / (weight / 1000.0) / (width / 100.0);
}

void TfrmClothContractListLLSX::OpenList(const std::optional<QString>& search)
{
    OpenYarnRecords(ADOQueryMain, QString(), search, BegDate->date(), EndDate->date());
}

QString TfrmClothContractListLLSX::RowsSql() const
{
    // DHId is the key of the yarn record, the same value ConfirmRows stores in each issue row.
    return QStringLiteral("select * from ContractSX_Cloth_LLMx where DHId=:Key order by MXId");
}

void TfrmClothContractListLLSX::AddRows()
{
    // The first row starts from the order, later ones from a copy. If several orders share the
    // contract number, the one with the lowest MainId supplies the dye house; if none is found,
    // the name stays blank.
    if (MoveRows.isEmpty()) {
        // The order's dye works receives the greige unless the operator picks another.
        const db::RowSet order = ADOQueryTemp.connection().select(
            QStringLiteral("select RanFactory from JYOrder_Main where OrderNo=:ConNo order by MainId"),
            {{QStringLiteral("ConNo"), Source(QStringLiteral("ConNo"))}});
        AppendRow({{QStringLiteral("TPDate"), GetServerDate(ADOQueryTemp)},
                   {QStringLiteral("ToName"), order.rowCount() > 0 ? order.text(0, 0).trimmed() : QString()}});
        return;
    }
    DuplicateGridRow(RowsView, MoveRows);
    const int row = MoveRows.recordCount() - 1;
    // The copy must lose its MXId, or two grid rows would stand for one stored issue row. Date and
    // quantities belong to a single delivery and are cleared too, while cloth, dye house, price
    // and factor are kept for the next entry.
    for (const char* f : {"MXId", "TPDate", "SXPS", "SXQty", "TPQty"})
        SetRowValue(row, QString::fromLatin1(f), QVariant());
}

void TfrmClothContractListLLSX::RowButton(const QString& field)
{
    if (MoveRows.isEmpty())
        return;
    const int row = MoveRows.recNo();
    if (same(field, QStringLiteral("PBName"))) {
        // A picker closed without a choice returns nothing, and the cell then keeps its old value.
        if (const auto pick = PickZdyItem(QStringLiteral("Cloth"), QStringLiteral("坯布名称")))
            SetRowValue(row, QStringLiteral("PBName"), pick->name.trimmed());
    } else if (same(field, QStringLiteral("ToName"))) {
        const auto pick = PickZdyItem(QStringLiteral("Factory"), QStringLiteral("染厂"),
                                      [](TfrmZDYHelp& h) { h.ZdyMainType = QStringLiteral("RanFactory"); });
        if (pick)
            SetRowValue(row, QStringLiteral("ToName"), pick->name.trimmed());
    }
}

// Keeps the yarn quantity at woven quantity times factor: 500 with a factor of 0.3 gives 150. Only
// an edit of those two fields triggers it, so a yarn quantity typed by hand stands until one of
// them is edited again.
void TfrmClothContractListLLSX::RowEdited(const QString& field, int row)
{
    if (row < 0 || !(same(field, QStringLiteral("SXQty")) || same(field, QStringLiteral("ZSXS"))))
        return;
    SetRowValue(row, QStringLiteral("TPQty"), RowNumber(row, QStringLiteral("SXQty")) * RowNumber(row, QStringLiteral("ZSXS")));
}

// Returns the first complaint found, or an empty string when the rows may be confirmed. Missing
// values are looked for first, so the later tests work on filled cells.
QString TfrmClothContractListLLSX::CheckRows()
{
    const struct {
        const char* field;
        const char* message;
    } required[] = {
        {"PBName", "坯布名称不能为空！"}, {"SXPS", "匹数不能为空！"},       {"SXQty", "数量不能为空！"},
        {"JGPrice", "加工单价不能为空！"}, {"TPQty", "纱线数量不能为空！"}, {"SXUnit", "数量单位不能为空！"},
        {"PBMF", "门幅不能为空！"},       {"PBKZ", "克重不能为空！"},
    };
    for (const auto& r : required)
        if (FirstEmpty(QString::fromLatin1(r.field)) >= 0)
            return QString::fromUtf8(r.message);
    // Kilograms become metres through the width and the weight: neither may be 0.
    for (int r = 0; r < MoveRows.recordCount(); ++r) {
        if (!same(RowText(r, QStringLiteral("SXUnit")), QStringLiteral("Kg")))
            continue;
        if (RowNumber(r, QStringLiteral("PBMF")) <= 0)
            return QStringLiteral("门幅不能为空！");
        if (RowNumber(r, QStringLiteral("PBKZ")) <= 0)
            return QStringLiteral("克重不能为空！");
    }
    // All rows must share the unit of the first one. A woven record has a single DHUnit, so one
    // row in M and one in Kg for the same dye house would put two measures under one unit.
    const QString unit = RowText(0, QStringLiteral("SXUnit"));
    for (int r = 0; r < MoveRows.recordCount(); ++r)
        if (!same(RowText(r, QStringLiteral("SXUnit")), unit))
            return QStringLiteral("数量单位不一致!");
    return {};
}

// Stores each row and makes sure its dye house has a woven record, but leaves the totals alone
// until the loop is done, because several rows can feed one record. Any failing step ends the
// confirm with false.
bool TfrmClothContractListLLSX::ConfirmRows(MovementRun& run)
{
    const QString yarnDh = SourceKey();
    QStringList dyeHouses;  // every dye house whose woven record this confirm touches
    for (int r = 0; r < MoveRows.recordCount(); ++r) {
        QString mxId;
        db::Record mx(run.conn);
        if (!run.OpenRow(mx, r, QStringLiteral("ContractSX_Cloth_LLMx"), QStringLiteral("MXId"), QStringLiteral("MX"),
                         kNoNumber, mxId))
            return false;
        // A row moved to another dye house leaves the old house's woven record behind.
        if (mx.state() == db::Record::State::Edit)
            dyeHouses << mx.field(QStringLiteral("ToName")).trimmed();
        // From here on mx takes the grid's values. The stored dye house had to be noted before
        // this, as setting ToName replaces it.
        const QString toName = RowText(r, QStringLiteral("ToName"));
        const QString unit = RowText(r, QStringLiteral("SXUnit"));
        const double qty = RowNumber(r, QStringLiteral("SXQty"));
        const double width = RowNumber(r, QStringLiteral("PBMF"));
        const double weight = RowNumber(r, QStringLiteral("PBKZ"));
        mx.setValue(QStringLiteral("MainId"), Source(QStringLiteral("MainId")));
        mx.setValue(QStringLiteral("SubId"), Source(QStringLiteral("SubId")));
        mx.setValue(QStringLiteral("DHId"), yarnDh);
        mx.setValue(QStringLiteral("MXId"), mxId);
        mx.setValue(QStringLiteral("TPDate"), MoveRows.value(r, MoveRows.indexOf(QStringLiteral("TPDate"))));
        for (const char* f : {"TPNote", "SXUnit", "PBName", "PBSpec"})
            mx.setValue(QString::fromLatin1(f), RowText(r, QString::fromLatin1(f)));
        mx.setValue(QStringLiteral("ToName"), toName);
        // What leaves the yarn record is counted in Kg even when the woven cloth is measured in
        // metres; the cloth's own unit is in SXUnit.
        mx.setValue(QStringLiteral("TPUnit"), QStringLiteral("Kg"));
        for (const char* f : {"PBMF", "PBKZ", "TPQty", "JGPrice", "SXPS", "SXQty", "ZSXS"})
            mx.setValue(QString::fromLatin1(f), RowNumber(r, QString::fromLatin1(f)));
        mx.setValue(QStringLiteral("SXMQty"), GreigeMetres(qty, unit, width, weight));
        mx.setValue(QStringLiteral("TPYZQty"), RowNumber(r, QStringLiteral("TPQty")));
        // The row must be stored before settle runs, because the woven totals and the row count
        // there are taken from the database.
        mx.post();
        run.SetRowKey(r, mxId);
        dyeHouses << toName;

        // Two rows for the same dye house share one woven record: the second finds what the first
        // has just inserted.
        QString woven = yarn::WovenRecord(run.conn, yarnDh, toName);
        if (woven.isEmpty()) {
            if (!run.Draw(woven, QStringLiteral("SD"), QStringLiteral("Contract_Cloth_DH"), 4, kNoNumber))
                return false;
            // Quantities start at 0 and get their real values in settle. The dye house name serves
            // as both FirstNo and FirstName.
            run.conn.execute(QStringLiteral("insert into Contract_Cloth_DH (DHId, SXDHID, FirstNo, FirstName, DHType,"
                                            " DHQty, DHMQty, DHPS, TPQtyHZ, TPMQtyHZ, TPPSHZ, SXTPQty)"
                                            " values (:DHId, :Yarn, :Name, :Name, '纱线加工', 0, 0, 0, 0, 0, 0, 0)"),
                             {{QStringLiteral("DHId"), woven}, {QStringLiteral("Yarn"), yarnDh},
                              {QStringLiteral("Name"), toName}});
        }
        // Runs for new and existing records alike, so the last row of a dye house decides the
        // cloth data: rows with widths 150 and 160 leave 160 on the record.
        run.conn.execute(QStringLiteral("update Contract_Cloth_DH set SXMainId=:MainId, MainId=:MainId, SubId=:SubId,"
                                        " DHUnit=:Unit, PBName=:Name, PBSpec=:Spec, PBMF=:Width, PBKZ=:Weight,"
                                        " DHType='纱线加工' where DHId=:DHId"),
                         {{QStringLiteral("MainId"), Source(QStringLiteral("MainId"))},
                          {QStringLiteral("SubId"), Source(QStringLiteral("SubId"))},
                          {QStringLiteral("Unit"), unit},
                          {QStringLiteral("Name"), RowText(r, QStringLiteral("PBName"))},
                          {QStringLiteral("Spec"), RowText(r, QStringLiteral("PBSpec"))},
                          {QStringLiteral("Width"), width},
                          {QStringLiteral("Weight"), weight},
                          {QStringLiteral("DHId"), woven}});
    }
    // settle comes first because it also recomputes what was taken for the order line, which the
    // overdraw check after it depends on.
    if (!settle(run, dyeHouses, QStringLiteral("织成品已出库，不能保存!")))
        return false;
    if (yarn::LineOverdrawn(run.conn, Source(QStringLiteral("SubId"))))
        return run.Fail(QStringLiteral("出库数量超过纱线数量，不能保存!"));
    // One fee posting covers the whole yarn record; its date and price come from the last row.
    return postFee(run, MoveRows.recordCount() - 1, QStringLiteral("更新加工费异常!"));
}

// Woven records follow their issue rows; one whose greige was issued on keeps at least that.
bool TfrmClothContractListLLSX::settle(MovementRun& run, const QStringList& dyeHouses, const QString& refusal)
{
    const QString yarnDh = SourceKey();
    QStringList done;
    for (const QString& name : dyeHouses) {
        // Each dye house is handled once, however many rows name it. A confirm of an existing row
        // that kept its dye house lists that name twice, as old and as new.
        if (done.contains(name, Qt::CaseInsensitive))
            continue;
        done << name;
        const QString woven = yarn::WovenRecord(run.conn, yarnDh, name);
        if (woven.isEmpty())
            continue;
        // No issue row supports this record any more. It is deleted, unless greige was already
        // issued from it, in which case the whole run is refused.
        if (yarn::WovenRows(run.conn, yarnDh, name) == 0) {
            if (yarn::WovenHasIssues(run.conn, woven))
                return run.Fail(refusal);
            run.conn.execute(QStringLiteral("delete from Contract_Cloth_DH where DHId=:DHId"),
                             {{QStringLiteral("DHId"), woven}});
            continue;
        }
        // The overdraw test needs the new totals, so a reduced row is caught here when more has
        // been issued on than it now supplies.
        yarn::RecomputeWoven(run.conn, woven, yarnDh, name);
        if (yarn::WovenOverdrawn(run.conn, woven))
            return run.Fail(refusal);
    }
    // Runs once after the loop, as the taken total belongs to the order line and not to a dye
    // house.
    yarn::RecomputeTaken(run.conn, Source(QStringLiteral("SubId")));
    return true;
}

// The entry is keyed by the yarn record, not by an issue row, and goes to the factory in its
// FirstName. No quantity is passed; row supplies only the date and the price.
bool TfrmClothContractListLLSX::postFee(MovementRun& run, int row, const QString& failure)
{
    LedgerPosting p;
    p.kind = LedgerKind::YarnWeaving;
    p.sourceKey = SourceKey();
    p.party = Source(QStringLiteral("FirstName"));
    p.orderNo = Source(QStringLiteral("ConNo"));
    p.date = MoveRows.value(row, MoveRows.indexOf(QStringLiteral("TPDate")));
    p.price = RowNumber(row, QStringLiteral("JGPrice"));
    p.unit = QStringLiteral("Kg");
    if (!run.ledger.PostLedgerEntry(p))
        return run.Fail(failure);
    return true;
}

bool TfrmClothContractListLLSX::DeleteRow(MovementRun& run, int row)
{
    const QString mxId = RowText(row, QStringLiteral("MXId"));
    const db::RowSet stored = run.conn.select(QStringLiteral("select ToName from ContractSX_Cloth_LLMx where MXId=:MXId"),
                                              {{QStringLiteral("MXId"), mxId}});
    // The grid may show a dye house that was picked but not yet confirmed, so the stored name is
    // settled as well. Otherwise the woven record that really held this row would keep its old
    // totals.
    QStringList dyeHouses{RowText(row, QStringLiteral("ToName"))};
    if (stored.rowCount() > 0)
        dyeHouses << stored.text(0, 0).trimmed();
    // Deleting comes before settle so that the row no longer counts, and a dye house losing its
    // last row loses its woven record.
    run.conn.execute(QStringLiteral("delete from ContractSX_Cloth_LLMx where MXId=:MXId"),
                     {{QStringLiteral("MXId"), mxId}});
    if (!settle(run, dyeHouses, QStringLiteral("已产生的数据，不能删除!")))
        return false;
    // The row is gone from the table but still in the grid, which is where its date and price are
    // read.
    return postFee(run, row, QStringLiteral("更新坯布加工费异常!"));
}
