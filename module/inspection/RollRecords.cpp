#include "module/inspection/RollRecords.h"

#include "module/common/FinishedStockLedger.h"
#include "module/common/U_Fun.h"
#include "platform/data/Number.h"
#include "platform/data/Record.h"
#include "platform/ui/Dialogs.h"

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

int nextRollNumber(db::Connection& conn, const QString& subId, const QString& vatNo)
{
    // Read from the index (SubId, MJStr4, MJXH) alone.
    return firstInt(conn,
                    QStringLiteral("select isnull(max(cast(MJXH as int)),0)+1 as MJXH from WFB_MJJY"
                                   " where SubId=:SubId and MJStr4=:MJStr4"),
                    {{QStringLiteral("SubId"), subId.trimmed()}, {QStringLiteral("MJStr4"), vatNo.trimmed()}});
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

SaveResult saveRoll(db::Connection& conn, const RollEntry& roll, const QList<DefectEntry>& defects)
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
        tx.emplace(conn);
        db::Query keys(conn);
        const bool isNew = roll.mjid.trimmed().isEmpty();
        QString mjid = roll.mjid.trimmed();
        if (isNew) {
            const KeySpec k = rollKey(roll.machineFlag);
            if (!GetNextNumber(keys, mjid, k.prefix, k.table, k.width, k.flag))
                return fail(SaveResult::Status::RollKeyFailed);
        }

        db::Record rec(conn);
        rec.openByKey(kRollTable, QStringLiteral("MJID"), mjid);
        if (isNew) {
            rec.append();
            rec.setValue(QStringLiteral("MJID"), mjid);
            rec.setValue(QStringLiteral("MainId"), roll.mainId.trimmed());
            rec.setValue(QStringLiteral("SubId"), roll.subId.trimmed());
            rec.setValue(QStringLiteral("APId"), roll.apId.trimmed());
            rec.setValue(QStringLiteral("MJStr2"), kNotStored);
            rec.setValue(QStringLiteral("BaoNo"), QString());
            rec.setValue(QStringLiteral("BaoID"), QString());
            rec.setValue(QStringLiteral("Filler"), roll.operatorName.trimmed());
        } else {
            if (rec.isEmpty())
                return fail(SaveResult::Status::RollGone);
            const auto changed = [&](const char* column, const QString& text) {
                return qAbs(rec.field(QString::fromLatin1(column)).asFloat() - numberOf(text)) > 1e-9;
            };
            if (rec.field(QStringLiteral("MJStr2")).trimmed() == kDispatched
                && (rec.field(QStringLiteral("MJTypeOther")).trimmed() != roll.unit.trimmed()
                    || changed("MJLen", roll.len) || changed("MJMaoZ", roll.gross)
                    || rec.field(QStringLiteral("MJType")).trimmed() != roll.grade.trimmed()))
                return fail(SaveResult::Status::Dispatched);
            rec.edit();
            rec.setValue(QStringLiteral("Editer"), roll.operatorName.trimmed());
            rec.setValue(QStringLiteral("EditTime"), GetServerDateTime(keys));
        }
        rec.setValue(QStringLiteral("MJBanZu"), roll.shift.trimmed());
        rec.setValue(QStringLiteral("MJstr3"), roll.cabinet.trimmed());
        rec.setValue(QStringLiteral("MJStr4"), roll.vatNo.trimmed());
        // A new roll is numbered above every other roll of its line and vat, whatever was typed;
        // a re-save keeps the number in the field.
        const int rollNo = isNew ? nextRollNumber(conn, roll.subId, roll.vatNo) : db::intOr(roll.rollNo, 0);
        rec.setValue(QStringLiteral("MJXH"), rollNo);
        rec.setValue(QStringLiteral("MJTypeOther"), roll.unit.trimmed());
        rec.setValue(QStringLiteral("MJStr1"), QStringLiteral("M"));
        const QList<QPair<const char*, const QString*>> numbers = {
            {"MJLen", &roll.len},  {"MJQty1", &roll.qty1}, {"MJQty2", &roll.gift},
            {"MJQty3", &roll.tare}, {"MJQty4", &roll.net},  {"MKXS", &roll.coef},
            {"MJFK", &roll.width}, {"MJSJKZ", &roll.gsm},  {"MJMaoZ", &roll.gross},
        };
        for (const auto& [column, text] : numbers)
            rec.setValue(QString::fromLatin1(column), numberOf(*text));
        rec.setValue(QStringLiteral("MJType"), roll.grade.trimmed());
        if (!roll.machineFlag.trimmed().isEmpty())
            rec.setValue(QStringLiteral("JTType"), roll.machineFlag.trimmed());
        rec.post();
        if (!isNew) {
            // A stored roll's stock rows carry its length, weight, unit and grade.
            FinishedStockLedger ledger(conn, roll.operatorName.trimmed());
            ledger.propagateRollEdit(mjid, roll.unit, numberOf(roll.len), numberOf(roll.gross), roll.grade);
        }

        QStringList defectIds;
        for (const DefectEntry& d : defects) {
            QString mcid = d.mcid.trimmed();
            const bool newDefect = mcid.isEmpty();
            if (newDefect) {
                const KeySpec k = defectKey();
                if (!GetNextNumber(keys, mcid, k.prefix, k.table, k.width, k.flag))
                    return fail(SaveResult::Status::DefectKeyFailed);
            }
            db::Record cd(conn);
            cd.openByKey(kDefectTable, QStringLiteral("MCID"), mcid);
            if (!newDefect && !cd.isEmpty())
                cd.edit();
            else
                cd.append();
            cd.setValue(QStringLiteral("MJID"), mjid);
            cd.setValue(QStringLiteral("MCID"), mcid);
            cd.setValue(QStringLiteral("CDName"), textOrNull(d.name));
            cd.setValue(QStringLiteral("CDBeg"), textOrNull(d.begin));
            cd.setValue(QStringLiteral("CDEnd"), textOrNull(d.end));
            cd.setValue(QStringLiteral("CDQty"), d.qty.isNull() ? QVariant() : QVariant(d.qty.toDouble()));
            cd.setValue(QStringLiteral("KouFenQty"), d.points.isNull() ? QVariant() : QVariant(d.points.toDouble()));
            cd.setValue(QStringLiteral("KouFenType"), d.sizeClass);
            cd.post();
            defectIds.append(mcid);
        }
        tx->commit();
        result.status = SaveResult::Status::Saved;
        result.mjid = mjid;
        result.rollNo = rollNo;
        result.defectIds = defectIds;
        return result;
    } catch (const std::exception& e) {
        result.error = QString::fromUtf8(e.what());
        const auto* err = dynamic_cast<const db::DbError*>(&e);
        return fail(err && err->connectionFailed() ? SaveResult::Status::ConnectionFailed : SaveResult::Status::Failed);
    }
}

}  // namespace rolls
