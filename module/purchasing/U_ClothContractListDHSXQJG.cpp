/*
 * Sets up the screen that sends yarn on from a pre-processing factory: design and rules go to the
 * base class, and the overrides list the yarn records, read their outgoing rows and prefill a new
 * one. The lower rows hang on the stock record, not on the contract line: the design's source key
 * DHId is the :Key matched against QJGDHID. A contract line with records at two factories thus
 * shows separate movements for each.
 */
#include "module/purchasing/U_ClothContractListDHSXQJG.h"

#include "module/purchasing/MovementColumns.h"
#include "module/purchasing/YarnStock.h"

namespace {

MovementDesign preProcessingDesign()
{
    using namespace movecolumns;
    MovementDesign d;
    d.formName = QStringLiteral("frmClothContractListDHSXQJG");
    d.caption = QStringLiteral("纱线前加工");
    d.upperLayout = QStringLiteral("坯布合同订单SXdhQJG");
    d.lowerLayout = QStringLiteral("坯布合同订单SXdhrQJG");
    d.daysBack = 7;
    d.filters = {{"ConNo", "合同编号"}, {"C_CodeNameM", "产品名称"}, {"C_Spec", "规格"}};
    d.searchEdit = QStringLiteral("ConNo");
    d.searchMinBytes = 3;
    d.upperColumns = columns("v1", {
        {"合同编号", "ConNo", 100, ui::EditorKind::Text, ReadOnly},
        {"产品名称", "C_CodeName", 120, ui::EditorKind::Text, ReadOnly},
        {"规格", "C_Spec", 120, ui::EditorKind::Text, ReadOnly},
        {"原材料厂", "FactoryNoName", 150, ui::EditorKind::Text, ReadOnly},
        {"前加工厂", "FirstName", 150, ui::EditorKind::Text, ReadOnly},
        {"单位", "DHUnit", 50, ui::EditorKind::Text, ReadOnly},
        {"到货数量", "DHQty", 90, ui::EditorKind::Number, ReadOnly | Sum},
        {"纱线数量", "ClothQty", 90, ui::EditorKind::Number, ReadOnly | Sum},
        {"备注", "C_Note", 150, ui::EditorKind::Text, ReadOnly},
    });
    d.sourceKey = QStringLiteral("DHId");
    d.lowerColumns = columns("v2", {
        {"出库日期", "ComeDate", 100, ui::EditorKind::Date, Copied},
        {"后加工厂", "RKPlace", 160, ui::EditorKind::Button, Copied | ButtonOnly},
        {"数量", "MxQty", 90, ui::EditorKind::Number, Copied | Sum},
        {"数量单位", "MXUnit", 70, ui::EditorKind::Text, Copied | ReadOnly | NoFocus},
        {"染纱单价", "MxPrice", 80, ui::EditorKind::Number},
        {"备注", "MxNote", 160, ui::EditorKind::Text, Copied},
    });
    d.nonNegative = {QStringLiteral("MxQty")};
    d.rowKey = QStringLiteral("MxId");
    d.confirmName = QStringLiteral("ToolButton10");
    d.confirmCaption = QStringLiteral("保存");
    d.askKeylessDelete = false;
    d.deleteError = QStringLiteral("删除异常!");
    ui::sumPerUnit(d.upperColumns, QStringLiteral("DHUnit"), {QStringLiteral("DHQty"), QStringLiteral("ClothQty")});
    ui::sumPerUnit(d.lowerColumns, QStringLiteral("MXUnit"), {QStringLiteral("MxQty")});
    return d;
}

const MovementDesign& theDesign()
{
    static const MovementDesign d = preProcessingDesign();
    return d;
}

const YarnMoveRules& theRules()
{
    static const YarnMoveRules r = [] {
        YarnMoveRules r;
        r.kind = yarn::kSentOn;
        r.movePrefix = QStringLiteral("MX");
        r.recordPrefix = QStringLiteral("SD");
        r.ledger = LedgerKind::YarnSentOn;
        // The party is the pre-processing factory in FirstName, where the arrival screen takes the
        // supplier in FactoryNoName; the unit likewise comes from the record's DHUnit instead of
        // the contract line.
        r.partyField = QStringLiteral("FirstName");
        r.lineField = QStringLiteral("SubId");
        r.unitField = QStringLiteral("DHUnit");
        r.sentOn = true;
        // The price is required besides date, factory and quantity, because a save also posts the
        // dyeing fee.
        r.required = {{QStringLiteral("ComeDate"), QStringLiteral("出库日期不能为空！")},
                      {QStringLiteral("RKPlace"), QStringLiteral("后加工厂不能为空！")},
                      {QStringLiteral("MxQty"), QStringLiteral("数量不能为空！")},
                      {QStringLiteral("MxPrice"), QStringLiteral("染纱单价不能为空！")}};
        r.overdrawn = QStringLiteral("出库数量超过纱线数量，不能保存!");
        return r;
    }();
    return r;
}

}  // namespace

TfrmClothContractListDHSXQJG::TfrmClothContractListDHSXQJG(QWidget* owner)
    : TfrmYarnMoveBase(theDesign(), theRules(), owner)
{
}

void TfrmClothContractListDHSXQJG::OpenList(const std::optional<QString>& search)
{
    // The fragment extends a condition built elsewhere, so it needs its leading "and" and relies
    // on the alias D. It keeps the list to records of yarn that arrived for pre-processing.
    OpenYarnRecords(ADOQueryMain, QStringLiteral(" and D.DHType='前加工'"), search, BegDate->date(), EndDate->date());
}

QString TfrmClothContractListDHSXQJG::RowsSql() const
{
    return QStringLiteral("select * from ContractSX_Sub_Mx where QJGDHID=:Key and DHType='前到后' order by MxId");
}

void TfrmClothContractListDHSXQJG::AddRows()
{
    // The pre-processing contract of the order proposes the factory and the dyeing price.
    const db::RowSet hz = ADOQueryTemp.connection().select(
        QStringLiteral("select A.FactoryNoName, B.Price from ContractHZ_Main A inner join ContractHZ_Sub B"
                       " on B.MainId=A.MainId where A.ConNo=:ConNo and A.ConType='纱线前加工' order by A.MainId, B.SubId"),
        {{QStringLiteral("ConNo"), Source(QStringLiteral("ConNo"))}});
    // The unit is set with or without a matching contract, because MXUnit is read-only and the
    // operator could not supply it.
    QList<QPair<QString, QVariant>> values{{QStringLiteral("MXUnit"), Source(QStringLiteral("DHUnit"))}};
    // The join gives one row per contract line, sorted by MainId and then SubId, so the first line
    // of the lowest MainId wins: with lines priced 3 and 4 in that order, the new row gets 3.
    // Without a match neither field is proposed, and the required checks leave both to the
    // operator.
    if (hz.rowCount() > 0) {
        values.append({QStringLiteral("RKPlace"), hz.text(0, 0).trimmed()});
        values.append({QStringLiteral("MxPrice"), hz.value(0, 1)});
    }
    AppendRow(values);
}
