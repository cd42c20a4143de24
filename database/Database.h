#pragma once
// The embedded database: its schema, its procedures and functions, and the demo data.
#include "platform/data/Connection.h"

namespace database {

// Registers the procedures and functions of the embedded database. Idempotent; call once
// before opening connections that use them.
void install();

// True when the connection is to a database server rather than the embedded file.
bool isServer(db::Connection& conn);
// For one read on a server: while it lives, the session's settings named take the values
// given, then each goes back to what it was (a transaction that fails takes them back with
// its rollback). Nothing on the embedded file; one round trip each way.
class ServerSettings {
public:
    ServerSettings(db::Connection& conn, const QList<QPair<QString, QString>>& settings);
    ~ServerSettings();
    ServerSettings(const ServerSettings&) = delete;
    ServerSettings& operator=(const ServerSettings&) = delete;

private:
    void apply(const QStringList& values);
    db::Connection& conn_;
    QStringList names_, was_;
};

// True when a target names a connection string rather than a file.
bool isConnectionString(const QString& target);
// Sets a server's auto-numbered keys past the highest key stored.
void advanceServerCounters(db::Connection& conn);

// Names of the schema files, in the order they run.
QStringList schemaFiles();
// Runs every schema file on an empty database.
void createSchema(db::Connection& conn);
// Creates a database file with the schema (an existing file is replaced) and returns its
// connection string. Given a connection string instead, creates the schema in that server
// database, which must hold no tables yet.
QString createDatabase(const QString& path);
QString connectionStringFor(const QString& path);

// Creates a database file (or fills an empty server database, as createDatabase) with the
// schema and the demo data the host program opens by default, and returns its connection
// string. Demo dates lie
// around today, so the lists' default date ranges show them.
QString createDemoDatabase(const QString& path);

}  // namespace database
