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

#include <QFileInfo>

#include <algorithm>
#include <exception>
#include <numeric>
#include <thread>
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

// What the list is made of. The rolls in stock are read in parts by the put-away rows'
// places in the file, each part on a connection and thread of its own while the caller's
// connection reads the rest: reading the cells costs most, and readers of one file do not
// wait for each other. One part when the caller's own transaction may hold rows the others
// would not see, or when the file is small.
struct Sources {
    std::vector<db::RowSet> stock;
    db::RowSet heads, lines, defects;
};
constexpr qint64 kRowsPerPart = 10000;
constexpr int kMostParts = 4;

Sources read(db::Connection& conn)
{
    const db::Params pa{{QStringLiteral("pa"), QStringLiteral("检验入库")}};
    const QString file = db::ConnectionString(conn.connectionString()).value(QStringLiteral("Data Source"));
    const db::RowSet span = conn.select(QStringLiteral("select min(rowid), max(rowid) from CK_BanCP_CR"));
    const qint64 from = span.toInt(0, 0), to = span.toInt(0, 1);
    const int parts = conn.inTransaction() || !QFileInfo(file).isFile()
                          ? 1
                          : int(std::clamp<qint64>((to - from) / kRowsPerPart, 1, kMostParts));
    Sources s;
    s.stock.resize(static_cast<size_t>(parts));
    std::vector<std::exception_ptr> failed(static_cast<size_t>(parts) + 1);
    std::vector<std::thread> readers;
    const QString sql = kStock + QStringLiteral(" and P.rowid between :lo and :hi");
    const qint64 step = (to - from) / parts + 1;
    if (parts == 1) {
        s.stock[0] = conn.select(kStock, pa);
    } else {
        for (int part = 0; part < parts; ++part)
            readers.emplace_back([&, part] {
                try {
                    db::Params p = pa;
                    p.append({QStringLiteral("lo"), from + part * step});
                    p.append({QStringLiteral("hi"), from + (part + 1) * step - 1});
                    db::Connection reader;
                    reader.open(conn.connectionString());
                    s.stock[size_t(part)] = reader.select(sql, p);
                } catch (...) {
                    failed[size_t(part)] = std::current_exception();
                }
            });
    }
    try {
        s.heads = conn.select(kHeads);
        s.lines = conn.select(kLines);
        s.defects = conn.select(kDefects);
    } catch (...) {
        failed.back() = std::current_exception();
    }
    for (std::thread& t : readers)
        t.join();
    for (const std::exception_ptr& e : failed)
        if (e)
            std::rethrow_exception(e);
    return s;
}

db::RowSet embedded(db::Connection& conn)
{
    Sources read = database::procedures::read(conn);
    const std::vector<db::RowSet>& parts = read.stock;
    const db::RowSet &heads = read.heads, &lines = read.lines;
    const Defects defects(std::move(read.defects));
    enum { MJID, Vat, Bale, RollNo, Grade, Kg, Qty, Unit, Time, Place, MainId, SubId, Crid, Bcid };

    // Every roll read, with the rows of its order head and line (-1: none).
    struct Roll {
        int part, row, head, line;
    };
    std::vector<Roll> rolls;
    {
        // Rolls come in runs of one order line: a key like the last one is not looked up again.
        const CiIndex heading = indexOn(heads, 0), lining = indexOn(lines, 0);
        for (int p = 0; p < int(parts.size()); ++p) {
            const db::RowSet& stock = parts[size_t(p)];
            for (int r = 0; r < stock.rowCount(); ++r) {
                const bool same = r > 0 && stock.kind(r, MainId) == db::RowSet::Kind::Text
                                  && stock.bytes(r, MainId) == stock.bytes(r - 1, MainId)
                                  && stock.kind(r, SubId) == db::RowSet::Kind::Text
                                  && stock.bytes(r, SubId) == stock.bytes(r - 1, SubId);
                rolls.push_back({p, r, same ? rolls.back().head : rowOf(heading, stock, r, MainId),
                                 same ? rolls.back().line : rowOf(lining, stock, r, SubId)});
            }
        }
    }
    // ORDER BY order number, colour, vat number, roll number, barcode, the first two by their
    // places among the heads and lines; ties keep the reading order.
    std::vector<std::pair<std::uint64_t, int>> order(rolls.size());
    {
        const std::vector<int> orderRank = ranks(heads, 1), colourRank = ranks(lines, 3);
        const auto place = [](const std::vector<int>& rank, int row) { return std::uint64_t(row < 0 ? 0 : rank[size_t(row)] + 1); };
        for (size_t i = 0; i < rolls.size(); ++i)
            order[i] = {place(orderRank, rolls[i].head) << 32 | place(colourRank, rolls[i].line), int(i)};
    }
    std::stable_sort(order.begin(), order.end(), [&](const auto& p, const auto& q) {
        if (p.first != q.first)
            return p.first < q.first;
        const Roll &x = rolls[size_t(p.second)], &y = rolls[size_t(q.second)];
        const db::RowSet &a = parts[size_t(x.part)], &b = parts[size_t(y.part)];
        if (const int c = compareCells(a, x.row, Vat, b, y.row, Vat, true))
            return c < 0;
        if (const int c = compareCells(a, x.row, RollNo, b, y.row, RollNo, false))
            return c < 0;
        return compareCells(a, x.row, MJID, b, y.row, MJID, true) < 0;
    });

    // The list's columns, each from the rows it comes from.
    enum From { Stock, Head, Line, Defect };
    struct Column {
        From from;
        int col;
    };
    const Column columns[] = {
        {Head, 1},       {Head, 2},    {Line, 1},       {Line, 2},      {Line, 3},       {Head, 3},
        {Head, 4},       {Stock, MJID}, {Stock, Vat},   {Stock, Bale},  {Stock, RollNo}, {Stock, Grade},
        {Stock, Kg},     {Stock, Qty}, {Stock, Unit},   {Defect, 0},    {Stock, Time},   {Line, 4},
        {Stock, Place},  {Stock, MainId}, {Stock, SubId}, {Stock, Crid}, {Stock, Bcid},
    };
    db::RowSet out;
    for (const Column& c : columns) {
        db::FieldDef def;
        if (c.from == Defect) {
            def.name = QStringLiteral("CDQK");
            def.type = db::FieldType::Text;
        } else {
            def = (c.from == Head ? heads : c.from == Line ? lines : parts[0]).field(c.col);
        }
        out.addField(def);
    }
    std::vector<std::uint32_t> partBytes;
    for (const db::RowSet& part : parts)
        partBytes.push_back(out.adoptBytes(part));
    const std::uint32_t headBytes = out.adoptBytes(heads);
    const std::uint32_t lineBytes = out.adoptBytes(lines);
    for (const auto& [key, i] : order) {
        const Roll& roll = rolls[size_t(i)];
        const db::RowSet& stock = parts[size_t(roll.part)];
        out.beginRow();
        for (const Column& c : columns) {
            switch (c.from) {
            case Stock:
                out.putAdopted(stock, roll.row, c.col, partBytes[size_t(roll.part)]);
                break;
            case Head:
                out.putAdopted(heads, roll.head, c.col, headBytes);
                break;
            case Line:
                out.putAdopted(lines, roll.line, c.col, lineBytes);
                break;
            case Defect: {
                const QByteArray text = defects.of(stock, roll.row, MJID).toUtf8();
                out.putText(text.constData(), int(text.size()));
                break;
            }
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
