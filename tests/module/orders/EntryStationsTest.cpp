// The contract and sample entries while another station deletes what is open here: the save
// is refused and writes nothing back, on both databases.
#include "module/host/U_DataLink.h"
#include "module/orders/U_ConInPut.h"
#include "module/orders/U_ConInPutJG.h"
#include "module/orders/U_ConInPutNX.h"
#include "module/orders/U_FanYangList_Sub.h"
#include "platform/ui/Host.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

using testing_support::TestDb;

// What the test needs of an entry dialog, whichever it is.
struct Screen {
    std::unique_ptr<ui::Form> form;
    std::function<void()> save;
    std::function<void(const QString&, const QString&)> setHeader;
    std::function<QString(const QString&)> header;
    std::function<int()> lines;
    std::function<QString()> key;
};

template <class F>
Screen screenOf(std::unique_ptr<F> f, const QString& key)
{
    F* d = f.get();
    d->EditMainId = key;
    if constexpr (requires { d->EditState; })
        d->EditState = 1;
    Screen s;
    s.save = [d] { d->TBSave->trigger(); };
    s.setHeader = [d](const QString& field, const QString& text) { d->setHeaderText(field, text); };
    s.header = [d](const QString& field) { return d->headerText(field); };
    s.lines = [d] { return d->Order_Sub.recordCount(); };
    s.key = [d] { return d->EditMainId; };
    s.form = std::move(f);
    return s;
}

struct Entry {
    const char* name;
    const char* mainTable;
    const char* subTable;
    const char* seed;  // a saved document 'K' with the lines 'K-1' and 'K-2'
    std::function<Screen()> open;
    const char* typed;  // a header field the operator changes before saving
    const char* deleted;
    const char* lineDeleted;
};

const char* const kContract =
    "insert into JYOrderCon_Main (MainId, ConNo, MPRTType, condefstr10, Filler) values ('K', 'XVK', '外销', 'YG', '王五');"
    "insert into JYOrderCon_Sub (SubId, MainId, XHNo, PRTCode, PRTOrderQty) values"
    " ('K-1', 'K', '1', 'P1', 10), ('K-2', 'K', '2', 'P2', 20)";

const Entry kEntries[] = {
    {"export contract", "JYOrderCon_Main", "JYOrderCon_Sub", kContract,
     [] { return screenOf(std::make_unique<TfrmConInPut>(), QStringLiteral("K")); }, "KHConNo",
     "该合同已被删除，不能保存！", "该合同明细已被删除，不能保存！"},
    {"domestic contract", "JYOrderCon_Main", "JYOrderCon_Sub", kContract,
     [] { return screenOf(std::make_unique<TfrmConInPutNX>(), QStringLiteral("K")); }, "KHConNo",
     "该合同已被删除，不能保存！", "该合同明细已被删除，不能保存！"},
    {"processing contract", "JYOrderCon_Main", "JYOrderCon_Sub", kContract,
     [] { return screenOf(std::make_unique<TfrmConInPutJG>(), QStringLiteral("K")); }, "KHConNo",
     "该合同已被删除，不能保存！", "该合同明细已被删除，不能保存！"},
    {"sample", "JYOrderFY_Main", "JYOrderFY_Sub",
     "insert into JYOrderFY_Main (MainId, OrderNo, Status, Filler, OrdDefStr1, CustomerNo, CustomerNoName) values"
     " ('K', 'PA001GF', '0', '王五', 'A', 'GF', 'GF CO.');"
     "insert into JYOrderFY_Sub (SubId, MainId, XHNo, PRTColor, PRTOrderQty, OrderUnit) values"
     " ('K-1', 'K', '1', '漂白', 10, 'M'), ('K-2', 'K', '2', '藏青', 20, 'M')",
     [] { return screenOf(std::make_unique<TFrmFanYangListSub>(), QStringLiteral("K")); }, "ConNo",
     "该放样单已被删除，不能保存！", "该放样单明细已被删除，不能保存！"},
};

class EntryStations : public ::testing::TestWithParam<testing_support::Backend> {
protected:
    void SetUp() override
    {
        TEXTILE_REQUIRE_BACKEND(GetParam());
        db.emplace(GetParam());
        ui::setHostFolder(host.path());
        DataLink_Ombrelin = new TDataLink_Ombrelin(nullptr);
        DataLink_Ombrelin->ADOLink.open(db->connectionString());
        DName = QStringLiteral("李明");
        ConnStr = db->connectionString();
        dialogs.onModal = [this](ui::Form& f) {
            if (operate && &f == current) {
                operate();
                f.setModalResult(ui::mrCancel);
            }
        };
    }
    void TearDown() override
    {
        delete DataLink_Ombrelin;
        DataLink_Ombrelin = nullptr;
        DName.clear();
        ConnStr.clear();
        ui::setHostFolder({});
    }
    int count(const QString& sql) { return int(db->conn().select(sql).toInt(0, 0)); }

    std::optional<TestDb> db;
    QTemporaryDir host;
    ui::ScriptedDialogs dialogs;
    ui::Form* current = nullptr;
    std::function<void()> operate;
};

TEST_P(EntryStations, SavingADocumentOrALineDeletedMeanwhileIsRefused)
{
    for (const Entry& e : kEntries) {
        for (const bool wholeDocument : {true, false}) {
            SCOPED_TRACE(std::string(e.name) + (wholeDocument ? ": document" : ": line"));
            const QString main = QString::fromLatin1(e.mainTable);
            const QString sub = QString::fromLatin1(e.subTable);
            db->conn().execute(QStringLiteral("delete from %1; delete from %2").arg(sub, main));
            db->conn().execute(QString::fromUtf8(e.seed));
            Screen s = e.open();
            current = s.form.get();
            operate = [&] {
                ASSERT_EQ(s.lines(), 2);
                // Another station deletes meanwhile.
                if (wholeDocument)
                    db->conn().execute(QStringLiteral("delete from %1; delete from %2").arg(sub, main));
                else
                    db->conn().execute(QStringLiteral("delete from %1 where SubId='K-1'").arg(sub));
                s.setHeader(QString::fromLatin1(e.typed), QStringLiteral("改过"));
                s.save();
                EXPECT_EQ(dialogs.last().text, QString::fromUtf8(wholeDocument ? e.deleted : e.lineDeleted));
                // The operator's data stays on screen.
                EXPECT_EQ(s.lines(), 2);
                EXPECT_EQ(s.key(), QStringLiteral("K"));
                EXPECT_EQ(s.header(QString::fromLatin1(e.typed)), QStringLiteral("改过"));
            };
            s.form->showModal();
            operate = nullptr;
            current = nullptr;
            // Nothing was written back.
            EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(main)), wholeDocument ? 0 : 1);
            EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(sub)), wholeDocument ? 0 : 1);
            EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where Editer is not null").arg(main)), 0);
        }
    }
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Drivers, EntryStations, testing_support::allBackends(), testing_support::backendName);
