// Test entry: a Qt application object exists for every test, with no display needed.
#include <QApplication>
#include <gtest/gtest.h>

#include "database/Database.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    database::install();
    return RUN_ALL_TESTS();
}
