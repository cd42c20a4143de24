// P_View_CPKCMX WSQl -> one row per finished roll in stock: the put-away row whose stock
// row still holds a quantity or a weight, with its order head and line, the roll, and the
// roll's defects as one text (CDQK). WSQl narrows the rows with a condition in the search
// panels' filter syntax over the result's columns (blank: every roll in stock); it is read
// as a filter, never run as SQL.
//
// The same on the PostgreSQL server: the station reads the tables and makes the list as it
// does from the embedded file. The server's view V_CPKCMX (database/server/stock_list.sql)
// gives the same rows to a caller on the server.
#include "platform/data/Filter.h"
#include "platform/data/Parallel.h"
#include "database/Database.h"
#include "database/procedures/Procedures.h"
#include "platform/data/Registry.h"
#include "platform/data/SqliteDriver.h"

#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <functional>
#include <limits>
#include <numeric>
#include <optional>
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

// Every roll's defects in their order (MCID), found by the roll's barcode: a barcode's
// defects joined into one text once, kept as a row of `texts` (row 0: the empty text).
class Defects {
public:
    explicit Defects(const db::RowSet& rows)
    {
        std::vector<int> sorted(size_t(rows.rowCount()));
        std::iota(sorted.begin(), sorted.end(), 0);
        std::sort(sorted.begin(), sorted.end(), [&](int x, int y) {
            if (const int c = compareCells(rows, x, 0, rows, y, 0, true))
                return c < 0;
            return compareCells(rows, x, 4, rows, y, 4, true) < 0;
        });
        texts_.addField(db::FieldDef{QStringLiteral("CDQK"), db::FieldType::Text});
        texts_.beginRow();
        texts_.putText("", 0);
        for (size_t i = 0; i < sorted.size();) {
            const int first = sorted[i];
            size_t j = i + 1;
            while (j < sorted.size() && compareCells(rows, first, 0, rows, sorted[j], 0, true) == 0)
                ++j;
            if (rows.kind(first, 0) == db::RowSet::Kind::Text) {
                QString text;
                for (size_t k = i; k < j; ++k) {
                    if (k > i)
                        text += QStringLiteral("; ");
                    text += defectText(rows, sorted[k]);
                }
                const QByteArray utf8 = text.toUtf8();
                texts_.beginRow();
                texts_.putText(utf8.constData(), int(utf8.size()));
                keys_.emplace_back(rows.bytes(first, 0));
            }
            i = j;
        }
        byRoll_.reserve(keys_.size());
        for (size_t k = 0; k < keys_.size(); ++k)
            byRoll_.emplace(keys_[k], int(k) + 1);
    }
    // The row of texts() for a roll's barcode (cell row, col of rows).
    int of(const db::RowSet& rows, int row, int col) const { return std::max(0, rowOf(byRoll_, rows, row, col)); }
    const db::RowSet& texts() const { return texts_; }

private:
    db::RowSet texts_;
    std::vector<std::string> keys_;
    CiIndex byRoll_;
};

// How the rolls in stock are read in parts: the embedded file by where the put-away rows lie
// in it (rowid, no index needed), the server by stock-row id on both sides of their join, so
// that each part is a merge of two short index ranges.
struct Partition {
    QString span;       // the first place and one past the last, one row
    QString condition;  // the rows of one part, from :lo to before :hi
    qint64 perPart;     // places a part is worth reading apart
    int mostReaders;    // connections reading at once
};
const Partition kEmbeddedParts{QStringLiteral("select (select min(rowid) from CK_BanCP_CR), (select max(rowid) + 1 from CK_BanCP_CR)"),
                               QStringLiteral(" and P.rowid >= :lo and P.rowid < :hi"), 10000, 8};
const Partition kServerParts{QStringLiteral("select min(CRID), max(CRID) + 1 from CK_BanCP_CR"),
                             QStringLiteral(" and P.CRID >= cast(:lo as bigint) and P.CRID < cast(:hi as bigint)"
                                            " and K.CRID >= cast(:lo as bigint) and K.CRID < cast(:hi as bigint)"), 10000, 4};

// What the list is made of. The rolls in stock are read in parts, each part on a connection
// and thread of its own while the caller's connection reads the rest: reading and sending
// the cells costs most, and readers do not wait for each other. One part when the caller's
// own transaction may hold rows the others would not see, or when the store is small.
struct Sources {
    std::vector<db::RowSet> stock;
    db::RowSet heads, lines, defects;
};
// Runs job(0..jobs-1) on up to `threads` threads, each taking the next job when done.
void eachOn(int jobs, int threads, const std::function<void(int)>& job)
{
    std::atomic<int> next = 0;
    db::onThreads(std::min(jobs, threads), [&](int) {
        for (int j; (j = next++) < jobs;)
            job(j);
    });
}

Sources read(db::Connection& conn, const std::function<void(const Sources&)>& meanwhile)
{
    const db::Params pa{{QStringLiteral("pa"), QStringLiteral("检验入库")}};
    const bool server = isServer(conn);
    const Partition& how = server ? kServerParts : kEmbeddedParts;
    const db::RowSet span = conn.select(how.span);
    const qint64 from = span.toInt(0, 0), to = std::max(span.toInt(0, 1), from + 1);
    const bool apart = !conn.inTransaction()
                       && (server || QFileInfo(db::ConnectionString(conn.connectionString())
                                                           .value(QStringLiteral("Data Source")))
                                                 .isFile());
    // More parts than readers: a reader that is done early takes the next part.
    const int readers = std::min(how.mostReaders, db::threadsToUse());
    const int parts = apart ? int(std::clamp<qint64>((to - from) / how.perPart, 1, 4 * readers)) : 1;
    Sources s;
    s.stock.resize(static_cast<size_t>(parts));
    const QString sql = kStock + how.condition;
    const qint64 step = (to - from + parts - 1) / parts;
    std::atomic<int> next = 0;
    // Job 0 is the caller's connection: the heads, lines and defects, then what can be made
    // of them while the parts are still coming.
    db::onThreads(parts == 1 ? 1 : std::min(parts, readers) + 1, [&](int job) {
        if (job == 0) {
            if (parts == 1)
                s.stock[0] = conn.select(kStock, pa);
            s.heads = conn.select(kHeads);
            s.lines = conn.select(kLines);
            s.defects = conn.select(kDefects);
            meanwhile(s);
            return;
        }
        db::Connection reader;
        reader.open(conn.connectionString());
        if (server)
            reader.execute(QStringLiteral("set jit = off; set max_parallel_workers_per_gather = 0"));
        for (int part; (part = next++) < parts;) {
            db::Params p = pa;
            // The first and last parts are open-ended: rows added after the span was read count.
            p.append({QStringLiteral("lo"), part == 0 ? std::numeric_limits<qint64>::min() / 2 : from + part * step});
            p.append({QStringLiteral("hi"), part == parts - 1 ? std::numeric_limits<qint64>::max() / 2 : from + (part + 1) * step});
            s.stock[size_t(part)] = reader.select(sql, p);
        }
    });
    return s;
}

// Sorts on up to `threads` threads: runs sorted apart, then merged, ties keeping their order.
template <typename T, typename Less>
void parallelStableSort(std::vector<T>& v, int threads, Less less)
{
    const size_t n = v.size();
    size_t runs = size_t(std::clamp<qint64>(qint64(n / 20000), 1, threads));
    std::vector<size_t> bounds;
    for (size_t i = 0; i <= runs; ++i)
        bounds.push_back(n * i / runs);
    db::onThreads(int(runs), [&](int r) { std::stable_sort(v.begin() + qsizetype(bounds[size_t(r)]), v.begin() + qsizetype(bounds[size_t(r) + 1]), less); });
    std::vector<T> buffer(n);
    while (runs > 1) {
        const size_t pairs = runs / 2;
        db::onThreads(int(pairs), [&](int p) {
            const size_t a = bounds[2 * size_t(p)], b = bounds[2 * size_t(p) + 1], c = bounds[2 * size_t(p) + 2];
            std::merge(v.begin() + qsizetype(a), v.begin() + qsizetype(b), v.begin() + qsizetype(b), v.begin() + qsizetype(c),
                       buffer.begin() + qsizetype(a), less);
        });
        if (runs % 2)
            std::copy(v.begin() + qsizetype(bounds[runs - 1]), v.end(), buffer.begin() + qsizetype(bounds[runs - 1]));
        v.swap(buffer);
        std::vector<size_t> merged;
        for (size_t i = 0; i < bounds.size(); i += 2)
            merged.push_back(bounds[i]);
        if (merged.back() != n)
            merged.push_back(n);
        bounds = std::move(merged);
        runs = bounds.size() - 1;
    }
}

// The list on either database: the rolls in stock are read, and joined with their order
// heads, lines and defects and sorted here, which is several times faster than the same joins
// and ORDER BY under the CI collation over half a million rows, and sorts alike on both.
db::RowSet list(db::Connection& conn)
{
    enum { MJID, Vat, Bale, RollNo, Grade, Kg, Qty, Unit, Time, Place, MainId, SubId, Crid, Bcid };
    // Made of the heads, lines and defects while the rolls are read.
    std::optional<CiIndex> heading, lining;
    std::vector<int> orderRank, colourRank;
    std::optional<Defects> defects;
    const Sources read = database::procedures::read(conn, [&](const Sources& s) {
        heading = indexOn(s.heads, 0);
        lining = indexOn(s.lines, 0);
        orderRank = ranks(s.heads, 1);
        colourRank = ranks(s.lines, 3);
        defects.emplace(s.defects);
    });
    const std::vector<db::RowSet>& parts = read.stock;
    const db::RowSet &heads = read.heads, &lines = read.lines;
    const int threads = db::threadsToUse();

    // Every roll read, with the rows of its order head and line (-1: none) and its defects, and its
    // place by order number and colour.
    struct Roll {
        std::uint64_t key;
        int part, row, head, line, defects;
    };
    std::vector<size_t> firstOf(parts.size() + 1, 0);
    for (size_t p = 0; p < parts.size(); ++p)
        firstOf[p + 1] = firstOf[p] + size_t(parts[p].rowCount());
    std::vector<Roll> rolls(firstOf.back());
    eachOn(int(parts.size()), threads, [&](int p) {
        const db::RowSet& stock = parts[size_t(p)];
        Roll* roll = rolls.data() + firstOf[size_t(p)];
        const auto place = [](const std::vector<int>& rank, int row) { return std::uint64_t(row < 0 ? 0 : rank[size_t(row)] + 1); };
        for (int r = 0; r < stock.rowCount(); ++r, ++roll) {
            // Rolls come in runs of one order line: a key like the last one is not looked up again.
            const bool same = r > 0 && stock.kind(r, MainId) == db::RowSet::Kind::Text
                              && stock.bytes(r, MainId) == stock.bytes(r - 1, MainId)
                              && stock.kind(r, SubId) == db::RowSet::Kind::Text
                              && stock.bytes(r, SubId) == stock.bytes(r - 1, SubId);
            const int head = same ? roll[-1].head : rowOf(*heading, stock, r, MainId);
            const int line = same ? roll[-1].line : rowOf(*lining, stock, r, SubId);
            *roll = {place(orderRank, head) << 32 | place(colourRank, line), p, r, head, line, defects->of(stock, r, MJID)};
        }
    });

    // ORDER BY order number, colour, vat number, roll number, barcode, the first two by their
    // places among the heads and lines; ties keep the reading order.
    parallelStableSort(rolls, threads, [&](const Roll& x, const Roll& y) {
        if (x.key != y.key)
            return x.key < y.key;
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
    for (const Column& c : columns)
        out.addField((c.from == Head ? heads : c.from == Line ? lines : c.from == Defect ? defects->texts() : parts[0]).field(c.col));
    std::vector<std::uint32_t> partBytes;
    for (const db::RowSet& part : parts)
        partBytes.push_back(out.adoptBytes(part));
    const std::uint32_t headBytes = out.adoptBytes(heads);
    const std::uint32_t lineBytes = out.adoptBytes(lines);
    const std::uint32_t defectBytes = out.adoptBytes(defects->texts());
    out.appendAdoptedRows(int(rolls.size()), threads, [&](int row, db::RowSet::Adopted* cells) {
        const Roll& roll = rolls[size_t(row)];
        for (const Column& c : columns) {
            switch (c.from) {
            case Stock:
                *cells = {&parts[size_t(roll.part)], roll.row, c.col, partBytes[size_t(roll.part)]};
                break;
            case Head:
                *cells = {&heads, roll.head, c.col, headBytes};
                break;
            case Line:
                *cells = {&lines, roll.line, c.col, lineBytes};
                break;
            case Defect:
                *cells = {&defects->texts(), roll.defects, 0, defectBytes};
                break;
            }
            ++cells;
        }
    });
    return out;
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
        db::RowSet rows = list(c);
        return std::optional<db::RowSet>(filtered(std::move(rows), condition));
    });
}

}  // namespace database::procedures
