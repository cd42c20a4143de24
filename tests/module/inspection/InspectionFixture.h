/*
 * Connects the module's global data link to a test database and signs a user in through global
 * variables, which TearDown clears again. The helpers write rows straight into the tables over a
 * second connection to the same database, so a screen under test meets them as stored data. Rows
 * are tied together by text keys and are best written from the top down: order, issue row, roll,
 * defect. Derived fixtures call this SetUp before their own steps and this TearDown after them,
 * because their forms use the global link.
 */
#pragma once
// A connected module with a fresh database and host folder for the inspection screens
// after the station: orders, greige issue rows, batches and rolls written directly.
#include "module/common/FinishedStockLedger.h"
#include "module/host/U_DataLink.h"
#include "platform/data/DataSet.h"
#include "platform/ui/Host.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace inspection_test {

// The user signed in during the tests; records made by the screens are expected to carry this
// name.
inline const QString kMe = QStringLiteral("陈晓燕");

class InspectionFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The screens reach the database through this global pointer, so it must be set and
        // connected before a form is created.
        DataLink_Ombrelin = new TDataLink_Ombrelin(nullptr);
        DataLink_Ombrelin->ADOLink.open(db.connectionString());
        ConnStr = db.connectionString();  // the dictionary pickers open their own connection
        ui::setHostFolder(host.path());
        DName = kMe;
        DCode = QStringLiteral("U07");
        // Parameters left by an earlier test must not reach the next form.
        FormPara.clear();
    }
    void TearDown() override
    {
        ui::setHostFolder({});
        ConnStr.clear();
        DName.clear();
        DCode.clear();
        delete DataLink_Ombrelin;
        DataLink_Ombrelin = nullptr;
    }

    db::Connection& conn() { return db.conn(); }

    // An order head M<n> with one line per colour: lines <mainId>-1, -2 …
    void order(const QString& mainId, const QString& orderNo, const QStringList& colours = {"藏青"})
    {
        conn().execute("insert into JYOrder_Main (MainId, OrderNo, ConNo, CustomerNoName, MPRTCodeName, MPRTMF, MPRTKZ,"
                       " OrdDefStr2, MPRTBZNote) values (:m, :no, :con, '客户甲', '全棉府绸', '145CM', '120G', '欧柏林',"
                       " '卷装')",
                       {{"m", mainId}, {"no", orderNo}, {"con", "HT-" + orderNo}});
        // Lines count from 1, so two colours for M1 give M1-1 and M1-2.
        int n = 0;
        for (const QString& colour : colours)
            conn().execute("insert into JYOrder_Sub (SubId, MainId, PRTColor, OrderUnit, PRTOrderQty, SOrddefstr9)"
                           " values (:s, :m, :c, 'M', 1000, 'M')",
                           {{"s", QStringLiteral("%1-%2").arg(mainId).arg(++n)}, {"m", mainId}, {"c", colour}});
    }
    // A greige issue row of an order line at a works, with its issue movement.
    void issueRow(const QString& llid, const QString& subId, const QString& works, const QString& unit, double qty,
                  double metres, double pieces = 10, const QString& sourceRow = {})
    {
        // DHID is derived from the row's key, LL1 giving DH-LL1, so a test can attach a purchase
        // to it. The same text serves as number and name of the works.
        conn().execute("insert into Contract_Cloth_LL (LLID, DHID, DHIDHelp, OrdSubId, FirstNo, FirstName, TPUnit, TPPS,"
                       " TPQty, TPMQty, JXJGFlag) values (:id, :dh, :help, :sub, :w, :w, :u, :ps, :q, :m, 0)",
                       {{"id", llid}, {"dh", "DH-" + llid}, {"help", sourceRow}, {"sub", subId}, {"w", works},
                        {"u", unit}, {"ps", pieces}, {"q", qty}, {"m", metres}});
        // A move on from another row is processed after it came back (its batches count).
        conn().execute("insert into Contract_Cloth_LLMx (MXId, DHId, OrdSubId, TPUnit, TPQty, TPPS, TPMQty, HJGType)"
                       " values (:mx, :dh, :sub, :u, :q, :ps, :m, :t)",
                       {{"mx", "MX-" + llid}, {"dh", sourceRow.isEmpty() ? "DH-" + llid : sourceRow}, {"sub", subId},
                        {"u", unit}, {"q", qty}, {"ps", pieces}, {"m", metres},
                        {"t", sourceRow.isEmpty() ? QString() : QStringLiteral("回仓后加工")}});
    }
    // The main key is cut from the line key at the first hyphen, M1-1 giving M1, so a main key
    // must not contain one. Weights follow the length: 100 gives 20 gross and 19.7 net. Without a
    // fill time the database's current time is used.
    void roll(const QString& id, const QString& subId, const QString& apId, double len = 100,
              const QString& grade = QStringLiteral("正品"), const QString& fillTime = {}, const QString& vat = "G-1")
    {
        // The roll number runs on through all tests of the process, so it is unique but does not
        // start at 1 in each test.
        static int xh = 0;
        conn().execute("insert into WFB_MJJY (MJID, MainId, SubId, APId, MJXH, MJStr1, MJStr2, MJStr4, MJLen,"
                       " MJTypeOther, MJMaoZ, MJQty4, MJType, FillTime) values (:id, :m, :s, :ap, :xh, 'M', :st, :vat,"
                       " :len, 'M', :kg, :net, :grade, coalesce(:t, getdate()))",
                       {{"id", id}, {"m", subId.section('-', 0, 0)}, {"s", subId}, {"ap", apId}, {"xh", ++xh},
                        {"st", QStringLiteral("未入库")}, {"vat", vat}, {"len", len}, {"kg", len / 5},
                        {"net", len / 5 - 0.3}, {"grade", grade}, {"t", fillTime.isEmpty() ? QVariant() : fillTime}});
    }
    // The defect starts at 0 and ends at its quantity, so 2.5 runs from 0 to 2.5.
    void defect(const QString& mcid, const QString& mjid, const QString& name, double qty, double points = 1)
    {
        conn().execute("insert into WFB_MJJY_CD (MCID, MJID, CDName, CDBeg, CDEnd, CDQty, KouFenQty) values"
                       " (:id, :mj, :n, '0', :q, :q, :p)",
                       {{"id", mcid}, {"mj", mjid}, {"n", name}, {"q", qty}, {"p", points}});
    }
    // Puts the roll away (and dispatches it) through the stock ledger; the stock-row id.
    int putAway(const QString& mjid, bool dispatch = false)
    {
        // Putting away and dispatching share one transaction. The expectations do not stop the
        // function, so the commit is reached even when one of them fails.
        db::Transaction tx(conn());
        FinishedStockLedger l(conn(), kMe);
        const FinishedStockLedger::Movement m = l.putAway(mjid, {QDate::currentDate(), "RK-1", "A1", {}});
        // The fixtures put rolls of several orders on one slip, which a station refuses.
        EXPECT_TRUE(m.ok() || m.outcome == FinishedStockLedger::Outcome::MixedSlip);
        if (dispatch)
            EXPECT_TRUE(l.dispatch(m.crId, {}).ok());
        tx.commit();
        return m.crId;
    }
    // A query without rows gives an empty QVariant, which callers turn into 0 or an empty text
    // just as they do a null.
    QVariant scalar(const QString& sql, const db::Params& p = {})
    {
        const db::RowSet rs = conn().select(sql, p);
        return rs.rowCount() ? rs.value(0, 0) : QVariant();
    }
    // Reads by row index, so the cursor of the data set does not move and no row change is
    // triggered. Values are trimmed, which lets tests compare plain keys.
    static QStringList column(db::DataSet& rows, const char* field)
    {
        QStringList out;
        for (int r = 0; r < rows.recordCount(); ++r)
            out << rows.text(r, rows.indexOf(QString::fromLatin1(field))).trimmed();
        return out;
    }

    // The members outlive TearDown, so the database and the folder still exist while the data link
    // is closed.
    testing_support::TestDb db;
    QTemporaryDir host;
    ui::ScriptedDialogs dialogs;
};

}  // namespace inspection_test
