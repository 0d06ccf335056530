#pragma once

// A test's main with a data folder of its own: the program's data path (the Overwolf database,
// the local cache files) is read once per process and would otherwise be the user's, shared with
// every other test that runs at the same time.

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#define KIV_TEST_MAIN_PRIVATE_DATA(TestObject)                                                                         \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        QTemporaryDir dataHome;                                                                                        \
        qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());                                                            \
        QApplication app(argc, argv);                                                                                  \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                       \
        TestObject test;                                                                                               \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
