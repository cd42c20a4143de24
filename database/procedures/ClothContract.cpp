// ClothContract_QryList MainId, WSql -> one row per contract line (Contract_Sub) with the
// columns of its head (Contract_Main, aliased OM), and:
//   ConNoM       the contract number (filter column of the lists)
//   C_CodeNameM  the product name (filter column)
//   Money        the line amount: C_Qty × Price
//   DHQty        pieces arrived (sum of Contract_Sub_Mx.Qty1), 0 without arrivals
//   MXQty        quantity arrived (sum of Contract_Sub_Mx.MxQty), 0 without arrivals
// A non-empty MainId keeps the lines of that head. WSql is a condition beginning with
// " and " that the screens build from fixed texts and quoted literals; " and 1<>1 " gives the
// empty row structure.
//
// ClothContractSX_QryList MainId, WSql -> the same for yarn contracts: one row per line
// (ContractSX_Sub) with its head (ContractSX_Main, aliased OM), ConNoM, C_CodeNameM and
// Money as above.
#include "platform/data/Query.h"
#include "platform/data/Registry.h"

namespace database::procedures {

namespace {

const char* const kListSql =
    "select OM.MainId, OM.HTType, OM.ConNo, OM.OrderNo, OM.QDTime, OM.DeliveryDate, OM.CompanyName, OM.QDPalce,"
    " OM.JHPlace, OM.ConTK1, OM.ConTk2, OM.ConTK3, OM.ConTK4, OM.ConTK5, OM.ConTk6, OM.ConTk7, OM.FactoryNoName,"
    " OM.Filler, OM.FillTime, OM.Editer, OM.EditTime,"
    " CS.SubId, CS.C_Code, CS.C_CodeName, CS.C_Spec, CS.C_Color, CS.MFQty, CS.KZQty, CS.Qty1, CS.Qty2, CS.C_Qty,"
    " CS.C_Unit, CS.MQty, CS.MainUnit, CS.Price, CS.PriceUnit, CS.JGMoney, CS.Sdefstr1, CS.Sdefstr2, CS.Sdefstr3,"
    " CS.Sdefstr4, CS.Sdefstr6, CS.C_Note, CS.C_status,"
    " OM.ConNo as ConNoM, CS.C_CodeName as C_CodeNameM, CS.C_Qty*CS.Price as Money,"
    " isnull((select sum(M.Qty1) from Contract_Sub_Mx M where M.SubId=CS.SubId),0) as DHQty,"
    " isnull((select sum(M.MxQty) from Contract_Sub_Mx M where M.SubId=CS.SubId),0) as MXQty"
    " from Contract_Main OM inner join Contract_Sub CS on CS.MainId=OM.MainId where 1=1";

const char* const kYarnListSql =
    "select OM.MainId, OM.ConNo, OM.QDTime, OM.DeliveryDate, OM.CompanyName, OM.QDPalce, OM.JHPlace, OM.ConTK1,"
    " OM.ConTK2, OM.ConTK3, OM.ConTK4, OM.ConTK5, OM.ConTK6, OM.FactoryNoName, OM.Filler, OM.FillTime, OM.Editer,"
    " OM.EditTime, CS.SubId, CS.C_Code, CS.C_CodeName, CS.C_Spec, CS.Price, CS.PriceUnit, CS.Qty1, CS.C_Qty, CS.C_Unit,"
    " CS.C_Note, CS.MFQty, CS.KZQty,"
    " OM.ConNo as ConNoM, CS.C_CodeName as C_CodeNameM, CS.C_Qty*CS.Price as Money"
    " from ContractSX_Main OM inner join ContractSX_Sub CS on CS.MainId=OM.MainId where 1=1";

db::Procedure listProcedure(const char* sqlText)
{
    return [sqlText](db::Connection& conn, const db::ProcArgs& a) {
        const QString mainId = a.text(0, QStringLiteral("MainId")).trimmed();
        QString sql = QString::fromUtf8(sqlText);
        db::Params params;
        if (!mainId.isEmpty()) {
            sql += QStringLiteral(" and OM.MainId=:MainId");
            params.append({QStringLiteral("MainId"), mainId});
        }
        sql += a.text(1, QStringLiteral("WSql"));
        sql += QStringLiteral(" order by OM.MainId, CS.SubId");
        return std::optional<db::RowSet>(conn.select(sql, params));
    };
}

}  // namespace

void registerClothContracts()
{
    db::registerProcedure(QStringLiteral("ClothContract_QryList"), listProcedure(kListSql));
    db::registerProcedure(QStringLiteral("ClothContractSX_QryList"), listProcedure(kYarnListSql));
}

}  // namespace database::procedures
