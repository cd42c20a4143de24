// The roll label's MQty, the metres the net weight makes at the roll's gram weight and
// width, is cut to a whole number alike on both databases and in both label rows.
#include "module/inspection/RollLabel.h"
#include "module/warehouse/RollLabelQuery.h"
#include "tests/support/TestDb.h"

namespace {

using testing_support::DriverSuite;

class RollLabelMetres : public DriverSuite {};

TEST_P(RollLabelMetres, CutToAWholeNumber)
{
    conn().execute("insert into JYOrder_Main (MainId, OrderNo, ConNo) values ('JM1', 'M2401', 'XV2401')");
    conn().execute("insert into JYOrder_Sub (SubId, MainId, PRTColor) values ('JS1', 'JM1', '藏青')");
    const struct {
        double net, gsm, width;
        qint64 metres;
    } cases[] = {
        {29.9, 200, 150, 99},   // 99.67
        {30, 200, 150, 100},    // exactly
        {29.99, 200, 150, 99},  // 99.97
        {0.2, 200, 150, 0},     // 0.67
        {29.9, 0, 150, 0},      // no gram weight
        {29.9, 200, 0, 0},      // no width
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString id = QStringLiteral("R%1").arg(++n);
        SCOPED_TRACE(id.toStdString());
        conn().execute("insert into WFB_MJJY (MJID, MainId, SubId, MJQty4, MJSJKZ, MJFK) values (:id, 'JM1', 'JS1',"
                       " :net, :gsm, :width)",
                       {{"id", id}, {"net", c.net}, {"gsm", c.gsm}, {"width", c.width}});
        for (const db::RowSet& row : {rolls::rollLabelRow(conn(), id), warehouse::RollLabelQuery(conn(), id)}) {
            ASSERT_EQ(row.rowCount(), 1);
            EXPECT_EQ(row.value(0, row.indexOf(u"MQty")).toLongLong(), c.metres);
            EXPECT_EQ(row.text(0, row.indexOf(u"MQty")), QString::number(c.metres));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, RollLabelMetres, testing_support::allBackends(), testing_support::backendName);

}  // namespace
