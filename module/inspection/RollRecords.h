#pragma once
// Rolls (WFB_MJJY) and their defects (WFB_MJJY_CD): the words, keys, numbers and states
// every screen of the inspection and warehouse folders relies on, and the save of a roll
// at the inspection station. One place for these rules; screens call them, never copy them.
//
// A roll is keyed by its barcode MJID, which never changes. Its warehouse state MJStr2 runs
// "未入库" (created) -> "已入库" (put away) -> "已出库" (dispatched) and back by the undo of
// each step. It is numbered (MJXH) within its order line (SubId) and vat number (MJStr4):
// a new roll gets 1 + the highest number of the others, drawn inside its save.
#include "platform/data/Connection.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace rolls {

// Warehouse states (MJStr2).
inline const QString kNotStored = QStringLiteral("未入库");
inline const QString kStored = QStringLiteral("已入库");
inline const QString kDispatched = QStringLiteral("已出库");
// Grade words (MJType), the same in every screen, record and report.
inline const QString kGradeFirst = QStringLiteral("正品");
inline const QString kGradeSecond = QStringLiteral("次品");
inline const QString kGradeThird = QStringLiteral("多拼");
// The defect entry that records a width measurement and never costs points.
inline const QString kWidthCheck = QStringLiteral("测幅宽");

// Key drawing through Get_SY_MaxBH: prefix, table, width, flag.
struct KeySpec {
    QString prefix;
    QString table;
    int width;
    int flag;
};
// The roll barcode: the machine mark BarcodeMachineFlag (trimmed) as prefix.
KeySpec rollKey(const QString& machineFlag);
KeySpec defectKey();  // "MC", "WFB_MJJY_CD", 5, 1
KeySpec baleKey();    // "BI", "WFB_MJJY", 3, 1

// True when a roll may go from one state to the other (put-away, dispatch and their undo).
bool canMove(const QString& from, const QString& to);

// The six size classes of a defect in the order the station offers them; the first four
// hold the inch sign '"'.
const QStringList& sizeClasses();
// Points of a defect: 1, 2, 3 for the first three classes, 4 for the others, 0 without a
// class, and 0 whatever the class for "测幅宽".
int defectPoints(const QString& defectName, const QString& sizeClass);

// 1 + the highest MJXH of the rolls of the order line and vat number, or 1: the proposal
// shown after a scan, and, read again inside the save's transaction, the number a new roll
// gets whatever was typed. The save locks its line and vat first (the embedded file's write
// lock, on the server rollNumberLockKey), so two stations saving on one line and vat cannot
// draw one number.
int nextRollNumber(db::Connection& conn, const QString& subId, const QString& vatNo);
// The key (Connection::keyLocks) a new roll's save locks its line and vat by, so two stations
// beside each other never number two rolls alike.
QString rollNumberLockKey(const QString& subId, const QString& vatNo);

// A roll with a row in the finished-goods ledger (CK_BanCP_CR) cannot be voided.
bool hasStockMovements(db::Connection& conn, const QString& mjid);
// Refusals of the corrections of a roll after inspection.
inline const QString kHasMovementsText = QStringLiteral("已产生入库数据不能删除!");
inline const QString kBaledText = QStringLiteral("布匹已打包，不能作废!");
inline const QString kDispatchedText = QStringLiteral("布匹已出库，不能修改长度、重量、单位和等级!");
inline const QString kRollGoneText = QStringLiteral("布匹已作废或已删除，不能保存!");
// Why the roll may not be voided as it stands on conn (run it inside the void's
// transaction): a stock movement, or a bale; empty when it may.
QString voidRefusal(db::Connection& conn, const QString& mjid);
// Deletes the roll and its defects; inside the caller's transaction.
void deleteRoll(db::Connection& conn, const QString& mjid);

// Packing takes only rolls not yet stored and not yet in a bale.
bool canPack(const QString& state, const QString& baoId);
// 1 + the highest bale number (BaoNo as a whole number) of the order, or 1.
int nextBaleNumber(db::Connection& conn, const QString& mainId);

// ---------------------------------------------------------------- the station's save

struct RollEntry {
    QString mjid;  // empty: a new roll
    // The vat card: order head, order line and the scanned SPID. Written for a new roll
    // only; a re-save keeps the order the roll has now (it may have been transferred).
    QString mainId;
    QString subId;
    QString apId;
    QString shift;        // MJBanZu
    QString cabinet;      // MJstr3
    QString vatNo;        // MJStr4
    QString rollNo;       // MJXH as typed; a new roll is renumbered anyway
    QString unit;         // MJTypeOther, "M" or "Y"
    // Texts of the entry fields; empty or not a number is stored as 0.
    QString len, qty1, gift, tare, net, coef, width, gsm, gross;
    QString grade;        // "正品", "次品" or "多拼"
    QString machineFlag;  // BarcodeMachineFlag: JTType when not empty, prefix of MJID
    QString operatorName;
};

struct DefectEntry {
    QString mcid;  // empty: drawn by the save
    QString name;
    QString begin;
    QString end;
    QVariant qty;     // CDQty
    QVariant points;  // KouFenQty
    QString sizeClass;
};

struct SaveResult {
    enum class Status {
        Saved,
        RollKeyFailed,    // "生成流水号异常！"
        DefectKeyFailed,  // "取子流水号失败！"
        RollGone,         // the picked roll was deleted meanwhile
        Dispatched,       // the picked roll left the warehouse: its measures stay as dispatched
        Failed,           // a database error: "保存失败！"
        ConnectionFailed, // the database could not be reached: "数据库连接失败！"
    };
    Status status = Status::Failed;
    QString mjid;
    int rollNo = 0;         // MJXH as stored
    QStringList defectIds;  // MCID per defect, in order
    QString error;          // the database's text for Failed

    bool ok() const { return status == Status::Saved; }
    // What the station shows for a failure (empty when saved).
    QString message() const;
};

// Writes the roll and its defects in one transaction on conn and commits, or rolls back
// everything (no key drawn here survives a failure). GetNextNumber reports its own
// failure to draw a key. A re-save carries the new measures into the roll's stock rows in
// the same transaction, and is refused for a dispatched roll whose length, gross weight,
// unit or grade would change (its dispatch row keeps what left).
SaveResult saveRoll(db::Connection& conn, const RollEntry& roll, const QList<DefectEntry>& defects);

}  // namespace rolls
