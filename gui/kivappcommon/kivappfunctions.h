#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QRect>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>

class QWidget;

namespace TavrimelApp {

// The event loop's return code that asks main to build the program anew in this process.
constexpr int AppRestartExitCode = -123456789;
// Headings ask for bold: at a medium weight (500) the Latin font shows its bold face while the
// Chinese, Japanese and Korean fonts, which have no medium face, stay regular on the same line.
constexpr int AppHeadingFontWeight = 600;

// Fonts and text measuring. Sizes are pixel sizes; the font takes the whole part.
void initAppFont();
QString getAppFontFamily();
// The family in double quotes with a blank on each side, as style sheets take it.
QString getAppFontFamilyQuoted();
// Weight as QFont takes it (50 normal, 75 bold).
QFont getAppFont(double pixelSize, int weight, QFont::Style style = QFont::StyleNormal);
QString getElidedText(const QString &text, double pixelSize, double width, bool bold = false, bool italic = false);
double getTextHeight(double pixelSize, bool bold = false, bool italic = false);
double getTextWidth(const QString &text, double pixelSize, bool bold = false, bool italic = false);
double getFitFontPixelSize(const QString &text, double pixelSize, double maxWidth, bool bold = false,
                           bool italic = false);
// Breaks the text character by character into lines no wider than maxWidth; `size` gets the
// height of all lines and the width of the widest line.
void wrapText(QSizeF &size, const QString &text, double pixelSize, double maxWidth, bool bold, bool italic,
              QString &wrapped);
// The same, answering the size.
QSizeF wrapText(const QString &text, double pixelSize, double maxWidth, bool bold, bool italic, QString &wrapped);
QString getWrappedText(const QString &text, double pixelSize, double maxWidth, bool bold = false, bool italic = false);
QStringList getWrappedTextLines(const QString &text, double pixelSize, double maxWidth, bool bold = false,
                                bool italic = false);

// Interface language, as a Windows LANGID.
void loadAppLang();
void initAppLang(int langId);
void setAppLang(int langId);
int getAppLang();
QList<int> getAppLangIdList();
QString getAppLangCode(int langId);
QString getAppLangName(int langId);
bool isAppLangArabic();
// Paragraphs of the interface language read in its direction: right to left in Arabic, so that
// a Latin name inside a sentence stays in place and the full stop ends it on the left. The text
// of a plain label, set apart in that direction (unchanged in the other languages).
QString getAppDirectedText(const QString &text);
// A path or a system text keeps its left-to-right order inside a right-to-left sentence.
QString getLeftToRightText(const QString &text);
// The direction as an HTML "dir" value, for rich-text paragraphs.
QString getAppHtmlDir();
// The direction of a control mirrored whole in a right-to-left language.
Qt::LayoutDirection getAppLayoutDirection();
int getNameMaxLength();

// Starting with the user's session.
bool getAppAutoStartup();
void setAppAutoStartup(bool on);

QString getLocalCachePath();
QString getDownloadPath();

// Ends the event loop of the application object with `exitCode`. Until that loop has returned the
// program is quitting: every modal loop returns at once, so a box that would be shown again until
// answered leaves instead.
void quitApp(int exitCode);
bool isAppQuitting();
void restartApp(const QString &reason);
void updateApp(const QString &installerPath);
QString getUpdateAppPath();

void setMainWindow(QWidget *window);
QWidget *getMainWindow();
void clearMainWindow(QWidget *window);

QColor getAppDimColor();
bool isShowLightTypeTips();
void disableLightTypeTips();
void setScreenInfoList(const QList<QRect> &screens);

// A rectangle counts as on screen while at most half of it hangs out sideways or below, and at
// most 34 px above.
bool isRectOnScreenArea(const QRect &rect, const QRect &virtualScreen);
bool isRectOnVirtualScreen(const QRect &rect);
bool isMainWindowPosOnScreen(const QPoint &pos);

QString getDeviceDiscoverHelpText();

// The text a drag of a light's segments carries.
QString serializeDeviceStripIndexsJson(const QString &deviceId, const QVector<int> &indexes);
// Appends to `indexes`.
bool parseDeviceStripIndexsJson(const QString &text, QString &deviceId, QVector<int> &indexes);

} // namespace TavrimelApp
