#pragma once
// The embedded driver: SQLite through its C API, with what the module's T-SQL needs and
// SQLite lacks supplied here.
//
// Connection string: Provider=SQLite;Data Source=<file or :memory:>[;Mode=ReadWriteCreate]
// Without Mode=ReadWriteCreate a missing file is a connection error: the module creates no
// database, and an empty one would only fail later, screen by screen.
//
// T-SQL supplied on this driver (each tested):
//   getDate()              local clock, "yyyy-MM-dd HH:mm:ss.zzz"
//   isnull(a, b)           a unless it is NULL (read as SQLite's ifnull)
//   len(s)                 characters without trailing blanks
//   left(s, n), right(s, n), charindex(find, s [, start])
//   exec Name args         a procedure of the registry; args: 'text', numbers, NULL, :param, @name=value
//   batches                statements separated by ';', run in order; the first result is returned
//   collation CI           declared on text columns: ASCII case and trailing blanks ignored,
//                          as SQL Server's default collation compares
// Transactions begin IMMEDIATE, so two connections on one file queue instead of failing.
#include "platform/data/Connection.h"

namespace db {

std::unique_ptr<Driver> makeSqliteDriver(Connection& owner, const ConnectionString& cs);

}  // namespace db
