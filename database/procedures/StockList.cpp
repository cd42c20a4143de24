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
#include "platform/data/SqliteDriver.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>
#include <vector>

namespace database::procedures {

namespace {

// The rolls in stock with what the put-away, stock and roll rows give, in no order: the
// order heads and lines are joined and the rows sorted here, which is several times faster
// than the same joins and ORDER BY under the CI collation over half a million rows.
const QString kStock = QStringLiteral(
    "select P.MJID, R.MJStr4 as AOrdDefStr1, P.BaoNo as baoNO, R.MJXH, P.CPType, K.KCKGQty, K.KCQty,"
    " K.KCQtyUnit as QtyUnit, P.CRTime, P.RKPlace as RKplace, P.MainId, P.SubId, P.CRID, P.BCID"
    " from CK_BanCP_CR P inner join CK_BanCP_KC K on K.CRID=P.CRID"
    " inner join WFB_MJJY R on R.MJID=P.MJID"
    " where P.CRType=:pa and (K.KCQty>0 or K.KCKGQty>0)");
const QString kHeads = QStringLiteral(
    "select MainId, OrderNo as orderNo, MPRTCodeName, MPRTMF, MPRTKZ from JYOrder_Main");
const QString kLines = QStringLiteral(
    "select SubId, SOrddefstr1, PRTHX, PRTColor, PRTKuanNO from JYOrder_Sub");
// Every roll's defects: looking them up for the rolls in stock costs less than joining.
const QString kDefects = QStringLiteral("select MJID, CDName, CDBeg, CDEnd, MCID from WFB_MJJY_CD");

// Texts keyed as the CI collation compares them: ASCII case and trailing blanks ignored.
struct CiHash {
    size_t operator()(std::string_view s) const
    {
        size_t n = s.size();
        while (n > 0 && s[n - 1] == ' ')
            --n;
        size_t h = 14695981039346656037ull;
        for (size_t i = 0; i < n; ++i) {
            const char c = s[i] >= 'A' && s[i] <= 'Z' ? char(s[i] + 32) : s[i];
            h = (h ^ uchar(c)) * 1099511628211ull;
        }
        return h;
    }
};
struct CiEqual {
    bool operator()(std::string_view a, std::string_view b) const { return db::compareCi(a, b) == 0; }
};
using CiIndex = std::unordered_map<std::string_view, int, CiHash, CiEqual>;

// The rows of a key column by key; a NULL key joins nothing, as in SQL.
CiIndex indexOn(const db::RowSet& rows, int col)
{
    CiIndex index;
    index.reserve(size_t(rows.rowCount()));
    for (int r = 0; r < rows.rowCount(); ++r)
        if (rows.kind(r, col) == db::RowSet::Kind::Text)
            index.emplace(rows.bytes(r, col), r);
    return index;
}

int rowOf(const CiIndex& index, const db::RowSet& rows, int row, int col)
{
    if (rows.kind(row, col) != db::RowSet::Kind::Text)
        return -1;
    const auto it = index.find(rows.bytes(row, col));
    return it == index.end() ? -1 : it->second;
}

// Two cells as the embedded database orders them: NULL first, then numbers, texts (under CI
// when ci) and blobs. A row of -1 reads as NULL (an unmatched outer join).
int compareCells(const db::RowSet& a, int ra, int ca, const db::RowSet& b, int rb, int cb, bool ci)
{
    using Kind = db::RowSet::Kind;
    const auto rank = [](Kind k) { return k == Kind::Null ? 0 : k == Kind::Int || k == Kind::Float ? 1 : k == Kind::Text ? 2 : 3; };
    const Kind ka = ra < 0 ? Kind::Null : a.kind(ra, ca), kb = rb < 0 ? Kind::Null : b.kind(rb, cb);
    if (rank(ka) != rank(kb))
        return rank(ka) < rank(kb) ? -1 : 1;
    switch (rank(ka)) {
    case 0:
        return 0;
    case 1:
        if (ka == Kind::Int && kb == Kind::Int) {
            const qint64 x = a.toInt(ra, ca), y = b.toInt(rb, cb);
            return x < y ? -1 : x > y;
        } else {
            const double x = a.toFloat(ra, ca), y = b.toFloat(rb, cb);
            return x < y ? -1 : x > y;
        }
    case 2:
        if (ci)
            return db::compareCi(a.bytes(ra, ca), b.bytes(rb, cb));
        [[fallthrough]];
    default: {
        const int c = a.bytes(ra, ca).compare(b.bytes(rb, cb));
        return c < 0 ? -1 : c > 0;
    }
    }
}

// Each row's place among the rows by one column, equal values sharing a place; NULL first.
std::vector<int> ranks(const db::RowSet& rows, int col)
{
    std::vector<int> order(size_t(rows.rowCount()));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](int x, int y) { return compareCells(rows, x, col, rows, y, col, true) < 0; });
    std::vector<int> rank(order.size());
    int place = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && compareCells(rows, order[i - 1], col, rows, order[i], col, true) != 0)
            ++place;
        rank[size_t(order[i])] = rows.isNull(order[i], col) ? -1 : place;
    }
    return rank;
}

// Every roll's defects in their order (MCID), found by the roll's barcode; a barcode's
// defects join one text.
class Defects {
public:
    explicit Defects(db::RowSet rows) : rows_(std::move(rows)), sorted_(size_t(rows_.rowCount()))
    {
        std::iota(sorted_.begin(), sorted_.end(), 0);
        std::sort(sorted_.begin(), sorted_.end(), [&](int x, int y) {
            if (const int c = compareCells(rows_, x, 0, rows_, y, 0, true))
                return c < 0;
            return compareCells(rows_, x, 4, rows_, y, 4, true) < 0;
        });
        for (size_t i = 0; i < sorted_.size(); ++i) {
            const int r = sorted_[i];
            if (rows_.kind(r, 0) == db::RowSet::Kind::Text)
                byRoll_.try_emplace(rows_.bytes(r, 0), std::pair<int, int>(int(i), 0)).first->second.second++;
        }
    }
    QString of(const db::RowSet& rows, int row, int col) const
    {
        QString text;
        if (rows.kind(row, col) != db::RowSet::Kind::Text)
            return text;
        const auto it = byRoll_.find(rows.bytes(row, col));
        if (it == byRoll_.end())
            return text;
        for (int i = it->second.first; i < it->second.first + it->second.second; ++i) {
            if (i > it->second.first)
                text += QStringLiteral("; ");
            text += defectText(rows_, sorted_[size_t(i)]);
        }
        return text;
    }

private:
    db::RowSet rows_;
    std::vector<int> sorted_;
    std::unordered_map<std::string_view, std::pair<int, int>, CiHash, CiEqual> byRoll_;  // first, count
};

db::RowSet embedded(db::Connection& conn)
{
    const db::Params pa{{QStringLiteral("pa"), QStringLiteral("检验入库")}};
    const db::RowSet stock = conn.select(kStock, pa);
    const db::RowSet heads = conn.select(kHeads);
    const db::RowSet lines = conn.select(kLines);
    const Defects defects(conn.select(kDefects));
    enum { MJID, Vat, Bale, RollNo, Grade, Kg, Qty, Unit, Time, Place, MainId, SubId, Crid, Bcid };

    const int n = stock.rowCount();
    std::vector<int> head(static_cast<size_t>(n)), line(static_cast<size_t>(n));
    {
        // Rolls come in runs of one order line: a key like the last one is not looked up again.
        const CiIndex heading = indexOn(heads, 0), lining = indexOn(lines, 0);
        for (int r = 0; r < n; ++r) {
            const bool same = r > 0 && stock.kind(r, MainId) == db::RowSet::Kind::Text
                              && stock.bytes(r, MainId) == stock.bytes(r - 1, MainId)
                              && stock.kind(r, SubId) == db::RowSet::Kind::Text
                              && stock.bytes(r, SubId) == stock.bytes(r - 1, SubId);
            head[size_t(r)] = same ? head[size_t(r - 1)] : rowOf(heading, stock, r, MainId);
            line[size_t(r)] = same ? line[size_t(r - 1)] : rowOf(lining, stock, r, SubId);
        }
    }
    // ORDER BY order number, colour, vat number, roll number, barcode, the first two by their
    // places among the heads and lines; ties keep the reading order.
    std::vector<std::pair<std::uint64_t, int>> order(static_cast<size_t>(n));
    {
        const std::vector<int> orderRank = ranks(heads, 1), colourRank = ranks(lines, 3);
        const auto place = [](const std::vector<int>& rank, int row) { return std::uint64_t(row < 0 ? 0 : rank[size_t(row)] + 1); };
        for (int r = 0; r < n; ++r)
            order[size_t(r)] = {place(orderRank, head[size_t(r)]) << 32 | place(colourRank, line[size_t(r)]), r};
    }
    std::stable_sort(order.begin(), order.end(), [&](const auto& p, const auto& q) {
        if (p.first != q.first)
            return p.first < q.first;
        const int x = p.second, y = q.second;
        if (const int c = compareCells(stock, x, Vat, stock, y, Vat, true))
            return c < 0;
        if (const int c = compareCells(stock, x, RollNo, stock, y, RollNo, false))
            return c < 0;
        return compareCells(stock, x, MJID, stock, y, MJID, true) < 0;
    });

    // The list's columns, each from the row set it comes from.
    struct Column {
        const db::RowSet* from;
        int col;
    };
    const db::RowSet* const none = nullptr;
    const Column columns[] = {
        {&heads, 1}, {&heads, 2}, {&lines, 1}, {&lines, 2}, {&lines, 3}, {&heads, 3}, {&heads, 4},
        {&stock, MJID}, {&stock, Vat}, {&stock, Bale}, {&stock, RollNo}, {&stock, Grade}, {&stock, Kg},
        {&stock, Qty}, {&stock, Unit}, {none, 0}, {&stock, Time}, {&lines, 4}, {&stock, Place},
        {&stock, MainId}, {&stock, SubId}, {&stock, Crid}, {&stock, Bcid},
    };
    db::RowSet out;
    for (const Column& c : columns) {
        db::FieldDef def;
        if (c.from) {
            def = c.from->field(c.col);
        } else {
            def.name = QStringLiteral("CDQK");
            def.type = db::FieldType::Text;
        }
        out.addField(def);
    }
    const std::uint32_t stockBytes = out.adoptBytes(stock);
    const std::uint32_t headBytes = out.adoptBytes(heads);
    const std::uint32_t lineBytes = out.adoptBytes(lines);
    for (const auto& [key, r] : order) {
        out.beginRow();
        for (const Column& c : columns) {
            if (!c.from) {
                const QByteArray text = defects.of(stock, r, MJID).toUtf8();
                out.putText(text.constData(), int(text.size()));
            } else if (c.from == &stock) {
                out.putAdopted(stock, r, c.col, stockBytes);
            } else if (c.from == &heads) {
                out.putAdopted(heads, head[size_t(r)], c.col, headBytes);
            } else {
                out.putAdopted(lines, line[size_t(r)], c.col, lineBytes);
            }
        }
    }
    return out;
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
