/*
 * Reads one inspection batch by its key, tells whether rolls point at it, and holds the query for
 * its label.
 */
#include "module/common/InspectionBatches.h"

#include "platform/data/RowSet.h"

// Left joins keep the batch's row when its order head or line is gone, with nulls in their
// columns. min(MainId) settles on one contract where several carry the same number.
const QString kBatchLabelSql = QStringLiteral(
    "select A.*, M.OrderNo as OrderNoM, M.OrderNo, M.conNO, M.CustomerNoName, M.OrdPerson1, M.MPRTCodeName,"
    " M.MPrtkuanNO, M.MPRTBZNote, M.MPRTKaiJian, M.MPRTYaoFeng, M.MPRTTangJin, M.MPRTJiBenNote, M.MPRTTeBieNote,"
    " S.prtkuanNo, S.PRTColor, S.PRTHX, S.SOrddefstr1, S.SOrddefstr4,"
    " (select C.KHConNo from JYOrderCon_Main C where C.MainId=(select min(C2.MainId) from JYOrderCon_Main C2"
    " where C2.ConNo=M.ConNo)) as khConNo"
    " from JYOrder_Sub_AnPai A left join JYOrder_Main M on M.MainId=A.MainId"
    " left join JYOrder_Sub S on S.SubId=A.SubId where A.APId=:APId");

std::optional<InspectionBatch> ReadInspectionBatch(db::Connection& conn, const QString& apId)
{
    const db::RowSet rs = conn.select(
        QStringLiteral("select APId, MainId, SubId, LLID, AOrddefstr1, GangNo, AOrddefstr4, AOrddefstr6, AOrddefstr2,"
                       " AOrddefstr3, AOrdQty2, AOrdQty1, AOrdFlag1 from JYOrder_Sub_AnPai where APId=:id"),
        {{"id", apId.trimmed()}});
    if (rs.rowCount() == 0)
        return std::nullopt;
    InspectionBatch b;
    // This order must match the first ten columns of the select. Columns 10 to 12 are read by
    // number below, so a column inserted earlier shifts both.
    QString* texts[] = {&b.apId, &b.mainId, &b.subId, &b.llid, &b.ownVat, &b.worksVat, &b.works, &b.mill, &b.unit,
                        &b.lengthUnit};
    for (int i = 0; i < 10; ++i)
        *texts[i] = rs.text(0, i).trimmed();
    b.pieces = rs.isNull(0, 10) ? 0 : rs.toFloat(0, 10);
    b.qty = rs.isNull(0, 11) ? 0 : rs.toFloat(0, 11);
    // Only a stored 1 marks a repair; null and other numbers mean no.
    b.repair = !rs.isNull(0, 12) && rs.toInt(0, 12) == 1;
    return b;
}

bool BatchHasRolls(db::Connection& conn, const QString& apId)
{
    return conn.select(QStringLiteral("select top 1 MJID from WFB_MJJY where APId=:id"), {{"id", apId.trimmed()}})
               .rowCount()
        > 0;
}
