#pragma once
// SQL Server through ODBC (unixODBC + FreeTDS), and any other ODBC data source.
//
//   Provider=SQLOLEDB;Data Source=<host[,port]>;Initial Catalog=<db>;User ID=<name>;Password=<secret>
//     opens the FreeTDS driver ("FreeTDS" in odbcinst.ini) on that server, TDS 7.4, UTF-8.
//   Provider=ODBC;Driver=<name>;<any ODBC keywords>
//     hands the keywords to the named ODBC driver as they stand (values are braced).
//
// The module's SQL is T-SQL, so statements pass through to the server unchanged: batches,
// "exec" of the server's own procedures and its functions are the server's. Only :name
// parameters become '?' markers, bound per occurrence; texts are bound wide (UTF-16), so
// Chinese text survives any code page. Results are read as the other drivers read them:
// integers, floats, texts, blobs, and dates in the one stored text form.
#include "platform/data/Connection.h"

namespace db {

std::unique_ptr<Driver> makeOdbcDriver(Connection& owner, const ConnectionString& cs, bool sqlServer);

// The ODBC connection text for a connection string of either form above.
QString odbcConnectionText(const ConnectionString& cs, bool sqlServer);

}  // namespace db
