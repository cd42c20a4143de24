/*
 * Runs a load test of a shop floor: it creates and seeds a fresh database, starts this same
 * program several times as separate station processes, and judges their work once they have ended.
 * Each station gets its connection string through the environment and leaves a log of its
 * operations, which is the way its results come back. While the stations work, faults can be
 * injected on request: a kill during a save, a server restart and a dropped connection, whose
 * times are kept to tell expected connection errors from unexplained ones. Afterwards the logs and
 * the database are checked against each other, and problems are collected rather than stopping the
 * run.
 */
#include "Floor.h"

#include "Judge.h"
#include "Stations.h"

#include "database/Database.h"
#include "module/common/FinishedStockLedger.h"
#include "module/common/MoneyLedger.h"
#include "platform/data/Connection.h"
#include "platform/ui/Dialogs.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

#include <signal.h>

namespace shopfloor {

namespace {

// Also the tolerance in checkDatabase(): a put-away or dispatch scan whose answer was lost may
// have moved a whole bale, so up to this many rows are in doubt.
constexpr int kBale = 4;  // rolls per seeded bale

// The connection string with one key set (another database, the station's name).
QString withValue(const QString& connStr, const QString& key, const QString& value)
{
    // An existing entry for the key is dropped whatever its case, then the new one goes last, so
    // the key appears once: "Host=h;database=x" with Database set to shopfloor becomes
    // "Host=h;Database=shopfloor". The value must hold no semicolon, since the string is split and
    // joined on it.
    QStringList parts;
    for (const QString& part : connStr.split(u';', Qt::SkipEmptyParts))
        if (part.section(u'=', 0, 0).trimmed().compare(key, Qt::CaseInsensitive) != 0)
            parts << part;
    parts << key + u'=' + value;
    return parts.join(u';');
}

void say(const QString& text)
{
    std::printf("%s\n", text.toUtf8().constData());
    // Stdout is fully buffered when it goes to a pipe or file; flushing lets the fault messages
    // show up while the run is still going.
    std::fflush(stdout);
}

// ---------------------------------------------------------------- the database

// Two orders of one customer and contract; the first has two lines with a vat card each
// (the batches the inspection stations share), rolls waiting for put-away and rolls in
// stock, half of each in bales; the second is what the office plans shipments from.
void seed(db::Connection& c, int waiting, int stored)
{
    c.execute(QStringLiteral(
        "insert into JYOrderCon_Main (MainId, ConNo, KhconNo, CustomerNo, CustomerNoName, condefstr10, priceNote,"
        " Payment, ShippMent) values ('SFC1', 'SF-HT-01', 'PO-SF1', 'C1', '远洋贸易', '远洋', 'FOB NINGBO', 'T/T',"
        " '海运')"));
    // SFM1 is the order the seeded rolls belong to. SFM2 gets a line but no rolls or vat card
    // here.
    c.execute(QStringLiteral(
        "insert into JYOrder_Main (MainId, OrderNo, ConNo, CustomerNo, CustomerNoName, MPRTCode, MPRTCodeName,"
        " MPRTSpec, MPRTMF, MPRTKZ, MPRTBZNote, RanFactory, xsType, LBName, PiZhong, XS, status, OrderKind) values"
        " ('SFM1', 'SF-001', 'SF-HT-01', 'C1', '远洋贸易', 'P1', '全棉府绸', '40S', '145CM', '120G', '卷装', '棉厂',"
        " '', '', 0.3, 0, '1', ''),"
        " ('SFM2', 'SF-002', 'SF-HT-01', 'C1', '远洋贸易', 'P2', '涤纶', '75D', '150CM', '150G', '卷装', '棉厂',"
        " '', '', 0.3, 0, '1', '')"));
    c.execute(QStringLiteral(
        "insert into JYOrder_Sub (SubId, MainId, OrderNo, XHNo, PRTColor, SOrddefstr4, PRTOrderQty, OrderUnit,"
        " PRTPrice, PriceUnit) values ('SFS1', 'SFM1', 'SF-001', '1', '藏青', 'NAVY', 50000, 'M', 2.5, 'USD'),"
        " ('SFS2', 'SFM1', 'SF-001', '2', '漂白', 'WHITE', 50000, 'M', 2.5, 'USD'),"
        " ('SFS3', 'SFM2', 'SF-002', '1', '黑色', 'BLACK', 1000, 'M', 3, 'USD')"));
    // The vat numbers G1 and G2 are repeated in each seeded roll below, and the duplicate check on
    // roll numbers works within a line and its vat.
    c.execute(QStringLiteral(
        "insert into CK_SXPB_CR (SPID, OrdMainIDCK, OrdsubIDCK, gangNO, RCgangNO, QtyUnit) values"
        " ('SFCARD1', 'SFM1', 'SFS1', 'G1', 'HF-1', 'M'), ('SFCARD2', 'SFM1', 'SFS2', 'G2', 'HF-2', 'M')"));
    // The dollar's rate, which the invoices post their receivables at.
    c.execute(QStringLiteral("insert into KH_Zdy (ZDYNo, ZDYName, Type, Note) values ('SFUSD', 'USD', 'PriceUnit', '7.1')"));
    // The narrow literals are UTF-8 bytes, hence fromUtf8(). The one parameter fills both the
    // number and the name.
    for (const char* name : {"破洞", "色花", "污渍"})
        c.execute(QStringLiteral("insert into KH_Zdy (ZDYNo, ZDYName, Type) values (:n, :n, 'WFBCD')"),
                  {{QStringLiteral("n"), QString::fromUtf8(name)}});

    // The rolls and their put-away are committed together at the end, so a throw on the way leaves
    // before the commit.
    db::Transaction t(c);
    // The weights agree with each other: 20 less 0.3 is 19.7. Filler is set to a name that does
    // not start with 检验, because these rolls have no defect rows and the check for rolls saved
    // without defects selects on that prefix.
    const QString roll = QStringLiteral(
        "insert into WFB_MJJY (MJID, MainId, SubId, APId, MJXH, MJStr1, MJStr2, MJStr4, MJLen, MJTypeOther, MJQty3,"
        " MJQty4, MJMaoZ, MJType, BaoID, BaoNo, Filler) values (:id, 'SFM1', :sub, :card, :xh, 'M', '未入库', :vat,"
        " 100, 'M', 0.3, 19.7, 20, '正品', :bao, :baoNo, '开班')");
    QStringList toStore;
    // One counter per order line, shared by waiting and stored rolls. Restarting it for the stored
    // ones would repeat roll numbers on the same line and vat, which checkDatabase() reports.
    int xh[2] = {0, 0};
    // The waiting rolls come first, then the stored ones; n starts again from 0 for the second
    // group, so each group has its own bales and the same mix of lines.
    for (int i = 0; i < waiting + stored; ++i) {
        const bool store = i >= waiting;
        const int n = store ? i - waiting : i;
        const int line = (n / kBale) % 2;  // a bale is of one line
        // The first half of each group is baled. With 20 rolls in a group, n 0 to 9 are in bales:
        // two full ones and a last one holding just n 8 and 9.
        const bool inBale = n < (store ? stored : waiting) / 2;
        // K for the rolls in stock, W for those waiting; a QChar, or arg() prints its code.
        const QChar kind(store ? u'K' : u'W');
        // Stored roll 7 becomes SFK00007 and waiting roll 7 SFW00007. The letter keeps the two
        // groups apart, as n repeats between them; the bale id uses it for the same reason.
        const QString id = QStringLiteral("SF%1%2").arg(kind).arg(n, 5, 10, QLatin1Char('0'));
        const QString bale = inBale ? QStringLiteral("SFB%1%2").arg(kind).arg(n / kBale, 4, 10, QLatin1Char('0'))
                                    : QString();
        // The line, vat card and vat number all follow from the same index and must stay in step.
        // The place in the bale runs from 1 to 4 and is empty for a loose roll.
        c.execute(roll, {{QStringLiteral("id"), id},
                         {QStringLiteral("sub"), line ? QStringLiteral("SFS2") : QStringLiteral("SFS1")},
                         {QStringLiteral("card"), kCards[line]},
                         {QStringLiteral("xh"), ++xh[line]},
                         {QStringLiteral("vat"), line ? QStringLiteral("G2") : QStringLiteral("G1")},
                         {QStringLiteral("bao"), bale},
                         {QStringLiteral("baoNo"), inBale ? QString::number(n % kBale + 1) : QString()}});
        if (store)
            toStore << id;
    }
    // The rolls in stock come through the ledger, as a put-away station stores them.
    FinishedStockLedger ledger(c, QStringLiteral("开班"));
    // All seeded rolls share one slip number. The later check for numbers used twice takes slip
    // numbers with distinct, so this sharing does not count as a repeat.
    QString slip;
    if (!ledger.drawSlipNumber(slip))
        throw db::DbError(QStringLiteral("no put-away slip number"));
    // A single refusal ends the setup, because a run with less stock than stored() promises would
    // not be the planned one. prepare() catches the error.
    for (const QString& id : toStore)
        if (!ledger.putAway(id, {QDate::currentDate(), slip, QStringLiteral("A区"), {}}).ok())
            throw db::DbError(QStringLiteral("seed roll %1 not put away").arg(id));
    t.commit();
}

// ---------------------------------------------------------------- the stations

struct Proc {
    // Selects the station's job on its command line and is compared as text in progress(),
    // leastDone() and checkCount(), so a renamed role must be changed there too.
    QString role;
    int index = 0;
    // Planned operations: passed to the station and used as the denominator of its progress.
    int ops = 0;
    QString log;
    // A QProcess can be neither copied nor moved; holding it by pointer lets a Proc move into the
    // vector.
    std::unique_ptr<QProcess> process;
    // A killed station is excused from the checks on its exit and its log, but its database rows
    // are still counted in checkCount().
    bool killed = false;  // on purpose
    // What the last read() found, so it is only as fresh as that call.
    QList<OpLine> lines;
    // Set when the log holds the "end" line, the station's own sign that it got through its run. A
    // clean exit code without it is still a failure.
    bool ended = false;

    // Besides naming the log file, this is the application name of the station's database
    // connection. The fault code finds stations by it in pg_stat_activity, and its query pattern
    // 'shopfloor-inspect-%' depends on this format.
    QString name() const { return QStringLiteral("shopfloor-%1-%2").arg(role).arg(index); }
    void read()
    {
        // Starts over with each call and parses the whole log, so it can be repeated while the
        // station is still writing without counting a line twice. A log that cannot be opened,
        // such as one not yet created, leaves the station with no operations.
        lines.clear();
        ended = false;
        QFile f(log);
        if (!f.open(QIODevice::ReadOnly))
            return;
        for (const QByteArray& raw : f.readAll().split('\n')) {
            OpLine l;
            // Text that parseLine() does not accept is passed over without a failure; a station
            // that broke off early shows through its missing end line instead.
            if (!parseLine(QString::fromUtf8(raw), l))
                continue;
            // The end mark is kept out of the lines, or it would count as an operation in the
            // progress and the figures.
            if (l.kind == u"end")
                ended = true;
            else
                lines << l;
        }
    }
};

// The state of one run, meant for a single call of run(): the station list and the failures are
// only ever added to.
class Floor {
public:
    explicit Floor(const FloorArgs& a) : a_(a) {}

    // Returns 0 when every check held, 1 when at least one broke, and 2 when the database could
    // not be prepared and no station was started.
    int run()
    {
        if (!prepare())
            return 2;
        start();
        // Running out of time is recorded as a failure but does not skip the checks; watch() has
        // killed the stations by then, and what they did is still compared.
        if (!watch())
            failures_ << QStringLiteral("the run did not end in time");
        // A last read after the processes have ended. The lines from progress() may be older than
        // the final operations, and without faults nothing has read the logs yet.
        for (Proc& p : procs_)
            p.read();
        checkStations();
        checkDatabase();
        report();
        if (failures_.isEmpty()) {
            say(QStringLiteral("shop floor run: every check held"));
            return 0;
        }
        for (const QString& f : failures_)
            say(QStringLiteral("BROKEN: ") + f);
        say(QStringLiteral("shop floor run: %1 check(s) broke").arg(failures_.size()));
        return 1;
    }

private:
    // Turns any exception of the setup into a message and false, so run() stops before starting
    // stations on a half-built database.
    bool prepare()
    {
        try {
            database::install();
            db::Connection admin;
            admin.open(a_.server);
            // The database name is fixed, so an earlier run's data is thrown away here, and two
            // runs cannot share a server. "with (force)" ends sessions still connected to it;
            // without it one leftover station would make the drop fail.
            if (admin.select(QStringLiteral("select count(*) from pg_database where datname='shopfloor'")).toInt(0, 0))
                admin.execute(QStringLiteral("drop database shopfloor with (force)"));
            admin.execute(QStringLiteral("create database shopfloor"));
            // The given connection string serves only for dropping and creating; from here on
            // connections are made from conn_, which points at the new database.
            conn_ = withValue(a_.server, QStringLiteral("Database"), QStringLiteral("shopfloor"));
            database::createDatabase(conn_);
            db::Connection c;
            c.open(withValue(conn_, QStringLiteral("Application Name"), QStringLiteral("shopfloor-setup")));
            seed(c, waiting(), stored());
        } catch (const std::exception& e) {
            say(QStringLiteral("cannot prepare the database: ") + QString::fromUtf8(e.what()));
            return false;
        }
        QDir().mkpath(a_.folder);
        return true;
    }
    // Equals the operations planned for the two put-away stations together: 10 rolls per station
    // gives 20 waiting. If the number of those stations in start() changes, this factor should
    // follow.
    int waiting() const { return a_.rolls * 2; }
    // The same reckoning for the two dispatch stations.
    int stored() const { return a_.rolls * 2; }

    void start()
    {
        // Nine stations in all, eight of them scanning. The counts are tied to the factors in
        // waiting() and stored().
        const struct {
            const char* role;
            int count;
            int ops;
        } kinds[] = {{"inspect", 4, a_.rolls},
                     {"putaway", 2, a_.rolls},
                     {"dispatch", 2, a_.rolls},
                     {"office", 1, a_.rolls}};
        // The list is completed before any process starts. Later code keeps pointers to its
        // elements, so nothing may be added to it once the run is going.
        for (const auto& k : kinds)
            for (int i = 1; i <= k.count; ++i) {
                Proc p;
                p.role = QString::fromLatin1(k.role);
                p.index = i;
                p.ops = k.ops;
                p.log = QDir(a_.folder).filePath(p.name() + QStringLiteral(".log"));
                procs_.push_back(std::move(p));
            }
        // The elapsed timer is for the time limit in watch(); the wall clock time is for the
        // length of the run in report().
        clock_.start();
        startedAt_ = QDateTime::currentMSecsSinceEpoch();
        for (Proc& p : procs_) {
            p.process = std::make_unique<QProcess>();
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // The connection string stays out of the command line, which every user can read.
            env.insert(QStringLiteral("SHOPFLOOR_CONNECTION"),
                       withValue(conn_, QStringLiteral("Application Name"), p.name()));
            // Lets the stations run their Qt interface on a machine without a display.
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            // A private folder for this run in place of the user's own. It belongs to a member, so
            // it outlasts the stations.
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
            p.process->setProcessEnvironment(env);
            // Station errors appear on this program's own error output. Standard output is
            // discarded, since the results come through the log and an unread pipe would pile up
            // in memory.
            p.process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p.process->setStandardOutputFile(QProcess::nullDevice());
            // Starts this same executable in its station mode; the order of the arguments is what
            // that mode has to expect.
            p.process->start(QCoreApplication::applicationFilePath(),
                             {QStringLiteral("station"), p.role, QString::number(p.index), QString::number(p.ops),
                              p.log});
        }
        say(QStringLiteral("%1 stations started on a fresh database (%2 rolls waiting, %3 in stock)")
                .arg(procs_.size())
                .arg(waiting())
                .arg(stored()));
    }

    // Progress of the scanning stations only: the office is the slowest, and faults timed on
    // its share could come after every scanning station has ended.
    double progress()
    {
        // With 10 rolls the eight scanning stations plan 80 operations, so 16 logged lines give
        // 0.2, the mark for the first fault.
        int done = 0, planned = 0;
        for (Proc& p : procs_) {
            // Read before the office is skipped, because leastDone() uses the lines of every
            // station.
            p.read();
            if (p.role == u"office")
                continue;
            // Capped at the plan, so a station that logs more lines than planned cannot make up
            // for one that lags behind.
            done += std::min<int>(int(p.lines.size()), p.ops);
            planned += p.ops;
        }
        // With nothing planned the work counts as complete, which also avoids dividing by zero.
        return planned ? double(done) / planned : 1.0;
    }

    // A process that is still starting counts as running, so watch() does not end before the
    // stations have come up.
    bool running() const
    {
        return std::any_of(procs_.begin(), procs_.end(),
                           [](const Proc& p) { return p.process->state() != QProcess::NotRunning; });
    }

    // Returns false only when the time limit struck. Faults are injected from this same loop, so
    // it stands still while one is carried out, though the stations work on.
    bool watch()
    {
        // Half an hour, or 1,800,000 ms.
        constexpr qint64 kLimitMs = 30 * 60 * 1000;
        bool killed = false, restarted = false, dropped = false;
        while (running()) {
            QCoreApplication::processEvents();
            // There is no running event loop here, so these short waits, at most 1 ms each, are
            // what lets QProcess notice that a station has ended.
            for (Proc& p : procs_)
                p.process->waitForFinished(1);
            if (clock_.elapsed() > kLimitMs) {
                // All are killed first and waited for afterwards, so they go down side by side
                // instead of one after the other.
                for (Proc& p : procs_)
                    p.process->kill();
                for (Proc& p : procs_)
                    p.process->waitForFinished(5000);
                return false;
            }
            QThread::msleep(25);
            if (!a_.faults)
                continue;
            // Rereads every log each round. Nothing else refreshes the lines that leastDone()
            // sorts by.
            const double done = progress();
            // At most one fault per round, in the order kill, restart, drop: even if progress
            // jumps past two marks, the later fault waits for the next round. Each flag is set
            // before the call, so a fault that fails is not tried again.
            if (!killed && done >= 0.2) {
                killed = true;
                killInSave();
            } else if (!restarted && done >= 0.4) {
                restarted = true;
                restartServer();
            } else if (!dropped && done >= 0.6) {
                // This mark stays in reach although the killed station stops logging: the other
                // seven of eight scanning stations can still bring progress to 0.875.
                dropped = true;
                dropConnection();
            }
        }
        endedAt_ = QDateTime::currentMSecsSinceEpoch();
        // With faults asked for, a run too short to meet all of them has not tested what it
        // should, so it counts as broken.
        if (a_.faults && !(killed && restarted && dropped))
            failures_ << QStringLiteral("the run ended before every fault was injected");
        return true;
    }

    // The running stations, those furthest from their end first, so the one that loses its
    // connection has work left afterwards; the office only when no scanning station runs.
    QStringList leastDone()
    {
        // Pointers into procs_, valid because the list no longer changes after start().
        std::vector<const Proc*> running;
        for (const Proc& p : procs_)
            if (!p.killed && p.process->state() != QProcess::NotRunning)
                running.push_back(&p);
        // Scanning stations sort ahead of the office whatever their progress. Among themselves the
        // smaller share done comes first: 3 of 10 before 5 of 10.
        std::sort(running.begin(), running.end(), [](const Proc* a, const Proc* b) {
            const bool aOffice = a->role == u"office", bOffice = b->role == u"office";
            if (aOffice != bOffice)
                return bOffice;
            return double(a->lines.size()) / a->ops < double(b->lines.size()) / b->ops;
        });
        QStringList names;
        for (const Proc* p : running)
            names << p->name();
        return names;
    }

    // Gives null for an unknown name, the empty one included; killInSave() relies on that when it
    // caught no station.
    Proc* byName(const QString& name)
    {
        for (Proc& p : procs_)
            if (p.name() == name)
                return &p;
        return nullptr;
    }

    // Holds the defect table so the next inspection save stops inside its transaction, at the
    // statement that writes its defects, kills that station's process there, then lets the
    // server notice.
    void killInSave()
    {
        // The order matters: take the lock, find a station stuck on it, kill that station, and
        // only then release the lock.
        try {
            // Two connections, because the first sits in an open transaction to hold its lock.
            // PostgreSQL keeps its view of the activity unchanged within a transaction, so polling
            // has to happen outside of it.
            db::Connection locker, watcher;
            locker.open(withValue(conn_, QStringLiteral("Application Name"), QStringLiteral("shopfloor-fault")));
            watcher.open(withValue(conn_, QStringLiteral("Application Name"), QStringLiteral("shopfloor-fault")));
            locker.execute(QStringLiteral("begin"));
            // Exclusive mode blocks inserts, updates and deletes on the table but still lets
            // others read it.
            locker.execute(QStringLiteral("lock table WFB_MJJY_CD in exclusive mode"));
            QString victim;
            // Up to 200 looks with 25 ms between them, so about 5 seconds plus the time of the
            // queries. Other stations that write defects are held up as well during this time.
            for (int i = 0; i < 200 && victim.isEmpty(); ++i) {
                const db::RowSet rs = watcher.select(QStringLiteral(
                    "select application_name from pg_stat_activity where application_name like 'shopfloor-inspect-%'"
                    " and wait_event_type='Lock' and wait_event='relation'"));
                if (rs.rowCount())
                    victim = rs.text(0, 0);
                else
                    QThread::msleep(25);
            }
            Proc* p = byName(victim);
            // SIGKILL cannot be caught, so the station has no chance to roll back or close its
            // connection; clearing up is left to the server.
            if (p) {
                ::kill(pid_t(p->process->processId()), SIGKILL);
                // Waits until QProcess has seen the end, so the station no longer counts as
                // running when the next fault picks its target.
                p->process->waitForFinished(5000);
                p->killed = true;
                windows_.victim = victim;
            }
            // Lets the held-up saves of the other stations go on. Done before the kill, it would
            // have let the victim finish its save.
            locker.execute(QStringLiteral("rollback"));
            say(p ? QStringLiteral("fault: %1 killed in the middle of a save").arg(victim)
                  : QStringLiteral("fault: no inspection save was caught"));
            // Lists who was connected and what each was waiting for, the only trace of why no save
            // was caught.
            if (!p) {
                failures_ << QStringLiteral("no station could be killed in the middle of a save");
                const db::RowSet rs = watcher.select(QStringLiteral(
                    "select application_name, wait_event_type, wait_event, state, left(query, 80) from pg_stat_activity"));
                for (int r = 0; r < rs.rowCount(); ++r)
                    say(QStringList{rs.text(r, 0), rs.text(r, 1), rs.text(r, 2), rs.text(r, 3), rs.text(r, 4)}.join(u'|'));
            }
        } catch (const std::exception& e) {
            failures_ << QStringLiteral("killing a station mid-save failed: ") + QString::fromUtf8(e.what());
        }
    }

    void restartServer()
    {
        // The times are taken on both sides of the command, so the window covers the whole outage
        // as seen from here.
        windows_.restartFrom = QDateTime::currentMSecsSinceEpoch();
        // Goes through the shell, so the setting may be a full command line. The call blocks until
        // it ends; a command that cannot be started or crashes gives a negative code and is
        // reported like any other that is not 0.
        const int rc = QProcess::execute(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), a_.restart});
        windows_.restartTo = QDateTime::currentMSecsSinceEpoch();
        say(QStringLiteral("fault: server restarted (%1 ms, exit %2)").arg(windows_.restartTo - windows_.restartFrom).arg(rc));
        if (rc != 0)
            failures_ << QStringLiteral("the server restart command failed");
    }

    // Drops the server connection of the first of the stations that has one open. Right after
    // the restart the stations may all still be waiting to reconnect: it tries for a while.
    void dropConnection()
    {
        // An error here, for instance when the server does not yet accept connections, becomes a
        // failure of the run and does not stop it.
        try {
            db::Connection c;
            c.open(withValue(conn_, QStringLiteral("Application Name"), QStringLiteral("shopfloor-fault")));
            // Up to 100 rounds with 50 ms between them, at least 5 seconds unless the stations end
            // first. The candidates are listed anew each round.
            for (int attempt = 0; attempt < 100 && running(); ++attempt) {
                for (const QString& station : leastDone()) {
                    // Taken before the statement, because the station may notice the break and log
                    // it while the call is still waiting for the server process to go.
                    windows_.dropAt = QDateTime::currentMSecsSinceEpoch();
                    // Waits until the station's server process is gone, so from then on every
                    // statement of the station meets the dropped connection.
                    const db::RowSet rs = c.select(QStringLiteral("select pg_terminate_backend(pid, 5000)"
                                                                  " from pg_stat_activity where application_name=:a"),
                                                   {{QStringLiteral("a"), station}});
                    // No row means this station has no open connection at the moment, so the next
                    // candidate is tried.
                    if (rs.rowCount() == 0)
                        continue;
                    // An operation that begins after this moment is sure to meet the dropped
                    // connection; checkStations() uses it to decide whether the station should
                    // have noticed.
                    windows_.droppedBy = QDateTime::currentMSecsSinceEpoch();
                    windows_.dropped = station;
                    say(QStringLiteral("fault: %1 connection(s) of %2 dropped").arg(rs.rowCount()).arg(station));
                    return;
                }
                QThread::msleep(50);
            }
            // Takes back the time left by the last attempt, as no connection was dropped.
            windows_.dropAt = 0;
            failures_ << QStringLiteral("no station connection to drop");
        } catch (const std::exception& e) {
            failures_ << QStringLiteral("dropping a connection failed: ") + QString::fromUtf8(e.what());
        }
    }

    // ---------------------------------------------------------------- checks

    void checkStations()
    {
        for (const Proc& p : procs_) {
            // It was ended from here, so its exit status and its missing end line say nothing
            // about the station.
            if (p.killed)
                continue;
            // A normal exit, code 0 and the end line are all needed; each catches an ending the
            // others could miss.
            if (p.process->exitStatus() != QProcess::NormalExit || p.process->exitCode() != 0 || !p.ended)
                failures_ << QStringLiteral("%1 did not finish its run (exit %2)").arg(p.name()).arg(p.process->exitCode());
            for (qsizetype i = 0; i < p.lines.size(); ++i) {
                const OpLine& l = p.lines[i];
                // An error is always a failure, while a connection loss is one only when no
                // injected fault explains it. Refused operations pass, being an ordinary answer.
                if (l.outcome == u"error")
                    failures_ << QStringLiteral("%1 %2: unexplained \"%3\"").arg(p.name(), l.kind, l.text);
                else if (l.outcome == u"connection" && !windows_.explains(p.name(), p.lines, i))
                    failures_ << QStringLiteral("%1 %2: \"%3\" without a fault").arg(p.name(), l.kind, l.text);
            }
            // A station that lost its server in the restart must work again afterwards.
            const Outage restart = windows_.restart(p.lines);
            // A station that noticed nothing is fine: it may have had no operation under way while
            // the server was down.
            if (restart.noticed() && !restart.recovered())
                failures_ << QStringLiteral("%1 did not work again after the server restart").arg(p.name());
        }
        // The name is set only when a connection was really dropped, and it came from the station
        // list, so the lookup below finds it.
        if (!windows_.dropped.isEmpty()) {
            const Proc* p = byName(windows_.dropped);
            const Outage drop = windows_.drop(p->name(), p->lines);
            // Tells a station that kept silent about the break from one that had no work left to
            // notice it with.
            const bool laterWork = std::any_of(p->lines.begin(), p->lines.end(), [&](const OpLine& l) {
                return began(l) > windows_.droppedBy;
            });
            // The order of the cases matters. Silence without later work is only mentioned,
            // silence despite later work is a failure, and only a station that noticed is asked
            // whether it recovered.
            if (!drop.noticed() && !laterWork)
                say(QStringLiteral("%1 had nothing left to do after its connection was dropped").arg(p->name()));
            else if (!drop.noticed())
                failures_ << QStringLiteral("%1 did not report its dropped connection").arg(p->name());
            else if (!drop.recovered())
                failures_ << QStringLiteral("%1 did not work again after reconnecting").arg(p->name());
            else
                say(QStringLiteral("%1 reported \"%2\" and worked again after reconnecting")
                        .arg(p->name(), ui::kConnectionFailed));
        }
    }

    // Returns the first column only, so queries passed here put the value to report first.
    QStringList column(db::Connection& c, const QString& sql, const db::Params& p = {})
    {
        QStringList out;
        const db::RowSet rs = c.select(sql, p);
        for (int r = 0; r < rs.rowCount(); ++r)
            out << rs.text(r, 0).trimmed();
        return out;
    }
    // The queries are written to select offenders, so an empty result is the good one. What to
    // look for is passed in words, for the message.
    void expectNone(db::Connection& c, const QString& what, const QString& sql, const db::Params& p = {})
    {
        const QStringList rows = column(c, sql, p);
        // Ten offenders at most go into the message, so one broad fault does not flood the output.
        if (!rows.isEmpty())
            failures_ << QStringLiteral("%1: %2").arg(what, QStringList(rows.mid(0, 10)).join(QStringLiteral(", ")));
    }

    // What a station's log says it changed, against the rows its operator name wrote: every
    // committed operation is there, and nothing else but what a broken connection may have
    // committed without the station hearing of it.
    void checkCount(db::Connection& c, const QString& role, const QString& kind, const QString& sql, int perUnsure)
    {
        // Three successful put-aways that moved 4, 1 and 4 rolls plus one lost connection give 9
        // committed and 4 unsure, so 9 to 13 rows are accepted. Fewer means reported work was
        // lost, more means rows no station accounts for.
        for (const Proc& p : procs_) {
            if (p.role != role)
                continue;
            // The successful lines add the rows they moved, not 1 each, because the database count
            // is of rows and a scan may move several.
            int committed = 0, unsure = 0;
            for (const OpLine& l : p.lines)
                if (l.kind == kind && l.outcome == u"ok")
                    committed += l.moved;
                else if (l.kind == kind && l.outcome == u"connection")
                    unsure += perUnsure;
            // A save whose statements and commit were all on their way when the station was
            // killed commits without the station hearing of it, as after any lost answer.
            if (p.killed)
                unsure += perUnsure;
            // The station's rows are found by operatorName(), so it must give the same name here
            // as the station writes.
            const int stored = int(c.select(sql, {{QStringLiteral("f"), operatorName(p.role, p.index)}}).toInt(0, 0));
            if (stored < committed || stored > committed + unsure)
                failures_ << QStringLiteral("%1: %2 %3 in the database, %4 reported (%5 unsure)")
                                 .arg(p.name())
                                 .arg(stored)
                                 .arg(kind)
                                 .arg(committed)
                                 .arg(unsure);
        }
    }

    // Runs after the stations have ended, so the figures do not move between one query and the
    // next.
    void checkDatabase()
    {
        try {
            db::Connection c;
            c.open(withValue(conn_, QStringLiteral("Application Name"), QStringLiteral("shopfloor-check")));
            // Both types are passed even to statements that name just one of them.
            const db::Params types{{QStringLiteral("pa"), FinishedStockLedger::kPutAwayType},
                                   {QStringLiteral("ds"), FinishedStockLedger::kDispatchType}};
            // A roll may have one put-away entry at most; the rolls put in stock by the seeding
            // are held to the same rule.
            expectNone(c, QStringLiteral("roll put away twice"),
                       QStringLiteral("select MJID from CK_BanCP_CR where CRType=:pa group by MJID having count(*)>1"), types);
            expectNone(c, QStringLiteral("roll dispatched twice"),
                       QStringLiteral("select MJID from CK_BanCP_CR where CRType=:ds group by MJID having count(*)>1"), types);
            FinishedStockLedger ledger(c, QStringLiteral("check"));
            // The ledger's own consistency rules, each breach added as a separate failure.
            for (const QString& v : ledger.violations())
                failures_ << QStringLiteral("stock ledger: ") + v;

            // Every number drawn, of every prefix, once.
            expectNone(c, QStringLiteral("number used twice"), QStringLiteral(
                "select v from (select MJID as v from WFB_MJJY union all select MCID from WFB_MJJY_CD"
                " union all select BCID from CK_BanCP_CR union all select YFID from YF_Money_CR"
                " union all select MainId from JYOrder_Main union all select SubId from JYOrder_Sub"
                " union all select MainId from JYOrderCY_Main union all select SubId from JYOrderCY_Sub"
                " union all select MainId from JYOrderFB_Main union all select SubId from JYOrderFB_Sub"
                " union all select distinct RKOrdId from CK_BanCP_CR where CRType=:pa"
                " union all select distinct CKOrdNo from CK_BanCP_CR where CRType=:ds) X"
                " where v is not null group by v having count(*)>1"), types);
            // Compares each roll with the others of its line and vat, so both rolls of a clashing
            // pair are listed.
            expectNone(c, QStringLiteral("roll number used twice on a line and vat"),
                       QStringLiteral("select MJID from WFB_MJJY R where exists (select 1 from WFB_MJJY O where"
                                      " O.SubId=R.SubId and O.MJStr4=R.MJStr4 and O.MJXH=R.MJXH and O.MJID<>R.MJID)"));
            // Grouping puts missing numbers into one group, so two plans without a number are
            // reported too. The same holds for the invoice and order numbers below.
            expectNone(c, QStringLiteral("shipping number used twice"),
                       QStringLiteral("select CYNO from JYOrderCY_Main group by CYNO having count(*)>1"));
            expectNone(c, QStringLiteral("invoice number used twice"),
                       QStringLiteral("select InvoiceNo from JYOrderFB_Main group by InvoiceNo having count(*)>1"));
            expectNone(c, QStringLiteral("order number used twice"),
                       QStringLiteral("select OrderNo from JYOrder_Main group by OrderNo having count(*)>1"));

            // Nothing half-written.
            expectNone(c, QStringLiteral("roll saved without its defects"),
                       QStringLiteral("select MJID from WFB_MJJY R where Filler like '检验%' and not exists"
                                      " (select 1 from WFB_MJJY_CD D where D.MJID=R.MJID)"));
            // The other half of the check above. killInSave() stops a save just where the defects
            // are written, so a save that was not undone as a whole would show in one of the two.
            expectNone(c, QStringLiteral("defect without its roll"),
                       QStringLiteral("select MCID from WFB_MJJY_CD D where not exists"
                                      " (select 1 from WFB_MJJY R where R.MJID=D.MJID)"));
            expectNone(c, QStringLiteral("shipping plan without lines"),
                       QStringLiteral("select MainId from JYOrderCY_Main M where not exists"
                                      " (select 1 from JYOrderCY_Sub S where S.MainId=M.MainId)"));
            expectNone(c, QStringLiteral("invoice without lines"),
                       QStringLiteral("select MainId from JYOrderFB_Main M where not exists"
                                      " (select 1 from JYOrderFB_Sub S where S.MainId=M.MainId)"));
            // Together with the check for plans without lines this covers both halves of a save
            // cut in two.
            expectNone(c, QStringLiteral("shipping plan line without its plan"),
                       QStringLiteral("select SubId from JYOrderCY_Sub S where not exists"
                                      " (select 1 from JYOrderCY_Main M where M.MainId=S.MainId)"));

            // The money ledger: every account's totals are the sums of its entries, and each
            // order's receivable is what it has dispatched.
            expectNone(c, QStringLiteral("account total differs from its entries"), QStringLiteral(
                "select CRID from YF_Money_KC K where abs(isnull(KCMoney,0)-(select isnull(sum(Money*QtyFlag),0)"
                " from YF_Money_CR A where A.CRID=K.CRID))>0.005 or abs(isnull(KCBBMoney,0)-(select"
                " isnull(sum(BBMoney*QtyFlag),0) from YF_Money_CR A where A.CRID=K.CRID))>0.005"));
            // A count other than 1 covers a missing, a doubled and a wrong entry at once: for a
            // line of 250.00 an entry of 250.01 does not match, the count is 0 and the line is
            // listed.
            expectNone(c, QStringLiteral("invoice line without its one receivable of its amount"), QStringLiteral(
                "select S.SubId from JYOrderFB_Sub S where (select count(*) from YF_Money_CR Y where Y.YFID like 'YS%'"
                " and Y.YFTypeId=S.MainId and Y.SubId=S.SubId and abs(Y.Money-S.Prtmoney)<0.005)<>1"));
            // The reverse direction, which finds entries left behind when their invoice line is
            // gone or was never saved.
            expectNone(c, QStringLiteral("invoice receivable without its line"), QStringLiteral(
                "select YFID from YF_Money_CR Y where Y.YFID like 'YS%' and not exists (select 1 from JYOrderFB_Sub S"
                " where S.MainId=Y.YFTypeId and S.SubId=Y.SubId)"));
            // One entry per order and line unit, of that unit's rolls (weight for "Kg"): the
            // units dispatched on and those an entry is held for.
            const LedgerKindRule& cs = LedgerRuleOf(LedgerKind::DispatchReceivable);
            // Takes in orders that dispatched nothing; they yield no units and pass, unless an
            // entry is wrongly held for them.
            for (const QString& order : column(c, QStringLiteral("select MainId from JYOrder_Main"))) {
                const db::Params m{{QStringLiteral("m"), order}};
                QStringList units;
                // Both sides are joined so that an entry without any dispatch is looked at too.
                // Units that differ only in case are taken once.
                for (const QString& u : column(c, QStringLiteral(
                         "select distinct S.OrderUnit from CK_BanCP_CR C inner join JYOrder_Sub S on S.SubId=C.SubId"
                         " where C.MainId=:m and C.CRType='正常出库' and C.CPType='正品'"
                         " union select distinct QtyUnit from YF_Money_CR where YFTypeId=:m and YFID like 'CS%'"), m))
                    if (!units.contains(u, Qt::CaseInsensitive))
                        units << u;
                for (const QString& unit : units) {
                    const bool byWeight = unit.compare(QStringLiteral("Kg"), Qt::CaseInsensitive) == 0;
                    // What is due comes from the ledger's own summing statement, and the entry it
                    // should have produced is read separately.
                    const db::RowSet due = c.select(cs.aggregateByUnitSql, {{QStringLiteral("Key"), order},
                                                                            {QStringLiteral("Unit"), unit},
                                                                            {QStringLiteral("ByWeight"), byWeight ? 1 : 0}});
                    const db::RowSet entry = c.select(QStringLiteral("select Qty, PS from YF_Money_CR where YFTypeId=:m"
                                                                     " and YFID like 'CS%' and (QtyUnit=:u or"
                                                                     " (QtyUnit is null and :u=''))"),
                                                      {{QStringLiteral("m"), order}, {QStringLiteral("u"), unit}});
                    const double qty = due.toFloat(0, 0), ps = due.toFloat(0, 1);
                    // With nothing due there must be no entry at all, not even one of zero.
                    // Otherwise exactly one must exist, with quantity and roll count both within
                    // 0.001: if 300 and 3 are due, a single entry of 300 and 3 agrees, but two of
                    // 150 do not.
                    const bool agrees = qty == 0 ? entry.rowCount() == 0
                                                 : entry.rowCount() == 1 && std::abs(entry.toFloat(0, 0) - qty) < 0.001
                                                       && std::abs(entry.toFloat(0, 1) - ps) < 0.001;
                    if (!agrees)
                        failures_ << QStringLiteral("receivable of order %1 in %2 is not its dispatches (%3, %4 rolls)")
                                         .arg(order, unit)
                                         .arg(qty)
                                         .arg(ps);
                }
            }

            // What the stations say they did is what the database holds.
            checkCount(c, QStringLiteral("inspect"), QStringLiteral("roll"),
                       QStringLiteral("select count(*) from WFB_MJJY where Filler=:f"), 1);
            checkCount(c, QStringLiteral("putaway"), QStringLiteral("putaway"),
                       QStringLiteral("select count(*) from CK_BanCP_CR where Filler=:f and CRType='检验入库'"), kBale);
            checkCount(c, QStringLiteral("dispatch"), QStringLiteral("dispatch"),
                       QStringLiteral("select count(*) from CK_BanCP_CR where Filler=:f and CRType='正常出库'"), kBale);
            // A plan is one main row however many lines it has, so a lost answer leaves a single
            // row in doubt.
            checkCount(c, QStringLiteral("office"), QStringLiteral("plan-save"),
                       QStringLiteral("select count(*) from JYOrderCY_Main where Filler=:f"), 1);
            checkCount(c, QStringLiteral("office"), QStringLiteral("invoice-save"),
                       QStringLiteral("select count(*) from JYOrderFB_Main where Filler=:f"), 1);

            // For the reader only; nothing is judged by these totals.
            const db::RowSet totals = c.select(
                QStringLiteral("select (select count(*) from WFB_MJJY), (select count(*) from CK_BanCP_CR where"
                               " CRType=:pa), (select count(*) from CK_BanCP_CR where CRType=:ds),"
                               " (select count(*) from CK_BanCP_KC where ")
                    + FinishedStockLedger::stillInStock() + QStringLiteral(")"),
                types);
            say(QStringLiteral("database: %1 rolls, %2 put away, %3 dispatched, %4 in stock")
                    .arg(totals.toInt(0, 0))
                    .arg(totals.toInt(0, 1))
                    .arg(totals.toInt(0, 2))
                    .arg(totals.toInt(0, 3)));
        } catch (const std::exception& e) {
            // The checks after the failing one are skipped, so this entry also means that the list
            // of failures may be incomplete.
            failures_ << QStringLiteral("checking the database failed: ") + QString::fromUtf8(e.what());
        }
    }

    // ---------------------------------------------------------------- figures

    void report()
    {
        const double seconds = std::max<qint64>(1, endedAt_ - startedAt_) / 1000.0;
        // A kind's rate is taken over the time its operations ran: its stations may end early.
        struct Tally {
            int ok = 0, refused = 0, connection = 0, error = 0;
            qint64 from = 0, to = 0;
            // Refused operations count, since the station and the database did the work of
            // answering them: 30 done and 10 refused over 8000 ms give 5.0 a second. The 1 ms
            // minimum avoids dividing by zero.
            double rate() const { return (ok + refused) / (std::max<qint64>(1, to - from) / 1000.0); }
        };
        QMap<QString, Tally> kinds;
        std::vector<double> scans;
        for (const Proc& p : procs_)
            for (const OpLine& l : p.lines) {
                Tally& t = kinds[l.kind];
                // The log holds the time an operation ended and how long it took; one that ended
                // at 10000 after 250 ms began at 9750.
                const qint64 began = l.at - qint64(l.ms);
                // Zero stands for not yet set; without that test the minimum would stay at 0.
                t.from = t.from ? std::min(t.from, began) : began;
                t.to = std::max(t.to, l.at);
                if (l.outcome == u"ok")
                    ++t.ok;
                else if (l.outcome == u"refused")
                    ++t.refused;
                else if (l.outcome == u"connection")
                    ++t.connection;
                else
                    ++t.error;
                // Only answered scans are measured. A lost connection would add the length of the
                // outage to the latency.
                if ((l.kind == u"putaway" || l.kind == u"dispatch") && (l.outcome == u"ok" || l.outcome == u"refused"))
                    scans.push_back(l.ms);
            }
        say(QStringLiteral("run of %1 s%2").arg(seconds, 0, 'f', 1).arg(a_.faults ? QStringLiteral(" with faults") : QString()));
        // The column widths are repeated in the rows below and have to match them. A negative
        // width aligns to the left.
        say(QStringLiteral("%1 %2 %3 %4 %5 %6")
                .arg(QStringLiteral("kind"), -16)
                .arg(QStringLiteral("ok"), 7)
                .arg(QStringLiteral("refused"), 8)
                .arg(QStringLiteral("conn."), 6)
                .arg(QStringLiteral("error"), 6)
                .arg(QStringLiteral("ops/s"), 8));
        for (auto it = kinds.cbegin(); it != kinds.cend(); ++it)
            say(QStringLiteral("%1 %2 %3 %4 %5 %6")
                    .arg(it.key(), -16)
                    .arg(it->ok, 7)
                    .arg(it->refused, 8)
                    .arg(it->connection, 6)
                    .arg(it->error, 6)
                    .arg(it->rate(), 8, 'f', 1));
        // The quantiles and the maximum below need at least one figure.
        if (scans.empty())
            return;
        // The q-quantile of sorted figures.
        const auto quantile = [](const std::vector<double>& sorted, double q) {
            // Expects sorted figures, at least one. Of 10 figures the median is at index 5 and the
            // p99 at index 9, as 9.9 is cut down; the cap keeps the index inside the list when q
            // is 1.
            return sorted[std::min(sorted.size() - 1, size_t(double(sorted.size()) * q))];
        };
        std::sort(scans.begin(), scans.end());
        const auto at = [&](double q) { return quantile(scans, q); };
        say(QStringLiteral("scan latency over %1 scans: median %2 ms, p99 %3 ms, max %4 ms")
                .arg(scans.size())
                .arg(at(0.5), 0, 'f', 1)
                .arg(at(0.99), 0, 'f', 1)
                .arg(scans.back(), 0, 'f', 1));
        // Each station's own figures: its scans, or its rolls saved.
        for (const Proc& p : procs_) {
            std::vector<double> own;
            for (const OpLine& l : p.lines)
                if ((l.kind == u"putaway" || l.kind == u"dispatch" || l.kind == u"roll")
                    && (l.outcome == u"ok" || l.outcome == u"refused"))
                    own.push_back(l.ms);
            // Passes over stations with no such operation, for example one killed before its first
            // save.
            if (own.empty())
                continue;
            std::sort(own.begin(), own.end());
            const auto q = [&](double f) { return quantile(own, f); };
            say(QStringLiteral("  %1: %2 ops, median %3 ms, p99 %4 ms")
                    .arg(p.name())
                    .arg(own.size())
                    .arg(q(0.5), 0, 'f', 1)
                    .arg(q(0.99), 0, 'f', 1));
        }
    }

    // A reference, so the arguments must outlive this object.
    const FloorArgs& a_;
    QString conn_;
    // Filled once in start() and not resized after that.
    std::vector<Proc> procs_;
    QElapsedTimer clock_;
    QTemporaryDir runtime_;  // the stations' Qt runtime folder
    qint64 startedAt_ = 0, endedAt_ = 0;
    // When each fault struck and whom, written by the fault methods and read by checkStations().
    Windows windows_;
    // Gathered from all stages, so one run reports everything it found; the exit code depends on
    // whether this is empty.
    QStringList failures_;
};

}  // namespace

// The arguments outlive the Floor here, and its temporary folder goes with it on return.
int runFloor(const FloorArgs& a)
{
    Floor f(a);
    return f.run();
}

}  // namespace shopfloor
