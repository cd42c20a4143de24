#pragma once
// Reading T-SQL text without a full parser: splitting a batch into statements and reading
// an "exec Name args" call.
#include "platform/data/Connection.h"
#include "platform/data/Registry.h"

namespace db::sqltext {

// Statements of a batch, cut at ';' outside quotes, bracketed names, comments and $$ bodies.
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

// Runs a batch for a driver: "exec" statements go to the registered procedures over `owner`,
// every other statement to `statement`. The first result set is the batch's result.
BatchResult runBatch(Connection& owner, const QString& sql, const Params& params,
                     const std::function<void(const QString&, BatchResult&)>& statement);

// A statement prepared for a server that numbers its parameters ($1, $2, ...) and folds
// unquoted names to lower case.
struct ServerStatement {
    QString text;
    QStringList params;  // the :name of each $n, one per occurrence
    // Result column names as the statement spells them, keyed by their lower-case form.
    QHash<QString, QString> spellings;
};
// :name -> $n (a parameter tested with IS gets a text type, which the server cannot infer
// there); isnull( and ifnull( -> coalesce(; [name] and "name" -> "name" in lower case, as
// the server stores unquoted names.
ServerStatement rewriteForServer(const QString& statement);

// :name -> '?', the one change a T-SQL server needs; `params` as above.
ServerStatement markParameters(const QString& statement);

// Spellings of table and column names as the schema declares them, for drivers whose
// server reports names in lower case. Registered once, before connections open.
void registerSpellings(const QStringList& names);
QString spelling(const QString& lowerName);

// The value bound to :name, looked up without case; throws when it was never set.
QVariant paramValue(const Params& params, QStringView name);

}  // namespace db::sqltext
