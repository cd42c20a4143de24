/*
 * Gives a test its own database and points the globals used by the sample screens at it: the data
 * link, the connection string, the user name and FormPara1. The modal hook notes the key of an
 * entry dialog in entries and then runs inEntry on it, so a test sets inEntry before it makes a
 * screen open the dialog. Rows stored with sample and line bypass the screens and their checks,
 * and value, count and text read the tables and not the screens. TearDown clears the text globals,
 * so one test does not log in the next.
 */
#pragma once
// A fresh database and host folder for the sample screens, with helpers that store samples
// and lines directly and read back what the screens wrote.
#include "module/host/U_DataLink.h"
#include "module/orders/U_FanYangList_Sub.h"
#include "platform/data/Query.h"
#include "platform/ui/Host.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

// The same overload as other tests may need; it is inline because this header can be included by
// several sources.
QT_BEGIN_NAMESPACE
// Readable failures for Chinese texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace fanyang_test {

// The user who is logged in, through DName; kOther stands for rows that belong to somebody else.
inline const QString kMe = QStringLiteral("张三");
inline const QString kOther = QStringLiteral("李四");

// Tests name just the fields they care about with designated initializers, and the defaults give
// an open sample of the current user.
struct SampleRow {
    QString id;
    QString filler = kMe;
    // A QVariant and not a string, so that a test can store a null status.
    QVariant status = QStringLiteral("0");
    // Days from today, so -1 is yesterday. A relative date keeps the rows within the list's period
    // whenever the test runs.
    int dayOffset = -1;
    QString group = QStringLiteral("A");
    QString customer = QStringLiteral("GF");
    QString orderNo = {};  // empty: "P" + group + id + customer
    // OrdQty1 per screen, OrdQty2 screens, OrdQty3 printing, OrdQty5 sample fee, OrdQty6
    // courier, OrdQty7 deduction
    double perScreen = 0, screens = 0, printing = 0, sampleFee = 0, courier = 0, deduction = 0;
    QString settlement = {};
    int charged = 1;
};

class FanYangTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::setHostFolder(host.path());
        DataLink_Ombrelin = new TDataLink_Ombrelin(nullptr);
        DataLink_Ombrelin->ADOLink.open(db.connectionString());
        ConnStr = db.connectionString();  // the pickers open their own connection
        DName = kMe;
        FormPara1.clear();
        dialogs.onModal = [this](ui::Form& f) {
            if (auto* entry = dynamic_cast<TFrmFanYangListSub*>(&f)) {
                // Noted before the script runs, because a save inside it can give the dialog a new
                // key.
                entries << entry->EditMainId;
                if (inEntry)
                    inEntry(*entry);
            }
        };
    }
    void TearDown() override
    {
        // The link is closed before db, a member, is destroyed.
        delete DataLink_Ombrelin;
        DName.clear();
        ConnStr.clear();
        FormPara1.clear();
        ui::setHostFolder({});
    }

    static QString day(int offset) { return QDate::currentDate().addDays(offset).toString(Qt::ISODate); }

    // Inserts without drawing a number, so the counter does not know of the row. Id "S1" with the
    // defaults gets the order number PAS1GF.
    void sample(const SampleRow& s)
    {
        db.conn().execute(
            QStringLiteral(
                "insert into JYOrderFY_Main (MainId, OrderNo, Status, Filler, OrdDate, OrdDefStr1, CustomerNo,"
                " CustomerNoName, OrdQty1, OrdQty2, OrdQty3, OrdQty5, OrdQty6, OrdQty7, orddefstr7, OrdFlag1, OrdDefStr6)"
                " values (:id, :no, :st, :f, :d, :g, :c, :cn, :q1, :q2, :q3, :q5, :q6, :q7, :s7, :fl, 'USD')"),
            {{"id", s.id},
             {"no", s.orderNo.isEmpty() ? QStringLiteral("P") + s.group + s.id + s.customer : s.orderNo},
             {"st", s.status},
             {"f", s.filler},
             {"d", day(s.dayOffset)},
             {"g", s.group},
             {"c", s.customer},
             {"cn", s.customer + QStringLiteral(" CO.")},
             {"q1", s.perScreen},
             {"q2", s.screens},
             {"q3", s.printing},
             {"q5", s.sampleFee},
             {"q6", s.courier},
             {"q7", s.deduction},
             {"s7", s.settlement},
             {"fl", s.charged}});
    }
    // The line number is '1' for every line stored this way, so lines must be told apart by their
    // key. The last two arguments go into SOrdQty1 and SOrdQty2.
    void line(const QString& subId, const QString& mainId, const QString& color, double qty, double price,
              double shipped = 0, double sent = 0)
    {
        db.conn().execute(QStringLiteral("insert into JYOrderFY_Sub (SubId, MainId, XHNo, PRTColor, PRTOrderQty, OrderUnit,"
                                         " PRTPrice, SOrdQty1, SOrdQty2) values (:s, :m, '1', :c, :q, 'M', :p, :q1, :q2)"),
                          {{"s", subId}, {"m", mainId}, {"c", color}, {"q", qty}, {"p", price}, {"q1", shipped},
                           {"q2", sent}});
    }
    // Returns the first cell, or a null value when no row matches. Through count and text a
    // missing row therefore reads as 0 and as an empty text, the same as a null cell.
    QVariant value(const QString& sql, const db::Params& p = {})
    {
        const db::RowSet r = db.conn().select(sql, p);
        return r.rowCount() > 0 ? r.value(0, 0) : QVariant();
    }
    int count(const QString& sql, const db::Params& p = {}) { return value(sql, p).toInt(); }
    QString text(const QString& sql, const db::Params& p = {}) { return value(sql, p).toString().trimmed(); }

    // Copies a default template into the host folder's Report folder.
    void installTemplate(const QString& name)
    {
        QDir(host.path()).mkpath(QStringLiteral("Report"));
        const QString to = host.filePath(QStringLiteral("Report/") + name + QStringLiteral(".rmf"));
        // QFile::copy does not overwrite an existing file, so one left from an earlier call is
        // removed first.
        QFile::remove(to);
        ASSERT_TRUE(QFile::copy(QStringLiteral(INSTALLED_REPORT_DIR "/") + name + QStringLiteral(".rmf"), to));
    }

    // Declared before the other members, so it is destroyed after them.
    testing_support::TestDb db;
    QTemporaryDir host;
    ui::ScriptedDialogs dialogs;
    // Plays the operator inside each entry dialog the screens open; the dialog's key is noted.
    std::function<void(TFrmFanYangListSub&)> inEntry;
    QStringList entries;
};

}  // namespace fanyang_test
