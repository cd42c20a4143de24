#pragma once
// Reading T-SQL text without a full parser: splitting a batch into statements and reading
// an "exec Name args" call.
#include "platform/data/Registry.h"

namespace db::sqltext {

// Statements of a batch, cut at ';' outside quotes, bracketed names and comments.
QStringList splitBatch(const QString& sql);

struct ExecCall {
    QString name;
    ProcArgs args;
};
// An "exec"/"execute" statement; arguments are quoted texts, numbers, NULL or :params.
// Returns false when the statement is not a call; throws DbError on a malformed one.
bool parseExec(const QString& statement, const Params& params, ExecCall* out);

// T-SQL forms SQLite's grammar cannot read, rewritten outside quotes and comments:
// isnull(a, b) -> ifnull(a, b) (isnull is a postfix operator there); left( and right(
// -> tsql_left( and tsql_right( (keywords of joins there); a statement's leading
// "select top N" -> "select ... limit N".
QString rewriteForSqlite(const QString& statement);

// The value bound to :name, looked up without case; throws when it was never set.
QVariant paramValue(const Params& params, QStringView name);

}  // namespace db::sqltext
