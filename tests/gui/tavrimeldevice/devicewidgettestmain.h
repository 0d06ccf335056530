#pragma once

// main() of the device pages' tests that need the daemon host: a QApplication (widgets) in a
// temporary folder of the run's own, which keys Qt's System V blocks apart from other runs'.

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

namespace KivTest {

// A file of this test folder, found through the source folder the test runner names.
inline QString deviceTestFile(const QString &name)
{
    return qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/tests/gui/tavrimeldevice/") + name;
}

template<class TestObject>
int execWidgetsInPrivateTempFolder(int argc, char **argv)
{
    QTemporaryDir tempDir;
    if (!tempDir.isValid() || !qputenv("TMPDIR", tempDir.path().toLocal8Bit()))
        return 1;
    QApplication app(argc, argv);
    TestObject test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace KivTest
