#pragma once
// A fresh embedded database in a temporary folder, for one test.
#include "platform/data/Connection.h"

#include <QTemporaryDir>

namespace testing_support {

class TestDb {
public:
    TestDb();
    db::Connection& conn() { return conn_; }
    QString path() const { return path_; }
    QString connectionString() const { return connStr_; }
    QString folder() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QString path_;
    QString connStr_;
    db::Connection conn_;
};

}  // namespace testing_support
