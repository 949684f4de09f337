#pragma once

#include <QtTest>

class QObject;

// A long test program is registered with CTest as several tests, each running one share of
// its test functions, so that its cases run side by side with each other instead of one
// after another (tests/CMakeLists.txt, SHARDS). ZZ_TEST_SHARD="k/n" selects every n-th test
// function, starting with the k-th in the order the class declares them; without it, or
// with functions named on the command line, the program runs as QTEST_MAIN's would.
namespace TestShard {

int exec(QObject *testObject, int argc, char **argv);

} // namespace TestShard

// QTEST_MAIN that honours ZZ_TEST_SHARD.
#define ZZ_TEST_MAIN(TestObject)                                                               \
    int main(int argc, char *argv[])                                                           \
    {                                                                                          \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                     \
        QTEST_MAIN_SETUP()                                                                     \
        TestObject tc;                                                                         \
        QTEST_SET_MAIN_SOURCE_PATH                                                             \
        return TestShard::exec(&tc, argc, argv);                                               \
    }
