// One roll at the inspection station with 1,000,000 rolls and 5,000,000 defects already
// stored: scan the vat card (order data shown), type length and weight, five defects,
// "提交" (roll and defects saved in one transaction), then the roll's label laid out and
// written as a PDF. Reports the median and the 99th percentile per roll
// (target: median <= 20 ms, p99 <= 50 ms).
#include "BenchSupport.h"

#include "module/host/U_DataLink.h"
#include "module/host/U_iniParam.h"
#include "module/inspection/RollLabel.h"
#include "module/inspection/RollRecords.h"
#include "module/inspection/TouchControls.h"
#include "module/inspection/U_MJManageNewFDNew.h"
#include "platform/devices/HostFolder.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <tuple>

namespace {

// Stored defect k belongs to roll k / 5, so 1,000,000 rolls take defect numbers 0 to 4,999,999.
constexpr int kDefectsPerRoll = 5;
constexpr int kLines = 1000;  // order lines; each has its rolls under one vat number

int rollCount() { return bench::options().rolls; }  // --rolls=…, 1,000,000 unless given

// On the server the stored rolls and defects come from set-based statements.
void fillOnServer(db::Connection& c)
{
    const int n = rollCount();
    // Must store the same rows as the loop in fixture(), or the two databases are measured on
    // different data. Roll 2500 becomes 0B0002500 on JS500, card C500, vat G500, number 3.
    // generate_series includes its end, hence n - 1. lpad cuts longer numbers, so the keys stay
    // distinct up to 10,000,000 rolls.
    c.execute(QStringLiteral(
                  "insert into WFB_MJJY (MJID, MainId, SubId, APId, MJXH, MJStr1, MJStr2, MJStr4, MJLen, MJTypeOther,"
                  " MJQty3, MJQty4, MJMaoZ, MJType, JTType, Filler)"
                  " select '0B' || lpad(cast(r as varchar(10)), 7, '0'), 'JM1', 'JS' || mod(r, %2),"
                  " case when mod(r, %2) = 0 then 'OLD' else 'C' || mod(r, %2) end, r / %2 + 1, 'M', '未入库',"
                  " 'G' || mod(r, %2), 100, 'M', 0.3, 18, 18.3, '正品', '1', '赵师傅' from generate_series(0, %1) r")
                  .arg(n - 1)
                  .arg(kLines));
    // The integer division k / 5 finds the roll: defect 12 is 0D00000012 on roll 0B0000002. The
    // count is multiplied in 64 bits, so it can't overflow an int.
    c.execute(QStringLiteral(
                  "insert into WFB_MJJY_CD (MCID, MJID, CDName, CDBeg, CDEnd, CDQty, KouFenQty, KouFenType)"
                  " select '0D' || lpad(cast(k as varchar(10)), 8, '0'), '0B' || lpad(cast(k / %2 as varchar(10)), 7, '0'),"
                  " '色花', '10', '12', 2, 2, '3\"-6\"' from generate_series(0, %1) k")
                  .arg(qint64(n) * kDefectsPerRoll - 1)
                  .arg(kDefectsPerRoll));
    // Gives the planner statistics on the new rows. PostgreSQL refuses vacuum inside a transaction
    // block, so this function must be called with none open.
    c.execute(QStringLiteral("vacuum analyze"));
}

// The stored rolls and defects; seeding is not measured.
testing_support::TestDb& fixture()
{
    // An object, not a pointer: what it made goes when the program ends.
    static testing_support::TestDb made(bench::backend());
    // Runs on the first call only. Both benchmarks share this database, so rolls saved by one are
    // still stored when the other runs.
    static testing_support::TestDb* t = [] {
        auto* db = &made;
        db->conn().execute(QStringLiteral(
            "insert into JYOrder_Main (MainId, OrderNo, ConNo, MPRTCodeName, MPRTBZNote, xsType, LBName, PiZhong, XS)"
            " values ('JM1', 'M2401', 'XV2401', '全棉府绸', '卷装', '', '', 0.3, 0)"));
        // Only JS0 gets a row here; the stored rolls name JS1 to JS999 without one. The benchmarks
        // save to JS0 alone.
        db->conn().execute(QStringLiteral("insert into JYOrder_Sub (SubId, MainId, PRTColor, SOrddefstr4) values"
                                          " ('JS0', 'JM1', '藏青', 'NAVY')"));
        db->conn().execute(QStringLiteral("insert into CK_SXPB_CR (SPID, OrdMainIDCK, OrdsubIDCK, gangNO, RCgangNO,"
                                          " QtyUnit) values ('CARD', 'JM1', 'JS0', 'G0', 'HF-0', 'M')"));
        // Five names, as many as the defect buttons 0 to 4 that each measured roll presses.
        for (const char* name : {"破洞", "色花", "污渍", "断经", "纬斜"})
            db->conn().execute(QStringLiteral("insert into KH_Zdy (ZDYNo, ZDYName, Type) values (:n, :n, 'WFBCD')"),
                               {{"n", QString::fromUtf8(name)}});

        if (bench::options().server) {
            fillOnServer(db->conn());
            return db;
        }
        const int kRolls = rollCount();
        // Through the driver: its collation orders the indexes the station's queries use.
        db::Transaction tr(db->conn());
        // Columns and constants repeat the roll statement in fillOnServer; a change to one belongs
        // in both.
        const QString roll = QStringLiteral(
            "insert into WFB_MJJY (MJID, MainId, SubId, APId, MJXH, MJStr1, MJStr2, MJStr4, MJLen, MJTypeOther,"
            " MJQty3, MJQty4, MJMaoZ, MJType, JTType, Filler) values (:id, 'JM1', :sub, :card, :no, 'M', '未入库',"
            " :vat, 100, 'M', 0.3, 18, 18.3, '正品', '1', '赵师傅')");
        const QString defect = QStringLiteral(
            "insert into WFB_MJJY_CD (MCID, MJID, CDName, CDBeg, CDEnd, CDQty, KouFenQty, KouFenType)"
            " values (:mc, :id, '色花', '10', '12', 2, 2, '3\"-6\"')");
        // One transaction spans the whole loop, so the rows aren't committed one at a time.
        for (int r = 0; r < kRolls; ++r) {
            const QString id = QStringLiteral("0B%1").arg(r, 7, 10, QLatin1Char('0'));
            const int line = r % kLines;
            db->conn().execute(roll, {{"id", id}, {"sub", QStringLiteral("JS%1").arg(line)},
                                      {"card", line == 0 ? QStringLiteral("OLD") : QStringLiteral("C%1").arg(line)},
                                      {"no", r / kLines + 1}, {"vat", QStringLiteral("G%1").arg(line)}});
            // Numbers the defects as the server's statement does: roll 2 with d = 2 gives 2 * 5 +
            // 2 = 12, so 0D00000012.
            for (int d = 0; d < kDefectsPerRoll; ++d)
                db->conn().execute(defect, {{"mc", QStringLiteral("0D%1").arg(r * kDefectsPerRoll + d, 8, 10,
                                                                              QLatin1Char('0'))},
                                            {"id", id}});
        }
        tr.commit();
        // Without statistics SQLite would choose among the indexes by default guesses, and the
        // timings could reflect a poor plan.
        db->conn().execute(QStringLiteral("analyze"));
        // Moves the seeded pages from the write-ahead log into the database file and empties the
        // log, so the measured rolls don't start with the log of the whole seeding. It has to
        // follow the commit, since a checkpoint can't run inside the transaction that wrote the
        // pages.
        db->conn().execute(QStringLiteral("pragma wal_checkpoint(truncate)"));
        // Stops the program if the defects aren't all there, since times over a smaller stock
        // would look better than they are.
        if (db->conn().select(QStringLiteral("select count(*) from WFB_MJJY_CD")).value(0, 0).toInt() !=
            kRolls * kDefectsPerRoll)
            std::abort();
        return db;
    }();
    return *t;
}

void type(QLineEdit* e, const QString& text)
{
    // QLineEdit emits textEdited only for input by the user, not for setText. It is emitted by
    // hand so that whatever listens for typing runs and is part of the measured time.
    e->setText(text);
    emit e->textEdited(text);
}

// Set at the end of stationRoll and printed by main. Both stay 0 if that benchmark is filtered out
// or records no roll.
double gMedian = 0, gP99 = 0;
bench::RoundTrips trips;

void stationRoll(benchmark::State& state)
{
    auto& db = fixture();
    // Stands in as the host folder for this run and is deleted on return. It gets the label's
    // template and the QR library before the first roll is laid out.
    QTemporaryDir host;
    devices::setHostFolder(host.path());
    QDir().mkpath(host.filePath(QStringLiteral("Report")));
    QFile::copy(QStringLiteral(INSTALLED_REPORT_DIR "/通用英文标签.rmf"),
                host.filePath(QStringLiteral("Report/通用英文标签.rmf")));
    QFile::copy(QStringLiteral(QR_LIBRARY_FILE), host.filePath(QStringLiteral("MakeQRBarcode.so")));
    ui::ScriptedDialogs dialogs;
    // The screen and the label work through this global link, so it is opened before the form is
    // built and deleted only after the form is gone.
    DataLink_Ombrelin = new TDataLink_Ombrelin(nullptr);
    DataLink_Ombrelin->ADOLink.open(bench::stationConnection(db.connectionString()));
    DName = QStringLiteral("赵师傅");
    DCode = QStringLiteral("101");
    BarcodeMachineFlag = QStringLiteral("1");

    std::vector<double> ms;
    {
        // The enclosing block ends the form's life before the link is deleted below.
        TfrmMJManageNewFDNewSF station;
        // The form is a local object, so closing it must not also free it.
        station.setFreeOnClose(false);
        station.OpenMode = QStringLiteral("高权限");
        station.show();
        station.Edit6->setTicked(false);  // the label is laid out below, as a PDF
        const QString pdf = host.filePath(QStringLiteral("label.pdf"));
        // One roll: the card scanned, length and weight typed, five defects, 提交, its label.
        const auto roll = [&] {
            // Setting the text doesn't press a key, so the scan's handler is called directly on
            // the next line.
            station.APID->setText(QStringLiteral("CARD"));
            station.APIDKeyPress();
            type(station.MJLen, QStringLiteral("101"));
            type(station.MJMaoZ, QStringLiteral("18.5"));
            for (int d = 0; d < 5; ++d) {
                station.DefectButtonClick(d);
                // Each defect spans two units of length: d = 3 runs from 30 to 32. Position and
                // length are set before the OK click that takes them over.
                station.Edit1->setText(QString::number(d * 10));
                station.Edit2->setText(QString::number(d * 10 + 2));
                station.DefectOkClick();
            }
            station.BTPrintClick();
            report::Report label;
            // LastSavedMJID is read after the print click, so the label belongs to the roll just
            // saved. If preparing it fails, no PDF is written and the roll counts as failed.
            if (!rolls::prepareRollLabel(DataLink_Ombrelin->ADOLink, station.LastSavedMJID, label).ok ||
                !label.exportPdf(pdf)) {
                return false;
            }
            return true;
        };
        for (auto _ : state) {
            QElapsedTimer t;
            t.start();
            if (!roll()) {
                // SkipWithError doesn't leave the loop by itself, hence the break. The failed roll
                // adds no time to ms.
                state.SkipWithError("label failed");
                break;
            }
            // Each roll's time is kept, because the library's own mean can't give a 99th
            // percentile.
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        // Runs a further roll outside the timed loop, so counting doesn't disturb the times. That
        // roll is stored as well.
        if (bench::options().server)
            trips = bench::countRoundTrips(DataLink_Ombrelin->ADOLink, db.connectionString(), [&] { roll(); });
        // A dialog means that some roll didn't go through quietly, so even one fails the
        // benchmark, with the first dialog's text as the error.
        if (!dialogs.shown.empty())
            state.SkipWithError(dialogs.shown.front().text.toStdString().c_str());
        station.close();
    }
    delete DataLink_Ombrelin;
    DataLink_Ombrelin = nullptr;
    // Clears the setting while the folder still exists; host removes it when the function returns.
    devices::setHostFolder({});
    // If the very first roll fails there are no samples, and max_element below would return the
    // end iterator, which must not be read.
    if (ms.empty())
        return;
    std::tie(gMedian, gP99) = bench::medianAndP99(ms);
    bench::setPercentiles(state, ms);
    state.counters["max_ms"] = *std::max_element(ms.begin(), ms.end());
}
// With 300 samples about three lie above the 99th percentile, so a few slow rolls are enough to
// move it.
BENCHMARK(stationRoll)->Iterations(300)->Unit(benchmark::kMillisecond);

// Single times of the station's save and of FloorSave, kept at file scope so that main can compare
// them after the benchmarks.
std::vector<double> saveMs, floorMs;
bench::RoundTrips saveTrips;

// The floor on the server: the roll's and its five defects' numbers, the roll numbered within
// its line and vat, the roll and its defects written, as one statement; begin, lock, that
// statement and the commit pipelined: one round trip.
class FloorSave {
public:
    explicit FloorSave(const QString& connectionString) : pg_(connectionString)
    {
        // N raises both counters and returns the new values. The defects count back from theirs:
        // if MC goes from 20 to 25, N.MaxNo - 5 + g gives 21 to 25. R numbers the roll one past
        // the highest of its line and vat, or 1 if there is none. The parts of one statement don't
        // see each other's rows in the tables, so the roll's key reaches the defects through
        // returning.
        pg_.prepare(
            "save",
            "with N as (insert into SY_MaxBH (Prefix, BHDate, MaxNo) select v.p, to_char(localtimestamp, 'YYMMDD'), v.n"
            " from (values ('1', 1), ('MC', 5)) v(p, n) on conflict (Prefix, BHDate)"
            " do update set MaxNo = SY_MaxBH.MaxNo + excluded.MaxNo returning Prefix, BHDate, MaxNo),"
            " R as (insert into WFB_MJJY (MJID, MainId, SubId, APId, MJStr2, BaoNo, BaoID, Filler, MJBanZu, MJstr3,"
            " MJStr4, MJTypeOther, MJStr1, MJLen, MJQty1, MJQty2, MJQty3, MJQty4, MKXS, MJFK, MJSJKZ, MJMaoZ, MJType,"
            " JTType, MJXH) select '1' || N.BHDate || lpad(N.MaxNo::text, 4, '0'), 'JM1', 'JS0', 'CARD', '未入库',"
            " '', '', '赵师傅', '', '', 'G0', 'M', 'M', 101, 0, 0, 0.3, 18, 0, 0, 0, 18.5, '正品', '1',"
            " (select coalesce(max(MJXH), 0) + 1 from WFB_MJJY where SubId='JS0' and MJStr4='G0')"
            " from N where N.Prefix='1' returning MJID)"
            " insert into WFB_MJJY_CD (MJID, MCID, CDName, CDBeg, CDEnd, CDQty, KouFenQty, KouFenType)"
            " select R.MJID, 'MC' || N.BHDate || lpad((N.MaxNo - 5 + g)::text, 5, '0'), '色花', (g * 10)::text,"
            " (g * 10 + 2)::text, 1, 1, '0-3\"' from R, N, generate_series(1, 5) g where N.Prefix='MC'",
            0);
    }
    void save()
    {
        // The order counts: the lock comes inside the transaction and before the statement that
        // reads max(MJXH). The entries marked false are plain SQL, while save goes by its prepared
        // name.
        pg_.pipeline({{db::kPgBegin, {}, false}, {db::kPgLock, {}, false}, {"save", {}}, {"commit", {}, false}});
    }

private:
    bench::RawPg pg_;
};

// The save alone, as the station calls it (a new roll with five defects), beside the floor.
void stationSave(benchmark::State& state)
{
    auto& db = fixture();
    ui::ScriptedDialogs dialogs;
    // The station's save and the floor both connect with this string, so they are compared over
    // the same route.
    const QString station = bench::stationConnection(db.connectionString());
    db::Connection c;
    c.open(station);
    // These values match the constants in FloorSave's statement. Change them together, or the two
    // sides no longer write the same roll.
    rolls::RollEntry roll;
    roll.mainId = QStringLiteral("JM1");
    roll.subId = QStringLiteral("JS0");
    roll.apId = QStringLiteral("CARD");
    roll.vatNo = QStringLiteral("G0");
    roll.unit = QStringLiteral("M");
    roll.len = QStringLiteral("101");
    roll.tare = QStringLiteral("0.3");
    roll.net = QStringLiteral("18");
    roll.gross = QStringLiteral("18.5");
    roll.grade = QStringLiteral("正品");
    roll.machineFlag = QStringLiteral("1");
    roll.operatorName = QStringLiteral("赵师傅");
    QList<rolls::DefectEntry> defects;
    // Counts from 1 to 5 like g in the floor's statement, so both write defects at 10-12, 20-22
    // and so on to 50-52.
    for (int d = 1; d <= 5; ++d)
        defects.append({{}, QStringLiteral("色花"), QString::number(d * 10), QString::number(d * 10 + 2), 1.0, 1,
                         QStringLiteral("0-3\"")});
    const auto save = [&] { return rolls::saveRoll(c, roll, defects).ok(); };
    std::unique_ptr<FloorSave> floor;
    // Created only for the server, because the floor's statement is written in PostgreSQL's SQL.
    // Connecting and preparing happen here, outside the timed saves.
    if (bench::options().server)
        floor = std::make_unique<FloorSave>(station);
    int iteration = 0;
    for (auto _ : state) {
        // In alternating order, so neither runs colder than the other.
        for (int turn = 0; turn < (floor ? 2 : 1); ++turn) {
            // Restarted for each turn, so a sample covers one save and not the pair.
            QElapsedTimer t;
            t.start();
            if ((turn + iteration) % 2 == 1) {
                floor->save();
                floorMs.push_back(double(t.nsecsElapsed()) / 1e6);
            } else {
                if (!save())
                    state.SkipWithError("save failed");
                saveMs.push_back(double(t.nsecsElapsed()) / 1e6);
            }
        }
        ++iteration;
    }
    // The percentiles cover the station's saves alone. On the server the library's own time per
    // iteration also includes the floor's save.
    bench::setPercentiles(state, saveMs);
    // One extra save, run after the loop so that counting its round trips leaves the samples
    // alone.
    if (floor)
        saveTrips = bench::countRoundTrips(c, db.connectionString(), [&] { save(); });
}
BENCHMARK(stationSave)->Iterations(1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // The benchmarks fill the globals that the lines below print, so this comes first. The exit
    // code is settled here too: a missed target shows in the output but doesn't change it.
    const int rc = bench::runWithRatios(argc, argv, {});
    std::printf("%s, %d rolls stored: station roll with 5 defects and its label: median %.2f ms (target <= 20 ms),"
                " p99 %.2f ms (target <= 50 ms)\n",
                bench::backendName(), rollCount(), gMedian, gP99);
    bench::printRoundTrips("one roll", "of its save", trips, "the save <= 4, below");
    const auto [saveMedian, saveP99] = bench::medianAndP99(saveMs);
    std::printf("%s: the save alone (roll and 5 defects): median %.2f ms, p99 %.2f ms\n", bench::backendName(),
                saveMedian, saveP99);
    bench::printRoundTrips("the save alone", "from its begin to its commit", saveTrips, "<= 4");
    // Sets the median of the station's save against the floor's samples from the same run.
    bench::printLimitRatio("roll save", saveMedian, floorMs);
    return rc;
}
