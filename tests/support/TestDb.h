#pragma once
// A fresh database for one test: an embedded file in a temporary folder, or a new database
// on the test server (TEXTILE_TEST_PG, set by test.sh, which starts a throwaway server).
#include "platform/data/Connection.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <optional>

namespace testing_support {

enum class Backend { SQLite, PostgreSQL };
inline void PrintTo(Backend b, std::ostream* os) { *os << (b == Backend::SQLite ? "SQLite" : "PostgreSQL"); }

// The test server's connection string; empty when none is configured (tests run by hand).
QString serverConnectionString();
// Test name suffixes for suites run on both drivers.
std::string backendName(const ::testing::TestParamInfo<Backend>& info);
// Both drivers, for INSTANTIATE_TEST_SUITE_P.
inline auto allBackends() { return ::testing::Values(Backend::SQLite, Backend::PostgreSQL); }

// Skips the test on the server when no server is configured. When one is configured and
// cannot be reached, the test fails: opening the database throws.
#define TEXTILE_REQUIRE_BACKEND(backend)                                                        \
    do {                                                                                        \
        if ((backend) == ::testing_support::Backend::PostgreSQL                                 \
            && ::testing_support::serverConnectionString().isEmpty())                           \
            GTEST_SKIP() << "TEXTILE_TEST_PG is not set: no PostgreSQL server for this test";   \
    } while (0)

class TestDb {
public:
    // The schema only, or the schema with the demo data.
    explicit TestDb(Backend backend = Backend::SQLite, bool demo = false);
    ~TestDb();
    db::Connection& conn() { return conn_; }
    Backend backend() const { return backend_; }
    QString path() const { return path_; }
    QString connectionString() const { return connStr_; }
    QString folder() const { return dir_.path(); }

private:
    Backend backend_;
    QTemporaryDir dir_;
    QString path_;
    QString connStr_;
    QString serverDb_;
    db::Connection conn_;
};

// A suite run on both drivers: each test gets a fresh database of its driver, db().
class DriverSuite : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        TEXTILE_REQUIRE_BACKEND(GetParam());
        db_.emplace(GetParam());
    }
    TestDb& db() { return *db_; }
    db::Connection& conn() { return db_->conn(); }

private:
    std::optional<TestDb> db_;
};

}  // namespace testing_support
