// The main of every test executable: a fixed environment before Qt starts,
// a fresh data folder, and a watchdog that fails a hanging test.

#include "tests/support/testenvironment.h"

#include <gtest/gtest.h>

#ifdef PLOVIK_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char **argv)
{
    testenv::prepareProcessEnvironment();
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    testenv::installListeners();
    return RUN_ALL_TESTS();
}
