/*
 * Gives each shipping test its own database and operator session and plays dialogs without a
 * person. SetUp() opens the backend named by the test parameter, connects the global data link to
 * it and seeds the orders; TearDown() takes the globals back. Modal forms reach onModal through
 * the scripted dialogs, and run() uses that to execute a script inside a form while it is shown.
 * The query helpers read the same database directly, so a check does not rely on what a form
 * displays.
 */
#pragma once
// A small order chain for the shipping tests: a sales contract, two production orders whose
// keys contain one another (OM1, OM10), an order without lines, and the session of an operator.
#include "module/host/U_DataLink.h"
#include "platform/ui/Host.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>

// The printer has to be in the namespace of QString, where GoogleTest finds it by
// argument-dependent lookup. Failed comparisons then show readable text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

class ShippingFixture : public ::testing::TestWithParam<testing_support::Backend> {
protected:
    void SetUp() override
    {
        // Comes first because nothing below works without the backend. If the test is skipped
        // here, a derived SetUp() still goes on and has to ask IsSkipped() itself.
        TEXTILE_REQUIRE_BACKEND(GetParam());
        db.emplace(GetParam());
        ui::setHostFolder(host.path());
        DataLink_Ombrelin = new TDataLink_Ombrelin(nullptr);
        DataLink_Ombrelin->ADOLink.open(db->connectionString());
        // The spaces are deliberate: stored plans and log rows are expected to hold the name
        // without them.
        DName = QStringLiteral(" 张三 ");
        FormPara1 = QStringLiteral("高权限");
        exec("insert into JYOrderCon_Main (MainId, ConNo, KhconNo, ConPerson2, ConPerson3, conDefstr2, conDefstr6,"
             " condefstr10, priceNote, Payment, ShippMent, SYRName, ToPlace, MPRTType) values"
             " ('C1', 'XV1', 'PO-1', '收货甲', '通知乙', '收货地址', '通知地址', 'GF', 'FOB NINGBO', 'T/T', '海运',"
             " 'SELLER CO', 'LOS ANGELES', '外销')");
        // All three orders share contract XV1. Only OM1 has a delivery date, and OM3 gets no lines
        // below, so it serves the tests of an empty plan.
        exec("insert into JYOrder_Main (MainId, OrderNo, ConNo, CustomerNoName, CustomerNo, DLYDate, OrdPerson2,"
             " LBNameNote, MaiTouNote, MPRTCode, MPRTCodeName, MPRTSpec, MPRTMF, MPRTKZ, status) values"
             " ('OM1', 'JM001', 'XV1', 'GLOBAL FABRICS', 'C001', '2026-09-01 00:00:00.000', '王建国', '标签', '唛头',"
             " 'P1', '全棉府绸', '40S', '145CM', '120G', '1'),"
             " ('OM10', 'JM0010', 'XV1', 'GLOBAL FABRICS', 'C001', null, '王建国', '', '', 'P2', '涤纶', '75D', '150CM',"
             " '150G', '1'),"
             " ('OM3', 'JM003', 'XV1', 'GLOBAL FABRICS', 'C001', null, '王建国', '', '', 'P3', '人棉', '', '', '', '1')");
        exec("insert into JYOrder_Sub (SubId, MainId, OrderNo, XHNo, PRTColor, SOrddefstr4, PRTOrderQty, OrderUnit,"
             " PRTPrice, PriceUnit, SOrddefstr1, SOrddefstr2) values"
             " ('OS1', 'OM1', 'JM001', '1', '漂白', 'WHITE', 100, 'M', 1.235, 'USD', 'W-1', '已确认'),"
             " ('OS2', 'OM1', 'JM001', '2', '藏青', 'NAVY', 50, 'M', 2, 'USD', 'N-1', ''),"
             " ('OS9', 'OM10', 'JM0010', '1', '黑色', 'BLACK', 10, 'M', 1, 'USD', '', '')");
        // Looks up the member at each call, so a test can exchange onModal at any time without
        // touching the dialogs.
        dialogs.onModal = [this](ui::Form& f) {
            if (onModal)
                onModal(f);
        };
    }
    void TearDown() override
    {
        delete DataLink_Ombrelin;
        DataLink_Ombrelin = nullptr;
        DName.clear();
        FormPara1.clear();
        ui::setHostFolder({});
    }

    // Shows the dialog modally, as the lists do, and plays the operator inside it.
    int run(ui::Form& d, const std::function<void()>& script)
    {
        // Other forms opened by the script, such as pickers, come through here too and are passed
        // over; otherwise the script would start again inside them.
        onModal = [&](ui::Form& f) {
            if (&f != &d)
                return;
            script();
            // Closes a form the script left open, so a refused save ends as mrCancel.
            if (f.modalResult() == ui::mrNone)
                f.setModalResult(ui::mrCancel);
        };
        const int r = d.showModal();
        onModal = nullptr;
        return r;
    }
    // A stored date-time offset days from today.
    static QString day(int offset)
    {
        // The time of 10:00 matters for a range that ends today: compared with midnight, today's
        // plan would be missed.
        return QDate::currentDate().addDays(offset).toString(Qt::ISODate) + QStringLiteral(" 10:00:00.000");
    }

    void exec(const char* sql, const db::Params& p = {}) { db->conn().execute(QString::fromUtf8(sql), p); }
    db::RowSet rows(const QString& sql, const db::Params& p = {}) { return db->conn().select(sql, p); }
    int count(const QString& sql, const db::Params& p = {}) { return int(rows(sql, p).toInt(0, 0)); }
    QString value(const QString& sql, const db::Params& p = {})
    {
        const db::RowSet r = rows(sql, p);
        // A missing row and a NULL both give an empty text, so a test that must tell them apart
        // needs a count as well.
        return r.rowCount() == 0 || r.isNull(0, 0) ? QString() : r.text(0, 0).trimmed();
    }
    QList<QStringList> logRows()
    {
        const db::RowSet r = rows(QStringLiteral("select operor, acction, opevent, result from SY_SysLog order by LogId"));
        QList<QStringList> out;
        for (int i = 0; i < r.rowCount(); ++i)
            out << QStringList{r.text(i, 0), r.text(i, 1), r.text(i, 2), r.text(i, 3)};
        return out;
    }

    // Optional, because the database can be created only once SetUp() knows that the backend is
    // available.
    std::optional<testing_support::TestDb> db;
    QTemporaryDir host;
    ui::ScriptedDialogs dialogs;
    std::function<void(ui::Form&)> onModal;
};
