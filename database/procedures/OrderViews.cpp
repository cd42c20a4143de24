// The production order views the order screens read.
//
// P_View_OrderSub begdate, enddate, wsql -> one row per line of the production orders whose
// OrdDate lies in [begdate, enddate) and which meet wsql (conditions beginning with " and ",
// built from fixed texts and quoted literals), with the head's columns (A) and the line's
// (B), for the sample sheets.
//
// F_Get_Order_MFKZ(key, 'MF' | 'KZ') -> the width in cm or the weight in g/m2 as a number
// (the leading number of the order's text, so "150CM" gives 150). The key is a production
// order's MainId or, for greige bought for one, the purchase contract head's, whose first
// line holds the width and weight. NULL when the key is neither.
#include "platform/data/Query.h"
#include "platform/data/Registry.h"

namespace database::procedures {

namespace {

const char* const kOrderLineSql =
    "select A.*, B.SubId, B.XHNo, B.PRTKuanNO, B.PRTCode, B.PRTColor, B.PRTHX, B.PRTOrderQty, B.OrderUnit,"
    " B.PRTPrice, B.PriceUnit, B.SOrddefstr1, B.SOrddefstr2, B.SOrddefstr4, B.SOrdDefNote1"
    " from JYOrder_Main A inner join JYOrder_Sub B on B.MainId=A.MainId"
    " where A.OrdDate>=:begdate and A.OrdDate<:enddate";

const char* const kWidthWeightSql =
    "select case upper(?2) when 'MF' then W.MF when 'KZ' then W.KZ end from ("
    " select cast(MPRTMF as real) as MF, cast(MPRTKZ as real) as KZ, 0 as K, '' as S from JYOrder_Main"
    " where MainId=?1"
    " union all select MFQty, KZQty, 1, SubId from Contract_Sub where MainId=?1) W"
    " order by W.K, W.S limit 1";

db::RowSet view(db::Connection& conn, const char* sql, const db::ProcArgs& a, const QString& wsqlName,
                const char* order)
{
    const QString text = QString::fromUtf8(sql) + a.text(2, wsqlName) + QString::fromUtf8(order);
    return conn.select(text, {{QStringLiteral("begdate"), a.text(0, QStringLiteral("begdate"))},
                              {QStringLiteral("enddate"), a.text(1, QStringLiteral("enddate"))}});
}

}  // namespace

void registerOrderViews()
{
    db::registerProcedure(QStringLiteral("P_View_OrderSub"), [](db::Connection& conn, const db::ProcArgs& a) {
        return std::optional<db::RowSet>(
            view(conn, kOrderLineSql, a, QStringLiteral("wsql"), " order by A.OrdDate, A.OrderNo, B.XHNo, B.SubId"));
    });
    db::registerQueryFunction(QStringLiteral("F_Get_Order_MFKZ"), 2, QString::fromUtf8(kWidthWeightSql));
}

}  // namespace database::procedures
