/*
 * Builds the label for one roll and prints it. prepareRollLabel reads the row, draws the QR
 * bitmap, loads the template and hands both to the report, stopping at the first failure with a
 * message in LabelOutcome. PrintRollLabel shows that message or sends the filled report to the
 * printer. The report takes the bitmap by path, so the image has to be drawn before printing.
 */
#include "module/inspection/RollLabel.h"

#include "module/warehouse/RollLabelQuery.h"
#include "platform/devices/QrImage.h"
#include "platform/ui/Dialogs.h"

namespace rolls {

namespace {

// The label row: a few named columns first, then every column of the order line and of
// the roll (where names repeat, the first is the one read by that name).
const QString kLabelSql = QStringLiteral(
    "select A.MJTypeOther as QtyUnit, C.OrderNo as orderNo, C.ConNo as conNo, D.RCgangNO as GangNo,"
    " isnull((select Z.Note from KH_Zdy Z where Z.ZDYNo=(select min(Y.ZDYNo) from KH_Zdy Y"
    "   where Y.Type='OrdColor' and Y.ZDYName=B.PRTColor)),'') as PRTColorEng,"
    " C.LBName, C.NLBName,"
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
    " left join CK_SXPB_CR D on D.SPID=A.APId"
    " where A.MJID=:MJID");

}  // namespace

// The inner joins drop the roll when its order head or line is missing, while the left join leaves
// GangNo NULL without a vat card. MQty comes from weight, grammage and width: 25, 200 and 150 give
// 25*1000/200/1.5 = 83.33, and a zero or NULL factor gives 0.
db::RowSet rollLabelRow(db::Connection& conn, const QString& mjid)
{
    db::RowSet rows = conn.select(kLabelSql, {{QStringLiteral("MJID"), mjid.trimmed()}});
    warehouse::CutLabelMetres(rows);
    return rows;
}

QString rollLabelTemplate(const QString& lbName)
{
    const QString name = lbName.trimmed();
    return report::templatePath(name.isEmpty() ? kGeneralRollLabel : name);
}

LabelOutcome prepareRollLabel(db::Connection& conn, const QString& mjid, report::Report& report)
{
    // ok starts as false, so each early return below reports a failure without setting it.
    LabelOutcome out;
    out.title = ui::kTitleHint;
    db::RowSet row = rollLabelRow(conn, mjid);
    if (row.rowCount() == 0) {
        out.message = QStringLiteral("没有找到卷条码:") + mjid.trimmed();
        return out;
    }
    const int mjidCol = row.indexOf(u"MJID");
    const int lbCol = row.indexOf(u"LBName");
    // Drawn from the MJID stored in the row, not from the caller's argument.
    if (!devices::QrImage(row.value(0, mjidCol).toString().trimmed())) {
        out.message = devices::kQrFailedText;
        out.title = ui::kTitleInfo;
        out.errorIcon = true;
        return out;
    }
    // Copied out of the row now, because the row is moved into the report further down.
    const QString lbName = row.value(0, lbCol).toString().trimmed();
    const QString path = rollLabelTemplate(lbName);
    const bool plain = report::isPlainTemplateName(lbName);
    // The name check comes first and short-circuits, so a label name that is not a plain file name
    // never reaches load.
    if (!plain || !report.load(path)) {
        // The message names the file that was looked for, the general label included.
        out.message = report::missingTemplateText(plain ? path : report::reportFolder() + lbName);
        return out;
    }
    report.setVariable(kQrVariable, devices::qrBitmapPath());
    report.setDataSet(kLabelDataSet, std::move(row));
    out.ok = true;
    return out;
}

bool PrintRollLabel(db::Connection& conn, const QString& mjid, const QString& copies)
{
    report::Report r;
    const LabelOutcome prepared = prepareRollLabel(conn, mjid, r);
    if (!prepared.ok) {
        ui::showMessage(prepared.message, prepared.title,
                        prepared.errorIcon ? ui::MsgIcon::Error : ui::MsgIcon::None);
        return false;
    }
    // Copies are set only on a prepared report; the text is turned into a number by
    // copiesFromText.
    r.setCopies(report::copiesFromText(copies));
    if (!r.print()) {
        // The roll stays saved; the inspector must know that no label came out.
        ui::showMessage(QStringLiteral("卷标签打印失败！"));
        return false;
    }
    return true;
}

}  // namespace rolls
