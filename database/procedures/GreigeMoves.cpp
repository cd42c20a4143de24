// P_HJG_View begdate, enddate, PState, ConNo -> the issue ledger rows (Contract_Cloth_LL),
// issue rows and outside-processing targets alike, with their stock record, order line and
// contract:
//   PState 1: the rows made by an issue or move dated in [begdate, enddate)
//   PState 2: the rows whose contract number is like ConNo (a pattern escaped with \)
//   APFlag    1 when an inspection batch is registered on the row, else 0
//   KCPS      pieces issued less pieces returned (TPPS - HCPS)
//   KCQty     expected output less quantity returned (BCPQty - HCQty)
//   ConNo     the greige contract's number; for woven greige the yarn contract's
//   khconNO   the customer's PO number of the production order
#include "platform/data/Query.h"
#include "platform/data/Registry.h"

namespace database::procedures {

namespace {

const char* const kLedgerSql =
    "select * from (select L.LLID, L.DHID, D.DHUnit, L.OrdSubId, D.MainId, D.SubId, L.SXMainID as SXMainId,"
    " L.SXDHID, L.LLIdx, L.DHIDHelp,"
    " case when exists(select 1 from JYOrder_Sub_AnPai P where P.LLID=L.LLID) then 1 else 0 end as APFlag,"
    " O.OrderNo, S.PRTColor,"
    " isnull(CM.ConNo, (select min(X.ConNo) from ContractSX_Main X where X.MainId=D.SXMainId)) as ConNo,"
    " O.KHConNo as khconNO, D.PBName as C_CodeName, CM.FactoryNoName, L.FirstName, D.PBSpec as C_Spec,"
    " D.PBMF as MFQty, D.PBKZ as KZQty, L.TPUnit, L.TPPS, L.TPQty, L.TPMQty, L.BCPQty, L.HCPS, L.HCQty,"
    " L.TPPS-L.HCPS as KCPS, L.BCPQty-L.HCQty as KCQty, L.JXJGFlag"
    " from Contract_Cloth_LL L inner join Contract_Cloth_DH D on D.DHId=L.DHID"
    " left join JYOrder_Sub S on S.SubId=L.OrdSubId left join JYOrder_Main O on O.MainId=S.MainId"
    " left join Contract_Main CM on CM.MainId=D.MainId where ";

// The movements a ledger row stands for: the issue rows of its record and order line, or
// for a target the moves from its source to its processor.
const char* const kDatedSql =
    "exists(select 1 from Contract_Cloth_LLMx M where ((isnull(L.DHIDHelp,'')='' and M.DHId=L.DHID"
    " and M.OrdSubId=L.OrdSubId) or (M.DHId=L.DHIDHelp and M.ToName=L.FirstName))"
    " and M.TPDate>=:BegDate and M.TPDate<:EndDate)) Q";

}  // namespace

void registerGreigeMoves()
{
    db::registerProcedure(QStringLiteral("P_HJG_View"), [](db::Connection& conn, const db::ProcArgs& a) {
        const int state = a.value(2, QStringLiteral("PState")).toInt();
        QString sql = QString::fromUtf8(kLedgerSql);
        db::Params params;
        if (state == 2) {
            sql += QStringLiteral("1=1) Q where Q.ConNo like :ConNo") + db::likeEscape();
            params.append({QStringLiteral("ConNo"), a.text(3, QStringLiteral("ConNo"))});
        } else {
            sql += QString::fromUtf8(kDatedSql);
            params.append({QStringLiteral("BegDate"), a.text(0, QStringLiteral("begdate"))});
            params.append({QStringLiteral("EndDate"), a.text(1, QStringLiteral("enddate"))});
        }
        // Newest orders first, each order's rows by step.
        return std::optional<db::RowSet>(
            conn.select(sql + QStringLiteral(" order by Q.OrderNo desc, Q.LLIdx, Q.LLID"), params));
    });
}

}  // namespace database::procedures
