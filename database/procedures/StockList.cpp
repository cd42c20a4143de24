// P_View_CPKCMX WSQl -> one row per finished roll in stock: the put-away row whose stock
// row still holds a quantity or a weight, with its order head and line, the roll, and the
// roll's defects as one text (CDQK). WSQl narrows the rows with a condition in the search
// panels' filter syntax over the result's columns (blank: every roll in stock); it is read
// as a filter, never run as SQL.
//
// On the PostgreSQL server the same result comes from the server's view V_CPKCMX
// (database/server/stock_list.sql); this procedure reads it there, so a station that asks
// the server and one that asks the embedded file see the same stock.
#include "platform/data/Filter.h"
#include "database/Database.h"
#include "database/procedures/Procedures.h"
#include "platform/data/Registry.h"

#include <algorithm>

namespace database::procedures {

namespace {

const QString kStock = QStringLiteral(
    "select M.OrderNo as orderNo, M.MPRTCodeName, S.SOrddefstr1, S.PRTHX, S.PRTColor, M.MPRTMF, M.MPRTKZ,"
    " P.MJID, R.MJStr4 as AOrdDefStr1, P.BaoNo as baoNO, R.MJXH, P.CPType, K.KCKGQty, K.KCQty,"
    " K.KCQtyUnit as QtyUnit, cast('' as nvarchar(2000)) as CDQK, P.CRTime, S.PRTKuanNO, P.RKPlace as RKplace,"
    " P.MainId, P.SubId, P.CRID, P.BCID"
    " from CK_BanCP_CR P inner join CK_BanCP_KC K on K.CRID=P.CRID"
    " inner join WFB_MJJY R on R.MJID=P.MJID"
    " left join JYOrder_Main M on M.MainId=P.MainId"
    " left join JYOrder_Sub S on S.SubId=P.SubId"
    " where P.CRType=:pa and (K.KCQty>0 or K.KCKGQty>0)"
    " order by M.OrderNo, S.PRTColor, R.MJStr4, R.MJXH, P.MJID");

// A roll barcode as its defects are matched with it: trimmed and in capitals, made in `out`.
// Half a million barcodes are plain ASCII and skip the round trip through QString.
const QByteArray& rollKey(const db::RowSet& rows, int row, int col, QByteArray& out)
{
    const std::string_view b = rows.bytes(row, col);
    const bool ascii = rows.kind(row, col) == db::RowSet::Kind::Text
                       && std::all_of(b.begin(), b.end(), [](char ch) { return uchar(ch) < 0x80; });
    if (!ascii) {
        out = rows.text(row, col).trimmed().toUpper().toUtf8();
        return out;
    }
    const auto space = [](char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); };
    size_t from = 0, to = b.size();
    while (from < to && space(b[from]))
        ++from;
    while (to > from && space(b[to - 1]))
        --to;
    out.resize(qsizetype(to - from));
    for (size_t i = from; i < to; ++i)
        out[qsizetype(i - from)] = b[i] >= 'a' && b[i] <= 'z' ? char(b[i] - 32) : b[i];
    return out;
}

db::RowSet embedded(db::Connection& conn)
{
    const db::Params pa{{QStringLiteral("pa"), QStringLiteral("检验入库")}};
    db::RowSet rows = conn.select(kStock, pa);
    const db::RowSet defects = conn.select(
        QStringLiteral("select D.MJID, D.CDName, D.CDBeg, D.CDEnd from WFB_MJJY_CD D"
                       " inner join CK_BanCP_CR P on P.MJID=D.MJID and P.CRType=:pa"
                       " inner join CK_BanCP_KC K on K.CRID=P.CRID where K.KCQty>0 or K.KCKGQty>0"
                       " order by D.MJID, D.MCID"),
        pa);
    QHash<QByteArray, QStringList> byRoll;
    QByteArray key;
    for (int r = 0; r < defects.rowCount(); ++r)
        byRoll[rollKey(defects, r, 0, key)] << defectText(defects, r);
    const int mjid = rows.indexOf(u"MJID");
    const int cdqk = rows.indexOf(u"CDQK");
    for (int r = 0; r < rows.rowCount(); ++r) {
        const auto it = byRoll.constFind(rollKey(rows, r, mjid, key));
        if (it != byRoll.constEnd())
            rows.setValue(r, cdqk, it->join(QStringLiteral("; ")));
    }
    return rows;
}

// The server's settings for one read of the whole store, as the server function of the same
// name takes them: no JIT compilation, sorts in memory, more workers.
db::RowSet server(db::Connection& conn)
{
    const ServerSettings settings(conn, {{QStringLiteral("jit"), QStringLiteral("off")},
                                         {QStringLiteral("work_mem"), QStringLiteral("128MB")},
                                         {QStringLiteral("max_parallel_workers_per_gather"), QStringLiteral("4")}});
    return conn.select(QStringLiteral("select * from V_CPKCMX"));
}

// A blank condition hands the rows on as they are: half a million rolls are not copied.
db::RowSet filtered(db::RowSet rows, const QString& condition)
{
    if (condition.trimmed().isEmpty())
        return rows;
    const db::Filter f = db::Filter::parse(condition, rows);
    db::RowSet out;
    for (int c = 0; c < rows.fieldCount(); ++c)
        out.addField(rows.field(c));
    for (int r = 0; r < rows.rowCount(); ++r)
        if (f.matches(rows, r))
            out.appendRow(rows.rowValues(r));
    return out;
}

}  // namespace

void registerStockList()
{
    db::registerProcedure(QStringLiteral("P_View_CPKCMX"), [](db::Connection& c, const db::ProcArgs& a) {
        const QString condition = a.text(0, QStringLiteral("WSQl"));
        db::RowSet rows = isServer(c) ? server(c) : embedded(c);
        return std::optional<db::RowSet>(filtered(std::move(rows), condition));
    });
}

}  // namespace database::procedures
