#include "module/warehouse/RollLabelQuery.h"

#include "platform/devices/QrImage.h"
#include "platform/report/Report.h"
#include "platform/ui/Dialogs.h"

#include <cmath>

namespace warehouse {

namespace {

// Named columns first, then every column of the order line and of the roll (where names
// repeat, the first is the one read by that name). The batch is joined by the roll's
// APId; a roll without one keeps its row. GangNo is the dye works' vat number, as on the
// label the station prints: the templates caption it so, and the roll's own vat number
// is its MJStr4.
const QString kLabelSql = QStringLiteral(
    "select A.MJTypeOther as QtyUnit, C.OrderNo as orderNo, C.ConNo as conNo, C.LBName%1,"
    " isnull(P.GangNo,'') as GangNo,"
    " isnull((select Z.Note from KH_Zdy Z where Z.ZDYNo=(select min(Y.ZDYNo) from KH_Zdy Y"
    "   where Y.Type='OrdColor' and Y.ZDYName=B.PRTColor)),'') as PRTColorEng,"
    " (select K.KHConNo from JYOrderCon_Main K where K.MainId=(select min(J.MainId) from JYOrderCon_Main J"
    "   where J.ConNo=C.ConNo)) as khConNo,"
    " isnull((select Z.Note from KH_Zdy Z where Z.ZDYNo=(select min(Y.ZDYNo) from KH_Zdy Y"
    "   where Y.Type='PRTCodeName' and Y.ZDYName=C.MPRTCodeName)),C.MPRTCodeName) as MPRTCodeNameEng,"
    " C.MPRTCF, C.MPRTMF, C.MPRTKZ, C.MPRTCodeName, C.MPRTSpec, C.MPRTKuanNO, B.SOrddefstr4,"
    " B.*, A.*,"
    " case when A.MJSJKZ*A.MJFK<>0 then A.MJQty4*1000/A.MJSJKZ/(A.MJFK/100.0) else 0 end as MQty"
    " from WFB_MJJY A"
    " inner join JYOrder_Main C on C.MainId=A.MainId"
    " inner join JYOrder_Sub B on B.SubId=A.SubId"
    " left join JYOrder_Sub_AnPai P on P.APID=A.APId"
    " where A.MJID=:MJID");

}  // namespace

db::RowSet RollLabelQuery(db::Connection& conn, const QString& mjid, bool withBaleLabel)
{
    db::RowSet rows = conn.select(kLabelSql.arg(withBaleLabel ? QStringLiteral(", C.NLBName as NlbName") : QString()),
                                  {{QStringLiteral("MJID"), mjid.trimmed()}});
    CutLabelMetres(rows);
    return rows;
}

void CutLabelMetres(db::RowSet& rows)
{
    const int col = rows.indexOf(u"MQty");
    if (col < 0)
        return;
    for (int r = 0; r < rows.rowCount(); ++r)
        if (!rows.isNull(r, col)) {
            const double v = rows.toFloat(r, col);
            rows.setValue(r, col, qint64(std::trunc(v + (v < 0 ? -1e-9 : 1e-9))));
        }
}

bool PrintRollLabel(db::Connection& conn, const QString& mjid, LabelOutput output, int copies)
{
    db::RowSet row = RollLabelQuery(conn, mjid, false);
    const bool found = row.rowCount() > 0;
    const QString code = found ? row.text(0, row.indexOf(u"MJID")).trimmed() : QString();
    if (!devices::QrImage(code)) {
        ui::showMessage(devices::kQrFailedText, ui::kTitleInfo, ui::MsgIcon::Error);
        return false;
    }
    const QString lbName = found ? row.text(0, row.indexOf(u"LBName")).trimmed() : QString();
    const QString name = lbName.isEmpty() ? kGeneralRollLabel : lbName;
    const QString path = report::templatePath(name);
    report::Report r;
    const bool plain = report::isPlainTemplateName(name);
    if (!plain || !r.load(path)) {
        // The message names the file looked for, the general label included.
        ui::showMessage(r.errorText().isEmpty() || !plain ? report::missingTemplateText(path) : r.errorText(),
                        ui::kTitleHint);
        return false;
    }
    r.setVariable(QStringLiteral("QRBARCODE"), devices::qrBitmapPath());
    r.setDataSet(QStringLiteral("RMDB_Main"), std::move(row));
    if (output == LabelOutput::Preview) {
        r.preview();
        return true;
    }
    r.setCopies(copies);
    return r.print();
}

}  // namespace warehouse
