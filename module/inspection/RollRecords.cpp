#include "module/inspection/RollRecords.h"

#include "module/common/FinishedStockLedger.h"
#include "module/common/U_Fun.h"
#include "platform/data/Number.h"
#include "platform/data/Record.h"
#include "platform/ui/Dialogs.h"

#include <algorithm>
#include <optional>

namespace rolls {

namespace {

const QString kRollTable = QStringLiteral("WFB_MJJY");
const QString kDefectTable = QStringLiteral("WFB_MJJY_CD");

double numberOf(const QString& text)
{
    return db::numberOr(text, 0.0);
}

QVariant textOrNull(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// At most 100 rows a statement keeps within every server's limit of bound values.
constexpr int kRowsPerInsert = 100;

int firstInt(db::Connection& conn, const QString& sql, const db::Params& params)
{
    const db::RowSet rows = conn.select(sql, params);
    return rows.rowCount() > 0 ? rows.value(0, 0).toInt() : 0;
}

}  // namespace

KeySpec rollKey(const QString& machineFlag)
{
    return {machineFlag.trimmed(), kRollTable, 4, 1};
}

KeySpec defectKey()
{
    return {QStringLiteral("MC"), kDefectTable, 5, 1};
}

KeySpec baleKey()
{
    return {QStringLiteral("BI"), kRollTable, 3, 1};
}

bool canMove(const QString& from, const QString& to)
{
    const QString f = from.trimmed();
    const QString t = to.trimmed();
    return (f == kNotStored && t == kStored) || (f == kStored && t == kDispatched) ||
           (f == kDispatched && t == kStored) || (f == kStored && t == kNotStored);
}

const QStringList& sizeClasses()
{
    static const QStringList classes = {
        QStringLiteral("0-3\""),
        QStringLiteral("3\"-6\""),
        QStringLiteral("6\"-9\""),
        QStringLiteral("≥9\""),
        QStringLiteral("破洞"),
        QStringLiteral("1米内连续出现瑕疵"),
    };
    return classes;
}

int defectPoints(const QString& defectName, const QString& sizeClass)
{
    if (defectName.trimmed() == kWidthCheck)
        return 0;
    const int i = sizeClasses().indexOf(sizeClass);
    if (i < 0)
        return 0;
    return i < 3 ? i + 1 : 4;
}

// The number above every roll of line :SubId and vat :vat, read from the index (SubId, MJStr4,
// MJXH) alone.
const QString kNextRollNumberSql =
    QStringLiteral("select isnull(max(cast(MJXH as int)),0)+1 as MJXH from WFB_MJJY where SubId=:SubId and MJStr4=:vat");

QString rollNumberLockKey(const QString& subId, const QString& vatNo)
{
    // Line and vat compare without case, as the numbering's read does.
    return QStringLiteral("roll number|%1|%2").arg(subId.trimmed(), vatNo.trimmed()).toUpper();
}

int nextRollNumber(db::Connection& conn, const QString& subId, const QString& vatNo)
{
    return firstInt(conn, kNextRollNumberSql,
                    {{QStringLiteral("SubId"), subId.trimmed()}, {QStringLiteral("vat"), vatNo.trimmed()}});
}

bool hasStockMovements(db::Connection& conn, const QString& mjid)
{
    return firstInt(conn, QStringLiteral("select count(*) from CK_BanCP_CR where MJID=:MJID"),
                    {{QStringLiteral("MJID"), mjid.trimmed()}}) > 0;
}

QString voidRefusal(db::Connection& conn, const QString& mjid)
{
    if (hasStockMovements(conn, mjid))
        return kHasMovementsText;
    const db::RowSet rs =
        conn.select(QStringLiteral("select BaoID from WFB_MJJY where MJID=:MJID"), {{QStringLiteral("MJID"), mjid.trimmed()}});
    if (rs.rowCount() && !rs.text(0, 0).trimmed().isEmpty())
        return kBaledText;
    return {};
}

void deleteRoll(db::Connection& conn, const QString& mjid)
{
    const db::Params p{{QStringLiteral("MJID"), mjid.trimmed()}};
    conn.execute(QStringLiteral("delete from WFB_MJJY_CD where MJID=:MJID"), p);
    conn.execute(QStringLiteral("delete from WFB_MJJY where MJID=:MJID"), p);
}

bool canPack(const QString& state, const QString& baoId)
{
    return state.trimmed() == kNotStored && baoId.trimmed().isEmpty();
}

int nextBaleNumber(db::Connection& conn, const QString& mainId)
{
    return firstInt(conn,
                    QStringLiteral("select isnull(max(cast(BaoNo as int)),0)+1 from WFB_MJJY where MainId=:MainId"
                                   " and isnull(BaoNo,'')<>''"),
                    {{QStringLiteral("MainId"), mainId.trimmed()}});
}

// ---------------------------------------------------------------- the station's save

QString SaveResult::message() const
{
    switch (status) {
    case Status::Saved:
        return {};
    case Status::RollKeyFailed:
        return QStringLiteral("生成流水号异常！");
    case Status::DefectKeyFailed:
        return QStringLiteral("取子流水号失败！");
    case Status::RollGone:
        return QStringLiteral("此卷已被删除,不能保存!");
    case Status::Dispatched:
        return kDispatchedText;
    case Status::ConnectionFailed:
        return ui::kConnectionFailed;
    case Status::Failed:
        break;
    }
    return QStringLiteral("保存失败！");
}

namespace {

SaveResult saveRollAs(db::Connection& conn, const RollEntry& roll, const QList<DefectEntry>& defects, db::TxLock lock)
{
    SaveResult result;
    // Begun inside the try: a transaction that cannot begin (a lock held too long) is a
    // failed save like any other.
    std::optional<db::Transaction> tx;
    const auto fail = [&](SaveResult::Status s) {
        try {
            if (tx)
                tx->rollback();
        } catch (const std::exception&) {
            // The connection already dropped the transaction.
        }
        SaveResult r;
        r.status = s;
        r.error = result.error;
        return r;
    };
    try {
        // Beside other stations' scans: a re-save's conditional update locks its roll before
        // anything else of it is read, and a new roll's number is taken under its line and
        // vat's lock.
        tx.emplace(conn, lock);
        db::Query keys(conn);
        const bool isNew = roll.mjid.trimmed().isEmpty();
        QString mjid = roll.mjid.trimmed();
        // Every key of the save in one draw: the roll's when new, then each new defect's.
        QList<NumberRequest> wanted;
        if (isNew) {
            const KeySpec k = rollKey(roll.machineFlag);
            wanted.append({k.prefix, k.table, k.width, k.flag, 1});
        }
        const qsizetype newDefects = std::count_if(defects.cbegin(), defects.cend(),
                                                   [](const DefectEntry& d) { return d.mcid.trimmed().isEmpty(); });
        if (newDefects > 0) {
            const KeySpec k = defectKey();
            wanted.append({k.prefix, k.table, k.width, k.flag, int(newDefects)});
        }
        // Where writes chain, a new roll's keys are drawn by its own insert: the save is one
        // round trip. Not where the roll's and the defects' keys share a counter.
        const bool drawnByInsert = isNew && conn.driver().chainsWrites() && newDefects == defects.size()
                                   && defects.size() <= kRowsPerInsert
                                   && rollKey(roll.machineFlag).prefix.compare(defectKey().prefix, Qt::CaseInsensitive) != 0;
        if (drawnByInsert)
            wanted.clear();
        QStringList drawn;
        int failed = 0;
        if (!GetNextNumbers(keys, wanted, drawn, &failed))
            return fail(isNew && failed == 0 ? SaveResult::Status::RollKeyFailed : SaveResult::Status::DefectKeyFailed);
        if (isNew && !drawnByInsert)
            mjid = drawn.takeFirst();
        // The roll's key in its insert and its defects' rows: drawn there, or bound.
        const QString mjidMark = drawnByInsert ? QStringLiteral("(select MJID from K)") : QStringLiteral(":MJID");
        // The writes that need no answer go with the commit, in one round trip on the server.
        QList<db::Step> last;
        int numberLocks = 0;  // the steps before the new roll's insert

        // The columns the station writes, for a new roll and a re-save alike.
        QList<QPair<QString, QVariant>> columns = {
            {QStringLiteral("MJBanZu"), roll.shift.trimmed()},
            {QStringLiteral("MJstr3"), roll.cabinet.trimmed()},
            {QStringLiteral("MJStr4"), roll.vatNo.trimmed()},
            {QStringLiteral("MJTypeOther"), roll.unit.trimmed()},
            {QStringLiteral("MJStr1"), QStringLiteral("M")},
        };
        const QList<QPair<const char*, const QString*>> numbers = {
            {"MJLen", &roll.len},  {"MJQty1", &roll.qty1}, {"MJQty2", &roll.gift},
            {"MJQty3", &roll.tare}, {"MJQty4", &roll.net},  {"MKXS", &roll.coef},
            {"MJFK", &roll.width}, {"MJSJKZ", &roll.gsm},  {"MJMaoZ", &roll.gross},
        };
        for (const auto& [column, text] : numbers)
            columns.append({QString::fromLatin1(column), numberOf(*text)});
        columns.append({QStringLiteral("MJType"), roll.grade.trimmed()});
        if (!roll.machineFlag.trimmed().isEmpty())
            columns.append({QStringLiteral("JTType"), roll.machineFlag.trimmed()});

        // A new roll is numbered above every other roll of its line and vat, whatever was typed;
        // a re-save keeps the number in the field. Where inserts hand back what they wrote, the
        // new roll's insert takes its number itself, so no read goes before it.
        const bool numberedByInsert = isNew && !conn.driver().passesSqlThrough();
        int rollNo = isNew ? (numberedByInsert ? 0 : nextRollNumber(conn, roll.subId, roll.vatNo))
                           : db::intOr(roll.rollNo, 0);
        if (!numberedByInsert)
            columns.append({QStringLiteral("MJXH"), rollNo});
        db::Params params;
        QStringList names, marks, sets;
        for (int i = 0; i < columns.size(); ++i) {
            const QString mark = QStringLiteral("c%1").arg(i);
            params.append({mark, columns[i].second});
            names << columns[i].first;
            marks << QLatin1Char(':') + mark;
            sets << columns[i].first + QStringLiteral("=:") + mark;
        }
        params.append({QStringLiteral("MJID"), mjid});
        if (isNew) {
            // The key was drawn just now: no row can hold it, so there is nothing to read first.
            params.append({QStringLiteral("MainId"), roll.mainId.trimmed()});
            params.append({QStringLiteral("SubId"), roll.subId.trimmed()});
            params.append({QStringLiteral("APId"), roll.apId.trimmed()});
            params.append({QStringLiteral("waiting"), kNotStored});
            params.append({QStringLiteral("Filler"), roll.operatorName.trimmed()});
            if (numberedByInsert) {
                params.append({QStringLiteral("vat"), roll.vatNo.trimmed()});
                names << QStringLiteral("MJXH");
                marks << QStringLiteral("(%1)").arg(kNextRollNumberSql);
                last = conn.keyLocks({rollNumberLockKey(roll.subId, roll.vatNo)});
            }
            numberLocks = int(last.size());
            last.append({QStringLiteral("insert into WFB_MJJY (MJID, MainId, SubId, APId, MJStr2, BaoNo, BaoID, Filler, %1)"
                                        " values (%4, :MainId, :SubId, :APId, :waiting, '', '', :Filler, %2)%3")
                             .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")),
                                  numberedByInsert ? QStringLiteral(" returning MJID, MJXH") : QString(), mjidMark),
                         params});
        } else {
            // One conditional update: the roll must still exist, and a dispatched roll keeps the
            // length, gross weight, unit and grade it left with. Only when it refuses is the
            // roll read, to say why.
            params.append({QStringLiteral("Editer"), roll.operatorName.trimmed()});
            params.append({QStringLiteral("out"), kDispatched});
            params.append({QStringLiteral("unit"), roll.unit.trimmed()});
            params.append({QStringLiteral("grade"), roll.grade.trimmed()});
            params.append({QStringLiteral("len"), numberOf(roll.len)});
            params.append({QStringLiteral("gross"), numberOf(roll.gross)});
            const qint64 n = conn.execute(
                QStringLiteral("update WFB_MJJY set Editer=:Editer, EditTime=getdate(), %1 where MJID=:MJID"
                               " and (isnull(MJStr2,'')<>:out or (isnull(MJTypeOther,'')=:unit and isnull(MJType,'')=:grade"
                               " and abs(isnull(MJLen,0)-:len)<=0.000000001 and abs(isnull(MJMaoZ,0)-:gross)<=0.000000001))")
                    .arg(sets.join(QStringLiteral(", "))),
                params);
            if (n != 1) {
                const db::RowSet now = conn.select(QStringLiteral("select MJID from WFB_MJJY where MJID=:MJID"),
                                                   {{QStringLiteral("MJID"), mjid}});
                return fail(now.rowCount() == 0 ? SaveResult::Status::RollGone : SaveResult::Status::Dispatched);
            }
            // A stored roll's stock rows carry its length, weight, unit and grade.
            FinishedStockLedger ledger(conn, roll.operatorName.trimmed());
            ledger.propagateRollEdit(mjid, roll.unit, numberOf(roll.len), numberOf(roll.gross), roll.grade);
        }

        // Saved defects are updated by key; new ones get their keys and go in with one insert.
        // A saved defect that is no longer there goes in again with the new ones, as roll
        // editing does.
        QStringList defectIds;
        QList<int> toInsert;
        for (int i = 0; i < defects.size(); ++i) {
            const DefectEntry& d = defects[i];
            QString mcid = d.mcid.trimmed();
            if (mcid.isEmpty()) {
                mcid = drawnByInsert ? QString() : drawn.takeFirst();
                toInsert << i;
            }
            defectIds.append(mcid);
        }
        const auto defectValues = [&](int i, const QString& suffix) {
            const DefectEntry& d = defects[i];
            return db::Params{
                {QStringLiteral("MJID") + suffix, mjid},
                {QStringLiteral("MCID") + suffix, defectIds[i]},
                {QStringLiteral("CDName") + suffix, textOrNull(d.name)},
                {QStringLiteral("CDBeg") + suffix, textOrNull(d.begin)},
                {QStringLiteral("CDEnd") + suffix, textOrNull(d.end)},
                {QStringLiteral("CDQty") + suffix, d.qty.isNull() ? QVariant() : QVariant(d.qty.toDouble())},
                {QStringLiteral("KouFenQty") + suffix, d.points.isNull() ? QVariant() : QVariant(d.points.toDouble())},
                {QStringLiteral("KouFenType") + suffix, d.sizeClass},
            };
        };
        for (int i = 0; i < defects.size(); ++i) {
            if (toInsert.contains(i))
                continue;
            const qint64 n = conn.execute(
                QStringLiteral("update WFB_MJJY_CD set MJID=:MJID, CDName=:CDName, CDBeg=:CDBeg, CDEnd=:CDEnd,"
                               " CDQty=:CDQty, KouFenQty=:KouFenQty, KouFenType=:KouFenType where MCID=:MCID"),
                defectValues(i, {}));
            if (n == 0)
                toInsert << i;
        }
        std::sort(toInsert.begin(), toInsert.end());
        const KeySpec dk = defectKey();
        for (int from = 0; from < toInsert.size(); from += kRowsPerInsert) {
            db::Params p;
            QStringList rows;
            for (int i : toInsert.mid(from, kRowsPerInsert)) {
                const QString suffix = QStringLiteral("_%1").arg(i);
                p += defectValues(i, suffix);
                // Drawn by the insert: the counter's last values, the first defect the lowest.
                const QString number = QStringLiteral("MaxNo - %1").arg(toInsert.size() - 1 - toInsert.indexOf(i));
                rows << QStringLiteral("(%2, %3, :CDName%1, :CDBeg%1, :CDEnd%1, :CDQty%1, :KouFenQty%1, :KouFenType%1)")
                            .arg(suffix, drawnByInsert ? mjidMark : QStringLiteral(":MJID") + suffix,
                                 drawnByInsert ? QStringLiteral("(select %1 from C)")
                                                     .arg(ChainedNumberKey(QStringLiteral(":dp"), QStringLiteral("BHDate"),
                                                                           number, dk.width))
                                               : QStringLiteral(":MCID") + suffix);
            }
            last.append({QStringLiteral("insert into WFB_MJJY_CD (MJID, MCID, CDName, CDBeg, CDEnd, CDQty, KouFenQty,"
                                        " KouFenType) values ")
                             + rows.join(QStringLiteral(", ")),
                         p});
        }
        if (drawnByInsert) {
            // The key draws, the roll and its defects as one statement.
            const KeySpec rk = rollKey(roll.machineFlag);
            db::Params p = last[numberLocks].params;
            p.append({QStringLiteral("rp"), rk.prefix});
            QString sql = QStringLiteral("with K as (%1 returning %2 as MJID)")
                              .arg(ChainedNumberDraw(QStringLiteral(":rp"), QStringLiteral("1")),
                                   ChainedNumberKey(QStringLiteral(":rp"), QStringLiteral("BHDate"),
                                                    QStringLiteral("MaxNo"), rk.width));
            if (!toInsert.isEmpty()) {
                p.append({QStringLiteral("dp"), dk.prefix});
                p.append({QStringLiteral("dn"), int(toInsert.size())});
                sql += QStringLiteral(", C as (%1 returning MaxNo, BHDate)")
                           .arg(ChainedNumberDraw(QStringLiteral(":dp"), QStringLiteral("cast(:dn as int)")));
            }
            sql += QStringLiteral(", R as (%1)").arg(last[numberLocks].sql);
            if (last.size() > numberLocks + 1) {
                sql += QStringLiteral(", D as (%1)").arg(last[numberLocks + 1].sql);
                p += last[numberLocks + 1].params;
            }
            sql += toInsert.isEmpty() ? QStringLiteral(" select R.MJID, R.MJXH, '' as BHDate, 0 as MaxNo from R")
                                      : QStringLiteral(" select R.MJID, R.MJXH, C.BHDate, C.MaxNo from R, C");
            last = last.mid(0, numberLocks);
            last.append({sql, p});
        }
        const db::StepsResult done = tx->commitAfter(last);
        if (numberedByInsert) {
            const db::RowSet back = done.results.value(numberLocks).rows.value_or(db::RowSet());
            rollNo = int(back.toInt(0, 1));
            if (drawnByInsert) {
                mjid = back.text(0, 0).trimmed();
                const QString day = back.text(0, 2).trimmed();
                const qint64 maxNo = back.toInt(0, 3);
                for (int k = 0; k < toInsert.size(); ++k)
                    defectIds[toInsert[k]] =
                        dk.prefix + day + QString::number(maxNo - (toInsert.size() - 1 - k)).rightJustified(dk.width, u'0');
            }
        }
        result.status = SaveResult::Status::Saved;
        result.mjid = mjid;
        result.rollNo = rollNo;
        result.defectIds = defectIds;
        return result;
    } catch (const std::exception& e) {
        result.error = QString::fromUtf8(e.what());
        const auto* err = dynamic_cast<const db::DbError*>(&e);
        // Beside others, two saves may have waited for each other: this one goes again, alone.
        if (err && err->deadlocked() && lock == db::TxLock::Beside) {
            fail(SaveResult::Status::Failed);
            return saveRollAs(conn, roll, defects, db::TxLock::Alone);
        }
        return fail(err && err->connectionFailed() ? SaveResult::Status::ConnectionFailed : SaveResult::Status::Failed);
    }
}

}  // namespace

SaveResult saveRoll(db::Connection& conn, const RollEntry& roll, const QList<DefectEntry>& defects)
{
    return saveRollAs(conn, roll, defects, db::TxLock::Beside);
}

}  // namespace rolls
