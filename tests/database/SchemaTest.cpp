/*
 * Checks the database that the program's schema produces, and then one filled with demo rows, on
 * the embedded database and on the server. The Schema tests hold the catalog against the names the
 * screens need and try out collation, insert times and one-row counters by writing rows. The
 * DemoDatabase tests count rows, follow references from table to table, recompute ledger sums and
 * draw new numbers. Small helpers at the top hide the differences between the two catalogs, so
 * that one test body serves both backends.
 */
#include "database/Database.h"
#include "platform/data/Query.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QRegularExpression>

using testing_support::Backend;
using testing_support::TestDb;

namespace {

// Reads the names from the catalog, so tests that loop over them also cover tables which kExpected
// does not list. SQLite's own tables, whose names begin with sqlite, are left out, and on the
// server views are.
QStringList tableNames(TestDb& t)
{
    const db::RowSet rs = t.conn().select(
        t.backend() == Backend::SQLite
            ? "select name from sqlite_master where type = 'table' and name not like 'sqlite%' order by name"
            : "select table_name from information_schema.tables where table_schema = 'public'"
              " and table_type = 'BASE TABLE' order by table_name");
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r)
        out << rs.text(r, 0);
    return out;
}

// Columns whose value the database fills with the time of the insert.
QStringList timeDefaults(TestDb& t, const QString& table)
{
    // The default is recognised by its source text: strftime on SQLite, getdate() on the server. A
    // time default written in another way would not be found. The table name is lowered for the
    // server because PostgreSQL folds unquoted names to lower case in its catalog.
    const db::RowSet rs = t.conn().select(
        t.backend() == Backend::SQLite
            ? "select name from pragma_table_info(:t) where dflt_value like '%strftime%'"
            : "select column_name from information_schema.columns where table_schema = 'public'"
              " and table_name = lower(:t) and column_default like '%getdate()%'",
        {{"t", table}});
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r)
        out << rs.text(r, 0);
    return out;
}

// One suite, run on the embedded database and on the server.
class Schema : public testing_support::DriverSuite {};

// Takes the first column of the first row, so it suits queries that return a single value, such as
// a count.
qint64 scalar(db::Connection& c, const QString& sql, const db::Params& params = {})
{
    return c.select(sql, params).toInt(0, 0);
}

// Draws one number through the same procedure call that the program's numbering uses, with the
// arguments written into the statement as literals. The first arg call fills %1 and %2 with the
// quoted texts; the next two fill the lowest markers left, %3 with the length and %4 with the
// flag. Each call takes a number, so calling it twice is not a way to look at the same one again.
QString draw(db::Connection& c, const QString& prefix, const QString& table, int length, int flag)
{
    db::Query q(c);
    q.setSql(QStringLiteral("exec Get_SY_MaxBH %1,%2,%3,%4")
                 .arg(db::quoted(prefix), db::quoted(table))
                 .arg(length)
                 .arg(flag));
    q.open();
    return q["MaxBH"].asString();
}

// The tables the screens read and write, with the columns that other subsystems rely on
// (delete guards, pickers, to-do list, ledger). A missing one fails the check.
const QList<QPair<QString, QStringList>> kExpected = {
    {"SY_MaxBH", {"Prefix", "BHDate", "MaxNo"}},
    {"SY_User", {"UserId", "BanZu"}},
    {"SY_ModuleSub", {"ModuleId", "ModuleSubId", "formFile", "FormID", "FormType", "FormPara", "Formname", "FormPara1", "FormPara10"}},
    {"SY_SysLog", {"operor", "opertime", "Model", "acction", "opevent", "result"}},
    {"TBSubID", {"SubId", "DName"}},
    {"KH_Zdy", {"ZDYNo", "ZDYName", "Type", "MainType", "Note", "valid", "OrderNo", "ZdyFlag", "HelpType"}},
    {"KH_Zdy_Attachment", {"ATID", "Type", "khType", "ZdyCode", "ZdyName", "zdyNameZ", "zdyNameTj", "DEFstr8", "DEFNote2", "Mrate", "DefFlt1", "FillTime"}},
    {"TP_File", {"TFID", "WBID", "TFType", "FileName", "Filler", "TFDate", "FillTime", "Filesother"}},
    {"JYOrderCon_Main", {"MainId", "ConNo", "MPRTType", "status", "KHConNo", "SYRName", "BankNo", "CTMBankName", "condefstr10"}},
    {"JYOrderCon_Sub", {"SubId", "MainId", "PRTOrderQty", "PRTPrice", "PriceUnit", "KgQty", "KgPrice"}},
    {"JYOrder_Main", {"MainId", "OrderNo", "ConNo", "status", "RanFactory", "OrderKind", "xsType", "LBName", "NLBName", "PiZhong", "XS", "KouFenQty", "EditCnt", "OrdDefStr2"}},
    {"JYOrder_Sub", {"SubId", "MainId", "PRTColor", "PRTOrderQty", "Sorddefstr10", "SOrddefstr9", "SOrdFlag20", "SLbName", "PRTOrderKgQty"}},
    {"JYOrderFY_Main", {"MainId", "OrderNo", "Status", "Chker", "Chktime", "Orddefdate1", "OrdQty9", "OrddefNote1", "OrdFlag1"}},
    {"JYOrderFY_Sub", {"SubId", "MainId", "SOrdQty1", "SOrdQty2"}},
    {"Contract_Main", {"MainId", "HTType", "ConNo", "QDPalce", "ConTk7", "FactoryNoName"}},
    {"Contract_Sub", {"SubId", "MainId", "MQty", "C_status", "JGMoney", "Sdefstr6"}},
    {"Contract_Sub_Mx", {"MxId", "SubId", "RKPLCode", "MxMQty"}},
    {"Contract_Cloth_DH", {"DHId", "SubId", "FirstName", "TPQtyHZ", "TPMQtyHZ", "TPPSHZ", "SXDHID", "SXTPQty"}},
    {"Contract_Cloth_LL", {"LLID", "DHID", "DHIDHelp", "OrdSubId", "HCPS", "HCQty", "HCMQty", "HXPS", "HXQty", "HXUnit", "JXJGFlag"}},
    {"Contract_Cloth_LLMx", {"MXId", "DHId", "OrdSubId", "GangFee", "TPYZQty", "YZQty2", "HJGType", "HCFlag"}},
    {"Contract_Cloth_BefChkHX", {"LLID", "HXPS", "HXQty"}},
    {"ContractSX_Main", {"MainId", "ConNo", "ConTK6"}},
    {"ContractSX_Sub", {"SubId", "MainId", "MFQty", "KZQty", "Qty1"}},
    {"ContractSX_Sub_Mx", {"MxId", "SubId", "DHType", "QJGDHID", "MxPrice"}},
    {"ContractSX_Cloth_DH", {"DHId", "SubId", "DHType", "TPQtyHZ"}},
    {"ContractSX_Cloth_LLMx", {"MXId", "DHId", "SXMQty", "ZSXS", "TPYZQty", "JGPrice"}},
    {"ContractHZ_Main", {"MainId", "ConNo", "ConType", "FactoryNoName"}},
    {"ContractHZ_Sub", {"MainId", "Price"}},
    {"YF_Money_KC", {"CRID", "FactoryName", "ZdyStr1", "KCMoney", "KCBBMoney"}},
    {"YF_Money_CR", {"YFID", "YFTypeId", "CRID", "MainId", "SubId", "QtyFlag", "BBMoney", "HuiLv", "ComTaiTou", "YFDefFlag1", "EditTime"}},
    {"YF_Money_CRID", {"CRID"}},
    {"CK_SXPB_CR", {"SPID", "OrdMainIDCK", "OrdsubIDCK", "gangNO", "RCgangNO", "QtyUnit"}},
    {"JYOrder_Sub_AnPai", {"APID", "MainId", "SubId", "LLID", "AOrddefstr1", "GangNo", "ZSXS", "HCYZQty", "Aordflag10"}},
    {"WFB_MJJY", {"MJID", "APId", "MJXH", "MJStr2", "MJStr4", "MJMaoZ", "MKXS", "BaoID", "BaoNo", "PrtAgnDate", "FillTime"}},
    {"WFB_MJJY_CD", {"MCID", "MJID", "CDName", "KouFenQty", "KouFenType", "CDReason"}},
    {"CK_BanCP_CR", {"BCID", "CRID", "CRType", "APID", "MJID", "RKOrdId", "CKOrdNo", "CRNote", "ZDPerson", "ZDTime"}},
    {"CK_BanCP_KC", {"CRID", "BCID", "MJID", "KCKGQty", "KCQty", "KCQtyUnit"}},
    {"CK_BanCP_CRID", {"CRID"}},
    {"JYOrderCY_Main", {"MainId", "CYNO", "orddefstr10", "KHConNO", "status"}},
    {"JYOrderCY_Sub", {"SubId", "MainId", "Sorddefstr10", "SordQty6", "PRTmoney"}},
    {"JY_CY_money", {"MainId"}},
    {"JYOrderFB_Main", {"MainId", "InvoiceNo", "OrdDefStr15", "status"}},
    {"JYOrderFB_Sub", {"SubId", "MainId", "SordQty7", "Prtmoney", "Sorddefstr10"}},
    {"JYOrderWT_Main", {"MainId", "WTNo", "ifFp", "ifzy", "chktime", "filltime"}},
    {"JYOrderWT_Sub", {"SubId", "MainId", "BJNO", "BGType", "SOrdDefNote4"}},
};

TEST_P(Schema, HoldsEveryTableAndColumnTheScreensUse)
{
    TestDb& t = db();
    for (const auto& [table, cols] : kExpected) {
        // A missing table stops the test at once, as its columns could not be checked. A missing
        // column is only recorded, so one run lists all the missing columns of the tables it
        // reaches.
        const auto& have = t.conn().columns(table);
        ASSERT_FALSE(have.isEmpty()) << "missing table " << table.toStdString();
        for (const QString& col : cols) {
            // Case is ignored because PostgreSQL reports unquoted names in lower case, while the
            // list spells them as formFile or Formname.
            const bool found = std::any_of(have.begin(), have.end(), [&](const db::ColumnInfo& c) {
                return c.name.compare(col, Qt::CaseInsensitive) == 0;
            });
            EXPECT_TRUE(found) << table.toStdString() << "." << col.toStdString();
        }
    }
}

TEST_P(Schema, EveryTableHasAPrimaryKeyAndEveryTextColumnCollationCI)
{
    TestDb& t = db();
    // The collation of a SQLite column is read through the C API, which needs a handle of its own
    // on the database file; it is opened read-only. On the server the pointer stays null, and the
    // loop below uses that to choose the catalog query instead.
    sqlite3* raw = nullptr;
    if (t.backend() == Backend::SQLite)
        ASSERT_EQ(sqlite3_open_v2(t.path().toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    for (const QString& table : tableNames(t)) {
        const auto& cols = t.conn().columns(table);
        EXPECT_TRUE(std::any_of(cols.begin(), cols.end(), [](const db::ColumnInfo& c) { return c.primaryKey; }))
            << table.toStdString() << " has no primary key";
        for (const db::ColumnInfo& c : cols) {
            // A declared type that the data layer cannot map comes back as Unknown and would also
            // escape the collation check, which looks at Text columns only.
            EXPECT_NE(c.type, db::FieldType::Unknown) << table.toStdString() << "." << c.name.toStdString();
            if (c.type != db::FieldType::Text)
                continue;
            QString collation;
            if (raw) {
                const char* declared = nullptr;
                const char* coll = nullptr;
                ASSERT_EQ(sqlite3_table_column_metadata(raw, "main", table.toUtf8().constData(),
                                                        c.name.toUtf8().constData(), &declared, &coll, nullptr,
                                                        nullptr, nullptr),
                          SQLITE_OK);
                // The returned pointer belongs to SQLite and is good only until its next API call,
                // so the text is copied here.
                collation = QString::fromUtf8(coll);
            } else {
                // Both names are lowered to match the form in which PostgreSQL keeps unquoted
                // names.
                collation = t.conn()
                                .select("select collation_name from information_schema.columns where table_schema = "
                                        "'public' and table_name = lower(:t) and column_name = lower(:c)",
                                        {{"t", table}, {"c", c.name}})
                                .text(0, 0);
            }
            // The collation name is raised to upper case first, so that ci and CI both pass. A
            // column without it would compare by exact text, and Navy and NAVY would become two
            // different names.
            EXPECT_EQ(collation.toUpper(), "CI") << table.toStdString() << "." << c.name.toStdString();
        }
    }
    if (raw)
        sqlite3_close(raw);
}

TEST_P(Schema, TextKeysAndNamesCompareAsTheServerDoes)
{
    TestDb& t = db();
    auto& c = t.conn();
    // This one row serves two checks: the search by name and type, and the refusal of a second key
    // that equals SY001.
    c.execute("insert into KH_Zdy (ZDYNo, ZDYName, Type) values ('SY001', 'Navy', 'OrdColor')");
    // The name differs from the stored one in case and by two trailing blanks, the type in case
    // only, and the row must still be found. The values are bound, so the comparison has to follow
    // the collation of the columns.
    EXPECT_EQ(scalar(c, "select count(*) from KH_Zdy where ZDYName = :n and Type = :t",
                     {{"n", "NAVY  "}, {"t", "ordcolor"}}),
              1);
    // A key differing only in case or trailing blanks is the same key.
    EXPECT_THROW(c.execute("insert into KH_Zdy (ZDYNo) values ('sy001 ')"), db::DbError);
    // One ledger account per name.
    c.execute("insert into YF_Money_KC (CRID, FactoryName) values (1, 'Global Fabrics')");
    // The ids 1 and 2 differ, so it is the name, equal but for case and a trailing blank, that has
    // to be refused.
    EXPECT_THROW(c.execute("insert into YF_Money_KC (CRID, FactoryName) values (2, 'GLOBAL FABRICS ')"), db::DbError);
}

TEST_P(Schema, TimesTheDatabaseFillsUseTheStoredTextForm)
{
    TestDb& t = db();
    auto& c = t.conn();
    // Tables whose insert time the screens show or filter on; each must be filled by the database.
    QStringList required = {"JYOrderCon_Main.FillTime", "JYOrder_Main.FillTime", "JYOrderFY_Main.Filltime",
                            "TP_File.FillTime", "KH_Zdy_Attachment.FillTime", "Contract_Main.FillTime",
                            "ContractSX_Main.FillTime", "WFB_MJJY.FillTime", "CK_BanCP_CR.FillTime",
                            "JYOrderFB_Main.FillTime", "SY_SysLog.opertime"};
    // Accepts 2026-03-05 08:07:06.123, and refuses a T between date and time, a missing fraction
    // or a time zone at the end. With one fixed width, times kept as text sort in the order of
    // time.
    const QRegularExpression form(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}$)");
    // Taken before the first insert. Two seconds of slack on either side allow for small
    // differences between the clock behind the database default and the one read here.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    for (const QString& table : tableNames(t)) {
        const QStringList defaults = timeDefaults(t, table);
        if (defaults.isEmpty())
            continue;
        // A row with nothing but its key: every defaulted column is then the database's.
        QStringList keyCols, keyVals;
        // Keys that count up by themselves are left to the database. The others get 1 or 'K1' by
        // type, which cannot collide as long as the table has no such row yet.
        for (const db::ColumnInfo& col : c.columns(table))
            if (col.primaryKey && !col.autoIncrement) {
                keyCols << col.name;
                keyVals << (col.type == db::FieldType::Integer ? "1" : "'K1'");
            }
        // A table with no key to supply needs the form "default values", since SQL takes no empty
        // column list.
        c.execute(keyCols.isEmpty() ? QStringLiteral("insert into %1 default values").arg(table)
                                    : QStringLiteral("insert into %1 (%2) values (%3)")
                                          .arg(table, keyCols.join(','), keyVals.join(',')));
        for (const QString& col : defaults) {
            // Each default found is struck off the required list, without regard to case because
            // the catalog may spell the name differently. What is left at the end has no default
            // at all.
            required.removeIf([&](const QString& r) { return r.compare(table + "." + col, Qt::CaseInsensitive) == 0; });
            // Joining an empty string turns the value into text inside the database, so the test
            // sees the stored form and not a date the driver has already converted.
            const QString stored = c.select(QStringLiteral("select %1 || '' from %2").arg(col, table)).text(0, 0);
            EXPECT_TRUE(form.match(stored).hasMatch()) << table.toStdString() << "." << col.toStdString() << " = "
                                                       << stored.toStdString();
            const QDateTime at = db::parseDbDateTime(stored);
            EXPECT_TRUE(at >= before && at <= QDateTime::currentDateTime().addSecs(2)) << stored.toStdString();
        }
    }
    // Without this check a table that lost its default would simply be passed over by the loop
    // above.
    EXPECT_TRUE(required.isEmpty()) << "no database default: " << required.join(", ").toStdString();
}

TEST_P(Schema, OneRowCountersAreSeeded)
{
    TestDb& t = db();
    // Both tables hold a single number from which ids are drawn by adding one, so there must be
    // exactly one row before the first draw.
    for (const QString table : {"YF_Money_CRID", "CK_BanCP_CRID"}) {
        auto& c = t.conn();
        // An update on an empty table succeeds and changes nothing, so the row count is checked
        // after it.
        c.execute(QStringLiteral("Update %1 Set CRID=CRID+1").arg(table));
        EXPECT_EQ(scalar(c, QStringLiteral("select count(*) from %1").arg(table)), 1);
        // The seed is 0, so the first id drawn is 1.
        EXPECT_EQ(scalar(c, QStringLiteral("select CRID from %1").arg(table)), 1);
        // The counter stays one row: a second row is refused.
        EXPECT_THROW(c.execute(QStringLiteral("insert into %1 (CRID) values (5)").arg(table)), db::DbError);
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, Schema, testing_support::allBackends(), testing_support::backendName);

// Every test gets a database of its own, made in SetUp once the backend has been checked. The
// tests read the demo rows through conn() and depend on dates near today.
class DemoDatabase : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        TEXTILE_REQUIRE_BACKEND(GetParam());
        db_.emplace(GetParam(), true);
    }
    db::Connection& conn() { return db_->conn(); }
    // Empty until SetUp has run, because a member built with the fixture would open the database
    // before the backend is checked. conn() dereferences it without a test, so it must not be
    // called earlier, for instance in a constructor.
    std::optional<TestDb> db_;
};

TEST_P(DemoDatabase, OpensWithRecentRowsInTheLists)
{
    // These are lower bounds, so demo rows can be added without touching the test. The entries
    // with :since also require the rows to be recent.
    const QList<QPair<QString, int>> atLeast = {
        {"select count(*) from SY_User", 5},
        {"select count(*) from SY_ModuleSub where ModuleId = '05' and ModuleSubId = '04'", 1},
        {"select count(*) from KH_Zdy_Attachment where Type = 'KHName'", 5},
        {"select count(*) from KH_Zdy_Attachment where Type = 'CP'", 5},
        {"select count(*) from KH_Zdy_Attachment where Type = 'GYS'", 5},
        {"select count(*) from KH_Zdy where Type = 'Factory' and ZDYName in ('棉厂', '涤厂')", 2},
        {"select count(*) from JYOrderCon_Main where OrdDate >= :since", 3},
        {"select count(*) from JYOrder_Main where OrdDate >= :since", 3},
        {"select count(*) from JYOrderFY_Main where OrdDate >= :since", 2},
        {"select count(*) from Contract_Main where QDTime >= :since", 3},
        {"select count(*) from JYOrder_Sub_AnPai where Aordflag10 = 0", 1},
        {"select count(*) from WFB_MJJY where FillTime >= :since", 10},
        {"select count(*) from CK_BanCP_CR where CRType = '正常出库'", 1},
        {"select count(*) from JYOrderCY_Main", 2},
        {"select count(*) from JYOrderFB_Main", 1},
        {"select count(*) from JYOrderWT_Main", 1},
    };
    // The bound moves with the calendar: demo rows with fixed dates would pass at first and fail
    // once they were more than 60 days old. The same parameter goes to every statement, also to
    // those that do not name it.
    const db::Params since{{"since", db::toDbDateTime(QDate::currentDate().addDays(-60))}};
    for (const auto& [sql, n] : atLeast)
        EXPECT_GE(scalar(conn(), sql, since), n) << sql.toStdString();

    // Every dictionary list the demo fills has its header row, and no item hides in "Main".
    EXPECT_EQ(scalar(conn(), "select count(distinct Type) from KH_Zdy where Type <> 'Main' and Type not in "
                            "(select ZDYNo from KH_Zdy where Type = 'Main')"),
              0);
    // Each of these lists needs two items or more. Header rows do not count towards that, since
    // their Type is 'Main' and the list's name stands in their ZDYNo.
    for (const QString list : {"Factory", "OrderUnit", "MPRTSpec", "ZMTYPE", "OrdColor", "PriceUnit", "WFBCD",
                               "KuWei", "APType", "LBGANGFLAG", "Cloth", "OrdDefStr2"})
        EXPECT_GE(scalar(conn(), "select count(*) from KH_Zdy where Type = :t", {{"t", list}}), 2) << list.toStdString();
}

// Looks for rows that contradict each other, so nearly every query counts offenders and expects
// none. Ledger balances are recomputed from their entries, each amount multiplied by its QtyFlag,
// and may differ by up to 0.005 so that rounding in the sums does not count as an error.
TEST_P(DemoDatabase, RowsHangTogether)
{
    // child table, column, parent table, column: every non-empty reference finds its row.
    const QList<QStringList> links = {
        {"JYOrderCon_Sub", "MainId", "JYOrderCon_Main", "MainId"},
        {"JYOrder_Sub", "MainId", "JYOrder_Main", "MainId"},
        {"JYOrder_Sub", "Sorddefstr10", "JYOrderCon_Sub", "SubId"},
        {"JYOrder_Main", "ConNo", "JYOrderCon_Main", "ConNo"},
        {"JYOrderFY_Sub", "MainId", "JYOrderFY_Main", "MainId"},
        {"Contract_Sub", "MainId", "Contract_Main", "MainId"},
        {"Contract_Main", "OrderNo", "JYOrder_Main", "OrderNo"},
        {"Contract_Sub_Mx", "SubId", "Contract_Sub", "SubId"},
        // Greige woven from yarn is held under the yarn contract line it came from.
        {"Contract_Cloth_DH", "SubId", "Contract_Sub", "SubId", "coalesce(A.DHType,'')<>'纱线加工'"},
        {"Contract_Cloth_DH", "SubId", "ContractSX_Sub", "SubId", "A.DHType='纱线加工'"},
        {"Contract_Cloth_DH", "SXDHID", "ContractSX_Cloth_DH", "DHId"},
        {"Contract_Cloth_LL", "DHID", "Contract_Cloth_DH", "DHId"},
        {"Contract_Cloth_LL", "OrdSubId", "JYOrder_Sub", "SubId"},
        // Moves to outside processors are kept under the issue ledger row they came from.
        {"Contract_Cloth_LLMx", "DHId", "Contract_Cloth_DH", "DHId",
         "not exists (select 1 from Contract_Cloth_LL L where L.LLID=A.DHId)"},
        {"Contract_Cloth_LLMx", "OrdSubId", "JYOrder_Sub", "SubId"},
        {"Contract_Cloth_BefChkHX", "LLID", "Contract_Cloth_LL", "LLID"},
        {"ContractSX_Sub", "MainId", "ContractSX_Main", "MainId"},
        {"ContractSX_Sub_Mx", "SubId", "ContractSX_Sub", "SubId"},
        {"ContractSX_Cloth_DH", "SubId", "ContractSX_Sub", "SubId"},
        {"ContractSX_Sub_Mx", "QJGDHID", "ContractSX_Cloth_DH", "DHId"},
        {"ContractSX_Cloth_LLMx", "DHId", "ContractSX_Cloth_DH", "DHId"},
        {"ContractHZ_Sub", "MainId", "ContractHZ_Main", "MainId"},
        {"CK_SXPB_CR", "OrdsubIDCK", "JYOrder_Sub", "SubId"},
        {"JYOrder_Sub_AnPai", "LLID", "Contract_Cloth_LL", "LLID"},
        {"JYOrder_Sub_AnPai", "SubId", "JYOrder_Sub", "SubId"},
        {"WFB_MJJY", "APId", "JYOrder_Sub_AnPai", "APID"},
        {"WFB_MJJY", "APId", "CK_SXPB_CR", "SPID"},
        {"WFB_MJJY", "SubId", "JYOrder_Sub", "SubId"},
        {"WFB_MJJY_CD", "MJID", "WFB_MJJY", "MJID"},
        {"CK_BanCP_CR", "MJID", "WFB_MJJY", "MJID"},
        {"CK_BanCP_KC", "BCID", "CK_BanCP_CR", "BCID"},
        {"YF_Money_CR", "CRID", "YF_Money_KC", "CRID"},
        {"JYOrderCY_Sub", "MainId", "JYOrderCY_Main", "MainId"},
        {"JYOrderCY_Sub", "Sorddefstr10", "JYOrder_Sub", "SubId"},
        {"JY_CY_money", "MainId", "JYOrderCY_Main", "MainId"},
        {"JYOrderFB_Sub", "MainId", "JYOrderFB_Main", "MainId"},
        {"JYOrderWT_Sub", "MainId", "JYOrderWT_Main", "MainId"},
    };
    // The fifth element, where there is one, is a further condition on the child row A. The two
    // links of Contract_Cloth_DH to a contract line use it to split the rows by DHType, and
    // coalesce puts a NULL type in the first group, so that no row escapes both.
    for (const QStringList& l : links) {
        // NULL and empty references are passed over, as they mean no link. The cast lets number
        // columns such as CRID be compared with an empty string, which the server would otherwise
        // reject. A value listed under two parents, like APId of WFB_MJJY, must be found in both.
        const QString sql = QStringLiteral("select count(*) from %1 A where coalesce(cast(A.%2 as varchar(50)), '') <> '' and not exists "
                                           "(select 1 from %3 B where B.%4 = A.%2)")
                                .arg(l[0], l[1], l[2], l[3])
                            + (l.size() > 4 ? QStringLiteral(" and ") + l[4] : QString());
        EXPECT_EQ(scalar(conn(), sql), 0) << l.join(' ').toStdString();
    }

    // Ledger accounts hold the sums of their entries; counters are past every id handed out.
    EXPECT_EQ(scalar(conn(), "select count(*) from YF_Money_KC K where abs(K.KCMoney - (select coalesce(sum(Money*QtyFlag), 0) "
                            "from YF_Money_CR A where A.CRID = K.CRID)) > 0.005 or abs(K.KCBBMoney - "
                            "(select coalesce(sum(BBMoney*QtyFlag), 0) from YF_Money_CR A where A.CRID = K.CRID)) > 0.005"),
              0);
    // The counter holds the last id drawn, so being equal to the highest id in use is enough: with
    // both at 7 the next draw gives 8. A lower counter would hand out an id that already exists.
    EXPECT_GE(scalar(conn(), "select CRID from YF_Money_CRID"), scalar(conn(), "select max(CRID) from YF_Money_KC"));
    EXPECT_GE(scalar(conn(), "select CRID from CK_BanCP_CRID"), scalar(conn(), "select max(CRID) from CK_BanCP_CR"));

    // Roll states agree with the stock ledger.
    EXPECT_EQ(scalar(conn(), "select count(*) from WFB_MJJY R where R.MJStr2 = '已入库' and not exists (select 1 from "
                            "CK_BanCP_CR P join CK_BanCP_KC K on K.CRID = P.CRID where P.MJID = R.MJID and "
                            "P.CRType = '检验入库' and (K.KCQty > 0 or K.KCKGQty > 0))"),
              0);
    // A roll marked as shipped needs a shipping row of its own. The check runs one way only: a
    // roll with such a row but another state is not reported here.
    EXPECT_EQ(scalar(conn(), "select count(*) from WFB_MJJY R where R.MJStr2 = '已出库' and not exists (select 1 from "
                            "CK_BanCP_CR D where D.MJID = R.MJID and D.CRType = '正常出库')"),
              0);
    // A roll not yet taken in must have no movement of any type, so CRType is left out of the
    // condition.
    EXPECT_EQ(scalar(conn(), "select count(*) from WFB_MJJY R where R.MJStr2 = '未入库' and exists (select 1 from "
                            "CK_BanCP_CR D where D.MJID = R.MJID)"),
              0);
}

TEST_P(DemoDatabase, NumbersDrawnFromTodayOnAreNew)
{
    // The entries with flag 0 carry the two-digit year in their prefix, so it is taken from
    // today's date.
    const QString yy = QDate::currentDate().toString("yy");
    struct Draw {
        QString prefix, table, sql;
        int length, flag;
    };
    // The table given to the procedure need not be the one searched: the KGF number is drawn for
    // JYOrderCon_Main and looked up among the invoices of JYOrderFB_Main. In the last entry a
    // drawn A26001 loses its first character and is searched as PA26001%, which leaves room for
    // any short name behind it.
    const QList<Draw> draws = {
        {"JM", "JYOrder_Main", "select count(*) from JYOrder_Main where MainId = :n", 3, 1},
        {"M", "JYOrder_Main", "select count(*) from JYOrder_Main where OrderNo = :n", 3, 1},
        {"SY", "KH_ZDY", "select count(*) from KH_Zdy where ZDYNo = :n", 3, 1},
        {"1", "WFB_MJJY", "select count(*) from WFB_MJJY where MJID = :n", 4, 1},
        {"", "JYOrder_Sub_AnPai", "select count(*) from JYOrder_Sub_AnPai where APID = :n", 3, 1},
        {"KGF" + yy, "JYOrderCon_Main", "select count(*) from JYOrderFB_Main where InvoiceNo = :n", 3, 0},
        // Sample numbers are "P" + group + the drawn number less its first character + short name.
        {"A" + yy, "JYOrderFY_Main",
         "select count(*) from JYOrderFY_Main where OrderNo like 'PA' || substr(:n, 2) || '%'", 3, 0},
    };
    for (const Draw& d : draws) {
        // Drawing from a counter that lags behind the demo rows would return a number already in
        // use, which the count below then finds.
        const QString n = draw(conn(), d.prefix, d.table, d.length, d.flag);
        // An empty number would match no key and slip through the count, so it is ruled out first.
        EXPECT_FALSE(n.isEmpty());
        EXPECT_EQ(scalar(conn(), d.sql, {{"n", n}}), 0) << d.prefix.toStdString() << " drew " << n.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, DemoDatabase, testing_support::allBackends(), testing_support::backendName);

}  // namespace
