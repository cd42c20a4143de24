#pragma once
// The embedded driver: SQLite through its C API, with what the module's T-SQL needs and
// SQLite lacks supplied here.
//
// Connection string: Provider=SQLite;Data Source=<file or :memory:>[;Mode=ReadWriteCreate]
// Without Mode=ReadWriteCreate a missing file is a connection error: the module creates no
// database, and an empty one would only fail later, screen by screen. The driver stamps the
// files it creates and refuses, before writing anything, an existing file without its stamp
// (an empty file, another program's database) and a file it may read but not write.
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

#include <string_view>

namespace db {

std::unique_ptr<Driver> makeSqliteDriver(Connection& owner, const ConnectionString& cs);

// Whether the file carries the stamp of the files this driver creates (read from its header,
// nothing written).
bool isOwnDatabaseFile(const QString& path);

// Two texts as the collation CI compares them (UTF-8 bytes): below, equal or above zero.
int compareCi(std::string_view a, std::string_view b);

}  // namespace db
