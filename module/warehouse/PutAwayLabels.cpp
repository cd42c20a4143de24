/*
 * Reads the data of the put-away slip label and the bale label and hands it to report templates.
 * The two query functions each build a grouped row set; the preview functions run them, choose the
 * text of the QR code and pass both to one local routine that draws the code, loads the template
 * and opens the preview. Direct printing starts later in that path: it takes a row that was
 * already read and relies on the QR bitmap already being drawn. The bitmap reaches a template as a
 * file path in the variable QRBARCODE, not as a column of the rows.
 */
#include "module/warehouse/PutAwayLabels.h"

#include "platform/data/Connection.h"
#include "platform/devices/QrImage.h"
#include "platform/report/Report.h"
#include "platform/ui/Dialogs.h"

#include <QFileInfo>

namespace {

// The first sales contract of the order's contract number gives the customer's PO number.
const QString kKhConNo = QStringLiteral(
    "(select C.KHConNo from JYOrderCon_Main C where C.MainId=(select min(C2.MainId) from JYOrderCon_Main C2"
    " where C2.ConNo=M.ConNo)) as khConNo");

// The distinct non-blank values of one column over the rows a condition selects, joined by
// commas in sorted order.
QString distinctTexts(db::Connection& conn, const QString& column, const QString& from, const db::Params& p)
{
    // column and from become part of the statement text, so they must come from constants in the
    // code; the slip number travels only as a parameter in p.
    const db::RowSet rs = conn.select(QStringLiteral("select distinct %1 as V %2 order by 1").arg(column, from), p);
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r)
        if (const QString t = rs.text(r, 0).trimmed(); !t.isEmpty())
            out << t;
    return out.join(u',');
}

// field is the name the template reads, column the qualified SQL column behind it, as in PRtHX
// read from S.PRTHX.
struct Distinct {
    const char* field;
    const char* column;
};

// Rows of the query with the distinct-value columns appended.
db::RowSet withDistinct(db::Connection& conn, const db::RowSet& rows, const QString& from, const db::Params& p,
                        std::initializer_list<Distinct> extra, const QList<QPair<QString, QVariant>>& more = {})
{
    db::RowSet out;
    for (int c = 0; c < rows.fieldCount(); ++c)
        out.addField(rows.field(c));
    QVariantList tail;
    // Each text is read once for the whole slip and then repeated on every row. A slip with a red
    // and a blue roll in two groups shows both colours on both rows.
    for (const Distinct& d : extra) {
        out.addField({QString::fromLatin1(d.field), db::FieldType::Text, 500});
        tail << distinctTexts(conn, QString::fromLatin1(d.column), from, p);
    }
    for (const auto& [name, value] : more) {
        out.addField({name, db::FieldType::Integer, 0});
        tail << value;
    }
    // The new values go behind the old ones, in the order their fields were added above; another
    // order would put them under the wrong names. Without rows the result still has all its
    // fields.
    for (int r = 0; r < rows.rowCount(); ++r)
        out.appendRow(rows.rowValues(r) + tail);
    return out;
}

// Stops at the first failure, with a message: QR code, template file, template load. True means
// the preview was opened, not that a label was printed.
bool preview(const QString& templateName, const QString& code, const QString& dataSet, const db::RowSet& rows)
{
    if (!devices::QrImage(code)) {
        ui::showMessage(devices::kQrFailedText, ui::kTitleInfo, ui::MsgIcon::Error);
        return false;
    }
    const QString path = report::templatePath(templateName);
    if (!QFileInfo::exists(path)) {
        ui::showMessage(report::missingTemplateText(path), ui::kTitleHint);
        return false;
    }
    report::Report r;
    if (!r.load(path)) {
        ui::showMessage(r.errorText(), ui::kTitleHint);
        return false;
    }
    r.setVariable(QStringLiteral("QRBARCODE"), devices::qrBitmapPath());
    r.setDataSet(dataSet, rows);
    r.preview();
    return true;
}

}  // namespace

// M.MainId is grouped but not selected, so two orders with equal heads keep separate rows. CRTime
// is grouped too: three rolls put away at one time and two at another give two rows, with JSl 3
// and 2.
db::RowSet SlipLabelQuery(db::Connection& conn, const QString& slip)
{
    const db::Params p{{QStringLiteral("slip"), slip.trimmed()}};
    const db::RowSet rows = conn.select(
        QStringLiteral("select A.CRTime, A.RKOrdID, R.MJTypeOther as QtyUnit, M.OrderNo, M.conNo, M.customerNoName,"
                       " M.MprtCodeName, M.Mprtspec, M.OrdPerson1, M.MPRTKuanNO, ")
            + kKhConNo
            + QStringLiteral(", count(*) as JSl, sum(R.MJMaoZ) as MJMAOZ, sum(R.MJQty2) as MJQty2,"
                             " sum(R.MJQty3) as MJQty3, sum(R.MJQty4) as MJQty4, sum(R.MJLen) as MJLen"
                             " from CK_BanCP_CR A inner join WFB_MJJY R on R.MJID=A.MJID"
                             " inner join JYOrder_Main M on M.MainId=R.MainId"
                             " where A.RKOrdId=:slip"
                             " group by A.CRTime, A.RKOrdID, R.MJTypeOther, M.MainId, M.OrderNo, M.conNo,"
                             " M.customerNoName, M.MprtCodeName, M.Mprtspec, M.OrdPerson1, M.MPRTKuanNO"
                             " order by A.CRTime, M.OrderNo"),
        p);
    // The left join keeps rolls without an order line, so their MJStr4 still reaches the label.
    const QString from = QStringLiteral("from CK_BanCP_CR A inner join WFB_MJJY R on R.MJID=A.MJID"
                                        " left join JYOrder_Sub S on S.SubId=R.SubId where A.RKOrdId=:slip");
    // Counted over the whole slip, because a bale spread over two groups would count twice if the
    // groups were added up. Rolls with a null BaoNo add nothing.
    const db::RowSet bales =
        conn.select(QStringLiteral("select count(distinct BaoNo) from CK_BanCP_CR where RKOrdId=:slip"), p);
    return withDistinct(conn, rows, from, p,
                        {{"PRTColor", "S.PRTColor"},
                         {"SOrddefstr1", "S.SOrddefstr1"},
                         {"SOrddefstr4", "S.SOrddefstr4"},
                         {"PRtHX", "S.PRTHX"},
                         {"PRTkuanNo", "S.PRTKuanNO"},
                         {"MJStr4", "R.MJStr4"}},
                        {{QStringLiteral("Bsl"), bales.rowCount() ? bales.value(0, 0) : QVariant(0)}});
}

// Unlike the slip query, this one joins the order line with an inner join, so a roll without a
// line is not counted. R.BaoID is among the grouped columns, which lets the select list pass it to
// the database function.
db::RowSet BaleLabelQuery(db::Connection& conn, const QString& baoId)
{
    // The bale's distinct texts come from the database function, one call per attribute.
    static const char* const kTexts[][2] = {{"PRTColor", "BNColor"},       {"SOrddefstr1", "BNSOrddefstr1"},
                                            {"SOrddefstr4", "BNSOrddefstr4"}, {"PRtHX", "BNPRtHX"},
                                            {"PRTkuanNo", "BNPrtkuanno"},   {"Mjstr4", "BNGangNo"},
                                            {"BNMJLENLIST", "BNMJLENLIST"}};
    QString texts;
    // The second entry of a pair is the attribute asked for, the first the column name it gets:
    // BNGangNo is read as Mjstr4.
    for (const auto& t : kTexts)
        texts += QStringLiteral(", isnull(dbo.F_Get_Order_SubStr(R.BaoID,'%1'),'') as %2")
                     .arg(QLatin1String(t[1]), QLatin1String(t[0]));
    return conn.select(
        QStringLiteral("select R.BaoID as Baoid, R.BaoNo, R.MJTypeOther as QtyUnit, M.OrderNo, M.conNo,"
                       " M.customerNoName, M.MprtCodeName, M.Mprtspec, M.OrdPerson1, M.MPRTKuanNO, M.LBName, M.NLBName,"
                       " isnull((select Z.Note from KH_Zdy Z where Z.ZDYNo=(select min(Y.ZDYNo) from KH_Zdy Y"
                       " where Y.ZDYName=M.MprtCodeName)),'') as MprtCodeNameEng, ")
            + kKhConNo
            + QStringLiteral(", count(*) as JSl, sum(R.MJMaoZ) as MJMAOZ, sum(R.MJQty3) as MJQty3,"
                             " sum(R.MJQty4) as MJQty4, sum(R.MJLen) as MJLen")
            + texts
            + QStringLiteral(" from WFB_MJJY R inner join JYOrder_Sub S on S.SubId=R.SubId"
                             " inner join JYOrder_Main M on M.MainId=R.MainId"
                             " where R.BaoID=:bao"
                             " group by R.BaoID, R.BaoNo, R.MJTypeOther, M.MainId, M.OrderNo, M.conNo,"
                             " M.customerNoName, M.MprtCodeName, M.Mprtspec, M.OrdPerson1, M.MPRTKuanNO, M.LBName,"
                             " M.NLBName"),
        {{QStringLiteral("bao"), baoId.trimmed()}});
}

bool PreviewSlipLabel(db::Connection& conn, const QString& slip)
{
    const db::RowSet rows = SlipLabelQuery(conn, slip);
    // Prefers the slip number as the database stores it; with no rows the trimmed argument is
    // encoded instead.
    const QString code = rows.rowCount() ? rows.text(0, rows.indexOf(u"RKOrdID")).trimmed() : slip.trimmed();
    return preview(QStringLiteral("入库单标签"), code, QStringLiteral("RMDB_Main"), rows);
}

bool PreviewBaleLabel(db::Connection& conn, const QString& baoId)
{
    const db::RowSet rows = BaleLabelQuery(conn, baoId);
    // More than one row means the bale's rolls differ in a grouped column, such as order, bale
    // number or length unit. One label can't show that, so the operator is told to undo the
    // put-away.
    if (rows.rowCount() > 1) {
        ui::showMessage(QStringLiteral("打包错误，请撤销入库!"), ui::kTitleHint);
        return false;
    }
    return preview(QStringLiteral("包标签"), baoId.trimmed(), QStringLiteral("RMDBMain"), rows);
}

// bale needs at least one row, since the template name is read from row 0.
bool PrintBaleLabelRow(const db::RowSet& bale, int copies)
{
    const QString nlb = bale.text(0, bale.indexOf(u"NLBName")).trimmed();
    // NLBName is order data that becomes part of a file path, so it is used only when
    // isPlainTemplateName accepts it; a blank or rejected name falls back to the general bale
    // label.
    const QString path =
        report::templatePath(nlb.isEmpty() || !report::isPlainTemplateName(nlb) ? QStringLiteral("包标签") : nlb);
    report::Report r;
    if (!r.load(path)) {
        ui::showMessage(report::missingTemplateText(path), ui::kTitleHint);
        return false;
    }
    r.setVariable(QStringLiteral("QRBARCODE"), devices::qrBitmapPath());
    // The templates read the row under either name.
    r.setDataSet(QStringLiteral("RMDBMain"), bale);
    r.setDataSet(QStringLiteral("RMDB_Main"), bale);
    r.setCopies(copies);
    return r.print();
}
