// P_Chk_Tishi DName, DCode -> ModuleName, DName, ModuleId, ModuleSubId: the pending tasks of
// the to-do list, one row per task, in the order of the rules below.
//
// A task is a launch definition of SY_ModuleSub (its ModuleName is the task text) whose
// pending condition holds in this database. The one condition this database knows is the
// inspection batches not yet acknowledged (05/04: JYOrder_Sub_AnPai rows with
// Aordflag10 = 0). Opening that task acknowledges the batches for everyone, so it is listed
// to every operator. Definitions without a rule here belong to other modules of the host,
// which report their own tasks; a task without a launch definition is not listed, since
// the list could not open it.
//
// DName of a row is the operator the list is shown to: the DName given, or the operator's
// name in SY_User when only DCode was given, or DCode itself.
#include "platform/data/Query.h"
#include "platform/data/Registry.h"

namespace database::procedures {

namespace {

struct TaskRule {
    const char* moduleId;
    const char* moduleSubId;
    const char* pendingSql;  // one row with one column: non-zero when the task is pending
};

constexpr TaskRule kRules[] = {
    {"05", "04",
     "select case when exists (select 1 from JYOrder_Sub_AnPai where Aordflag10 = 0) then 1 else 0 end"},
};

QString handlerName(db::Connection& conn, const QString& dname, const QString& dcode)
{
    if (!dname.isEmpty() || dcode.isEmpty())
        return dname;
    const db::RowSet user = conn.select(QStringLiteral("select UserName from SY_User where UserId = :code"),
                                        {{QStringLiteral("code"), dcode}});
    const QString name = user.rowCount() > 0 ? user.text(0, 0).trimmed() : QString();
    return name.isEmpty() ? dcode : name;
}

std::optional<db::RowSet> checkTasks(db::Connection& conn, const db::ProcArgs& args)
{
    db::RowSet out;
    out.addField({QStringLiteral("ModuleName"), db::FieldType::Text, 100});
    out.addField({QStringLiteral("DName"), db::FieldType::Text, 50});
    out.addField({QStringLiteral("ModuleId"), db::FieldType::Text, 20});
    out.addField({QStringLiteral("ModuleSubId"), db::FieldType::Text, 20});
    const QString dname = handlerName(conn, args.text(0, QStringLiteral("DName")).trimmed(),
                                      args.text(1, QStringLiteral("DCode")).trimmed());
    for (const TaskRule& rule : kRules) {
        const QString moduleId = QString::fromLatin1(rule.moduleId);
        const QString moduleSubId = QString::fromLatin1(rule.moduleSubId);
        const db::RowSet definition = conn.select(
            QStringLiteral("select ModuleName from SY_ModuleSub where ModuleId = :m and ModuleSubId = :s"),
            {{QStringLiteral("m"), moduleId}, {QStringLiteral("s"), moduleSubId}});
        if (definition.rowCount() == 0)
            continue;
        const db::RowSet pending = conn.select(QString::fromLatin1(rule.pendingSql));
        if (pending.rowCount() == 0 || pending.toInt(0, 0) == 0)
            continue;
        out.appendRow({definition.text(0, 0).trimmed(), dname, moduleId, moduleSubId});
    }
    return out;
}

}  // namespace

void registerToDo()
{
    db::registerProcedure(QStringLiteral("P_Chk_Tishi"), checkTasks);
}

}  // namespace database::procedures
