#pragma once

// A connector whose transport is a list: every request it would send, as its wire text.

#include "kivdaemonconnector.h"
#include "qtcommonlib.h"

#include <QByteArrayList>

class RecordingConnector : public KivDaemonConnectLib::KivDaemonConnector
{
public:
    void sendJsonObject(QJsonObject request) override
    {
        sent.append(KivQtCommonLib::serilizeJsonObjectToByteArray(request));
    }

    using KivDaemonConnector::setLastRequestId;

    QByteArrayList sent;
};
