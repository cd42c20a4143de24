// The shipping entries while another station deletes or saves what is open here: the save is
// refused and writes nothing back.
#include "module/shipping/U_OrderInPut_CY.h"
#include "module/shipping/U_OrderInPut_FB.h"
#include "module/shipping/U_OrderInPut_HYWT_Sub.h"
#include "tests/module/shipping/ShippingFixture.h"
#include "tests/support/Stations.h"

#include <QComboBox>

#include <functional>
#include <memory>

namespace {

// One row drives both tests below through the common base class, so an entry type is covered by
// adding a row and not a test. The deleted and lineDeleted texts are compared with the last dialog
// exactly.
struct Entry {
    const char* name;
    const char* mainTable;
    const char* subTable;
    std::function<TfrmShipInPutBase*()> make;
    std::function<void(TfrmShipInPutBase&)> fill;  // a new document of two lines
    QString deleted;
    QString lineDeleted;
    const char* copyNumber;  // typed into the number field of a copy; null: the save draws it
};

// The rows build on order OM1 and plan PL1, which must be in the database before fill runs.
// Neither source is altered by the tests, so each round can fill from it again.
const Entry kEntries[] = {
    {"plan", "JYOrderCY_Main", "JYOrderCY_Sub", [] { return new TfrmOrderInPut_CY; },
     [](TfrmShipInPutBase& d) {
         // The cast holds because make in the same row created exactly this type; a fill paired
         // with another row's make would be undefined behaviour.
         static_cast<TfrmOrderInPut_CY&>(d).FillFromOrder("OM1");
         d.setHeaderText("CYNO", "CY_XV1-2");  // PL1 has the contract's number
     },
     kPlanDeleted, kPlanLineDeleted, "CY_XV1-3"},
    {"freight", "JYOrderWT_Main", "JYOrderWT_Sub", [] { return new TFrmOrderInPut_HYWT_Sub; },
     [](TfrmShipInPutBase& d) { static_cast<TFrmOrderInPut_HYWT_Sub&>(d).FillFromPlan("PL1"); }, kFreightDeleted,
     kFreightLineDeleted, "WT_XV1-2"},
    {"invoice", "JYOrderFB_Main", "JYOrderFB_Sub", [] { return new TfrmOrderInPut_FB; },
     [](TfrmShipInPutBase& d) {
         static_cast<TfrmOrderInPut_FB&>(d).FillFromPlan("PL1");
         auto* type = qobject_cast<QComboBox*>(d.headerControl("OrdDefStr15"));
         // findText gives -1 for a caption the box lacks, which would clear the choice, and the
         // invoice save refuses a document without a type.
         type->setCurrentIndex(type->findText("外销"));
     },
     kInvoiceDeleted, kInvoiceLineDeleted, nullptr},
};

class ShipEntryStations : public ShippingFixture {
protected:
    void SetUp() override
    {
        ShippingFixture::SetUp();
        if (IsSkipped())
            return;
        // An audited plan of order JM001 with two lines, which the freight and invoice entries fill from.
        exec("insert into KH_Zdy (ZDYNo, ZDYName, Type, Note) values ('R1', 'USD', 'PriceUnit', '7.1')");
        // The invoice save needs a currency with a rate for its lines: USD comes from this
        // contract line and its 7.1 from the row above.
        exec("insert into JYOrderCon_Sub (SubId, MainId, PriceUnit) values ('CS1', 'C1', 'USD')");
        // Besides the keys, the head carries what an invoice may not lack: customer, short name
        // (orddefstr10), order and contract number. Clearing one would make the invoice rows fail
        // at the save instead of at the checks under test.
        exec("insert into JYOrderCY_Main (MainId, CYNO, orderNo, conNO, KHConNO, CustomerNoName, CustomerNo, OrdPerson2,"
             " orddefstr10, ConPerson1, status, Filler, OrdDate) values ('PL1', 'CY_XV1', 'JM001', 'XV1', '',"
             " 'GLOBAL FABRICS', 'C001', '王建国', 'GF', '收货人', '1', '李四', :d)",
             {{"d", day(-1)}});
        exec("insert into JYOrderCY_Sub (SubId, MainId, XHNo, PRTCode, PrtCodeName, PRTspec, PRTColor, OrderUnit,"
             " PRTPrice, PRTOrderQty, SordQty1) values"
             " ('PS1', 'PL1', '1', 'P1', '全棉府绸', '40S', '漂白', 'M', 1.235, 100, 90),"
             " ('PS2', 'PL1', '2', 'P1', '全棉府绸', '40S', '藏青', 'M', 2, 50, 50)");
    }
    // A new document of the entry, filled and saved; its key (empty when the save failed).
    QString saved(const Entry& e)
    {
        // make returns a raw pointer that the caller owns, so it is wrapped at once. The key is
        // copied out before the dialog is destroyed at the end of the function.
        std::unique_ptr<TfrmShipInPutBase> d(e.make());
        EXPECT_EQ(run(*d, [&] {
                      e.fill(*d);
                      d->TBSave->trigger();
                  }),
                  ui::mrOk);
        return d->EditMainId;
    }
};

// Saves a document, opens it for editing, deletes it or one of its lines through the connection,
// then saves from the still open dialog. The refusal must leave both the screen and the tables as
// they were at that moment.
TEST_P(ShipEntryStations, SavingADocumentOrALineDeletedMeanwhileIsRefused)
{
    for (const Entry& e : kEntries) {
        // The order matters. The first round ends with its document deleted, so the second can
        // save under the same number, for example CY_XV1-2. With the line round first, its head
        // would remain and still hold that number.
        for (const bool wholeDocument : {true, false}) {
            SCOPED_TRACE(std::string(e.name) + (wholeDocument ? ": document" : ": line"));
            const QString main = QString::fromLatin1(e.mainTable);
            const QString sub = QString::fromLatin1(e.subTable);
            const QString key = saved(e);
            ASSERT_FALSE(key.isEmpty());
            const db::Params k{{"k", key}};
            // Two lines are needed so that deleting one leaves a document that still has a head
            // and a line.
            ASSERT_EQ(count(QStringLiteral("select count(*) from %1 where MainId=:k").arg(sub), k), 2);
            int linesLeft = 0;
            std::unique_ptr<TfrmShipInPutBase> d(e.make());
            d->EditState = 1;
            d->EditMainId = key;
            // The comparison is against mrOk alone: the dialog may end in another way, but not as
            // a successful save.
            EXPECT_NE(run(*d, [&] {
                          ASSERT_EQ(d->Order_Sub.recordCount(), 2);
                          // Another station deletes meanwhile.
                          if (wholeDocument)
                              db->conn().execute(
                                  QStringLiteral("delete from %1 where MainId=:k; delete from %2 where MainId=:k").arg(sub, main), k);
                          else
                              db->conn().execute(QStringLiteral("delete from %1 where SubId=(select min(SubId) from %1"
                                                                " where MainId=:k)").arg(sub), k);
                          // Counted after the deletion and before the save: 0 for the whole
                          // document, 1 for the single line. The final check compares with this,
                          // so a line inserted again by the save would show.
                          linesLeft = count(QStringLiteral("select count(*) from %1 where MainId=:k").arg(sub), k);
                          // A real change is made, so an untouched document cannot be the reason
                          // that nothing was written.
                          d->setHeaderText("KHConNo", "改过");
                          d->TBSave->trigger();
                          EXPECT_EQ(dialogs.last().text, wholeDocument ? e.deleted : e.lineDeleted);
                          // The operator's data stays on screen.
                          EXPECT_EQ(d->Order_Sub.recordCount(), 2);
                          EXPECT_EQ(d->EditMainId, key);
                          EXPECT_EQ(d->headerText("KHConNo"), "改过");
                      }),
                      ui::mrOk);
            // Nothing was written back.
            EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where MainId=:k").arg(main), k), wholeDocument ? 0 : 1);
            EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where MainId=:k").arg(sub), k), linesLeft);
            // Editer is stamped when an existing document is saved again. In the line round the
            // head still exists, so a null here shows that the head was not updated before the
            // missing line was noticed.
            EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where MainId=:k and Editer is not null").arg(main), k), 0);
        }
    }
}

// Hands PlayStaleSave a way to open the same document, a way to read the stored KHConNo and the
// message of a successful save; the sequence of stations is played there.
TEST_P(ShipEntryStations, AStaleSaveIsRefusedAndWritesNothing)
{
    for (const Entry& e : kEntries) {
        SCOPED_TRACE(e.name);
        const QString key = saved(e);
        ASSERT_FALSE(key.isEmpty());
        testing_support::Stations stations(db->connectionString());
        // Key, state and copy mode are set before LoadDocument because the load depends on them.
        // The pointer is shared since it is handed on to entryScreen while the lambda's own copy
        // ends on return.
        const auto open = [&](bool copy) {
            std::shared_ptr<TfrmShipInPutBase> d(e.make());
            d->EditState = 1;
            d->EditMainId = key;
            d->CopyMode = copy ? 99 : 0;
            d->LoadDocument();
            // A copy of a plan or freight entrustment would clash with its source's number, so a
            // free one is typed: the plan was saved as CY_XV1-2 and its copy becomes CY_XV1-3.
            // Invoices have null here and are skipped.
            if (copy && e.copyNumber)
                d->setHeaderText(d->design().numberField, QString::fromUtf8(e.copyNumber));
            return testing_support::entryScreen(d, QStringLiteral("KHConNo"));
        };
        testing_support::PlayStaleSave(
            stations,
            {open,
             [&] {
                 // Read from the table and not from a dialog, so the value is what really reached
                 // the database.
                 return value(QStringLiteral("select KHConNo from %1 where MainId=:k").arg(QString::fromLatin1(e.mainTable)),
                              {{"k", key}});
             },
             kShipSaved},
            dialogs);
    }
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Drivers, ShipEntryStations, testing_support::allBackends(), testing_support::backendName);
