/*
 * Prepares a private database, a temporary host folder and the global variables the warehouse
 * screens read, so that a test can drive real forms without a running program. SetUp opens the
 * global data link on the connection string of db, so screens and helpers work on the same data
 * through separate connections. Helpers write orders and rolls by plain SQL, put rolls away
 * through the ledger, and read results back as strings that are easy to compare. A subclass that
 * overrides SetUp or TearDown has to call the base version: first when setting up, last when
 * tearing down, once its own forms are gone.
 */
#pragma once
// A connected module with a fresh database and host folder, orders and rolls for the
// warehouse screens, and the ledger's invariants checked on demand.
#include "module/common/FinishedStockLedger.h"
#include "platform/data/DataSet.h"
#include "module/host/U_DataLink.h"
#include "platform/report/PrintService.h"
#include "platform/ui/Host.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace warehouse_test {

// SetUp assigns this to DName, and the ledger helpers use it too, so screens and helpers act under
// one name.
inline const QString kMe = QStringLiteral("吴仓管");

// Base is ::testing::Test, or a parameterised test whose subclass passes the driver.
template <class Base>
class WarehouseFixtureOn : public Base {
protected:
    explicit WarehouseFixtureOn(testing_support::Backend backend = testing_support::Backend::SQLite) : db(backend) {}

    void SetUp() override
    {
        // A raw global owned by the fixture: made anew for each test and deleted in TearDown.
        DataLink_Ombrelin = new TDataLink_Ombrelin(nullptr);
        DataLink_Ombrelin->ADOLink.open(db.connectionString());
        ui::setHostFolder(host.path());
        DName = kMe;
        DCode = QStringLiteral("U01");
        // These globals outlive a test, so values left by an earlier one are cleared before a
        // screen can read them.
        FormPara1.clear();
        FormPara2.clear();
    }
    void TearDown() override
    {
        ui::setHostFolder({});
        DName.clear();
        DCode.clear();
        FormPara1.clear();
        FormPara2.clear();
        // Comes last: forms opened over this link must be destroyed before, which a subclass does
        // ahead of calling this method.
        delete DataLink_Ombrelin;
    }

    db::Connection& conn() { return db.conn(); }

    // An order head with one line per colour; the line ids are <mainId>-1, -2 …
    void order(const QString& mainId, const QString& customerNo, const QStringList& colours = {"黑色"})
    {
        // For order("M1", "C1") this writes OrderNo NO-M1, ConNo HT-M1 and CustomerNoName 客户C1. An
        // empty customer number gives an empty name instead of the bare prefix.
        conn().execute("insert into JYOrder_Main (MainId, OrderNo, ConNo, CustomerNo, CustomerNoName, MPRTCodeName,"
                       " MPRTMF, MPRTKZ) values (:m, :no, :con, :c, :cn, '全棉府绸', '145CM', '120G')",
                       {{"m", mainId}, {"no", "NO-" + mainId}, {"con", "HT-" + mainId}, {"c", customerNo},
                        {"cn", customerNo.isEmpty() ? QString() : "客户" + customerNo}});
        int n = 0;
        for (const QString& colour : colours)
            conn().execute("insert into JYOrder_Sub (SubId, MainId, PRTColor, OrderUnit, PRTOrderQty) values"
                           " (:s, :m, :c, 'M', 1000)",
                           {{"s", QStringLiteral("%1-%2").arg(mainId).arg(++n)}, {"m", mainId}, {"c", colour}});
    }
    void roll(const QString& id, const QString& subId, const QString& grade = "正品", const QString& bale = {},
              double len = 100, const QVariant& state = QStringLiteral("未入库"))
    {
        // Static, so the number goes on counting from one test to the next; do not expect a
        // particular MJXH.
        static int xh = 0;
        // Takes the text before the first dash: "M1-1" gives "M1". An order id that itself holds a
        // dash would be cut short here.
        const QString mainId = subId.section('-', 0, 0);
        // The weights follow from the length: 100 gives MJMaoZ 20 and MJQty4 19.7. Lengths below
        // 1.5 would make MJQty4 negative. BaoNo is "1" as soon as a bale id is given and stays
        // empty otherwise.
        conn().execute("insert into WFB_MJJY (MJID, MainId, SubId, APId, MJXH, MJStr2, MJStr4, MJLen, MJTypeOther,"
                       " MJMaoZ, MJQty4, MJType, BaoID, BaoNo) values (:id, :m, :s, 'AP1', :xh, :st, 'G-OWN', :len,"
                       " 'M', :kg, :net, :grade, :bao, :baono)",
                       {{"id", id}, {"m", mainId}, {"s", subId}, {"xh", ++xh}, {"st", state}, {"len", len},
                        {"kg", len / 5}, {"net", len / 5 - 0.3}, {"grade", grade}, {"bao", bale},
                        {"baono", bale.isEmpty() ? QString() : QStringLiteral("1")}});
    }
    // Puts the rolls away under one slip, as the put-away station does, in one transaction.
    void putAway(const QStringList& ids, const QString& slip = "9S1", const QString& who = kMe,
                 const QString& place = "A区", const QDate& day = QDate::currentDate())
    {
        FinishedStockLedger ledger(conn(), who);
        db::Transaction t(conn());
        // The fixtures put rolls of several orders on one slip, which a station refuses.
        for (const QString& id : ids) {
            const FinishedStockLedger::Outcome o = ledger.putAway(id, {day, slip, place, {}}).outcome;
            // A failed assertion returns from this helper before the commit, so none of the rolls
            // is put away; the calling test itself goes on.
            ASSERT_TRUE(o == FinishedStockLedger::Outcome::Done || o == FinishedStockLedger::Outcome::MixedSlip);
        }
        t.commit();
    }
    // A list screen opened under the rights word FormPara2, kept by the test.
    template <class F>
    F& openList(std::unique_ptr<F>& form, const QString& rights2)
    {
        // Set before the form is built, so that both its constructor and FormShow find the new
        // rights word.
        FormPara2 = rights2;
        form = std::make_unique<F>();
        // The unique_ptr owns the form; if closing freed it as well, it would be deleted twice.
        form->setFreeOnClose(false);
        form->FormShow();
        return *form;
    }
    static QStringList sortedColumn(db::DataSet& rows, const char* field)
    {
        // Sorted so that an expectation does not depend on the order in which a screen lists its
        // rows.
        QStringList out = column(rows, field);
        out.sort();
        return out;
    }
    QVariant scalar(const QString& sql, const db::Params& p = {})
    {
        const db::RowSet rs = conn().select(sql, p);
        // Without a row the result is an invalid QVariant, which callers read as "" or 0; a
        // missing row and an empty value therefore look alike.
        return rs.rowCount() ? rs.value(0, 0) : QVariant();
    }
    QString state(const QString& mjId)
    {
        return scalar("select MJStr2 from WFB_MJJY where MJID=:id", {{"id", mjId}}).toString();
    }
    // "Qty/PS" of the order's receivable entry under the party; empty when there is none.
    QString receivable(const QString& mainId, const QString& party)
    {
        const db::RowSet rs = conn().select("select Qty, PS from YF_Money_CR where YFTypeId=:m and FactoryName=:p"
                                            " and YFID like 'CS%'",
                                            {{"m", mainId}, {"p", party}});
        if (rs.rowCount() == 0)
            return {};
        // Whole numbers print without decimals, so a Qty of 100 and a PS of 1 give "100/1".
        return QStringLiteral("%1/%2").arg(rs.toFloat(0, 0)).arg(rs.toFloat(0, 1));
    }
    QStringList violations()
    {
        FinishedStockLedger l(conn(), kMe);
        return l.violations();
    }
    static QStringList column(db::DataSet& rows, const char* field)
    {
        QStringList out;
        // Reads by row index and leaves the cursor where it is. Duplicates are kept and blanks at
        // the ends are cut.
        for (int r = 0; r < rows.recordCount(); ++r)
            out << rows.text(r, rows.indexOf(QString::fromLatin1(field))).trimmed();
        return out;
    }
    static void tick(db::DataSet& rows, const QString& field, const QStringList& values)
    {
        // Walks the cursor over the rows and leaves it on the last one. A value that matches no
        // row is passed over silently, so a mistyped id simply ticks nothing.
        for (int r = 0; r < rows.recordCount(); ++r) {
            rows.moveTo(r);
            if (values.contains(rows.field(field).trimmed())) {
                rows.edit();
                rows.field("SSel").setValue(true);
                rows.post();
            }
        }
    }
    void installLabelFiles()
    {
        ASSERT_TRUE(QDir(host.path()).mkpath("Report"));
        for (const char* t : {"入库单标签", "包标签"}) {
            const QString name = QString::fromUtf8(t) + ".rmf";
            // QFile::copy does not overwrite, so a second call within one test fails here.
            ASSERT_TRUE(QFile::copy(QStringLiteral(INSTALLED_REPORT_DIR "/") + name, host.filePath("Report/" + name)));
        }
        ASSERT_TRUE(QFile::copy(QStringLiteral(QR_LIBRARY_FILE), host.filePath("MakeQRBarcode.so")));
    }

    testing_support::TestDb db;
    QTemporaryDir host;
    ui::ScriptedDialogs dialogs;
};

using WarehouseFixture = WarehouseFixtureOn<::testing::Test>;

// The same on the embedded database and on the test server (skipped when none is set up).
class WarehouseDriverFixture : public WarehouseFixtureOn<::testing::TestWithParam<testing_support::Backend>> {
protected:
    // GetParam() can be used this early because gtest sets the parameter before it constructs the
    // fixture.
    WarehouseDriverFixture() : WarehouseFixtureOn(GetParam()) {}
    void SetUp() override
    {
        // Stands before the base SetUp, so a skipped run opens no data link.
        TEXTILE_REQUIRE_BACKEND(GetParam());
        WarehouseFixtureOn::SetUp();
    }
    void TearDown() override
    {
        // After a skip the base SetUp never ran, and its TearDown would delete a link this test
        // did not create.
        if (!IsSkipped())
            WarehouseFixtureOn::TearDown();
    }
};

}  // namespace warehouse_test
