// The roll list's printing: roll labels of the ticked rolls (each marked as printed again),
// the label of the current row's bale, and the packing list of ticked rolls of one order.
#include "module/host/U_DataLink.h"
#include "module/inspection/RollLabel.h"
#include "module/inspection/U_JYOrderCDOne.h"
#include "module/warehouse/MovementList.h"
#include "module/warehouse/PutAwayLabels.h"
#include "platform/devices/QrImage.h"
#include "platform/report/Report.h"
#include "platform/ui/Dialogs.h"

void TfrmJYOrderCDOne::TBPrtMJClick()
{
    if (!HasRows())
        return;
    const QList<int> ticked = TickedOrTold();
    db::Connection& c = ADOQueryMain.connection();
    for (int r : ticked) {
        const QString mjid = RowText(r, "MJID");
        // The first failure stops the walk; the rolls printed before it stay printed.
        if (!rolls::PrintRollLabel(c, mjid, QStringLiteral("1")))
            return;
        // Marked once its label went out, so the mark never claims a label that was not printed.
        c.execute(QStringLiteral("update WFB_MJJY set PrtAgnFlag=1, PrtAgnDate=getdate(), PrtAgnPerson=:p"
                                 " where MJID=:MJID"),
                  {{QStringLiteral("p"), DName.trimmed()}, {QStringLiteral("MJID"), mjid}});
    }
}

void TfrmJYOrderCDOne::TBPrtBaoClick()
{
    ShowFloating(Panel6, true);
}

void TfrmJYOrderCDOne::BtnBaoPrintClick()
{
    if (!HasRows() || CDS_Main.recNo() < 0)
        return;
    const QString baoId = CDS_Main.field(QStringLiteral("BaoID")).trimmed();
    if (baoId.isEmpty()) {
        ui::showMessage(QStringLiteral("未打包不能打印"), ui::kTitleHint);
        return;
    }
    const db::RowSet bale = BaleLabelQuery(ADOQueryMain.connection(), baoId);
    if (bale.rowCount() > 1) {
        ui::showMessage(QStringLiteral("打包错误，请重新打包!"), ui::kTitleHint);
        return;
    }
    if (!devices::QrImage(baoId)) {
        ui::showMessage(devices::kQrFailedText, ui::kTitleInfo, ui::MsgIcon::Error);
        return;
    }
    if (BaoLabel->isChecked() && bale.rowCount() == 1)
        PrintBaleLabelRow(bale, report::copiesFromText(BaoCopies->currentText()));
}

void TfrmJYOrderCDOne::TBMDClick()
{
    if (!HasRows())
        return;
    PackingListPrint print;
    for (int r : TickedRows()) {
        print.keys << RowText(r, "MJID");
        print.mainIds << RowText(r, "MainId");
    }
    const QString op = db::quoted(DCode.trimmed());
    print.detailSql = QStringLiteral("exec P_Do_PrintMd30 @mainID='', @DName=%1, @flag='0'").arg(op);
    print.summarySql = QStringLiteral("exec P_Do_PrintMd30_HZ @mainID='', @DName=%1, @flag='0'").arg(op);
    print.summarySets = {QStringLiteral("RMDBPRT")};
    print.templateName = QStringLiteral("外销码单3");
    PrintPackingList(ADOQueryTemp, CDS_HZ, CDS_PRT, print);
}
