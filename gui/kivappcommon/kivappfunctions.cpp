/*
 * Holds the state and helpers that the whole GUI shares: the font, the language, text measuring
 * and wrapping, autostart, quitting, the main window and its placement on the screens. The state
 * lives in file-level variables, and initAppFont has to run before text is measured, since the
 * measuring helpers build their font from the family it picks. The language decides the order of
 * the fallback fonts and the text direction. Restart and update both end in quitApp, which marks
 * the application as quitting until its event loop has returned.
 */
#include "kivappfunctions.h"

#include "kivapprunmgrwindowstate.h"
#include "platform/kivappplatform.h"

#include "database/damagedfilekeeper.h"
#include "kivqtlogger.h"
#include "qtcommonlib.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace TavrimelApp {

namespace {

// The bundled font (an open font shipped with the program; it has Latin, Cyrillic and Arabic) and the
// CJK font that covers Chinese (and Japanese where no Japanese font is found). Japanese and Korean
// come from system fonts found through fontconfig.
const QString AppFontFileName = QStringLiteral("DejaVuSans.ttf");
const QString AppFallbackFontFileName = QStringLiteral("DroidSansFallbackFull.ttf");
const QString JapaneseFallbackFamily = QStringLiteral("IPAexGothic");
const QString KoreanFallbackFamily = QStringLiteral("NanumGothic");
const QString DefaultFontFamily = QStringLiteral("Verdana");
// The bundled CJK font takes 4 MB; a larger file is none of ours.
constexpr qint64 MaxFontFileBytes = 32 * 1024 * 1024;
constexpr int DefaultLangId = 1033;
constexpr int ChineseSimplified = 2052;
constexpr int ChineseTraditional = 1028;
constexpr int Arabic = 1025;
constexpr int Japanese = 1041;

struct AppLang
{
    int id;
    const char *code;
    const char *name;
};

// getAppLangIdList returns the ids in this order. The codes are read as Latin-1 and must stay
// ASCII, while the names are read as UTF-8.
const AppLang AppLangs[] = {
    {1033, "en", "English"},
    {2052, "zh_CN", "简体中文"},
    {1028, "zh_TW", "繁體中文"},
    {1034, "es", "Español"},
    {1036, "fr", "Français"},
    {1049, "ru", "русский язык"},
    {1041, "ja", "日本語"},
    {1042, "ko", "한국어"},
    {1025, "ar", "بالعربية"},
};

QString s_fontFamily;
// The CJK fonts behind the application font, the Chinese one first.
QStringList s_fallbackFamilies;
int s_langId = DefaultLangId;
// Turns null by itself when the window is destroyed, so getMainWindow does not hand out a dangling
// pointer.
QPointer<QWidget> s_mainWindow;
QString s_updateAppPath;
// The application object whose event loop was asked to end and has not returned yet.
QPointer<QCoreApplication> s_quittingApp;
bool s_showLightTypeTips = true;
QList<QRect> s_screens;
IKivAppRunMgrWindowState *s_runMgrWindowState = nullptr;

const AppLang *findLang(int langId)
{
    for (const AppLang &lang : AppLangs) {
        if (lang.id == langId)
            return &lang;
    }
    return nullptr;
}

// Tried in this order for a character the application font lacks, before any other font. Han
// characters take the shapes of the user's language, and the Chinese font draws kana nearly as
// large as kanji, so that a Japanese line looked like two sizes: Japanese goes to a Japanese font
// first.
void applyFontFallbacks()
{
    // The list is empty until initAppFont has read the bundled font. As both initAppFont and
    // initAppLang call this function, they can run in either order.
    if (s_fallbackFamilies.isEmpty())
        return;
    QStringList order = s_fallbackFamilies;
    // Chinese, Japanese, Korean becomes Japanese, Chinese, Korean. initAppFont puts the Japanese
    // family into every list it makes, so indexOf finds it.
    if (s_langId == Japanese)
        order.move(order.indexOf(JapaneseFallbackFamily), 0);
    // insertSubstitutions adds to the names already there, so without the removal a change of
    // language would leave the old order in force.
    QFont::removeSubstitutions(s_fontFamily);
    QFont::insertSubstitutions(s_fontFamily, order);
}

// The families of the bundled font file at `path`; false when there is no such file or it cannot
// be read (logged). Read here, not by Qt, so that an entry that is no file is never opened.
bool addFontFile(const QString &path, QStringList &families)
{
    QByteArray data;
    QString error;
    const KivQtCommonLib::DamagedFileKeeper::Found found =
        KivQtCommonLib::DamagedFileKeeper::readWhole(path, MaxFontFileBytes, data, error);
    if (found == KivQtCommonLib::DamagedFileKeeper::Found::Unreadable)
        KIV_LOG_WARN(QStringLiteral("font [%1] not read: %2").arg(path, error));
    if (found != KivQtCommonLib::DamagedFileKeeper::Found::Opened)
        return false;
    // Data that Qt cannot load as a font gives an empty list but still true, so callers must check
    // the families themselves.
    families = QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFontFromData(data));
    return true;
}

QFont measuringFont(double pixelSize, bool bold, bool italic)
{
    return getAppFont(pixelSize, bold ? QFont::Bold : QFont::Normal, italic ? QFont::StyleItalic : QFont::StyleNormal);
}

} // namespace

void initAppFont()
{
    const QString fonts = KivQtCommonLib::pathCombine(KivQtCommonLib::getAppResourcesPath(), QStringLiteral("Fonts"));
    const QString path = KivQtCommonLib::pathCombine(fonts, AppFontFileName);
    QStringList families;
    if (addFontFile(path, families)) {
        // A file that was read but holds no usable family leads to the default family with the
        // fallbacks set; a file that was not read leads to the default family without them.
        s_fontFamily = families.isEmpty() ? DefaultFontFamily : families.first();
        QStringList fallbacks;
        addFontFile(KivQtCommonLib::pathCombine(fonts, AppFallbackFontFileName), fallbacks);
        // Without the bundled CJK file the list simply starts with the Japanese system family.
        s_fallbackFamilies = fallbacks << JapaneseFallbackFamily << KoreanFallbackFamily;
        applyFontFallbacks();
        QApplication::setFont(QFont(s_fontFamily));
    } else {
        s_fontFamily = DefaultFontFamily;
    }
    KIV_LOG_WARN(QStringLiteral("initAppFont: [%1]").arg(s_fontFamily));
}

QString getAppFontFamily()
{
    return s_fontFamily;
}

// The quotes keep a family name with spaces in one piece inside a style sheet's font rule, and the
// outer spaces part it from the words around it.
QString getAppFontFamilyQuoted()
{
    return QStringLiteral(" \"%1\" ").arg(s_fontFamily);
}

QFont getAppFont(double pixelSize, int weight, QFont::Style style)
{
    QFont font(s_fontFamily);
    // Pixel sizes are whole numbers above zero, so the fraction is dropped and the result held at
    // 1 or more: 13.75 gives 13 and 0.4 gives 1.
    font.setPixelSize(qMax(1, static_cast<int>(pixelSize)));
    font.setWeight(weight);
    font.setStyle(style);
    return font;
}

QString getElidedText(const QString &text, double pixelSize, double width, bool bold, bool italic)
{
    return QFontMetricsF(measuringFont(pixelSize, bold, italic)).elidedText(text, Qt::ElideRight, width);
}

double getTextHeight(double pixelSize, bool bold, bool italic)
{
    return QFontMetricsF(measuringFont(pixelSize, bold, italic)).height();
}

double getTextWidth(const QString &text, double pixelSize, bool bold, bool italic)
{
    return QFontMetricsF(measuringFont(pixelSize, bold, italic)).horizontalAdvance(text);
}

// Shrinks in steps of 0.25, though the font itself uses whole pixels: if 14 is too wide and 13
// fits, the result is 13.75, which draws as 13. Text that is too wide even at the smallest size
// gets that size back, so a caller cannot rely on the fit.
double getFitFontPixelSize(const QString &text, double pixelSize, double maxWidth, bool bold, bool italic)
{
    double size = pixelSize;
    // The font stops getting smaller at 1 px; so does the search.
    while (getTextWidth(text, size, bold, italic) > maxWidth && size - 0.25 >= 1.0)
        size -= 0.25;
    return size;
}

void wrapText(QSizeF &size, const QString &text, double pixelSize, double maxWidth, bool bold, bool italic,
              QString &wrapped)
{
    // Breaks between characters, not words: with room for three letters of equal width, abcdefg
    // becomes abc, def and g.
    const QFontMetricsF metrics(measuringFont(pixelSize, bold, italic));
    QString line;
    int lineCount = 1;
    double width = 0;
    wrapped.clear();
    for (const QChar c : text) {
        if (metrics.horizontalAdvance(line + c) > maxWidth) {
            width = qMax(width, metrics.horizontalAdvance(line));
            wrapped += line + QLatin1Char('\n');
            line.clear();
            ++lineCount;
        }
        line += c;
        // Trimming a one-character line removes a blank at its start. The line is then empty
        // again, so the blanks that follow are dropped too.
        if (line.size() == 1)
            line = line.trimmed();
    }
    wrapped += line;
    // The last line has no break after it and is measured here. Empty text still counts as one
    // line, with width 0 and the height of the font.
    size = QSizeF(qMax(width, metrics.horizontalAdvance(line)), metrics.height() * lineCount);
}

QSizeF wrapText(const QString &text, double pixelSize, double maxWidth, bool bold, bool italic, QString &wrapped)
{
    QSizeF size;
    wrapText(size, text, pixelSize, maxWidth, bold, italic, wrapped);
    return size;
}

QString getWrappedText(const QString &text, double pixelSize, double maxWidth, bool bold, bool italic)
{
    QString wrapped;
    QSizeF size;
    wrapText(size, text, pixelSize, maxWidth, bold, italic, wrapped);
    return wrapped;
}

QStringList getWrappedTextLines(const QString &text, double pixelSize, double maxWidth, bool bold, bool italic)
{
    return getWrappedText(text, pixelSize, maxWidth, bold, italic).split(QLatin1Char('\n'));
}

void loadAppLang()
{
    // A 0 from the parse matches no entry of AppLangs, so initAppLang turns it into the default
    // 1033.
    initAppLang(static_cast<int>(KivQtCommonLib::parseNonNegativeIntValue(appLangStore()->readLang(), 0)));
}

void initAppLang(int langId)
{
    s_langId = findLang(langId) ? langId : DefaultLangId;
    applyFontFallbacks();
    KIV_LOG_WARN(QStringLiteral("initAppLang[value:%1][%2]").arg(langId).arg(getAppLangName(s_langId)));
}

// Only stores the choice; s_langId keeps its value until the language is loaded again. The id is
// not checked here, because initAppLang replaces an unknown one on loading.
void setAppLang(int langId)
{
    if (!appLangStore()->writeLang(QString::number(langId)))
        KIV_LOG_ERROR(QStringLiteral("setAppLang failed : the settings file cannot be written"));
    KIV_LOG_WARN(QStringLiteral("setAppLang[value:%1][%2]").arg(langId).arg(getAppLangName(langId)));
}

int getAppLang()
{
    return s_langId;
}

QList<int> getAppLangIdList()
{
    QList<int> ids;
    for (const AppLang &lang : AppLangs)
        ids << lang.id;
    return ids;
}

// An unknown id gives the code en, whereas getAppLangName gives an empty string for it.
QString getAppLangCode(int langId)
{
    const AppLang *lang = findLang(langId);
    return QString::fromLatin1(lang ? lang->code : "en");
}

QString getAppLangName(int langId)
{
    const AppLang *lang = findLang(langId);
    return lang ? QString::fromUtf8(lang->name) : QString();
}

bool isAppLangArabic()
{
    return s_langId == Arabic;
}

QString getAppDirectedText(const QString &text)
{
    // A plain label lays out its text left to right whatever its widget's direction; a
    // right-to-left isolate gives an Arabic sentence its own direction inside it.
    return isAppLangArabic() ? QChar(0x2067) + text + QChar(0x2069) : text;
}

QString getLeftToRightText(const QString &text)
{
    // U+2066 opens a left-to-right isolate and U+2069 closes it, so the parts of a path keep their
    // order inside right-to-left text.
    return QChar(0x2066) + text + QChar(0x2069);
}

QString getAppHtmlDir()
{
    return isAppLangArabic() ? QStringLiteral("rtl") : QStringLiteral("ltr");
}

Qt::LayoutDirection getAppLayoutDirection()
{
    return isAppLangArabic() ? Qt::RightToLeft : Qt::LeftToRight;
}

int getNameMaxLength()
{
    // Only the two Chinese languages get the limit of 10; Japanese and Korean have 20 like the
    // rest.
    return s_langId == ChineseSimplified || s_langId == ChineseTraditional ? 10 : 20;
}

bool getAppAutoStartup()
{
    QString program;
    if (!appAutostart()->readProgram(program)) {
        KIV_LOG_DEBUG(QStringLiteral("getAppAutoStartup: not contains reg autorun name"));
        return false;
    }
    const QString applicationPath = QCoreApplication::applicationFilePath();
    KIV_LOG_DEBUG(QStringLiteral("reg autoStartPath：%1").arg(program));
    KIV_LOG_DEBUG(QStringLiteral("applicationPath：%1").arg(applicationPath));
    // An entry that starts a copy of the program at another path counts as off.
    return program == applicationPath;
}

// A failed change is only logged, so a caller who needs the real state has to ask
// getAppAutoStartup afterwards.
void setAppAutoStartup(bool on)
{
    const bool done = on ? appAutostart()->writeProgram(QCoreApplication::applicationFilePath())
                         : appAutostart()->removeEntry();
    if (!done)
        KIV_LOG_ERROR(QStringLiteral("setAppAutoStartup failed : the autostart entry cannot be changed"));
    KIV_LOG_WARN(QStringLiteral("setAppAutoStartup [%1]").arg(on ? 1 : 0));
}

QString getLocalCachePath()
{
    return KivQtCommonLib::pathCombine(KivQtCommonLib::getAppDataPath(), QStringLiteral("localcache"));
}

QString getDownloadPath()
{
    return KivQtCommonLib::pathCombine(KivQtCommonLib::getAppDataPath(), QStringLiteral("download"));
}

void quitApp(int exitCode)
{
    QCoreApplication *app = QCoreApplication::instance();
    // Repeated calls for the same application object pass here only once, so a single aboutToQuit
    // handler is connected; the exit call below is still made each time.
    if (app && s_quittingApp != app) {
        s_quittingApp = app;
        // Qt lets modal loops run again once the application's own loop has returned.
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = QObject::connect(app, &QCoreApplication::aboutToQuit, app, [once] {
            // The shared handle lets the handler remove itself. With the mark cleared as well, a
            // later quitApp connects a new one.
            QObject::disconnect(*once);
            s_quittingApp.clear();
        });
    }
    QCoreApplication::exit(exitCode);
}

bool isAppQuitting()
{
    // The first test keeps a cleared pointer from matching a null instance when no application
    // object exists.
    return s_quittingApp && s_quittingApp == QCoreApplication::instance();
}

void restartApp(const QString &reason)
{
    KIV_LOG_WARN(QStringLiteral("restart app by %1").arg(reason));
    // Nothing is started here; the exit code carries the request to the code that ran the event
    // loop.
    quitApp(AppRestartExitCode);
}

void updateApp(const QString &installerPath)
{
    // Stored before the loop is asked to end, so that getUpdateAppPath can still supply the path
    // after it; the exit code 0 says nothing of an update.
    s_updateAppPath = installerPath;
    KIV_LOG_WARN(QStringLiteral("TavrimelApp updateApp : [%1]").arg(installerPath));
    quitApp(0);
}

QString getUpdateAppPath()
{
    return s_updateAppPath;
}

void setMainWindow(QWidget *window)
{
    s_mainWindow = window;
}

QWidget *getMainWindow()
{
    return s_mainWindow;
}

void clearMainWindow(QWidget *window)
{
    // A window that closes after another one was registered must not clear its successor.
    if (s_mainWindow == window)
        s_mainWindow = nullptr;
}

QColor getAppDimColor()
{
    return QColor(30, 47, 59, 100);
}

bool isShowLightTypeTips()
{
    return s_showLightTypeTips;
}

void disableLightTypeTips()
{
    // Nothing here turns the tips on again, so this holds until the program ends.
    s_showLightTypeTips = false;
}

void setScreenInfoList(const QList<QRect> &screens)
{
    s_screens = screens;
}

// Half the width may stick out at either side and half the height at the bottom, but only 34 px at
// the top. For an 800 x 600 window on a 1920 x 1080 area at 0,0, x may run from -400 to 1520 and y
// from -34 to 780.
bool isRectOnScreenArea(const QRect &rect, const QRect &virtualScreen)
{
    return rect.x() >= virtualScreen.left() - rect.width() / 2
        && rect.right() <= virtualScreen.right() + rect.width() / 2
        && rect.y() >= virtualScreen.top() - 34
        && rect.bottom() <= virtualScreen.bottom() + rect.height() / 2;
}

bool isRectOnVirtualScreen(const QRect &rect)
{
    return isRectOnScreenArea(rect, appVirtualScreen()->geometry());
}

bool isMainWindowPosOnScreen(const QPoint &pos)
{
    const QWidget *window = getMainWindow();
    // Tests the proposed position with the window's present size; without a main window the answer
    // is false.
    return window && isRectOnVirtualScreen(QRect(pos, window->size()));
}

QString getDeviceDiscoverHelpText()
{
    // All the texts go into one arg call, so a percent sign inside a translation is not taken for
    // a marker. %1 is the style that the six numbered items share.
    return QStringLiteral("<html><head/><body><p><span style=\"font-size:20px; font-weight:600; color:#ffffff;\">%2</span></p>"
                          "<p><span %1>1. %3</span></p><p><span %1>2. %4</span></p><p><span %1>3. %5</span></p>"
                          "<p><span %1>4. %6</span></p><p><span %1>5. %7</span></p><p><span %1>6. %8</span></p></body></html>")
        .arg(QStringLiteral("style=\"line-height:80%;\" align=\"justify\""),
             QCoreApplication::translate("TavrimelApp", "请依次检查"),
             QCoreApplication::translate("TavrimelApp", "请检查设备电源是否正常连接 "),
             QCoreApplication::translate("TavrimelApp", "请检查设备是否已经通过Tavrimel APP连入网络，设备所在网络是否通畅 "),
             QCoreApplication::translate("TavrimelApp", "请检查电脑和设备是否连接在同一个网络中  "),
             QCoreApplication::translate("TavrimelApp", "请检查是否在Tavrimel App中开启了局域网模式  "),
             QCoreApplication::translate("TavrimelApp", "请检查设备固件版本是否为最新版本  "),
             QCoreApplication::translate("TavrimelApp", "如果仍不能搜索到设备，请检查是否开启了杀毒软件，如果开启了杀毒软件，请在关闭杀毒软件后重启该软件再试 "));
}

// Writes the form that parseDeviceStripIndexsJson reads: device A1 with indexes 0 and 2 gives
// deviceId A1 and stripIndexs [0,2]. The key spellings have to match on both sides.
QString serializeDeviceStripIndexsJson(const QString &deviceId, const QVector<int> &indexes)
{
    QJsonArray array;
    for (const int index : indexes)
        array.append(index);
    QJsonObject object;
    object.insert(QStringLiteral("deviceId"), deviceId);
    object.insert(QStringLiteral("stripIndexs"), array);
    return QString::fromUtf8(KivQtCommonLib::serilizeJsonObjectToByteArray(object));
}

// On false both outputs are left untouched. On success the indexes are appended, so a vector that
// is not empty keeps its earlier entries. An entry that is no number becomes 0, and a stripIndexs
// value that is no array adds nothing yet still counts as success.
bool parseDeviceStripIndexsJson(const QString &text, QString &deviceId, QVector<int> &indexes)
{
    QJsonObject object;
    if (!KivQtCommonLib::parseJsonObjectFromByteArray(text.toUtf8(), object))
        return false;
    const QString idKey = QStringLiteral("deviceId");
    const QString indexesKey = QStringLiteral("stripIndexs");
    if (!object.contains(idKey) || !object.contains(indexesKey))
        return false;
    deviceId = object.value(idKey).toString();
    const QJsonArray array = object.value(indexesKey).toArray();
    for (const QJsonValue value : array)
        indexes.append(value.toInt(0));
    return true;
}

// Null until a state has been set, so callers must check the result.
IKivAppRunMgrWindowState *getAppRunMgrWindowState()
{
    return s_runMgrWindowState;
}

void setAppRunMgrWindowState(IKivAppRunMgrWindowState *state)
{
    // Only the pointer is kept and ownership stays with the caller, who has to set null here
    // before deleting the object.
    s_runMgrWindowState = state;
}

} // namespace TavrimelApp
