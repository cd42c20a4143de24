// The purchase and processing contract entries while another station saves what is open
// here: the later save is refused and writes nothing back, on both databases.
#include "module/host/U_DataLink.h"
#include "module/purchasing/U_ClothContractInPutPB.h"
#include "module/purchasing/U_ClothContractInPutSXMX.h"
#include "module/purchasing/U_Contract_Sub.h"
#include "platform/ui/Host.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/Stations.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

// googletest finds PrintTo by argument-dependent lookup, so it has to stand in the namespace
// QString belongs to. The two macros open that namespace when Qt is built with one and expand to
// nothing otherwise.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

using testing_support::TestDb;

// A contract 'K' with the lines 'K-1' and 'K-2'.
struct Entry {
    const char* name;
    const char* table;
    const char* lineTable;
    // UTF-8 text holding two statements, the header insert ahead of the lines that refer to it by
    // MainId.
    const char* seed;
    // A factory and not an instance, because each opening of the entry needs a screen with its own
    // state.
    std::function<std::unique_ptr<TfrmClothConInPutBase>()> make;
};

// Greige purchase and processing share one pair of tables and differ in HTType; yarn purchase has
// its own pair and names its columns differently, hence a whole seed per entry.
const Entry kEntries[] = {
    {"greige purchase", "Contract_Main", "Contract_Sub",
     "insert into Contract_Main (MainId, HTType, ConNo, OrderNo, FactoryNoName, Filler) values"
     " ('K', '采购合同', 'PBK', 'M1', '华纺', '王五');"
     "insert into Contract_Sub (SubId, MainId, C_CodeName, C_Qty, C_Unit, Qty1, Price) values"
     " ('K-1', 'K', '坯布', 10, 'M', 1, 1), ('K-2', 'K', '坯布', 20, 'M', 2, 1)",
     [] { return std::make_unique<TfrmClothContractInPutPB>(); }},
    {"processing", "Contract_Main", "Contract_Sub",
     "insert into Contract_Main (MainId, HTType, ConNo, OrderNo, FactoryNoName, Filler) values"
     " ('K', '加工合同', 'JGK', 'M1', '染厂甲', '王五');"
     "insert into Contract_Sub (SubId, MainId, C_CodeName, C_Qty, C_Unit, Qty1, Price) values"
     " ('K-1', 'K', '坯布', 10, 'M', 1, 1), ('K-2', 'K', '坯布', 20, 'M', 2, 1)",
     [] { return std::make_unique<TfrmContract_Sub>(); }},
    {"yarn purchase", "ContractSX_Main", "ContractSX_Sub",
     "insert into ContractSX_Main (MainId, ConNo, FactoryNoName, Filler) values ('K', 'M1', '江阴华西', '王五');"
     "insert into ContractSX_Sub (SubId, MainId, C_CodeName, C_Qty, C_Unit, Price) values"
     " ('K-1', 'K', '全棉纱40S', 10, 'Kg', 26), ('K-2', 'K', '全棉纱40S', 20, 'Kg', 26)",
     [] { return std::make_unique<TfrmClothContractInPutSXMX>(); }},
};

class ContractStations : public ::testing::TestWithParam<testing_support::Backend> {
protected:
    void SetUp() override
    {
        TEXTILE_REQUIRE_BACKEND(GetParam());
        db.emplace(GetParam());
        ui::setHostFolder(host.path());
        DName = QStringLiteral("李明");
    }
    void TearDown() override
    {
        // The operator's name and the host folder live outside the fixture and would otherwise
        // carry over into the next test.
        DName.clear();
        ui::setHostFolder({});
    }
    QString text(const QString& sql) { return db->conn().select(sql).text(0, 0); }

    // Empty until SetUp has got past the backend check, and text() dereferences it unchecked.
    // Declared first, it is destroyed after the other members.
    std::optional<TestDb> db;
    QTemporaryDir host;
    ui::ScriptedDialogs dialogs;
};

TEST_P(ContractStations, AStaleSaveIsRefusedAndWritesNothing)
{
    for (const Entry& e : kEntries) {
        SCOPED_TRACE(e.name);
        // Every seed uses the key 'K', and two of them use the same tables, so the previous pass
        // has to be removed first; lines go before their headers.
        db->conn().execute("delete from Contract_Sub; delete from Contract_Main;"
                           " delete from ContractSX_Sub; delete from ContractSX_Main");
        db->conn().execute(QString::fromUtf8(e.seed));
        const QString table = QString::fromLatin1(e.table);
        testing_support::Stations stations(db->connectionString());
        const auto open = [&](bool copy) {
            std::shared_ptr<TfrmClothConInPutBase> d = e.make();
            d->EditState = 1;
            d->EditMainId = QStringLiteral("K");
            d->CopyMode = copy ? 1 : 0;
            // Takes no arguments: the state, the key and the copy mode must be set before it is
            // called.
            d->LoadContract();
            if (copy)
                d->setHeaderText("ConNo", "COPY1");  // a copy's number is typed anew
            return testing_support::entryScreen(d, QStringLiteral("ConTK3"));
        };
        // The stored value is passed as a lambda so that each call reads the database again.
        testing_support::PlayStaleSave(
            stations,
            {open, [&] { return text(QStringLiteral("select ConTK3 from %1 where MainId='K'").arg(table)); }, kClothSaved},
            dialogs);
        // The copy holds the lines once more; the contract keeps its own.
        const QString lines =
            QStringLiteral("select count(*) from %1 S inner join %2 M on M.MainId=S.MainId where ")
                .arg(QString::fromLatin1(e.lineTable), table);
        // The copy has a MainId of its own, so it is found by its typed number. A second insert of
        // the lines would give 4 here, and lines moved instead of copied would leave 0 under 'K'.
        EXPECT_EQ(text(lines + "M.ConNo='COPY1'"), QStringLiteral("2"));
        EXPECT_EQ(text(lines + "M.MainId='K'"), QStringLiteral("2"));
    }
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Drivers, ContractStations, testing_support::allBackends(), testing_support::backendName);
