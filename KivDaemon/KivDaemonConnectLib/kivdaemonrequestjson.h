#pragma once

// Pieces of the daemon requests: parameter words, LED runs and their text, effect-mode objects.

#include "tavrimellight/tavrimellightinfo.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace KivDaemonConnectLib {

// One run of equal LEDs: colour 0xRRGGBB and LED count.
using LedRun = QPair<unsigned int, int>;

namespace RequestJson {

QString effectWord(Tavrimel::ETAVRIMEL_EFFECT effect);
int wireDuration(int duration);
QString typedMethod(const QString &method, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType);

QJsonObject deviceNode(const QString &did, const QJsonArray &params);
QJsonObject groupNode(const QStringList &dids, const QJsonArray &params);

// Equal neighbours become one run; the LEDs of colour 0 go to the next non-zero colour.
QList<LedRun> mergeLedRuns(const QList<unsigned int> &colors, int ledsPerColor);
// Base64 of the LEDs' red, green and blue bytes; false when the runs hold too many LEDs for one message.
bool ledText(const QList<LedRun> &runs, QString &text);

QJsonObject musicParams(int syncTick, int level, const QList<unsigned char> &spectrum);
QJsonObject fxModeObject(const Tavrimel::st_kivFxModeParam &param);

} // namespace RequestJson
} // namespace KivDaemonConnectLib
