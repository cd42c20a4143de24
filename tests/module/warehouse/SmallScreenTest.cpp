// The warehouse windows on the old 1024 x 768 panels of the packing table and the stores,
// and on a larger one: every control and footer on screen, tick boxes captioned, an
// 11-digit roll barcode whole in every scan field.
#include "WarehouseFixture.h"

#include "module/warehouse/U_CPDBAO.h"
#include "module/warehouse/U_CpCkSaoMNewSel.h"
#include "module/warehouse/U_CpRkSaoMNew.h"
#include "module/warehouse/U_SMLB.h"
#include "tests/support/ScreenFit.h"

#include <QApplication>

#include <functional>
#include <memory>

namespace {

using namespace warehouse_test;
using namespace testing_support;

const QString kRollCode = QStringLiteral("88888888888");  // the widest 11 digits

class SmallScreen : public WarehouseFixture {
protected:
    void SetUp() override
    {
        WarehouseFixture::SetUp();
        order("M1", "C1");
        for (const char* id : {"12612170001", "12612170002"})
            roll(id, "M1-1");
        // A bale's sums: 14 rolls of 150 metres.
        conn().execute("update WFB_MJJY set MJLen=2100.5, MJMaoZ=450.5, MJQty4=446.3");
    }

    // Shown at the size, with its rows loaded; the checks of every window.
    void check(ui::Form& w, const QSize& size, const QList<QLineEdit*>& scanFields,
               const QList<ui::GridTableView*>& lists, const QString& shot)
    {
        w.resize(size);
        w.show();
        QApplication::processEvents();
        EXPECT_LE(w.width(), size.width());
        EXPECT_EQ(controlsOutside(&w).join(u'|').toStdString(), "");
        EXPECT_EQ(tickBoxesCut(&w).join(u'|').toStdString(), "");
        for (QLineEdit* e : scanFields)
            EXPECT_TRUE(showsWhole(e, kRollCode)) << e->objectName().toStdString();
        for (ui::GridTableView* v : lists) {
            EXPECT_EQ(columnsBeyond(v), 0) << v->objectName().toStdString();
            EXPECT_EQ(textsCut(v).join(u'|').toStdString(), "") << v->objectName().toStdString();
        }
        const QString shots = qEnvironmentVariable("STATION_SCREENSHOTS");
        if (!shots.isEmpty())
            w.grab().save(shots + QStringLiteral("/%1-%2.png").arg(shot).arg(size.width()));
    }

    // Less the host's title and menu, or a task bar.
    const QList<QSize> sizes{{1024, 768 - 80}, {1280, 800 - 80}};
};

TEST_F(SmallScreen, PackingAndLabelReprintWindows)
{
    for (const QSize& size : sizes) {
        SCOPED_TRACE(size.width());
        {
            auto w = std::make_unique<TfrmCPDBao>();
            w->setFreeOnClose(false);
            w->OrderNo->setText("NO-M1");
            w->BtnRefresh->click();
            w->SmNO->setText("12612170001");
            w->SmNOKeyPress();
            w->SmNO->setText("NOPE");
            w->SmNOKeyPress();  // the message panel with a code in it
            check(*w, size, {w->SmNO, w->MsgCode}, {w->TV2, w->TV4}, "packing");
            EXPECT_FALSE(w->CheckBox1->text().isEmpty());
            w->close();
        }
        {
            auto w = std::make_unique<TfrmSMLB>();
            w->setFreeOnClose(false);
            w->OrderNo->setText("NO-M1");
            w->BtnRefresh->click();
            check(*w, size, {w->SmNO, w->MsgCode}, {w->TV2, w->TV4}, "reprint");
            w->close();
        }
    }
}

// The stores' put-away and dispatch stations: their footer sums and scan boxes whole.
TEST_F(SmallScreen, PutAwayAndDispatchStations)
{
    for (const QSize& size : sizes) {
        SCOPED_TRACE(size.width());
        {
            auto w = std::make_unique<TfrmCpRkSaoMNew>();
            w->setFreeOnClose(false);
            check(*w, size, {w->BaoID, w->Bao}, {w->Tv1, w->Tv3}, "putaway");
            w->close();
        }
        {
            auto w = std::make_unique<TfrmCpCkSaoMNewSel>();
            w->setFreeOnClose(false);
            check(*w, size, {w->BaoID, w->RKOrdID, w->bao, w->THMJID}, {w->Tv1, w->Tv3}, "dispatch");
            w->close();
        }
    }
}

}  // namespace
