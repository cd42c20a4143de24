// P_JYOrder_HZFX begdate, enddate, PState, FFsql: statistics of the rolls inspected (their
// FillTime) from begdate up to, not including, enddate (texts "yyyy-MM-dd").
//   PState 1 / 4: one row per order, colour and length unit; 2 / 5: one row per order,
//   colour, own vat number (gangno) and length unit. 1 and 2 sum the defects' quantities in CDQty, 4 and 5 count them.
// Columns: OrderNo, gangno, MPRTCodeName, MPRTMF, PRTColor, MPRTKZ, GangQty (vats), JQty
// (rolls), MJLen, ZPPS/ZPQty, CPPS/CPQty, LYPS/LYQty (rolls and length per grade "正品",
// "次品", "多拼"), CDUnit (length unit), MJMaoZ (kilograms), CDQty; then one column per
// defect name met in the period, named by it, with that defect's figure as CDQty has it.
// FFsql is empty or " where C.OrderNo like '<pattern>'" (quotes doubled), the one condition
// the screens pass; the pattern is bound as a parameter and any other text is refused.
#include "database/procedures/Procedures.h"
#include "platform/data/Connection.h"
#include "platform/data/Registry.h"

#include <QRegularExpression>

namespace database::procedures {

namespace {

// Defect names beyond this many are left out of the extra columns.
constexpr int kMaxDefectColumns = 20;

QString quotedName(const QString& name)
{
    QString n = name;
    return QLatin1Char('"') + n.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

std::optional<db::RowSet> inspectionAnalysis(db::Connection& conn, const db::ProcArgs& a)
{
    db::Params p{{QStringLiteral("beg"), a.text(0, QStringLiteral("begdate")).trimmed()},
                 {QStringLiteral("end"), a.text(1, QStringLiteral("enddate")).trimmed()},
                 {QStringLiteral("g1"), QStringLiteral("正品")},
                 {QStringLiteral("g2"), QStringLiteral("次品")},
                 {QStringLiteral("g3"), QStringLiteral("多拼")}};
    const int state = a.value(2, QStringLiteral("PState")).toInt();
    const bool byVat = state == 2 || state == 5;
    const bool counting = state == 4 || state == 5;

    QString where = QStringLiteral(" where R.FillTime>=:beg and R.FillTime<:end");
    const QString ff = a.text(3, QStringLiteral("FFsql")).trimmed();
    if (!ff.isEmpty()) {
        p.append({QStringLiteral("ff"),
                  orderNumberPattern(ff, QStringLiteral("where C.OrderNo"), QStringLiteral("P_JYOrder_HZFX"))});
        // The order search looks at every date.
        where = QStringLiteral(" where C.OrderNo like :ff");
    }
    const QString rolls = QStringLiteral(" from WFB_MJJY R inner join JYOrder_Main C on C.MainId=R.MainId"
                                         " left join JYOrder_Sub S on S.SubId=R.SubId")
                          + where;

    const db::RowSet names = conn.select(
        QStringLiteral("select distinct D.CDName from WFB_MJJY_CD D where D.MJID in (select R.MJID") + rolls
            + QStringLiteral(") and coalesce(D.CDName,'')<>'' order by D.CDName"),
        p);
    QString perRollExtra;
    QString extraColumns;
    for (int i = 0; i < names.rowCount() && i < kMaxDefectColumns; ++i) {
        const QString param = QStringLiteral("d%1").arg(i);
        p.append({param, names.text(i, 0)});
        perRollExtra += QStringLiteral(", sum(case when CDName=:%1 then %2 else 0.0 end) as x%3")
                            .arg(param, counting ? QStringLiteral("1") : QStringLiteral("coalesce(CDQty,0.0)"))
                            .arg(i);
        extraColumns += QStringLiteral(", sum(coalesce(D.x%1,0.0)) as ").arg(i) + quotedName(names.text(i, 0).trimmed());
    }

    const QString vat = byVat ? QStringLiteral("R.MJStr4") : QStringLiteral("''");
    // Metres and yards of one line stay on rows of their own.
    const QString keys = QStringLiteral("C.OrderNo, C.MPRTCodeName, C.MPRTMF, S.PRTColor, C.MPRTKZ")
                         + (byVat ? QStringLiteral(", R.MJStr4") : QString()) + QStringLiteral(", R.MJTypeOther");
    const QString sql =
        QStringLiteral("select C.OrderNo, ") + vat
        + QStringLiteral(" as gangno, C.MPRTCodeName, C.MPRTMF, S.PRTColor, C.MPRTKZ,"
                         " count(distinct R.MJStr4) as GangQty, count(*) as JQty, sum(coalesce(R.MJLen,0.0)) as MJLen,"
                         " sum(case when R.MJType=:g1 then 1 else 0 end) as ZPPS,"
                         " sum(case when R.MJType=:g1 then coalesce(R.MJLen,0.0) else 0.0 end) as ZPQty,"
                         " sum(case when R.MJType=:g2 then 1 else 0 end) as CPPS,"
                         " sum(case when R.MJType=:g2 then coalesce(R.MJLen,0.0) else 0.0 end) as CPQty,"
                         " sum(case when R.MJType=:g3 then 1 else 0 end) as LYPS,"
                         " sum(case when R.MJType=:g3 then coalesce(R.MJLen,0.0) else 0.0 end) as LYQty,"
                         " max(R.MJTypeOther) as CDUnit, sum(coalesce(R.MJMaoZ,0.0)) as MJMaoZ,"
                         " sum(coalesce(D.N,0.0)) as CDQty")
        + extraColumns + QStringLiteral(" from WFB_MJJY R inner join JYOrder_Main C on C.MainId=R.MainId"
                                        " left join JYOrder_Sub S on S.SubId=R.SubId"
                                        " left join (select MJID, ")
        + (counting ? QStringLiteral("count(*)") : QStringLiteral("sum(coalesce(CDQty,0.0))"))
        + QStringLiteral(" as N") + perRollExtra
        // Only the defects of the rolls listed: the whole defect table grows with every roll stored.
        + QStringLiteral(" from WFB_MJJY_CD where MJID in (select R.MJID") + rolls
        + QStringLiteral(") group by MJID) D on D.MJID=R.MJID") + where
        + QStringLiteral(" group by ") + keys + QStringLiteral(" order by ") + keys;
    return conn.select(sql, p);
}

}  // namespace

void registerInspectionAnalysis()
{
    db::registerProcedure(QStringLiteral("P_JYOrder_HZFX"), inspectionAnalysis);
}

}  // namespace database::procedures
