// The warehouse and inspection summaries over a small day of put-aways and dispatches: every
// figure is checked against the ledger and roll rows summed here, on both drivers.
#include "module/common/GridLayout.h"
#include "module/warehouse/U_CKJYList.h"
#include "module/warehouse/U_CKProductBCPKCHZList.h"
#include "module/warehouse/U_CKProductCKHZList.h"
#include "module/warehouse/U_CKProductRKHZList.h"
#include "platform/data/SqliteDriver.h"
#include "tests/module/warehouse/WarehouseFixture.h"

#include <QRegularExpression>
#include <QTableView>

#include <functional>
#include <map>

namespace {

using namespace warehouse_test;
using testing_support::Backend;

QString today(int offset = 0)
{
    return QDate::currentDate().addDays(offset).toString(Qt::ISODate);
}

// Figures per group key, "rolls/quantity/weight[/net]" with three decimals.
using Figures = std::map<QString, QString>;

// Running totals of one group. The net weight is optional in add, since the stock summary is
// compared without one.
struct Sums {
    int n = 0;
    double qty = 0, kg = 0, net = 0;
    void add(double q, double k, double x = 0)
    {
        ++n;
        qty += q;
        kg += k;
        net += x;
    }
};

// Doubles are compared as text with three decimals, so tiny differences between a sum made in SQL
// and one made here don't count: text(2, 210, 42) is 2/210.000/42.000. Without a net weight the
// fourth part is missing rather than zero.
QString text(int n, double qty, double kg, const std::optional<double>& net = {})
{
    QString t = QStringLiteral("%1/%2/%3").arg(n).arg(qty, 0, 'f', 3).arg(kg, 0, 'f', 3);
    if (net)
        t += QStringLiteral("/%1").arg(*net, 0, 'f', 3);
    return t;
}

class SummaryList : public WarehouseDriverFixture {
protected:
    void SetUp() override
    {
        WarehouseDriverFixture::SetUp();
        // A skip raised in the base SetUp returns from that function only, so this one has to stop
        // by itself before it touches the database.
        if (IsSkipped())
            return;
        order("A", "C1", {"黑色", "白色"});
        order("B", "C2");
        // Two sales contracts carry order A's contract number: the first one's PO shows.
        conn().execute("insert into JYOrderCon_Main (MainId, ConNo, KHConNo) values ('K2', 'HT-A', 'PO-LATER'),"
                       " ('K1', 'HT-A', 'PO-A')");
    }
    void TearDown() override
    {
        form.reset();
        WarehouseDriverFixture::TearDown();
    }

    // A small day: put-aways in two places and two grades, a second vat and a second unit, a
    // put-away of yesterday dispatched today, a cancelled put-away and a roll still waiting.
    void smallDay()
    {
        roll("R1", "A-1", "正品", {}, 100);
        roll("R2", "A-1", "正品", {}, 110);
        roll("R3", "A-1", "次品", {}, 90);
        roll("R4", "A-1", "正品", {}, 120);
        roll("R5", "A-2", "正品", {}, 80);
        roll("R6", "B-1", "正品", {}, 95);
        roll("R7", "B-1", "正品", {}, 70);
        roll("R8", "B-1", "正品", {}, 60);
        conn().execute("update WFB_MJJY set MJStr4='G2' where MJID='R4'");
        conn().execute("update WFB_MJJY set MJTypeOther='Y' where MJID='R5'");
        conn().execute("update WFB_MJJY set Filler='钱检验' where MJID in ('R1','R2','R5')");
        // What is left at the end of the day: R2 to R5 hold stock, R1 and R6 were dispatched
        // today, R7 and R8 count as not put away.
        putAway({"R1", "R2", "R3", "R5"}, "9S1");
        putAway({"R4"}, "9S2", kMe, "B区");
        putAway({"R6"}, "9S3", kMe, "A区", QDate::currentDate().addDays(-1));
        putAway({"R7"}, "9S4");
        dispatch({"R1", "R6"});
        cancelPutAway("R7");
        ASSERT_EQ(violations(), QStringList());
    }
    void dispatch(const QStringList& ids)
    {
        FinishedStockLedger ledger(conn(), kMe);
        db::Transaction t(conn());
        for (const QString& id : ids) {
            const int crId = scalar("select CRID from CK_BanCP_KC where MJID=:id", {{"id", id}}).toInt();
            ASSERT_TRUE(ledger.dispatch(crId, {{}, "CK1", {}}).ok());
        }
        t.commit();
    }
    void cancelPutAway(const QString& id)
    {
        FinishedStockLedger ledger(conn(), kMe);
        db::Transaction t(conn());
        const QString bcId =
            scalar("select BCID from CK_BanCP_CR where MJID=:id and CRFlag=:f", {{"id", id}, {"f", "入库"}}).toString();
        ASSERT_EQ(ledger.cancelPutAway(bcId), FinishedStockLedger::Outcome::Done);
        t.commit();
    }

    template <class F>
    F& open()
    {
        // The window is kept in form as its base type, while f keeps the real one for the caller.
        // Opening the next window destroys this one, so a test has to finish with one reference
        // before it calls open again.
        auto* f = new F();
        form.reset(f);
        f->setFreeOnClose(false);
        f->FormShow();
        EXPECT_EQ(f->CDS_Main.recordCount(), 0) << "a summary is read with 刷新 only";
        f->TBRafreshClick();
        return *f;
    }

    QString colourOf(const QString& subId)
    {
        return scalar("select PRTColor from JYOrder_Sub where SubId=:s", {{"s", subId}}).toString();
    }

    // The grid's rows as figures under a key of the named fields.
    static Figures shown(db::DataSet& rows, const QStringList& key, const QStringList& sums)
    {
        // key names the fields that are joined with a bar into the group key. sums is read by
        // position: count, quantity, weight and, if there is a fourth, net weight. Both orders
        // must match the figures compared with.
        Figures out;
        for (int r = 0; r < rows.recordCount(); ++r) {
            QStringList k;
            for (const QString& f : key)
                k << rows.text(r, rows.indexOf(f)).trimmed();
            auto num = [&](const QString& f) { return rows.value(r, rows.indexOf(f)).toDouble(); };
            const QString joined = k.join(u'|');
            // One row per group is part of the check: a join that matched both contracts of order
            // A would give a group twice, and the map alone would hide that by overwriting.
            EXPECT_EQ(out.count(joined), 0u) << "two rows of one group: " << joined.toStdString();
            out[joined] = text(rows.value(r, rows.indexOf(sums[0])).toInt(), num(sums[1]), num(sums[2]),
                               sums.size() > 3 ? std::optional<double>(num(sums[3])) : std::nullopt);
        }
        return out;
    }
    static int total(db::DataSet& rows, const char* field)
    {
        int n = 0;
        for (int r = 0; r < rows.recordCount(); ++r)
            n += rows.value(r, rows.indexOf(QString::fromLatin1(field))).toInt();
        return n;
    }

    // The movements of the ledger on day d whose flag is `flag`, summed per day, order,
    // colour, grade, unit and vat.
    Figures movementsOn(const QString& flag, const QString& d)
    {
        // Reads the whole ledger and picks flag and day here, by comparing text, so the expected
        // figures don't go through the date functions of either database.
        std::map<QString, Sums> sums;
        const db::RowSet rs = conn().select("select CRTime, MainId, SubId, CPType, QtyUnit, Qty, KGQty, MJID, CRFlag"
                                            " from CK_BanCP_CR");
        for (int r = 0; r < rs.rowCount(); ++r) {
            const QString day = rs.text(r, 0).left(10);
            if (rs.text(r, 8) != flag || day != d)
                continue;
            const QString mjId = rs.text(r, 7);
            // The vat and the net weight are read from the roll row, not from the ledger.
            const QString vat = scalar("select MJStr4 from WFB_MJJY where MJID=:id", {{"id", mjId}}).toString();
            const double net = scalar("select MJQty4 from WFB_MJJY where MJID=:id", {{"id", mjId}}).toDouble();
            // The same order as the key list of the daily test: day, order, colour, grade, unit,
            // vat.
            const QString key = QStringList{day, rs.text(r, 1), colourOf(rs.text(r, 2)), rs.text(r, 3), rs.text(r, 4), vat}
                                    .join(u'|');
            sums[key].add(rs.toFloat(r, 5), rs.toFloat(r, 6), net);
        }
        Figures out;
        for (const auto& [k, s] : sums)
            out[k] = text(s.n, s.qty, s.kg, s.net);
        return out;
    }

    std::unique_ptr<TSummaryListBase> form;
};

TEST_P(SummaryList, EveryDailyMovementSummaryAgreesWithTheLedger)
{
    smallDay();
    const QStringList key{"CRTime", "MainId", "PRTColor", "CPType", "QtyUnit", "MJStr4"};
    const QStringList sums{"JQty", "Qty", "KGQty", "MJQty4"};

    auto& in = open<TfrmCKProductRKHZList>();
    EXPECT_EQ(shown(in.CDS_Main, key, sums), movementsOn("入库", today()));
    // R1-R5 were put away today; R6 yesterday; R7's put-away was cancelled.
    EXPECT_EQ(total(in.CDS_Main, "JQty"), 5);
    // K2 with PO-LATER was inserted first, yet K1's PO-A has to show, so the order of insertion
    // must not decide.
    EXPECT_EQ(column(in.CDS_Main, "khconNO").first(), "PO-A");

    // Both days: yesterday's put-away joins in.
    in.BegDate->setDate(QDate::currentDate().addDays(-1));
    in.TBRafreshClick();
    Figures both = movementsOn("入库", today());
    // merge skips keys that exist already, but the day is the first part of each key, so the two
    // days can't collide and no figure gets lost.
    both.merge(movementsOn("入库", today(-1)));
    EXPECT_EQ(shown(in.CDS_Main, key, sums), both);
    EXPECT_EQ(total(in.CDS_Main, "JQty"), 6);

    auto& out = open<TfrmCKProductCKHZList>();
    // A movement counts on its own day: R6, put away yesterday, is in today's dispatches together
    // with R1.
    EXPECT_EQ(shown(out.CDS_Main, key, sums), movementsOn("出库", today()));
    EXPECT_EQ(total(out.CDS_Main, "JQty"), 2);
}

TEST_P(SummaryList, StockSummaryAgreesWithTheStockRowsStillHolding)
{
    smallDay();
    std::map<QString, Sums> sums;
    // Grade and place come from the put-away row, the quantities from the stock row joined to it
    // by CRID.
    const db::RowSet rs = conn().select("select A.MainId, A.SubId, A.CPType, A.RKPlace, B.KCQtyUnit, B.KCQty, B.KCKGQty"
                                        " from CK_BanCP_KC B inner join CK_BanCP_CR A on A.CRID=B.CRID and A.CRFlag='入库'");
    // A dispatched roll keeps its stock row with nothing in it, so rows are counted only when
    // quantity or weight is above zero.
    for (int r = 0; r < rs.rowCount(); ++r)
        if (rs.toFloat(r, 5) > 0 || rs.toFloat(r, 6) > 0)
            sums[QStringList{rs.text(r, 0), rs.text(r, 1), rs.text(r, 2), rs.text(r, 3), rs.text(r, 4)}.join(u'|')].add(
                rs.toFloat(r, 5), rs.toFloat(r, 6));
    Figures ledger;
    for (const auto& [k, s] : sums)
        ledger[k] = text(s.n, s.qty, s.kg);

    auto& f = open<TfrmCKProductBCPKCHZList>();
    EXPECT_EQ(shown(f.CDS_Main, {"MainId", "SubId", "CPType", "RKPlace", "KCQtyUnit"}, {"JQty", "KCQty", "KCKGQty"}),
              ledger);
    // R2-R5 are in stock; the dispatched R1 and R6 hold nothing and are left out.
    EXPECT_EQ(total(f.CDS_Main, "JQty"), 4);
    // Four rolls, four groups: R3 differs from R2 in grade, R4 in place and R5 in colour line.
    EXPECT_EQ(f.CDS_Main.recordCount(), 4);
}

TEST_P(SummaryList, InspectionTabsFollowTheStockRows)
{
    smallDay();
    auto& f = open<TfrmCKJYList>();
    struct Case {
        int tab;
        int rolls;
    };
    // 未入库: R7 (put-away cancelled) and R8; 已入库: the rest, dispatched R1 and R6 too.
    for (const Case c : {Case{0, 2}, Case{1, 6}, Case{2, 8}}) {
        f.cxTabControl1->setCurrentIndex(c.tab);
        f.TBRafreshClick();
        EXPECT_EQ(total(f.CDS_Main, "JQty"), c.rolls) << "tab " << c.tab;
        double len = 0;
        for (int r = 0; r < f.CDS_Main.recordCount(); ++r)
            len += f.CDS_Main.value(r, f.CDS_Main.indexOf(u"Qty")).toDouble();
        // Tab 0 asks for rolls without a stock row, tab 1 for those with one, and tab 2 adds no
        // condition. The lengths are 70 + 60 = 130, then 595 for the six put away, and 725 for all
        // eight.
        const char* which[] = {" and not exists", " and exists", ""};
        const double rolls = scalar(QStringLiteral("select sum(MJLen) from WFB_MJJY R where 1=1") + which[c.tab]
                                    + (c.tab < 2 ? " (select 1 from CK_BanCP_KC K where K.MJID=R.MJID)" : ""))
                                 .toDouble();
        EXPECT_DOUBLE_EQ(len, rolls) << "tab " << c.tab;
    }
    // Per inspector, order and colour: 钱检验 inspected R1, R2 (black) and R5 (white, in yards).
    f.cxTabControl1->setCurrentIndex(2);
    // The parts of a key follow the field list, so a group with no inspector starts with a bar. R1
    // and R2 make 100 + 110 = 210; the last group is R6, R7 and R8 with 95 + 70 + 60 = 225.
    const Figures rows = shown(f.CDS_Main, {"Filler", "MainId", "PRTColor", "MjTypeOther"}, {"JQty", "Qty", "KGQty"});
    EXPECT_EQ(rows.at("钱检验|A|黑色|M"), text(2, 210, 42));
    EXPECT_EQ(rows.at("钱检验|A|白色|Y"), text(1, 80, 16));
    EXPECT_EQ(rows.at("|B|黑色|M"), text(3, 225, 45));
}

// The embedded driver behind a gate that refuses the functions SQL Server lacks: on SQL
// Server the ODBC driver passes the screens' SQL through as it stands.
class SqlServerFunctionsOnly final : public db::Driver {
public:
    SqlServerFunctionsOnly(db::Connection& c, const db::ConnectionString& cs) : inner_(db::makeSqliteDriver(c, cs)) {}
    db::BatchResult run(const QString& sql, const db::Params& params) override
    {
        // A name matches only as a whole word followed by an opening bracket, in upper or lower
        // case: LENGTH (x) is refused, while LEN(x), DATALENGTH(x) and a column called length
        // pass.
        static const QRegularExpression missing(
            QStringLiteral("\\b(substr|ifnull|instr|group_concat|printf|strftime|julianday|length)\\s*\\("),
            QRegularExpression::CaseInsensitiveOption);
        // Thrown before the inner driver sees the statement; the screen reports it like another
        // database error, so the test finds it in dialogs.shown.
        if (const QRegularExpressionMatch m = missing.match(sql); m.hasMatch())
            throw db::DbError(QStringLiteral("SQL Server has no function %1").arg(m.captured(1)));
        return inner_->run(sql, params);
    }
    void begin(db::TxLock lock) override { inner_->begin(lock); }
    void commit() override { inner_->commit(); }
    void rollback() override { inner_->rollback(); }
    bool inTransaction() const override { return inner_->inTransaction(); }
    QList<db::ColumnInfo> columns(const QString& table) override { return inner_->columns(table); }
    QVariant lastInsertId() override { return inner_->lastInsertId(); }

private:
    std::unique_ptr<db::Driver> inner_;
};

TEST_P(SummaryList, DailySummariesUseOnlyFunctionsSqlServerHasToo)
{
    if (GetParam() != Backend::SQLite)
        GTEST_SKIP() << "the gate stands in front of the embedded driver";
    // The day is built before the link is switched, so the gate judges what the windows send and
    // not this preparation.
    smallDay();
    // The static runs the registration once per process, also when the test is repeated.
    static const bool registered = [] {
        db::registerDriver(QStringLiteral("SqlServerFunctionsOnly"), [](db::Connection& c, const db::ConnectionString& cs) {
            return std::make_unique<SqlServerFunctionsOnly>(c, cs);
        });
        return true;
    }();
    ASSERT_TRUE(registered);
    DataLink_Ombrelin->ADOLink.open("Provider=SqlServerFunctionsOnly;Data Source=" + db.path());
    auto& in = open<TfrmCKProductRKHZList>();
    EXPECT_EQ(total(in.CDS_Main, "JQty"), 5);
    auto& out = open<TfrmCKProductCKHZList>();
    EXPECT_EQ(total(out.CDS_Main, "JQty"), 2);
    auto& inspected = open<TfrmCKJYList>();
    inspected.cxTabControl1->setCurrentIndex(2);
    inspected.TBRafreshClick();
    EXPECT_EQ(total(inspected.CDS_Main, "JQty"), 8);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(u'|').toStdString();
}

TEST_P(SummaryList, ARangeOfDaysEndsAtTheNextMidnight)
{
    const QString day = today();
    // Each row has a Filler of its own, and the summary groups by it, so the names listed tell
    // which times were counted. The end is exclusive at the next midnight: 23:59:59.999 today is
    // in, 00:00:00.000 tomorrow is out.
    struct Case {
        const char* filler;
        QString fillTime;
        bool counted;
    };
    const Case cases[] = {
        {"前一天末", today(-1) + " 23:59:59.999", false},
        {"当天零点", day + " 00:00:00.000", true},
        {"当天末", day + " 23:59:59.999", true},
        {"次日零点", today(1) + " 00:00:00.000", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        roll(QStringLiteral("T%1").arg(++n), "A-1");
        conn().execute("update WFB_MJJY set Filler=:f, FillTime=:t where MJID=:id",
                       {{"f", c.filler}, {"t", c.fillTime}, {"id", QStringLiteral("T%1").arg(n)}});
    }
    auto& f = open<TfrmCKJYList>();
    const QStringList listed = sortedColumn(f.CDS_Main, "Filler");
    for (const Case& c : cases)
        EXPECT_EQ(listed.contains(c.filler), c.counted) << c.filler;
    EXPECT_EQ(column(f.CDS_Main, "CRTime"), QStringList({day, day}));
}

// A box of each screen and what it keeps; column names are matched without case.
struct FilterCase {
    // In these cases rolls is the sum of JQty over the rows left, not the number of rows.
    const char* screen;
    const char* box;
    const char* value;
    int rolls;
};

TEST_P(SummaryList, BoxesFilterTheLoadedRowsAtOnce)
{
    smallDay();
    // Each entry builds its window when called, so every case starts unfiltered and replaces the
    // window of the case before.
    const std::map<QString, std::function<TSummaryListBase&()>> screens{
        {"18", [this]() -> TSummaryListBase& { return open<TfrmCKProductBCPKCHZList>(); }},
        {"30", [this]() -> TSummaryListBase& { return open<TfrmCKProductRKHZList>(); }},
        {"31", [this]() -> TSummaryListBase& { return open<TfrmCKProductCKHZList>(); }},
        {"32", [this]() -> TSummaryListBase& { return open<TfrmCKJYList>(); }},
    };
    // The pairs show how a box matches. Whole values: vat G finds nothing although G2 exists, and
    // inspector 钱 finds nothing although 钱检验 exists. Parts: HT- finds both dispatched rolls and 白
    // finds 白色. Case is ignored, so no-a finds NO-A, and an empty grade keeps all five.
    const FilterCase cases[] = {
        {"18", "RKplace", "B区", 1},        {"18", "CPType", "次品", 1},     {"18", "orderNo", "no-a", 4},
        {"18", "YWY", "nobody", 0},         {"30", "MJstr4", "G2", 1},       {"30", "MJstr4", "G", 0},
        {"30", "KHCONNO", "po-a", 5},       {"30", "CPType", "正品", 4},     {"30", "CPType", "", 5},
        {"31", "orderNo", "NO-B", 1},       {"31", "conNo", "HT-", 2},       {"32", "filler", "钱", 0},
        {"32", "orderNo", "NO-B", 2},       {"30", "PRTColor", "白", 1},     {"30", "MPRTCodeName", "府绸 全棉", 5},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " " + c.box + "=" + c.value);
        TSummaryListBase& f = screens.at(c.screen)();
        const int all = total(f.CDS_Main, "JQty");
        QWidget* box = f.findChild<QWidget*>(c.box);
        ASSERT_TRUE(box);
        // A box that isn't a line edit is taken for a combo box without a check, so a new case has
        // to name one of these two kinds.
        if (auto* e = qobject_cast<QLineEdit*>(box))
            e->setText(c.value);
        else
            static_cast<QComboBox*>(box)->setCurrentText(c.value);
        EXPECT_EQ(total(f.CDS_Main, "JQty"), c.rolls);
        // 刷新 shows every row again, the box keeping its text, until 过滤.
        f.TBRafreshClick();
        EXPECT_EQ(total(f.CDS_Main, "JQty"), all);
        f.TBFindClick();
        EXPECT_EQ(total(f.CDS_Main, "JQty"), c.rolls);
    }
}

TEST_P(SummaryList, LengthFootersAddOnlyRowsOfOneUnit)
{
    smallDay();  // R5, put away today and still in stock, is counted in yards
    const auto footer = [](TSummaryListBase& f, const char* field) {
        return f.Tv1->footerText(f.Tv1->columnByField(QString::fromLatin1(field)));
    };
    auto& in = open<TfrmCKProductRKHZList>();
    // R1 to R4 are in metres and R5 in yards, so a length total would mean nothing and the footer
    // stays blank; the roll count is 5 whatever the units.
    EXPECT_EQ(footer(in, "Qty"), "");
    EXPECT_EQ(footer(in, "JQty"), "5");
    // Taking out the white R5 leaves 100 + 110 + 90 + 120 = 420, and the footer follows the filter
    // at once.
    in.findChild<QLineEdit*>("PRTColor")->setText("黑");
    EXPECT_EQ(footer(in, "Qty"), "420.00");  // R1-R4, all metres

    auto& out = open<TfrmCKProductCKHZList>();
    EXPECT_EQ(footer(out, "Qty"), "195.00");

    auto& stock = open<TfrmCKProductBCPKCHZList>();
    EXPECT_EQ(footer(stock, "KCQty"), "");
    EXPECT_NE(footer(stock, "KCKGQty"), "");  // weights are all kilograms

    auto& inspected = open<TfrmCKJYList>();
    inspected.cxTabControl1->setCurrentIndex(2);
    inspected.TBRafreshClick();
    EXPECT_EQ(footer(inspected, "Qty"), "");
    inspected.cxTabControl1->setCurrentIndex(0);  // R7 and R8, metres
    inspected.TBRafreshClick();
    EXPECT_EQ(footer(inspected, "Qty"), "130.00");
}

TEST_P(SummaryList, StockSummaryOffersTheClickedOrdersColours)
{
    smallDay();
    auto& f = open<TfrmCKProductBCPKCHZList>();
    // Clicking A-2, the white line, offers both colours of order A, followed by a blank entry.
    ASSERT_TRUE(f.CDS_Main.locate({"SubId"}, {"A-2"}));
    f.Tv1CellClick();
    QStringList items;
    for (int i = 0; i < f.PRTColor->count(); ++i)
        items << f.PRTColor->itemText(i);
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items.takeLast(), "");
    items.sort();
    EXPECT_EQ(items, QStringList({"白色", "黑色"}));
    EXPECT_EQ(f.CDS_Main.recordCount(), 4) << "filling the list chooses nothing";
    f.PRTColor->setCurrentText("白色");
    EXPECT_EQ(column(f.CDS_Main, "SubId"), QStringList({"A-2"}));
}

TEST_P(SummaryList, ADatabaseErrorKeepsTheRowsShown)
{
    smallDay();
    auto& f = open<TfrmCKProductRKHZList>();
    const QStringList before = column(f.CDS_Main, "MainId");
    ASSERT_FALSE(before.isEmpty());
    // The put-away summary reads this table for the customer's PO, so the next 刷新 fails in the
    // database and has to leave the earlier rows as they were.
    conn().execute("drop table JYOrderCon_Main");
    f.TBRafreshClick();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_FALSE(f.waitShown());
    EXPECT_EQ(column(f.CDS_Main, "MainId"), before);
    // The filters still work on the rows of the last query.
    f.findChild<QLineEdit*>("MJstr4")->setText("G2");
    // The filter works on rows held in the window, so it needs no query: R4 is the only roll with
    // vat G2.
    EXPECT_EQ(f.CDS_Main.recordCount(), 1);
}

TEST_P(SummaryList, LayoutIsNamedAfterTheHostsCaptionAndStoredOnClose)
{
    // The open helper isn't used here because the caption has to be set before FormShow; the
    // layout's name is that caption followed by Tv1.
    auto* f = new TfrmCKJYList();
    form.reset(f);
    f->setFreeOnClose(false);
    f->setCaption("成品出库检验汇总");
    f->FormShow();
    EXPECT_EQ(f->LayoutName(), "成品出库检验汇总Tv1");
    f->TBCloseClick();
    EXPECT_TRUE(QFile::exists(GridLayoutFile("成品出库检验汇总Tv1", "成品仓库")));
}

// Each TEST_P above runs once for every backend listed, with the backend's name in the test name.
INSTANTIATE_TEST_SUITE_P(Drivers, SummaryList, testing_support::allBackends(), testing_support::backendName);

}  // namespace
