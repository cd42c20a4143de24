#pragma once
// Rows and a host folder for report tests.
#include "platform/data/RowSet.h"
#include "platform/devices/HostFolder.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace report_test {

// Columns whose first value is a date are date columns; the others take their values as given.
inline db::RowSet rows(const QStringList& fields, const QList<QVariantList>& data)
{
    db::RowSet rs;
    for (int i = 0; i < fields.size(); ++i) {
        const QVariant first = data.isEmpty() ? QVariant() : data.first().value(i);
        const bool date = first.typeId() == QMetaType::QDateTime || first.typeId() == QMetaType::QDate;
        rs.addField(db::FieldDef{fields[i], date ? db::FieldType::DateTime : db::FieldType::Unknown, 0});
    }
    for (const QVariantList& r : data)
        rs.appendRow(r);
    return rs;
}

class HostFolderFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.isValid());
        devices::setHostFolder(host.path());
    }
    void TearDown() override { devices::setHostFolder({}); }
    QTemporaryDir host;
};

}  // namespace report_test
