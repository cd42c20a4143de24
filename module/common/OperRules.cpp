/*
 * Answers rights and ownership questions by comparing the session globals with fixed words or a
 * row's Filler at the moment of each call, and writes log rows and status changes through the
 * caller's connection. The owner conditions narrow what a list reads, while CheckOwner guards a
 * single row. ChangeStatus tests neither rights nor ownership.
 */
#include "module/common/OperRules.h"

#include "module/common/Session.h"
#include "platform/ui/Dialogs.h"

bool HasHighRights()
{
    return FormPara1.trimmed() == kHighRights;
}

bool HasManageRights()
{
    return FormPara2.trimmed() == kManageRights;
}

bool IsOwner(const QString& filler)
{
    return filler.trimmed() == DName.trimmed();
}

bool CheckOwner(const QString& filler)
{
    if (IsOwner(filler))
        return true;
    ui::showMessage(kNotOwnerText, ui::kTitleHint);
    return false;
}

QString OwnerCondition(db::Params& params, const QString& fillerColumn)
{
    if (HasHighRights())
        return {};
    params.append({QStringLiteral("Filler"), DName.trimmed()});
    // Begins with "and", so the caller's SQL must already have a where clause: "A.Filler" gives "
    // and A.Filler=:Filler".
    return QStringLiteral(" and %1=:Filler").arg(fillerColumn);
}

QString OwnerCondition(db::Query& query, const QString& fillerColumn)
{
    if (HasHighRights())
        return {};
    query.setParam(QStringLiteral("Filler"), DName.trimmed());
    return QStringLiteral(" and %1=:Filler").arg(fillerColumn);
}

void WriteSysLog(db::Connection& conn, const SysLogEntry& entry)
{
    conn.execute(QStringLiteral("insert into SY_SysLog(operor,opertime,Model,acction,opevent,result)"
                                " values(:operor,getdate(),:model,:action,:event,:result)"),
                 {{QStringLiteral("operor"), DName.trimmed()},
                  {QStringLiteral("model"), entry.model.trimmed()},
                  {QStringLiteral("action"), entry.action},
                  {QStringLiteral("event"), entry.event},
                  {QStringLiteral("result"), entry.result}});
}

void WriteSysLog(db::Connection& conn, const QString& model, const QString& action, const QString& event)
{
    WriteSysLog(conn, SysLogEntry{model, action, event});
}

StatusResult ChangeStatus(db::Connection& conn, const StatusChange& c)
{
    try {
        db::Transaction t(conn);
        // Testing the old status inside the update leaves no gap between check and write.
        const qint64 changed = conn.execute(
            QStringLiteral("update %1 set %2=:ToStatus where %3=:Key and isnull(%2,'0')=:FromStatus")
                .arg(c.table, c.statusColumn, c.keyColumn),
            {{QStringLiteral("ToStatus"), c.to},
             {QStringLiteral("Key"), c.key},
             {QStringLiteral("FromStatus"), c.from}});
        // More than one changed row means the key is not unique; that is undone and reported as
        // Stale too.
        if (changed != 1)
            return StatusResult::Stale;  // the transaction rolls back on leaving
        // A DbError from the log insert reaches the catch below, so the status change is undone
        // with it.
        if (!c.log.action.isEmpty())
            WriteSysLog(conn, c.log);
        t.commit();
    } catch (const db::DbError&) {
        return StatusResult::Failed;
    }
    return StatusResult::Changed;
}
