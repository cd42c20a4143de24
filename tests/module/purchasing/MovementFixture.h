/*
 * Points the application's globals at the test's own database for the length of one test. SetUp
 * opens the shared data link and names the operator; a test then seeds contract and order rows by
 * SQL, opens a screen, focuses a source row and edits its movement rows by index. Seeding comes
 * before opening, since a screen works on the rows it loaded. Scripted dialogs answer for the
 * operator.
 */
#pragma once
// A small greige chain for the movement screens: one purchase contract line, production
// order lines, suppliers; screens opened on a fresh database with scripted dialogs.
#include "module/host/U_DataLink.h"
#include "module/orders/U_ProductOrderListSel.h"
#include "module/purchasing/MovementScreenBase.h"
#include "platform/ui/Host.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

// googletest finds PrintTo by argument-dependent lookup, so it has to sit in the namespace of
// QString; a failed comparison then prints readable text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

class MovementFixture : public ::testing::Test {
protected:
    explicit MovementFixture(testing_support::Backend backend = testing_support::Backend::SQLite) : db(backend) {}

    void SetUp() override
    {
        // This can skip the test, so a derived SetUp has to check IsSkipped() after calling this
        // one before it goes on.
        TEXTILE_REQUIRE_BACKEND(db.backend());
        ui::setHostFolder(host.path());
        DataLink_Ombrelin = new TDataLink_Ombrelin(nullptr);
        DataLink_Ombrelin->ADOLink.open(db.connectionString());
        ConnStr = db.connectionString();
        DName = QStringLiteral("周敏");
    }
    void TearDown() override
    {
        // Screens go first, while the data link they were opened on still exists.
        screens.clear();
        DName.clear();
        ui::setHostFolder({});
        delete DataLink_Ombrelin;
        // googletest runs TearDown after a skipped SetUp too; the null left here makes the delete
        // a no-op then.
        DataLink_Ombrelin = nullptr;
    }

    static QString day(int offset) { return QDate::currentDate().addDays(offset).toString(Qt::ISODate); }
    db::Connection& conn() { return db.conn(); }
    // Meant for queries that yield a row, such as an aggregate without group by; text() below also
    // accepts an empty result.
    double number(const QString& sql, const db::Params& p = {}) { return conn().select(sql, p).toFloat(0, 0); }
    int count(const QString& sql, const db::Params& p = {}) { return int(conn().select(sql, p).toInt(0, 0)); }
    QString text(const QString& sql, const db::Params& p = {})
    {
        const db::RowSet rs = conn().select(sql, p);
        return rs.rowCount() > 0 ? rs.text(0, 0).trimmed() : QString();
    }

    // A purchase contract line (contract number = the order number) registered today.
    void purchaseLine(const QString& subId, const QString& unit = "M", double width = 150, double weight = 200,
                      double price = 5, const QString& supplier = "甲织造厂", const QString& conNo = "D-100")
    {
        // Each line gets its own head, PS1 under PMPS1, so two calls with the same conNo give two
        // heads of one contract number.
        const QString mainId = "PM" + subId;
        conn().execute("insert into Contract_Main (MainId, HTType, ConNo, OrderNo, QDTime, JHPlace, FactoryNoName,"
                       " Filler, FillTime) values (:m, '采购合同', :c, :c, :d, '需方指定染厂', :s, '周敏', :d)",
                       {{"m", mainId}, {"c", conNo}, {"d", day(0)}, {"s", supplier}});
        conn().execute("insert into Contract_Sub (SubId, MainId, C_CodeName, C_Spec, C_Qty, C_Unit, Price, Qty1, MFQty,"
                       " KZQty, C_status) values (:s, :m, '府绸坯', '40S', 10000, :u, :p, 100, :w, :k, '0')",
                       {{"s", subId}, {"m", mainId}, {"u", unit}, {"p", price}, {"w", width}, {"k", weight}});
    }
    // A production order with lines, numbered orderNo.
    void order(const QString& mainId, const QString& orderNo, const QStringList& subIds,
               const QString& finishing = "乙后整理厂")
    {
        conn().execute("insert into JYOrder_Main (MainId, OrderNo, ConNo, HZLFactory, MPRTCodeName, Filler)"
                       " values (:m, :o, :o, :f, '府绸', '周敏')",
                       {{"m", mainId}, {"o", orderNo}, {"f", finishing}});
        for (const QString& s : subIds)
            conn().execute("insert into JYOrder_Sub (SubId, MainId, PRTColor, PRTOrderQty, OrderUnit)"
                           " values (:s, :m, '藏青', 1000, 'M')",
                           {{"s", s}, {"m", mainId}});
    }

    // Opens a screen and shows it (FormShow), or only creates it.
    template <class T>
    T& open(bool show = true)
    {
        auto* f = new T;
        // The unique_ptr in screens owns the form, so closing must not free it as well. The
        // returned reference stays valid until TearDown, even when more screens are opened.
        f->setFreeOnClose(false);
        screens.emplace_back(f);
        if (show)
            f->FormShow();
        return *f;
    }
    static bool focus(TfrmMovementBase& f, const QString& key)
    {
        return f.Order_Main.locate({f.design().sourceKey}, {key});
    }
    static void setRow(TfrmMovementBase& f, int row, const QList<QPair<QString, QVariant>>& values)
    {
        // edit() and field() act on the current row, so the move comes first.
        f.MoveRows.moveTo(row);
        f.MoveRows.edit();
        for (const auto& [field, v] : values)
            f.MoveRows.field(field).setValue(v);
        f.MoveRows.post();
    }
    static QString rowText(TfrmMovementBase& f, int row, const QString& field)
    {
        return f.RowText(row, field);
    }
    // The order-line picker of the issue screens ticks the lines in pick.
    void tickPickedLines()
    {
        // pick is read when the picker opens, not here, so a test can fill it just before the
        // click and change it between clicks. Other modal forms are left alone.
        dialogs.onModal = [this](ui::Form& form) {
            auto* picker = dynamic_cast<TfrmProductOrderListSel*>(&form);
            if (!picker)
                return;
            db::DataSet& lines = picker->Order_Main;
            for (int r = 0; r < lines.recordCount(); ++r) {
                lines.moveTo(r);
                if (pick.contains(lines.field("SubId").trimmed())) {
                    lines.edit();
                    lines.field("Ssel").setValue(true);
                    lines.post();
                }
            }
            // OK is returned even when pick is empty and no line was ticked.
            picker->setModalResult(ui::mrOk);
        };
    }

    testing_support::TestDb db;
    QTemporaryDir host;
    ui::ScriptedDialogs dialogs;
    std::vector<std::unique_ptr<TfrmMovementBase>> screens;
    QStringList pick;
};
