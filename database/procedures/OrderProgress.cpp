// How far each production order line has come, step by step.
//
// P_View_order_Jd begdate, enddate, WSql -> one row per line of the orders whose OrdDate lies
// in [begdate, enddate) and which meet WSql (the head is A, the line B, so " and B.OrderNo
// like '%M12%'" narrows by number). The figures, as a merchandiser reads them:
//
//   TP  投坯  greige issued to production for the line: pieces, quantity and unit. Each issue
//             counts once, at its first step (a further processing step moves, it issues
//             nothing new).
//   HC  回仓  greige back in store from dyeing: what the last step of each issue returned, in
//             the unit.
//   RK  入库  cloth put away after inspection: rolls, quantity in the cloth's unit (CK_Unit)
//             and kilograms.
//   CK  出库  cloth dispatched: rolls, quantity, kilograms; CK_Unit is the cloth's unit.
//   KC  库存  cloth in stock: rolls still holding something, quantity, kilograms.
//   TP_SH 白坯损耗  issued − returned;          TP_SL = TP_SH ÷ issued × 100
//   JY_SH 检验损耗  returned − put away;        JY_SL = JY_SH ÷ returned × 100
//   SH    单条损耗  issued − put away;          SL    = SH ÷ issued × 100
//   Z_SH  订单损耗  the sum of SH over the order's lines; Z_SL = Z_SH ÷ their issues × 100
//   H_SH  合同损耗  the same over every order of the sales contract (ConNo)
//   con_jhsl 计划损耗  the contract's planned loss ratio (JYOrderCon_Main.JHSL)
// Ratios are per cent, rounded to two places. A loss compares quantities of one unit only:
// put away counts in kilograms against a step measured in Kg, in the cloth's unit against a
// step measured in that unit, and not at all otherwise. A loss is shown only once the later
// step has begun (before that nothing is lost, it is only not done yet), and a ratio only over
// a base above 0. The order and contract losses add lines of one unit only; lines of mixed
// units leave them empty. A step whose rows use several units shows no quantity or unit.
//
// P_View_Order_JD10 @keyNo (an order number), @flag:
//   "0" the order's lines;  "1" the greige bought for it (purchase contracts whose ConNo or
//   OrderNo is the order number), per contract line with pieces and quantity arrived;
//   "2" the arrivals of those lines;  "3" greige issued and returned per factory.
#include "platform/data/Query.h"
#include "platform/data/Registry.h"

#include <QHash>
#include <QSet>

#include <cmath>
#include <optional>

namespace database::procedures {

namespace {

const QString kPutAway = QStringLiteral("检验入库");
const QString kDispatch = QStringLiteral("正常出库");

const char* const kLineColumns =
    "B.SubId, B.MainId, B.OrderNo, A.ConNo, A.KHConNo as KHconNo, A.OrdPerson2, A.OrdDate, A.DLYDate as DlyDate,"
    " A.CustomerNoName, A.MPRTCodeName, A.MPRTSpec as MPrtSpec, B.PRTKuanNO as PrtkuanNO, B.PRTColor,"
    " B.SOrddefstr4, B.PRTOrderQty as PrtOrderQty, B.OrderUnit as orderUnit";

const char* const kLineFrom = " from JYOrder_Sub B inner join JYOrder_Main A on A.MainId=B.MainId";

// Quantities of one step of one line, per unit.
struct Step {
    double pieces = 0;
    QHash<QString, double> qty;  // unit (as stored, trimmed) -> quantity
    double kg = 0;
    bool any = false;
    void add(const QString& unit, double n, double q, double k)
    {
        pieces += n;
        qty[unit.trimmed()] += q;
        kg += k;
        any = true;
    }
    // The one unit of the step, or nullopt when it has none or several.
    std::optional<QString> unit() const
    {
        if (qty.size() != 1)
            return std::nullopt;
        return qty.constBegin().key();
    }
    QVariant quantity() const
    {
        if (!unit())
            return {};
        return qty.constBegin().value();
    }
};

bool isKg(const QString& unit)
{
    return unit.compare(QStringLiteral("Kg"), Qt::CaseInsensitive) == 0;
}

double round2(double v) { return std::round(v * 100.0) / 100.0; }
double round4(double v) { return std::round(v * 10000.0) / 10000.0; }

// The later step's quantity in the unit of the earlier one: kilograms against Kg, the cloth's
// unit against that unit; nullopt when they cannot be compared.
std::optional<double> putAwayIn(const QString& unit, const Step& rk)
{
    if (!rk.any)
        return std::nullopt;
    if (isKg(unit))
        return rk.kg;
    const auto cloth = rk.unit();
    if (cloth && cloth->compare(unit, Qt::CaseInsensitive) == 0)
        return rk.qty.constBegin().value();
    return std::nullopt;
}

struct Loss {
    QVariant sh, sl;
    std::optional<QString> unit;  // the unit the loss is counted in
    double base = 0;
};

// earlier − later, in the earlier step's unit, once the later step has begun.
Loss lossOf(const Step& earlier, const std::optional<double>& later)
{
    Loss l;
    const auto unit = earlier.unit();
    if (!unit || !later || *later <= 0)
        return l;
    const double base = earlier.qty.constBegin().value();
    l.sh = round4(base - *later);
    if (base > 0)
        l.sl = round2((base - *later) / base * 100.0);
    l.unit = unit;
    l.base = base;
    return l;
}

// Sums of line losses of one unit; empty when the lines' units differ.
struct LossSum {
    double sh = 0, base = 0;
    std::optional<QString> unit;
    bool mixed = false, any = false;
    void add(const Loss& l)
    {
        if (!l.unit)
            return;
        if (any && unit->compare(*l.unit, Qt::CaseInsensitive) != 0)
            mixed = true;
        unit = l.unit;
        any = true;
        sh += l.sh.toDouble();
        base += l.base;
    }
    QVariant loss() const { return any && !mixed ? QVariant(round4(sh)) : QVariant(); }
    QVariant ratio() const { return any && !mixed && base > 0 ? QVariant(round2(sh / base * 100.0)) : QVariant(); }
};

QString inList(const QSet<QString>& values)
{
    QStringList quoted;
    for (const QString& v : values)
        quoted << db::quoted(v);
    return quoted.isEmpty() ? QStringLiteral("''") : quoted.join(u',');
}

// Steps of every line in scope, by SubId.
struct Steps {
    QHash<QString, Step> tp, hc, rk, ck, kc;
};

Steps readSteps(db::Connection& conn, const QString& scope)
{
    Steps s;
    const auto read = [&](QHash<QString, Step>& into, const QString& sql, bool kg) {
        const db::RowSet rows =
            conn.select(sql, {{QStringLiteral("pa"), kPutAway}, {QStringLiteral("ds"), kDispatch}});
        for (int r = 0; r < rows.rowCount(); ++r)
            into[rows.text(r, 0).trimmed()].add(rows.text(r, 1), rows.toFloat(r, 2), rows.toFloat(r, 3),
                                                kg ? rows.toFloat(r, 4) : 0.0);
    };
    read(s.tp,
         QStringLiteral("select L.OrdSubId, L.TPUnit, sum(L.TPPS), sum(L.TPQty) from Contract_Cloth_LL L"
                        " where isnull(L.DHIDHelp,'')='' and L.OrdSubId in (%1) group by L.OrdSubId, L.TPUnit")
             .arg(scope),
         false);
    read(s.hc,
         QStringLiteral("select L.OrdSubId, L.TPUnit, sum(L.HCPS), sum(L.HCQty) from Contract_Cloth_LL L"
                        " where L.OrdSubId in (%1)"
                        " and not exists (select 1 from Contract_Cloth_LL N where N.DHIDHelp=L.LLID)"
                        " group by L.OrdSubId, L.TPUnit")
             .arg(scope),
         false);
    read(s.rk,
         QStringLiteral("select P.SubId, P.QtyUnit, count(*), sum(P.Qty), sum(P.KGQty) from CK_BanCP_CR P"
                        " where P.CRType=:pa and P.SubId in (%1) group by P.SubId, P.QtyUnit")
             .arg(scope),
         true);
    read(s.ck,
         QStringLiteral("select P.SubId, P.QtyUnit, count(*), sum(P.Qty), sum(P.KGQty) from CK_BanCP_CR P"
                        " where P.CRType=:ds and P.SubId in (%1) group by P.SubId, P.QtyUnit")
             .arg(scope),
         true);
    read(s.kc,
         QStringLiteral("select P.SubId, K.KCQtyUnit,"
                        " sum(case when K.KCQty>0 or K.KCKGQty>0 then 1 else 0 end), sum(K.KCQty), sum(K.KCKGQty)"
                        " from CK_BanCP_KC K inner join CK_BanCP_CR P on P.CRID=K.CRID and P.CRType=:pa"
                        " where P.SubId in (%1) group by P.SubId, K.KCQtyUnit")
             .arg(scope),
         true);
    return s;
}

struct LineLosses {
    Loss tp, jy, line;
};

LineLosses lossesOf(const QString& subId, const Steps& s)
{
    const Step tp = s.tp.value(subId), hc = s.hc.value(subId), rk = s.rk.value(subId);
    LineLosses l;
    const auto hcUnit = hc.unit();
    std::optional<double> returned;
    if (hc.any && hcUnit && tp.unit() && hcUnit->compare(*tp.unit(), Qt::CaseInsensitive) == 0)
        returned = hc.qty.constBegin().value();
    l.tp = lossOf(tp, returned);
    l.jy = lossOf(hc, hcUnit ? putAwayIn(*hcUnit, rk) : std::nullopt);
    l.line = lossOf(tp, tp.unit() ? putAwayIn(*tp.unit(), rk) : std::nullopt);
    return l;
}

std::optional<db::RowSet> progressList(db::Connection& conn, const db::ProcArgs& a)
{
    const db::Params range{{QStringLiteral("begdate"), a.text(0, QStringLiteral("begdate"))},
                           {QStringLiteral("enddate"), a.text(1, QStringLiteral("enddate"))}};
    const db::RowSet lines = conn.select(
        QStringLiteral("select %1, (select max(C.JHSL) from JYOrderCon_Main C where C.ConNo=A.ConNo) as con_jhsl")
                .arg(QString::fromUtf8(kLineColumns))
            + QString::fromUtf8(kLineFrom) + QStringLiteral(" where A.OrdDate>=:begdate and A.OrdDate<:enddate")
            + a.text(2, QStringLiteral("WSql")) + QStringLiteral(" order by A.OrdDate, B.OrderNo, B.XHNo, B.SubId"),
        range);

    // The order and contract figures need every line of the listed orders' contracts, listed or not.
    QSet<QString> orders, contracts;
    const int cMain = lines.indexOf(u"MainId"), cCon = lines.indexOf(u"ConNo"), cSub = lines.indexOf(u"SubId");
    for (int r = 0; r < lines.rowCount(); ++r) {
        orders << lines.text(r, cMain).trimmed();
        if (!lines.text(r, cCon).trimmed().isEmpty())
            contracts << lines.text(r, cCon).trimmed();
    }
    const db::RowSet scopeLines = conn.select(
        QStringLiteral("select B.SubId, B.MainId, A.ConNo") + QString::fromUtf8(kLineFrom)
        + QStringLiteral(" where A.MainId in (%1) or A.ConNo in (%2)").arg(inList(orders), inList(contracts)));
    QSet<QString> scope;
    QHash<QString, LossSum> byOrder, byContract;
    for (int r = 0; r < scopeLines.rowCount(); ++r)
        scope << scopeLines.text(r, 0).trimmed();
    const Steps steps = readSteps(conn, inList(scope));
    for (int r = 0; r < scopeLines.rowCount(); ++r) {
        const Loss line = lossesOf(scopeLines.text(r, 0).trimmed(), steps).line;
        byOrder[scopeLines.text(r, 1).trimmed()].add(line);
        const QString con = scopeLines.text(r, 2).trimmed();
        if (!con.isEmpty())
            byContract[con].add(line);
    }

    db::RowSet out;
    for (int c = 0; c < lines.fieldCount(); ++c)
        out.addField(lines.field(c));
    const auto addText = [&out](const char* name) { out.addField({QString::fromLatin1(name), db::FieldType::Text, 20}); };
    const auto addNumber = [&out](const char* name) { out.addField({QString::fromLatin1(name), db::FieldType::Float, 0}); };
    for (const char* n : {"TP_RollNum", "TP_Qty"})
        addNumber(n);
    addText("TP_unit");
    for (const char* n : {"HC_RollNum", "HC_Qty"})
        addNumber(n);
    addText("HC_unit");
    for (const char* n : {"TP_SH", "TP_SL", "RK_RollNum", "RK_Qty", "RK_KGQty", "JY_SH", "JY_SL", "CK_RollNum",
                          "CK_Qty", "CK_kgQty"})
        addNumber(n);
    addText("CK_Unit");
    for (const char* n : {"KC_RollNum", "KC_Qty", "KC_kgQty", "SH", "SL", "Z_SH", "Z_SL", "H_SH", "H_SL"})
        addNumber(n);

    const auto unitText = [](const Step& s) { return s.unit() ? QVariant(*s.unit()) : QVariant(); };
    out.reserveRows(lines.rowCount());
    for (int r = 0; r < lines.rowCount(); ++r) {
        const QString sub = lines.text(r, cSub).trimmed();
        const Step tp = steps.tp.value(sub), hc = steps.hc.value(sub), rk = steps.rk.value(sub),
                   ck = steps.ck.value(sub), kc = steps.kc.value(sub);
        // The cloth's unit: that of its put-aways, else of its dispatches.
        const Step& cloth = rk.any ? rk : ck;
        const bool oneClothUnit = cloth.unit().has_value();
        const auto clothQty = [&](const Step& s) -> QVariant {
            if (!s.any)
                return 0.0;
            if (!oneClothUnit || !s.unit() || s.unit()->compare(*cloth.unit(), Qt::CaseInsensitive) != 0)
                return {};
            return s.qty.constBegin().value();
        };
        const LineLosses l = lossesOf(sub, steps);
        const LossSum& z = byOrder[lines.text(r, cMain).trimmed()];
        const LossSum* h = nullptr;
        if (!lines.text(r, cCon).trimmed().isEmpty())
            h = &byContract[lines.text(r, cCon).trimmed()];

        out.beginRow();
        for (int c = 0; c < lines.fieldCount(); ++c)
            out.putCopy(lines, r, c);
        const QVariantList values{
            tp.pieces, tp.any ? tp.quantity() : QVariant(0.0), unitText(tp),
            hc.pieces, hc.any ? hc.quantity() : QVariant(0.0), unitText(hc),
            l.tp.sh, l.tp.sl,
            rk.pieces, clothQty(rk), rk.kg,
            l.jy.sh, l.jy.sl,
            ck.pieces, clothQty(ck), ck.kg, oneClothUnit ? QVariant(*cloth.unit()) : QVariant(),
            kc.pieces, clothQty(kc), kc.kg,
            l.line.sh, l.line.sl,
            z.loss(), z.ratio(),
            h ? h->loss() : QVariant(), h ? h->ratio() : QVariant()};
        for (const QVariant& v : values)
            out.putVariant(v);
    }
    return out;
}

std::optional<db::RowSet> progressDetail(db::Connection& conn, const db::ProcArgs& a)
{
    const QString orderNo = a.text(0, QStringLiteral("keyNo")).trimmed();
    const QString flag = a.text(1, QStringLiteral("flag")).trimmed();
    const db::Params key{{QStringLiteral("k"), orderNo}};
    // Greige bought for the order: its number as the purchase contract's number or order number.
    const QString bought = QStringLiteral(
        " from Contract_Main M inner join Contract_Sub S on S.MainId=M.MainId"
        " where (M.ConNo=:k or M.OrderNo=:k)");
    if (flag == u"0")
        return conn.select(QStringLiteral("select %1").arg(QString::fromUtf8(kLineColumns))
                               + QString::fromUtf8(kLineFrom)
                               + QStringLiteral(" where B.OrderNo=:k order by B.XHNo, B.SubId"),
                           key);
    if (flag == u"1")
        return conn.select(
            QStringLiteral("select M.QDTime, M.FactoryNoName, S.Qty1, S.C_Qty,"
                           " isnull((select sum(X.Qty1) from Contract_Sub_Mx X where X.SubId=S.SubId),0) as DHPS,"
                           " isnull((select sum(X.MxQty) from Contract_Sub_Mx X where X.SubId=S.SubId),0) as DHQty")
                + bought + QStringLiteral(" order by M.QDTime, S.SubId"),
            key);
    if (flag == u"2")
        return conn.select(QStringLiteral("select X.ComeDate as comedate, X.RKPlace, X.Qty1, X.MxQty as MXQty")
                               + bought.left(bought.indexOf(QStringLiteral(" where")))
                               + QStringLiteral(" inner join Contract_Sub_Mx X on X.SubId=S.SubId")
                               + bought.mid(bought.indexOf(QStringLiteral(" where")))
                               + QStringLiteral(" order by X.ComeDate, X.MxId"),
                           key);
    if (flag == u"3")
        return conn.select(
            QStringLiteral("select L.FirstName, sum(L.TPPS) as TPPS, sum(L.TPQty) as TPQty, sum(L.HCPS) as HCps,"
                           " sum(L.HCQty) as HCQty from Contract_Cloth_LL L inner join JYOrder_Sub B"
                           " on B.SubId=L.OrdSubId where B.OrderNo=:k group by L.FirstName order by L.FirstName"),
            key);
    throw db::DbError(QStringLiteral("P_View_Order_JD10: no result for flag '%1'").arg(flag));
}

}  // namespace

void registerOrderProgress()
{
    db::registerProcedure(QStringLiteral("P_View_order_Jd"), progressList);
    db::registerProcedure(QStringLiteral("P_View_Order_JD10"), progressDetail);
}

}  // namespace database::procedures
