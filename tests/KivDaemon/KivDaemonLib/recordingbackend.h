/*
 * The backend turns nearly every call into a line in calls and reports success, so a test compares
 * plain strings in order. What it hands out comes from the maps and lists that the test fills
 * beforehand. The client copies each reply under a mutex until the test takes them.
 */
#pragma once

// A light backend that records what request handling asks of it, one text line per call,
// and a request client that keeps every reply.

#include "kivdaemonlightbackend.h"

#include <QJsonDocument>
#include <QMap>
#include <QMutex>
#include <QStringList>

class RecordingBackend : public KivDaemonLib::IKivDaemonLightBackend
{
public:
    // Leaves no line in calls; an id that is not in the map gives an empty string.
    QString getDeviceIdByInternalId(int id) override { return internalIds.value(id); }

    bool sendMsg_setCommand(const QString &did, const QString &method, const QJsonArray &params) override
    {
        calls << QStringLiteral("set %1 %2 %3").arg(did, method, text(params));
        // An empty device id is the one way to make a command fail here.
        return !did.isEmpty();
    }

    bool sendMsg_getCommandByInternalID(int id, const KivDaemonLib::TAVRIMELREQUESTINFO &request,
                                        const QJsonArray &params) override
    {
        // The iid: and did: marks tell apart the two ways of addressing a get command.
        calls << QStringLiteral("get iid:%1 %2 %3").arg(id).arg(request.method, text(params));
        return true;
    }

    bool sendMsg_getCommandByDeviceID(const QString &did, const KivDaemonLib::TAVRIMELREQUESTINFO &request,
                                      const QJsonArray &params) override
    {
        calls << QStringLiteral("get did:%1 %2 %3").arg(did, request.method, text(params));
        return true;
    }

    bool setDeviceIP(const QString &did, const QString &ip) override
    {
        calls << QStringLiteral("ip %1 %2").arg(did, ip);
        return true;
    }

    bool setAllowCtrlFlag(const QString &did, int flag) override
    {
        calls << QStringLiteral("allowctrl %1 %2").arg(did).arg(flag);
        return true;
    }

    bool setRegisteredFlag(const QString &did, bool flag) override
    {
        calls << QStringLiteral("registered %1 %2").arg(did).arg(flag ? 1 : 0);
        return true;
    }

    void getLights(QList<Tavrimel::TavrimelInfo> &lights, bool readyOnly) override
    {
        calls << QStringLiteral("lights readyOnly:%1").arg(readyOnly ? 1 : 0);
        // readyOnly is only recorded and filters nothing; the caller's list is replaced by all of
        // live.
        lights = live;
    }

    void getCachedLights(QList<Tavrimel::TavrimelInfo> &lights) override
    {
        calls << QStringLiteral("cached");
        lights = cached;
    }

    void sendDiscoverMsgByIP(const QString &ip) override { calls << QStringLiteral("discover %1").arg(ip); }

    static QString text(const QJsonArray &array)
    {
        // The compact form has no line breaks or padding, so an array reads as ["on",500] within
        // its line.
        return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
    }

    QStringList calls;
    QMap<int, QString> internalIds;
    QList<Tavrimel::TavrimelInfo> live;
    QList<Tavrimel::TavrimelInfo> cached;
};

class RecordingClient : public Tavrimel::IKivDaemonRequestClient
{
public:
    struct Reply
    {
        QByteArray key;
        QByteArray method;
        QByteArray json;
    };

    void onRequestResult(const char *key, const char *method, const char *json) override
    {
        QMutexLocker locker(&mutex);
        // Copies exactly 32 bytes of the key without looking for a terminator, so the caller must
        // pass at least that many.
        replies.append(Reply{QByteArray(key, 32), QByteArray(method), QByteArray(json)});
    }

    QList<Reply> taken()
    {
        QMutexLocker locker(&mutex);
        // Hands over the replies and leaves the list empty, so the next call returns only what
        // came since.
        return std::exchange(replies, {});
    }

private:
    QMutex mutex;
    QList<Reply> replies;
};
