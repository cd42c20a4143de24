#pragma once
// The server driver: PostgreSQL through libpq.
//
// Connection string: Provider=PostgreSQL;Host=<name>;Port=<n>;Database=<name>;User ID=<name>;
// Password=<secret>[;Connect Timeout=<s>]. "Server"/"Data Source" may stand for Host and
// "Initial Catalog" for Database. Values go to libpq one by one, never as one text.
//
// The module's SQL runs unchanged. What the server needs besides its own SQL comes from the
// database's dialect file (created with the schema): the collation "ci" (case and trailing
// blanks ignored), LIKE without case, getDate(), len, charindex, getPinYin, '+' joining
// texts. This driver adds, per statement:
//   :name            bound on the server as $n, one per occurrence, its type taken from where
//                    it stands (as a column's); a parameter tested with IS is text
//   isnull( ifnull(  coalesce(
//   [Name]           "name": the server keeps unquoted names in lower case
//   create table     the schema's types: text "collate CI" -> bpchar collate ci, nvarchar ->
//                    varchar, image -> bytea, bit -> tbit, integer primary key -> identity,
//                    the embedded database's time default -> getDate()
//   exec Name args   the procedures of the registry, run over this connection
// Result columns carry the spelling of the statement or of the schema, not the server's
// lower case. Transactions run one at a time per database (as the embedded file's do), so
// a save's re-checks see the latest committed state and no other save interleaves.
#include "platform/data/Connection.h"

namespace db {

std::unique_ptr<Driver> makePgDriver(Connection& owner, const ConnectionString& cs);

// How every transaction on the server begins: with the one lock of the database (any
// constant), taken in the same round trip; shared by Beside transactions (db::TxLock). The
// driver sends the two with the transaction's first statement (pipelined), so a save's first
// round trip also does its first work. A transaction alone first asks without waiting (the
// connection string's "Lock Patience", 50 ms by default, then it queues).
inline constexpr const char* kPgBegin = "begin isolation level read committed";
inline constexpr const char* kPgLock = "select pg_advisory_xact_lock(5391724026)";
inline constexpr const char* kPgLockShared = "select pg_advisory_xact_lock_shared(5391724026)";
// The one lock taken alone if no one holds it, else a division by zero (no row to count).
inline constexpr const char* kPgTryLock =
    "select 1/count(*) from (select 1 where pg_try_advisory_xact_lock(5391724026)) as free_lock";
// A key's lock (Connection::keyLocks): the two-number form, apart from the one lock's.
inline constexpr const char* kPgKeyLock = "select pg_advisory_xact_lock(5391724, hashtext(cast(:key as text)))";
inline constexpr const char* kPgBeginAndLock =
    "begin isolation level read committed; select pg_advisory_xact_lock(5391724026)";

// The schema types of a CREATE/ALTER TABLE statement written for the embedded database,
// as the server declares them (see above).
QString serverDdl(const QString& statement);

}  // namespace db
