#pragma once
// What the embedded database supplies besides tables: stored procedures called with
// "exec Name args", and scalar functions usable inside SQL text. Procedures are written
// against Connection and Query, so they do not depend on a particular driver.
#include "platform/data/RowSet.h"

#include <deque>
#include <functional>
#include <optional>

namespace db {

class Connection;

struct ProcArgs {
    QVariantList positional;
    Params named;  // "@name = value" arguments, names without '@'
    // Positional argument i, or the named one; a null QVariant when neither was given.
    QVariant value(int i, const QString& name = {}) const;
    QString text(int i, const QString& name = {}) const { return value(i, name).toString(); }
};

using Procedure = std::function<std::optional<RowSet>(Connection&, const ProcArgs&)>;
void registerProcedure(const QString& name, Procedure proc);
const Procedure* findProcedure(QStringView name);

// Scalar functions for drivers that run SQL locally. nargs -1 = any number.
using ScalarFunction = std::function<QVariant(const QVariantList&)>;
struct ScalarFunctionDef {
    QString name;
    int nargs;
    ScalarFunction fn;
    QString select;  // a function that reads the database: its one SELECT (?1 .. ?n the arguments)
};
void registerScalarFunction(const QString& name, int nargs, ScalarFunction fn);
// A scalar function whose value is the first column of the first row of a SELECT run on the
// calling connection, with the arguments bound as ?1 .. ?n; NULL when it finds no row. A
// server database defines the same function itself (database/server).
void registerQueryFunction(const QString& name, int nargs, const QString& select);
// A deque: drivers keep pointers to its entries, which appending never moves.
const std::deque<ScalarFunctionDef>& scalarFunctions();

}  // namespace db
