#pragma once

#include "faultswitches.h"

#include <QHostAddress>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// How one simulated light is set up.
struct LightConfig
{
    QHostAddress address;
    QString did;
    QString model;
    QString support;
    QString name;
    quint16 port = 55443;
    bool background = false;
    int stripLength = 0;
    int rotation = 0;
    QList<int> topology; // Tessel module types, in the light's order
    FaultSwitches faults;

    // The support text a light of this shape announces when none is configured.
    static QString defaultSupport(bool background, int stripLength);
    // A device id derived from the address, so that it is stable across runs.
    static QString defaultDid(const QHostAddress &address);
};

// Settings that apply to every light unless a light of the file says otherwise.
struct LightDefaults
{
    QString model = QStringLiteral("kivbulb");
    QString support; // empty: derived from the light's shape
    quint16 port = 55443;
    bool background = false;
    int stripLength = 0;
    FaultSwitches faults;
};

class LightConfigLoader
{
public:
    // `count` lights on consecutive addresses from `first`.
    static bool addRange(QList<LightConfig> &lights, const QHostAddress &first, int count,
                         const LightDefaults &defaults, QString *error);

    // A JSON file: an array of light objects, or an object whose "lights" is that array.
    static bool addFile(QList<LightConfig> &lights, const QString &path, const LightDefaults &defaults,
                        QString *error);

    // Unique addresses and device ids, safe device ids (they name the record files).
    static bool check(const QList<LightConfig> &lights, QString *error);

private:
    static bool fromJson(const QJsonObject &object, const LightDefaults &defaults, LightConfig *light,
                         QString *error);
    static LightConfig fromDefaults(const QHostAddress &address, const LightDefaults &defaults);
};
