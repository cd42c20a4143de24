// Inspection analysis: the figures per order and per vat on a small fixture, the grouping
// and measure switches, the order search and the panel filter.
#include "module/inspection/U_JYOrderCDMore.h"
#include "tests/module/inspection/InspectionFixture.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QTabBar>

using namespace inspection_test;

namespace {

class InspectionAnalysis : public InspectionFixture {
protected:
    void SetUp() override
    {
        InspectionFixture::SetUp();
        order("M1", "NO-2401", {"藏青", "米白"});
        order("M2", "NO-O'7", {"黑色"});
        const QString recent = QDateTime::currentDateTime().addDays(-2).toString("yyyy-MM-dd HH:mm:ss.zzz");
        const QString old = QDateTime::currentDateTime().addDays(-30).toString("yyyy-MM-dd HH:mm:ss.zzz");
        roll("R1", "M1-1", "AP1", 100, "正品", recent, "G-1");
        roll("R2", "M1-1", "AP1", 90, "次品", recent, "G-1");
        roll("R3", "M1-1", "AP2", 80, "多拼", recent, "G-2");
        roll("R4", "M1-2", "AP3", 70, "正品", recent, "G-3");
        roll("R5", "M2-1", "AP4", 60, "正品", old, "G-4");
        defect("C1", "R1", "破洞", 2.5);
        defect("C2", "R1", "色花", 1);
        defect("C3", "R2", "破洞", 4);
        form = new TfrmJYOrderCDMore;
        form->FormShow();
    }
    void TearDown() override
    {
        delete form;
        InspectionFixture::TearDown();
    }
    // The shown row whose fields match, as field -> value.
    QVariant cell(const QString& orderNo, const QString& colour, const char* field, const QString& vat = {})
    {
        db::DataSet& ds = form->Order_Main;
        for (int r = 0; r < ds.recordCount(); ++r)
            if (ds.text(r, ds.indexOf(u"OrderNo")) == orderNo && ds.text(r, ds.indexOf(u"PRTColor")) == colour
                && (vat.isEmpty() || ds.text(r, ds.indexOf(u"gangno")) == vat))
                return ds.value(r, ds.indexOf(QString::fromUtf8(field)));
        return QStringLiteral("<no row>");
    }

    TfrmJYOrderCDMore* form = nullptr;
};

TEST_F(InspectionAnalysis, FiguresPerOrderForTheWeekShown)
{
    EXPECT_EQ(form->BegDate->date(), QDate::currentDate().addDays(-7));
    EXPECT_EQ(form->EndDate->date(), QDate::currentDate());
    EXPECT_EQ(form->PState(), 1);
    ASSERT_EQ(form->Order_Main.recordCount(), 2);  // the old roll of M2 is outside the week
    struct Want {
        const char* field;
        double value;
    };
    const Want navy[] = {{"GangQty", 2}, {"JQty", 3},  {"MJLen", 270}, {"ZPPS", 1}, {"ZPQty", 100}, {"CPPS", 1},
                         {"CPQty", 90},  {"LYPS", 1},  {"LYQty", 80},  {"MJMaoZ", 54}, {"CDQty", 7.5}};
    for (const Want& w : navy)
        EXPECT_DOUBLE_EQ(cell("NO-2401", "藏青", w.field).toDouble(), w.value) << w.field;
    EXPECT_EQ(cell("NO-2401", "藏青", "CDUnit").toString(), "M");
    // One column per defect name after the designed ones.
    EXPECT_DOUBLE_EQ(cell("NO-2401", "藏青", "破洞").toDouble(), 6.5);
    EXPECT_DOUBLE_EQ(cell("NO-2401", "藏青", "色花").toDouble(), 1);
    ASSERT_EQ(form->Tv1->columnCount(), 20);
    EXPECT_EQ(form->Tv1->column(18)->caption(), "破洞");
    EXPECT_EQ(form->Tv1->column(18)->footerKind(), ui::SummaryKind::Sum);
    EXPECT_EQ(form->Tv1->column(18)->width(), 68);
}

TEST_F(InspectionAnalysis, LengthFootersAddOnlyRowsOfOneUnit)
{
    const auto footer = [this](const char* field) {
        return form->Tv1->footerText(form->Tv1->columnByField(QString::fromUtf8(field)));
    };
    EXPECT_NE(footer("MJLen"), "");  // all metres
    // The 米白 line's roll is measured in yards, and has a hole too.
    conn().execute("update WFB_MJJY set MJTypeOther='Y' where MJID='R4'");
    defect("C4", "R4", "破洞", 1);
    form->TBRafreshClick();
    ASSERT_EQ(form->Order_Main.recordCount(), 2);
    for (const char* field : {"MJLen", "ZPQty", "CDQty", "破洞"})
        EXPECT_EQ(footer(field), "") << field;
    EXPECT_NE(footer("CPQty"), "");  // only the metre row has seconds
    EXPECT_NE(footer("JQty"), "");  // rolls are rolls
    EXPECT_NE(footer("MJMaoZ"), "");  // kilograms
    // Counted, defects make a total whatever the unit.
    form->cxTabControl1->setCurrentIndex(1);
    EXPECT_NE(footer("CDQty"), "");
    EXPECT_NE(footer("破洞"), "");
    EXPECT_EQ(footer("MJLen"), "");
}

TEST_F(InspectionAnalysis, ByVatAndCountingSwitchTheProcedure)
{
    form->RadioItems->button(1)->click();
    EXPECT_EQ(form->PState(), 2);
    EXPECT_TRUE(form->Tv1->columnByField("gangno")->isVisible());
    EXPECT_FALSE(form->gangno->isReadOnly());
    EXPECT_EQ(form->Order_Main.recordCount(), 3);
    EXPECT_DOUBLE_EQ(cell("NO-2401", "藏青", "JQty", "G-1").toDouble(), 2);

    form->cxTabControl1->setCurrentIndex(1);
    EXPECT_EQ(form->PState(), 5);
    EXPECT_EQ(form->Tv1->columnByField("CDQty")->caption(), "疵点个数");
    EXPECT_DOUBLE_EQ(cell("NO-2401", "藏青", "CDQty", "G-1").toDouble(), 3);
    // The defect columns count too.
    EXPECT_DOUBLE_EQ(cell("NO-2401", "藏青", "破洞", "G-1").toDouble(), 2);

    form->gangno->setText("G-9");
    form->RadioItems->button(0)->click();
    EXPECT_EQ(form->PState(), 4);
    EXPECT_TRUE(form->gangno->text().isEmpty());
    EXPECT_FALSE(form->Tv1->columnByField("gangno")->isVisible());
}

TEST_F(InspectionAnalysis, OrderSearchLooksAtEveryDateAndTakesQuotes)
{
    form->OrderNo->setText("O'7");  // three characters: nothing is read
    form->OrderNoKeyPress();
    EXPECT_EQ(form->Order_Main.recordCount(), 0);  // the typed filter hides the week's rows
    form->OrderNo->setText("NO-O'7");
    form->OrderNoKeyPress();
    ASSERT_EQ(form->Order_Main.recordCount(), 1);
    EXPECT_DOUBLE_EQ(cell("NO-O'7", "黑色", "MJLen").toDouble(), 60);
    // The result has fewer columns now: the added ones stay and show nothing.
    EXPECT_EQ(form->Tv1->columnCount(), 20);
}

TEST_F(InspectionAnalysis, PanelWordsFilterOnTheScreen)
{
    form->PRTColor->setText("米白");
    ASSERT_EQ(form->Order_Main.recordCount(), 1);
    form->PRTColor->clear();
    form->MPRTCodeName->setText("全棉 府绸");
    EXPECT_EQ(form->Order_Main.recordCount(), 2);
    form->MPRTCodeName->setText("全棉 涤纶");
    EXPECT_EQ(form->Order_Main.recordCount(), 0);
}

}  // namespace
