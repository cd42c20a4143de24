// The greige stock as a ledger: whatever sequence of confirms and deletes the three movement
// screens run, every total equals the sum of the rows it stands for, and no record holds
// less than was taken from it.
#include "module/common/U_Fun.h"
#include "module/orders/U_ProductOrderListSel.h"
#include "module/purchasing/U_ClothContractListDH.h"
#include "module/purchasing/U_ClothContractListLL.h"
#include "module/purchasing/U_ClothContractListWJG.h"
#include "tests/module/purchasing/MovementFixture.h"

#include <random>

namespace {

// Drives the three movement screens at random on one database and holds the drawing helpers and
// the ledger queries. The helpers work through the screens' own buttons, so each step takes the
// path a user would take.
class GreigeLedger : public MovementFixture {
protected:
    int random(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    // The list must not be empty: with size 0 the upper bound would be -1, below the lower one.
    // Both bounds of random are inclusive, hence the -1.
    template <class T>
    const T& any(const QList<T>& list) { return list[random(0, int(list.size()) - 1)]; }

    // The records a screen lists; focuses one of them, false when there is none.
    bool focusAny(TfrmMovementBase& f)
    {
        // Refreshing first brings in records that a step on another screen has added or removed
        // since this one was last used.
        f.TBRafreshClick();
        if (f.Order_Main.recordCount() == 0)
            return false;
        f.Order_Main.moveTo(random(0, f.Order_Main.recordCount() - 1));
        return !f.SourceKey().isEmpty();
    }
    void deleteAny(TfrmMovementBase& f)
    {
        if (f.MoveRows.recordCount() == 0)
            return;
        f.MoveRows.moveTo(random(0, f.MoveRows.recordCount() - 1));
        f.ToolButton3Click();
    }
    // Adds a row or changes a stored one, then confirms.
    void change(TfrmMovementBase& f, const std::function<void(int row)>& fill)
    {
        // An empty list always gets a new row, without a draw; otherwise an even draw decides
        // between adding one and changing what is there.
        if (f.MoveRows.recordCount() == 0 || random(0, 1) == 0)
            f.ToolButton2Click();
        // Adding can leave the list empty, and the draw below needs at least one row.
        if (f.MoveRows.recordCount() == 0)
            return;
        // The row is drawn from the whole list, so after an add it may still be a stored row that
        // gets changed while the new one keeps its defaults.
        fill(random(0, f.MoveRows.recordCount() - 1));
        f.ConfirmClick();
    }

    // Each query counts the rows that break one rule, so 0 is the only good answer. The checks are
    // EXPECTs: one broken rule does not hide the others, and the message names the rule and the
    // step.
    void checkLedger(const std::string& step)
    {
        const auto none = [&](const char* what, const char* sql) {
            EXPECT_EQ(count(QString::fromUtf8(sql)), 0) << what << " after " << step;
        };
        // A stock record stands for the arrivals of one SubId at one RKPlace. The last condition
        // is needed because a record without arrivals and with zero totals would satisfy the three
        // sums.
        none("stock record totals",
             "select count(*) from Contract_Cloth_DH D where"
             " abs(DHQty-(select isnull(sum(M.MxQty),0) from Contract_Sub_Mx M where M.SubId=D.SubId and M.RKPlace=D.FirstName))>0.0001"
             " or abs(DHPS-(select isnull(sum(M.Qty1),0) from Contract_Sub_Mx M where M.SubId=D.SubId and M.RKPlace=D.FirstName))>0.0001"
             " or abs(DHMQty-(select isnull(sum(M.MxMQty),0) from Contract_Sub_Mx M where M.SubId=D.SubId and M.RKPlace=D.FirstName))>0.0001"
             " or not exists (select 1 from Contract_Sub_Mx M where M.SubId=D.SubId and M.RKPlace=D.FirstName)");
        // Comparing with 1 catches both an arrival without a stock record and one whose record
        // exists twice.
        none("arrivals without their record",
             "select count(*) from Contract_Sub_Mx M where (select count(*) from Contract_Cloth_DH D"
             " where D.SubId=M.SubId and D.FirstName=M.RKPlace)<>1");
        // TPQtyHZ is compared with the sum of TPYZQty, whereas the issue ledger rows further down
        // are compared with the sum of TPQty.
        none("issued totals",
             "select count(*) from Contract_Cloth_DH D where"
             " abs(TPQtyHZ-(select isnull(sum(M.TPYZQty),0) from Contract_Cloth_LLMx M where M.DHId=D.DHId))>0.0001"
             " or abs(TPPSHZ-(select isnull(sum(M.TPPS),0) from Contract_Cloth_LLMx M where M.DHId=D.DHId))>0.0001"
             " or abs(TPMQtyHZ-(select isnull(sum(M.TPMQty),0) from Contract_Cloth_LLMx M where M.DHId=D.DHId))>0.0001");
        none("negative stock", "select count(*) from Contract_Cloth_DH where TPQtyHZ>DHQty+0.0001 or TPPSHZ>DHPS+0.0001");
        // Contract_Cloth_LL holds two kinds of row. An empty DHIDHelp marks an issue, which sums
        // the detail rows of one stock record and one order line.
        none("issue ledger rows",
             "select count(*) from Contract_Cloth_LL L where isnull(L.DHIDHelp,'')='' and ("
             " abs(TPQty-(select isnull(sum(M.TPQty),0) from Contract_Cloth_LLMx M where M.DHId=L.DHID and M.OrdSubId=L.OrdSubId))>0.0001"
             " or abs(TPPS-(select isnull(sum(M.TPPS),0) from Contract_Cloth_LLMx M where M.DHId=L.DHID and M.OrdSubId=L.OrdSubId))>0.0001"
             " or not exists (select 1 from Contract_Cloth_LLMx M where M.DHId=L.DHID and M.OrdSubId=L.OrdSubId))");
        // Contract_Cloth_LLMx holds issues and moves alike, and DHId names a stock record for the
        // first and a ledger row for the second. The exists clause keeps the moves out.
        none("issue rows without their ledger row",
             "select count(*) from Contract_Cloth_LLMx M where exists (select 1 from Contract_Cloth_DH D where D.DHId=M.DHId)"
             " and (select count(*) from Contract_Cloth_LL L where L.DHID=M.DHId and L.OrdSubId=M.OrdSubId"
             " and isnull(L.DHIDHelp,'')='')<>1");
        // A filled DHIDHelp marks a target: it names the ledger row the goods came from, and
        // FirstName is the processor. Moves from one source to one processor share a single
        // target.
        none("targets",
             "select count(*) from Contract_Cloth_LL L where isnull(L.DHIDHelp,'')<>'' and ("
             " abs(TPQty-(select isnull(sum(M.TPQty),0) from Contract_Cloth_LLMx M where M.DHId=L.DHIDHelp and M.ToName=L.FirstName))>0.0001"
             " or abs(TPPS-(select isnull(sum(M.TPPS),0) from Contract_Cloth_LLMx M where M.DHId=L.DHIDHelp and M.ToName=L.FirstName))>0.0001"
             " or not exists (select 1 from Contract_Cloth_LLMx M where M.DHId=L.DHIDHelp and M.ToName=L.FirstName))");
        none("moves without their target or source",
             "select count(*) from Contract_Cloth_LLMx M where exists (select 1 from Contract_Cloth_LL S where S.LLID=M.DHId)"
             " and (select count(*) from Contract_Cloth_LL L where L.DHIDHelp=M.DHId and L.FirstName=M.ToName)<>1");
        // S is not limited to issues, so a target that is itself moved on is held to the same
        // limit.
        none("moved beyond the issue",
             "select count(*) from Contract_Cloth_LL S where"
             " (select isnull(sum(M.TPQty),0) from Contract_Cloth_LLMx M where M.DHId=S.LLID)>S.TPQty+0.0001"
             " or (select isnull(sum(M.TPPS),0) from Contract_Cloth_LLMx M where M.DHId=S.LLID)>S.TPPS+0.0001");
        // A move with a filled HJGType books no return, so it is left out of the sum that HCQty
        // must equal.
        none("returns of moves processed straight on",
             "select count(*) from Contract_Cloth_LL S where abs(HCQty-(select isnull(sum(M.TPQty),0)"
             " from Contract_Cloth_LLMx M where M.DHId=S.LLID and isnull(M.HJGType,'')=''))>0.0001");
        // The quantity is part of the match, so a payable that kept its old quantity after the
        // arrival changed counts as missing.
        none("one payable per arrival",
             "select count(*) from Contract_Sub_Mx M where (select count(*) from YF_Money_CR Y where Y.YFTypeId=M.MxId"
             " and Y.YFName='坯布费用' and abs(Y.Qty-M.MxQty)<0.0001)<>1");
        none("payables without their arrival",
             "select count(*) from YF_Money_CR Y where Y.YFName='坯布费用'"
             " and not exists (select 1 from Contract_Sub_Mx M where M.MxId=Y.YFTypeId)");
        // A fee must match a move in quantity and unit, and that move must have no HJGType. Giving
        // a charged move a type therefore has to remove its fee.
        none("dyeing fees", "select count(*) from YF_Money_CR Y where Y.YFName='染费' and not exists (select 1"
                            " from Contract_Cloth_LLMx M where M.MXId=Y.YFTypeId and isnull(M.HJGType,'')=''"
                            " and abs(M.TPQty-Y.Qty)<0.0001 and M.TPUnit=Y.QtyUnit)");
        // The reverse of the check above. The exists clause limits it to moves, because plain
        // issues carry no dyeing fee.
        none("moves without their dyeing fee",
             "select count(*) from Contract_Cloth_LLMx M where exists (select 1 from Contract_Cloth_LL S"
             " where S.LLID=M.DHId) and isnull(M.HJGType,'')='' and not exists (select 1 from YF_Money_CR Y"
             " where Y.YFTypeId=M.MXId and Y.YFName='染费')");
        none("account totals",
             "select count(*) from YF_Money_KC K where abs(KCMoney-(select isnull(sum(A.Money*A.QtyFlag),0)"
             " from YF_Money_CR A where A.CRID=K.CRID))>0.0001");
    }

    // A fixed seed repeats the same sequence on each run with the same standard library. One more
    // or one fewer draw anywhere shifts all the steps after it.
    std::mt19937 rng{20261217};
};

TEST_F(GreigeLedger, TotalsEqualTheirRowsAfterEveryStep)
{
    // One line bought in metres and one by weight, so that both ways of counting pass through the
    // same checks.
    purchaseLine("PS1", "M", 150, 200, 5);
    purchaseLine("PS2", "Kg", 150, 200, 20, "乙织造厂", "D-200");
    order("JM1", "D-100", {"OS1", "OS2"});
    order("JM2", "D-200", {"OS3"});
    // Answers the order line picker by ticking one random line. Other modal forms are left as they
    // are.
    dialogs.onModal = [this](ui::Form& form) {
        auto* picker = dynamic_cast<TfrmProductOrderListSel*>(&form);
        if (!picker)
            return;
        db::DataSet& lines = picker->Order_Main;
        if (lines.recordCount() > 0) {
            lines.moveTo(random(0, lines.recordCount() - 1));
            lines.edit();
            lines.field("Ssel").setValue(true);
            lines.post();
        }
        picker->setModalResult(ui::mrOk);
    };
    auto& arrivals = open<TfrmClothContractListDH>();
    auto& issues = open<TfrmClothContractListLL>();
    auto& moves = open<TfrmClothContractListWJG>();
    // Two names each are enough for rows to share a total in some steps and to be split between
    // two in others.
    const QStringList places{"华丰染厂", "永盛染厂"};
    const QStringList processors{"甲整理厂", "乙整理厂"};

    // These two show at the end that the run did something: on empty tables the ledger queries
    // would find nothing wrong either.
    int confirmed = 0;
    bool moved = false;
    for (int step = 0; step < 300; ++step) {
        const int op = random(0, 5);
        std::string name = "step " + std::to_string(step) + " op " + std::to_string(op);
        switch (op) {
        case 0:
            // When the screen lists nothing the step does nothing, but the ledger is still
            // checked.
            if (focusAny(arrivals))
                change(arrivals, [&](int r) {
                    // A changed arrival can fall below what was already issued or move to the
                    // other dye house. Whether the screen accepts or refuses it, the totals must
                    // still hold.
                    setRow(arrivals, r, {{"ComeDate", day(0)}, {"RKPlace", any(places)}, {"MxQty", random(1, 40) * 25},
                                         {"Qty1", random(1, 10)}});
                });
            break;
        case 1:
            if (focusAny(arrivals))
                deleteAny(arrivals);
            break;
        case 2:
            if (focusAny(issues))
                change(issues, [&](int r) {
                    // Steps of 25 up to 400, with Qty2 at 95 percent: 400 gives 380.
                    const double qty = random(1, 16) * 25;
                    setRow(issues, r, {{"TPDate", day(0)}, {"TPPS", random(1, 4)}, {"TPQty", qty}, {"Qty2", qty * 0.95}});
                });
            break;
        case 3:
            if (focusAny(issues))
                deleteAny(issues);
            break;
        case 4:
            if (focusAny(moves))
                change(moves, [&](int r) {
                    // Drawn once, so that name and number belong to the same processor.
                    const QString p = any(processors);
                    // About one move in four gets a type, and with it no fee and no return.
                    setRow(moves, r, {{"ToName", p}, {"ToNo", p}, {"TPPS", random(0, 2)}, {"TPQty", random(1, 8) * 25},
                                      {"Qty2", 0}, {"JGPrice", 1.5},
                                      {"HJGType", random(0, 3) == 0 ? QStringLiteral("回仓后加工") : QString()}});
                });
            break;
        default:
            if (focusAny(moves))
                deleteAny(moves);
            break;
        }
        if (!dialogs.shown.empty() && dialogs.last().text == kMoveDone)
            ++confirmed;
        // Cleared after counting, so that a step without a dialog is not counted by the message of
        // an earlier one.
        dialogs.clear();
        checkLedger(name);
        // Remembered once seen, since later deletes may remove the last target again.
        moved = moved || count("select count(*) from Contract_Cloth_LL where isnull(DHIDHelp,'')<>''") > 0;
        // Stops at the first broken step; later ones would only repeat its failures under other
        // names.
        if (HasFailure())
            break;
    }
    // The sequence did reach every level of the chain.
    EXPECT_GT(confirmed, 20);
    EXPECT_TRUE(moved);
}

}  // namespace
