// The order, contract and sample entries while another station deletes or saves what is open
// here: the save is refused and writes nothing back, on both databases.
#include "module/host/U_DataLink.h"
#include "module/orders/U_ConInPut.h"
#include "module/orders/U_ConInPutJG.h"
#include "module/orders/U_ConInPutNX.h"
#include "module/orders/U_FanYangList_Sub.h"
#include "module/orders/U_OrderInPut.h"
#include "platform/ui/Host.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/Stations.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

// The test framework finds PrintTo by argument-dependent lookup, so the overload must sit in the
// namespace that declares QString. These macros open that namespace when Qt is built inside one
// and expand to nothing otherwise.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

using testing_support::TestDb;

// What the test needs of an entry dialog, whichever it is.
struct Screen {
    // Owns the dialog. The functions below hold a raw pointer into it, so they may be called only
    // while this form is alive.
    std::unique_ptr<ui::Form> form;
    std::function<void()> save;
    std::function<void(const QString&, const QString&)> setHeader;
    std::function<QString(const QString&)> header;
    std::function<int()> lines;
    std::function<QString()> key;
};

// Wraps a dialog of one concrete class behind the common Screen, so a single test body can drive
// classes that share member names but no typed interface. The key is set before the dialog is
// shown.
template <class F>
Screen screenOf(std::unique_ptr<F> f, const QString& key)
{
    F* d = f.get();
    d->EditMainId = key;
    // Checked at compile time: a dialog class without an EditState member simply skips the
    // assignment.
    if constexpr (requires { d->EditState; })
        d->EditState = 1;
    Screen s;
    s.save = [d] { d->TBSave->trigger(); };
    s.setHeader = [d](const QString& field, const QString& text) { d->setHeaderText(field, text); };
    s.header = [d](const QString& field) { return d->headerText(field); };
    s.lines = [d] { return d->Order_Sub.recordCount(); };
    s.key = [d] { return d->EditMainId; };
    // Moving the pointer leaves the dialog at the same heap address, so the d captured by the
    // functions above stays valid.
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
    // The refusal expected when the whole document is gone; lineDeleted is the one expected when
    // the header is still there but a line is missing.
    const char* deleted;
    const char* lineDeleted;
};

// Shared by the three contract dialogs, which store into the same two tables. The header goes in
// before its lines.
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
        // Checked before db is built, which is why db is an optional and not a plain member.
        TEXTILE_REQUIRE_BACKEND(GetParam());
        db.emplace(GetParam());
        ui::setHostFolder(host.path());
        DataLink_Ombrelin = new TDataLink_Ombrelin(nullptr);
        DataLink_Ombrelin->ADOLink.open(db->connectionString());
        DName = QStringLiteral("李明");
        ConnStr = db->connectionString();
        // Runs the script for the dialog under test and for no other: a message box raised by the
        // save goes through the same hook, and comparing addresses keeps operate from being
        // entered again for it.
        dialogs.onModal = [this](ui::Form& f) {
            if (operate && &f == current) {
                operate();
                // Ends the modal loop whatever the save did, so showModal returns even when a
                // check in the script failed.
                f.setModalResult(ui::mrCancel);
            }
        };
    }
    void TearDown() override
    {
        // The link is deleted while db still exists, since db is a member and is destroyed after
        // TearDown.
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
    // Not owned. Set just before a dialog is shown and cleared after it, together with operate.
    ui::Form* current = nullptr;
    std::function<void()> operate;
};

TEST_P(EntryStations, SavingADocumentOrALineDeletedMeanwhileIsRefused)
{
    for (const Entry& e : kEntries) {
        // Both deletions are tried on every dialog. With the document gone there is no header to
        // update; with the line gone the header still exists, so the save has to notice the
        // missing line by itself.
        for (const bool wholeDocument : {true, false}) {
            SCOPED_TRACE(std::string(e.name) + (wholeDocument ? ": document" : ": line"));
            const QString main = QString::fromLatin1(e.mainTable);
            const QString sub = QString::fromLatin1(e.subTable);
            // The cases reuse the key 'K', and the contract dialogs share their tables, so what
            // the previous case left must go first. Lines are deleted before their header.
            db->conn().execute(QStringLiteral("delete from %1; delete from %2").arg(sub, main));
            db->conn().execute(QString::fromUtf8(e.seed));
            Screen s = e.open();
            current = s.form.get();
            // Captures locals by reference. That holds because showModal returns within this
            // iteration and operate is reset right after it.
            operate = [&] {
                // Shows that the document was loaded before the other station deletes from it. A
                // failed ASSERT leaves just this lambda, not the test, and the hook then still
                // closes the dialog.
                ASSERT_EQ(s.lines(), 2);
                // Another station deletes meanwhile.
                if (wholeDocument)
                    db->conn().execute(QStringLiteral("delete from %1; delete from %2").arg(sub, main));
                else
                    db->conn().execute(QStringLiteral("delete from %1 where SubId='K-1'").arg(sub));
                // Gives the operator an unsaved change, so the test can tell kept input from a
                // reload after the refusal.
                s.setHeader(QString::fromLatin1(e.typed), QStringLiteral("改过"));
                s.save();
                EXPECT_EQ(dialogs.last().text, QString::fromUtf8(wholeDocument ? e.deleted : e.lineDeleted));
                // The operator's data stays on screen.
                EXPECT_EQ(s.lines(), 2);
                // The key must survive the refusal too: were it blanked, the dialog would look
                // like one holding a new document.
                EXPECT_EQ(s.key(), QStringLiteral("K"));
                EXPECT_EQ(s.header(QString::fromLatin1(e.typed)), QStringLiteral("改过"));
            };
            // The modal hook runs operate inside this call, so the checks above are done by the
            // time it returns.
            s.form->showModal();
            operate = nullptr;
            current = nullptr;
            // Nothing was written back.
            EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(main)), wholeDocument ? 0 : 1);
            // With the single line 'K-1' deleted, 'K-2' is the one left. A save that put 'K-1'
            // back would give 2 here.
            EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(sub)), wholeDocument ? 0 : 1);
            // The seeds leave Editer null, so a header stamped by the refused save would be
            // counted.
            EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where Editer is not null").arg(main)), 0);
        }
    }
}

// A document 'K' with two lines, opened by two stations.
struct Edited {
    const char* name;
    const char* seed;  // besides the contract 'K': clears the tables it fills
    const char* table;
    // Builds a new dialog at each call, on 'K' itself or as a copy of it, so two stations can hold
    // the same document at once.
    std::function<testing_support::EntryScreen(bool copy, const QString& typed)> open;
    const char* typed;  // a header field both operators change
    // The text reported by a successful save; the sample's has no exclamation mark, unlike the
    // others.
    const char* saved;
};

// Ends with a semicolon because kContract is appended to it and both are run as one script.
const char* const kClearContracts = "delete from JYOrderCon_Sub; delete from JYOrderCon_Main;";

// Opens 'K' (or a copy of it) as the screen's opening does.
template <class F>
testing_support::EntryScreen opened(bool copy, const QString& typed)
{
    // Held by a shared pointer, as the dialog is handed on to the returned screen and has to
    // outlive this function.
    auto d = std::make_shared<F>();
    d->EditMainId = QStringLiteral("K");
    if constexpr (requires { d->EditState; })
        d->EditState = 1;
    // The load below takes no arguments, so the key and both modes have to be in place before it
    // is called.
    if (copy)
        d->CopyMode = 99;
    // The loading method has a different name in each family of dialogs, and the choice falls at
    // compile time. A class with none of the three names does not compile.
    if constexpr (requires { d->LoadSalesContract(); })
        d->LoadSalesContract();
    else if constexpr (requires { d->LoadSample(); })
        d->LoadSample();
    else
        d->LoadProductionOrder();
    return testing_support::entryScreen(d, typed);
}

// An empty seed means the contract is the document under test. The production order is stored next
// to that contract and names it through ConNo 'XVK'.
const Edited kEdited[] = {
    {"export contract", "", "JYOrderCon_Main", opened<TfrmConInPut>, "KHConNo", "保存成功！"},
    {"domestic contract", "", "JYOrderCon_Main", opened<TfrmConInPutNX>, "KHConNo", "保存成功！"},
    {"processing contract", "", "JYOrderCon_Main", opened<TfrmConInPutJG>, "KHConNo", "保存成功！"},
    {"sample",
     "delete from JYOrderFY_Sub; delete from JYOrderFY_Main;"
     "insert into JYOrderFY_Main (MainId, OrderNo, Status, Filler, OrdDefStr1, CustomerNo, CustomerNoName) values"
     " ('K', 'PA001GF', '0', '王五', 'A', 'GF', 'GF CO.');"
     "insert into JYOrderFY_Sub (SubId, MainId, XHNo, PRTColor, PRTOrderQty, OrderUnit) values"
     " ('K-1', 'K', '1', '漂白', 10, 'M'), ('K-2', 'K', '2', '藏青', 20, 'M')",
     "JYOrderFY_Main", opened<TFrmFanYangListSub>, "ConNo", "保存成功"},
    {"production order",
     "delete from JYOrder_Sub; delete from JYOrder_Main;"
     "insert into JYOrder_Main (MainId, OrderNo, ConNo, RanFactory, MPRTCodeName, MPRTSpec, EditCnt, Filler) values"
     " ('K', 'M260101001', 'XVK', '棉厂', '全棉府绸', '40S', 0, '王五');"
     "insert into JYOrder_Sub (SubId, MainId, OrderNo, XHNo, PRTHX, PRTOrderQty, OrderUnit, PRTPrice) values"
     " ('K-1', 'K', 'M260101001', '1', 'HX-100', 3000, 'M', 1), ('K-2', 'K', 'M260101001', '2', 'HX-200', 20, 'M', 1)",
     "JYOrder_Main", opened<TfrmOrderInPut>, "orddefnote1", "保存成功！"},
};

TEST_P(EntryStations, AStaleSaveIsRefusedAndWritesNothing)
{
    for (const Edited& e : kEdited) {
        SCOPED_TRACE(e.name);
        // Runs for every entry, also those that are not contracts, so each starts from the same
        // contract 'K' whatever the one before it saved.
        db->conn().execute(QString::fromUtf8(kClearContracts) + QString::fromUtf8(kContract));
        if (*e.seed)
            db->conn().execute(QString::fromUtf8(e.seed));
        const QString typed = QString::fromLatin1(e.typed);
        const QString table = QString::fromLatin1(e.table);
        testing_support::Stations stations(db->connectionString());
        // Receives three things: how to open a screen, how to read the typed field of 'K' straight
        // from the database, and the text that marks a successful save.
        testing_support::PlayStaleSave(
            stations,
            {[&](bool copy) { return e.open(copy, typed); },
             [&] { return db->conn().select(QStringLiteral("select %1 from %2 where MainId='K'").arg(typed, table)).text(0, 0); },
             QString::fromUtf8(e.saved)},
            dialogs);
        // The table starts with 'K' alone, so 2 means the play ended with one document more and
        // the refused save added none of its own.
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(table)), 2);
    }
}

}  // namespace

// Repeats both tests for each backend in allBackends and puts the backend's name in the test name.
INSTANTIATE_TEST_SUITE_P(Drivers, EntryStations, testing_support::allBackends(), testing_support::backendName);
