// Linked against the shared libraries alone: every name that the common library and the daemon
// connection library promise to other programs resolves, so this program fails to link when one
// of them is hidden again.

#include "database/historydbservice.h"
#include "database/kivlocaldbservice.h"
#include "qtcommonlib.h"
#include "socket/tcpserver.h"
#include "tavrimeltopologyreader.h"
#include "utility/asyntimer.h"
#include "utility/csvconfigfile.h"
#include "utility/ftpclient.h"
#include "utility/iniconfigfile.h"
#include "utility/qtrestfultools.h"
#include "utility/qttaskwatcher.h"

#include <QHostAddress>
#include <QtTest>

#include <cstring>
#include <vector>

using namespace KivQtCommonLib;

// Never run: C++ gives no address of a constructor, so this makes the program link them.
void linkExportedConstructors()
{
    // The two copies are needed besides the plain constructions, because a copy constructor is a
    // separate symbol and could be hidden on its own. Each local object also uses the destructor
    // of its class when the function ends.
    IniConfigFile ini(QStringLiteral("a.ini"));
    IniConfigFile iniCopy(ini);
    CsvConfigFile csv(QStringLiteral("a.csv"), true);
    CsvConfigFile csvCopy(csv);
    // With parentheses instead of the outer braces, this would declare a function named ftp and
    // construct nothing, so the constructor would not be linked. The braces on history below are
    // there for the same reason.
    FtpClient ftp{FtpOption()};
    QtTaskWatcher watcher;
    TCPServer server(QHostAddress::LocalHost, 0, false);
    TCPServerSocket socket(-1);
    AsynTimer timer;
    HistoryDbService history{DataBaseSetting()};
    QtEventLoopEx loop(200);
}

namespace {

// The bytes of an address of any kind (function, member function, data), which the linker had
// to fill in.
struct Address
{
    // Deliberately not explicit: each entry of the names list converts itself through this
    // constructor, whatever its pointer type. The parameter is taken by value, so sizeof gives the
    // size of the pointer itself.
    template <typename T>
    Address(T address) : bytes(sizeof address)
    {
        // A pointer to a member function cannot be cast to void*, and on common platforms it is
        // wider than a plain pointer. Copying its raw bytes treats each kind alike.
        std::memcpy(bytes.data(), &address, sizeof address);
    }
    // One byte other than zero is enough to count as set. An address such as 0x1000 has several
    // zero bytes, so a test that wanted every byte set would refuse good addresses.
    bool isSet() const
    {
        for (const unsigned char byte : bytes) {
            if (byte != 0)
                return true;
        }
        return false;
    }
    // The length follows the pointer kind, so two entries of the same list may hold different
    // numbers of bytes.
    std::vector<unsigned char> bytes;
};

} // namespace

// The link step is the real check; the slots confirm at run time that the addresses were filled
// in. The class is declared in a .cpp file, so the moc output must be included at the end of it.
class TestLibraryExports : public QObject
{
    Q_OBJECT

private slots:
    void commonLibrary();
    void connectionLibrary();
};

void TestLibraryExports::commonLibrary()
{
    // An overloaded name has no single address, so each static_cast spells out the signature that
    // is meant; changing that signature in the library stops this list from compiling. A
    // staticMetaObject entry is data rather than a function, and is listed for the classes whose
    // signals and casts other programs use through it. The address of linkExportedConstructors is
    // taken but never called; it has external linkage, so its body is compiled and its references
    // must resolve.
    const std::vector<Address> names{
        // Free functions and path helpers.
        &getAppCrashRptPath,
        &parsePathSeparator,
        &isStringNullOrEmpty,
        &parseDoubletValue,
        &parseFloatValue,
        &parseBooleanValue,
        &parseCharArrayToString,
        &serilizeCharArrayToByteArray,
        &printHexadecimalByteArray,
        &getHostIpAddressList,
        &PathAcc::GetAppAbsDir,
        &PathAcc::GetCurrentAbsDir,
        &PathAcc::GetAppParentDir,
        &PathAcc::PathCombine,
        &PathAcc::CreateDirecotry,
        &PathAcc::RemoveDirectory,
        &PathAcc::CopyFile,
        &linkExportedConstructors,
        // Configuration files.
        static_cast<IniConfigFile &(IniConfigFile::*)(const IniConfigFile &)>(&IniConfigFile::operator=),
        &IniConfigFile::Load,
        &IniConfigFile::Save,
        &IniConfigFile::LoadFromContent,
        &IniConfigFile::SaveToContent,
        static_cast<bool (IniConfigFile::*)(const QString &, const QString &, QString &) const>(&IniConfigFile::GetValue),
        static_cast<bool (IniConfigFile::*)(const QString &, QString &) const>(&IniConfigFile::GetValue),
        static_cast<void (IniConfigFile::*)(const QString &, const QString &, const QString &)>(&IniConfigFile::SetItem),
        static_cast<void (IniConfigFile::*)(const QString &, const QString &)>(&IniConfigFile::SetItem),
        static_cast<void (IniConfigFile::*)(const QString &, const QString &)>(&IniConfigFile::RemoveItem),
        static_cast<void (IniConfigFile::*)(const QString &)>(&IniConfigFile::RemoveItem),
        &IniConfigFile::GetLastError,
        static_cast<CsvConfigFile &(CsvConfigFile::*)(const CsvConfigFile &)>(&CsvConfigFile::operator=),
        &CsvConfigFile::Load,
        &CsvConfigFile::Save,
        &CsvConfigFile::LoadFromContent,
        &CsvConfigFile::SaveToContent,
        &CsvConfigFile::HasTitle,
        &CsvConfigFile::GetTitles,
        &CsvConfigFile::Size,
        &CsvConfigFile::GetLastError,
        &CsvConfigFile::GetRow,
        static_cast<QString (CsvConfigFile::*)(int, int) const>(&CsvConfigFile::GetValue),
        static_cast<QString (CsvConfigFile::*)(int, const QString &) const>(&CsvConfigFile::GetValue),
        static_cast<bool (CsvConfigFile::*)(int, int, const QString &)>(&CsvConfigFile::SetValue),
        static_cast<bool (CsvConfigFile::*)(int, const QString &, const QString &)>(&CsvConfigFile::SetValue),
        &CsvConfigFile::AddRow,
        &CsvConfigFile::InsertRow,
        &CsvConfigFile::RemoveRow,
        // Task watcher and timer.
        &QtTaskWatcher::staticMetaObject,
        &QtTaskWatcher::getTaskWatchTime,
        &QtTaskWatcher::isTaskFinished,
        &QtTaskWatcher::isTaskTimeout,
        &QtTaskWatcher::startWatch,
        &QtTaskWatcher::finishTask,
        &QtTaskWatcher::taskFinished,
        &AsynTimer::staticMetaObject,
        static_cast<void (AsynTimer::*)(int)>(&AsynTimer::start),
        static_cast<void (AsynTimer::*)()>(&AsynTimer::start),
        &AsynTimer::stop,
        &AsynTimer::timeout,
        &AsynTimer::timestop,
        // TCP server.
        &TCPServerSocket::staticMetaObject,
        &TCPServerSocket::clientAddress,
        &TCPServerSocket::clientPort,
        &TCPServerSocket::uid,
        &TCPServerSocket::comments,
        &TCPServerSocket::setComments,
        &TCPServerSocket::writeSocketData,
        &TCPServerSocket::clientDataRecived,
        &TCPServer::staticMetaObject,
        &TCPServer::startRun,
        &TCPServer::stopRun,
        &TCPServer::isListenStateTimeout,
        &TCPServer::sockettimeout_limit_min,
        &TCPServer::setSockettimeout_limit_min,
        static_cast<void (TCPServer::*)(const QList<QByteArray> &, const QList<QUuid> &)>(&TCPServer::sendData),
        static_cast<void (TCPServer::*)(const QList<QByteArray> &)>(&TCPServer::sendData),
        static_cast<void (TCPServer::*)(const QList<QByteArray> &, const QUuid &)>(&TCPServer::sendData),
        static_cast<void (TCPServer::*)(const QByteArray &)>(&TCPServer::sendData),
        static_cast<void (TCPServer::*)(const QByteArray &, const QList<QUuid> &)>(&TCPServer::sendData),
        static_cast<void (TCPServer::*)(const QByteArray &, const QUuid &)>(&TCPServer::sendData),
        static_cast<void (TCPServer::*)()>(&TCPServer::writeData),
        static_cast<void (TCPServer::*)(const QList<QUuid> &)>(&TCPServer::writeData),
        static_cast<void (TCPServer::*)(const QUuid &)>(&TCPServer::writeData),
        &TCPServer::checkListen,
        &TCPServer::clientDataRecived,
        // FTP.
        &FtpClient::ConnectTest,
        &FtpClient::ListObjects,
        &FtpClient::GetFileSize,
        &FtpClient::GetDirectorySize,
        &FtpClient::IsExist,
        &FtpClient::Remove,
        &FtpClient::UploadFile,
        &FtpClient::UploadDirectory,
        &FtpClient::DownloadFile,
        &FtpClient::DownloadDirectory,
        &FtpClient::GetErrorMessage,
        // One-shot REST requests and the event loop with a time-out.
        static_cast<bool (*)(const QString &, QString &, QString &, QString)>(&tryGetRestFulInfo),
        static_cast<bool (*)(const QString &, const QList<RestFulArgData> &, QString &, QString &, QString)>(
            &tryGetRestFulInfo),
        &QtEventLoopEx::staticMetaObject,
        &QtEventLoopEx::exec,
        // Databases.
        &HistoryDbService::staticMetaObject,
        &HistoryDbService::dbType,
        &HistoryDbService::checkDbConnect,
        &InitKivlocalDbService,
        &getKivlocalDbService,
        &DisposeKivlocalDbService,
    };
    // Guards against an entry being lost from the list unnoticed. The count covers each overload
    // and each meta object separately, for example six for sendData and three for writeData, so it
    // must change together with the list.
    QCOMPARE(int(names.size()), 106);
    for (const Address &name : names)
        QVERIFY(name.isSet());
}

// Covers the connection library with one function, checked in two ways: its address resolves, and
// a call across the library boundary returns the right text.
void TestLibraryExports::connectionLibrary()
{
    // The cast selects the overload that takes a QString and a light type, the same one that the
    // call below uses.
    const Address parse = static_cast<QString (*)(const QString &, Tavrimel::ETAVRIMEL_LIGHTTYPE)>(
        &Tavrimel::ParseLightTypeJsonKey);
    QVERIFY(parse.isSet());
    // For the background light the key gains a prefix, so "power" becomes "bg_power".
    QCOMPARE(Tavrimel::ParseLightTypeJsonKey(QStringLiteral("power"), Tavrimel::ETAVRIMEL_LIGHTTYPE_BG),
             QStringLiteral("bg_power"));
}

// The guiless form creates only a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TestLibraryExports)

#include "tst_libraryexports.moc"
