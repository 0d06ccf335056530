#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QVector>

// Reads an integral JSON number within [low, high]; anything else is refused.
bool readInt(const QJsonValue &value, int low, int high, int *out);

// What a channel shows: the part of its state that a colour flow saves and restores.
struct ChannelLook
{
    bool power = true;
    int bright = 100;
    int colorMode = 2; // 1 rgb, 2 colour temperature, 3 hsv
    quint32 rgb = 0xFFFFFF;
    int ct = 4000;
    int hue = 0;
    int sat = 0;
};

struct FlowStep
{
    int duration = 0;
    int mode = 0; // 1 rgb, 2 colour temperature, 7 pause
    int value = 0;
    int bright = 0;
};

struct ColorFlow
{
    int count = 0;  // steps to run; 0 runs until stopped
    int action = 0; // 0 restore, 1 stay, 2 power off
    QVector<FlowStep> steps;
    ChannelLook before;

    // Milliseconds until the flow ends by itself, or -1 when it runs until stopped.
    qint64 runTimeMs() const;
};

// One channel: the main light, or the background light.
struct ChannelState
{
    ChannelLook look;
    int minCt = 1700;
    int maxCt = 6500;
    bool flowing = false;
    ColorFlow flow;
    int flowGeneration = 0; // counts the flows started

    int clampCt(int ct) const;
    void finishFlow();
};

// The whole state of one simulated light as its commands leave it.
struct LightState
{
    QString name;
    ChannelState main;
    ChannelState bg;
    bool hasBackground = false;
    bool bgProact = false;
    int stripLength = 0;
    int rotation = 0;
    QString topology;
    QVector<quint32> segments;
    QByteArray leds; // three bytes per LED, red green blue
    QJsonArray fxModes;
    QJsonArray musicData;
    bool musicOn = false;
    int cronDelayMinutes = 0; // 0: no delayed power-off set

    ChannelState *channel(bool background) { return background ? (hasBackground ? &bg : nullptr) : &main; }

    // The value that "get_prop" answers for one name: numbers as texts, flowing as 1 or 0,
    // an unknown name as the empty text.
    QJsonValue property(const QString &name) const;

    // The properties that a "props" notification reports, with the JSON types it uses.
    QJsonObject notifiable() const;

    // Changes a property as the light itself would (a button, a remote); false for an unknown
    // name or a value of the wrong type.
    bool setOwnProperty(const QString &name, const QJsonValue &value);

    QJsonObject toJson() const;

    // The name goes into the search reply as one header line, so it is short and has no line breaks.
    static bool isValidName(const QString &name);
};

// The keys of `after` whose values differ from `before`.
QJsonObject changedProperties(const QJsonObject &before, const QJsonObject &after);
