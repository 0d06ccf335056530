// The desktop program's areas include only their own headers and those of the areas below them.
// Each area's library, linked with nothing left undefined, catches references to an area above at
// link time; this test also catches a header from above that is used inline only.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The areas from the bottom, as gui/CMakeLists.txt builds them, the shell last; the program's
// main at the root stands on all of them.
QStringList areas()
{
    return QStringLiteral(KIV_GUI_AREAS).split(QLatin1Char(','));
}

int layerOf(const QDir &gui, const QString &path)
{
    const QString first = gui.relativeFilePath(path).section(QLatin1Char('/'), 0, 0);
    const int index = areas().indexOf(first);
    return index < 0 ? areas().size() : index;
}

QString layerName(int layer)
{
    return layer < areas().size() ? areas().at(layer) : QStringLiteral("main");
}

// "file -> header (from -> to)" for each quoted include of a header of a higher area; an include
// is looked up beside the file first, then below gui/, as the compiler does.
QStringList upwardIncludes(const QDir &gui)
{
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*\"([^\"]+)\""),
                                            QRegularExpression::MultilineOption);
    QStringList found;
    QDirIterator it(gui.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {QStringLiteral("cannot read ") + path};
        const int from = layerOf(gui, path);
        const QString text = QString::fromUtf8(file.readAll());
        for (auto match = include.globalMatch(text); match.hasNext();) {
            const QString name = match.next().captured(1);
            QString header = QFileInfo(path).dir().filePath(name);
            if (!QFileInfo::exists(header))
                header = gui.filePath(name);
            if (!QFileInfo::exists(header))
                continue;
            const int to = layerOf(gui, QDir::cleanPath(header));
            if (to > from)
                found << QStringLiteral("%1 -> %2 (%3 -> %4)")
                             .arg(gui.relativeFilePath(path), name, layerName(from), layerName(to));
        }
    }
    return found;
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

class TstGuiLayers : public QObject
{
    Q_OBJECT

private slots:
    void everyAreaIncludesDownwardOnly()
    {
        const QDir gui(QDir(qEnvironmentVariable("KIV_SOURCE_DIR")).filePath(QStringLiteral("gui")));
        QVERIFY2(gui.exists(), qPrintable(gui.path()));
        for (const QString &area : areas())
            QVERIFY2(!QDir(gui.filePath(area)).entryList({QStringLiteral("*.cpp")}, QDir::Files).isEmpty(),
                     qPrintable(area + QStringLiteral(" has no sources")));
        const QStringList upward = upwardIncludes(gui);
        QVERIFY2(upward.isEmpty(), qPrintable(upward.join(QLatin1Char('\n'))));
    }

    void shellHasAFolderOfItsOwn()
    {
        const QDir gui(QDir(qEnvironmentVariable("KIV_SOURCE_DIR")).filePath(QStringLiteral("gui")));
        QCOMPARE(areas().constLast(), QStringLiteral("appshell"));
        QCOMPARE(gui.entryList({QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files),
                 QStringList{QStringLiteral("main.cpp")});
    }

    // Inside the shell the headers include one way: the window and the updater hand their work
    // to the bootstrap and the update dialog, which know them; only their sources know the
    // helpers back.
    void shellCallsRunOneWay_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("header");
        QTest::addRow("window") << QStringLiteral("tavrimelappmainwindow.h") << "tavrimelappbootstrap.h";
        QTest::addRow("updater") << QStringLiteral("tavrimelappupdater.h") << "tavrimelappupdatedialog.h";
    }

    void shellCallsRunOneWay()
    {
        QFETCH(QString, file);
        QFETCH(QString, header);
        QFile source(QDir(qEnvironmentVariable("KIV_SOURCE_DIR")).filePath(QStringLiteral("gui/appshell/") + file));
        QVERIFY2(source.open(QIODevice::ReadOnly), qPrintable(source.fileName()));
        QVERIFY2(!QString::fromUtf8(source.readAll()).contains(QLatin1Char('"') + header + QLatin1Char('"')),
                 qPrintable(file + QStringLiteral(" includes ") + header));
    }

    void upwardIncludeFound_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("include");
        QTest::addColumn<bool>("upward");
        QTest::newRow("kit to devices") << "kivappcommon/page.cpp" << "tavrimeldevice/light.h" << true;
        QTest::newRow("kit to devices, relative") << "kivappcommon/page.cpp" << "../tavrimeldevice/light.h" << true;
        QTest::newRow("kit to the shell") << "kivappcommon/page.cpp" << "window.h" << true;
        QTest::newRow("run manager to the shell") << "kivapprunmgr/runmgr.cpp" << "window.h" << true;
        QTest::newRow("kit's own platform folder") << "kivappcommon/page.cpp" << "platform/kitplatform.h" << false;
        QTest::newRow("devices to the kit") << "tavrimeldevice/light.cpp" << "kivappcommon/page.h" << false;
        QTest::newRow("shell to the run manager") << "window.cpp" << "kivapprunmgr/runmgr.h" << false;
        QTest::newRow("plug-ins to the shell folder") << "kiv3rdparty/card.cpp" << "appshell/shell.h" << true;
        QTest::newRow("shell folder to the run manager") << "appshell/shell.cpp" << "kivapprunmgr/runmgr.h" << false;
        QTest::newRow("shell folder, its own header") << "appshell/shell.cpp" << "shell.h" << false;
        QTest::newRow("main to the shell folder") << "main.cpp" << "appshell/shell.h" << false;
        QTest::newRow("a library's header") << "kivappcommon/page.cpp" << "kivqtlogger.h" << false;
    }

    void upwardIncludeFound()
    {
        QFETCH(QString, file);
        QFETCH(QString, include);
        QFETCH(bool, upward);
        QTemporaryDir dir;
        const QDir gui(dir.path());
        for (const char *header : {"tavrimeldevice/light.h", "kivappcommon/page.h", "kivappcommon/platform/kitplatform.h",
                                   "kivapprunmgr/runmgr.h", "window.h", "appshell/shell.h"})
            QVERIFY(writeFile(gui.filePath(QString::fromLatin1(header)), "#pragma once\n"));
        QVERIFY(writeFile(gui.filePath(file), "#include \"" + include.toUtf8() + "\"\n"));
        QCOMPARE(upwardIncludes(gui).size(), upward ? 1 : 0);
    }
};

QTEST_GUILESS_MAIN(TstGuiLayers)
#include "tst_guilayers.moc"
