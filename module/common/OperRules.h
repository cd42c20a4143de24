#pragma once
// The rules every business screen shares: who may see and change a row, the operation log
// (SY_SysLog), and a status change that is logged in the same transaction.
//
//   Lists     sql += OwnerCondition(query, "A.Filler");      // "" for "高权限", else own rows
//   Changes   if (!CheckOwner(row.Filler)) return;            // another's row: message, false
//   Saves     WriteSysLog(conn, caption(), "外销合同删除", "合同号：" + conNo);  // inside the save's
//                                                             // transaction, so both or neither
//   Status    StatusChange c;  c.table = "JYOrderCon_Main"; c.keyColumn = "MainId"; c.key = id;
//             c.from = "0"; c.to = "1"; c.log = {caption(), "外销合同审核", "合同号：" + conNo};
//             switch (ChangeStatus(conn, c)) { Changed / Stale / Failed }
//
// Operator values reach SQL only as bound parameters; table and column names come from code.
#include "platform/data/Connection.h"
#include "platform/data/Query.h"

class QWidget;

// The rights word (FormPara1) that sees every operator's rows and may delete attachments
// and edit guarded dictionaries.
inline const QString kHighRights = QStringLiteral("高权限");
inline const QString kNotOwnerText = QStringLiteral("不能操作他人的数据!");

// FormPara1, trimmed, is "高权限".
bool HasHighRights();

// The rights word of the warehouse lists (FormPara2, trimmed) is "管理": their corrections
// (cancels, returns, reprints) are offered. The owner rule still holds for the rows changed.
inline const QString kManageRights = QStringLiteral("管理");
bool HasManageRights();

// The row's Filler is the operator (DName), blanks around either ignored.
bool IsOwner(const QString& filler);
// IsOwner, or "不能操作他人的数据!" under the title "提示" and false. Holds whatever the rights.
bool CheckOwner(const QString& filler);

// " and <fillerColumn>=:Filler" with :Filler bound to the operator, or empty with high rights.
QString OwnerCondition(db::Query& query, const QString& fillerColumn);
QString OwnerCondition(db::Params& params, const QString& fillerColumn);

// One SY_SysLog row by the operator at the server's time; result defaults to "成功".
// Runs on conn as it stands: inside the caller's transaction when there is one.
struct SysLogEntry {
    QString model;   // the screen's caption
    QString action;  // what was done ("外销合同审核")
    QString event;   // which row ("合同号：XV001")
    QString result = QStringLiteral("成功");
};
void WriteSysLog(db::Connection& conn, const SysLogEntry& entry);
void WriteSysLog(db::Connection& conn, const QString& model, const QString& action, const QString& event);

// Moves one row from one status to another and writes its log row, in one transaction.
// The status is read again inside the transaction: a row another station (or an earlier
// click) has moved meanwhile is left alone and nothing is logged.
struct StatusChange {
    QString table;
    QString keyColumn;
    QString key;
    QString statusColumn = QStringLiteral("status");
    QString from;  // the status the row must still have; NULL counts as "0"
    QString to;
    SysLogEntry log;  // no log row when log.action is empty
};
enum class StatusResult {
    Changed,  // committed with its log row
    Stale,    // the row is gone or no longer has `from`: nothing written
    Failed,   // the database refused: rolled back
};
StatusResult ChangeStatus(db::Connection& conn, const StatusChange& change);
