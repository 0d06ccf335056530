#pragma once

#include "basexmlconfigitem.h"

namespace KivQtCommonLib {

// Where the update check asks.
class KivAppOtaSetting : public BaseXmlConfigItem
{
    Q_OBJECT

public:
    QString url() const { return m_url; }
    QString api() const { return m_api; }
    // The url without one trailing "/", then the api as it is.
    QString updateCheckUrl() const;

protected:
    QString tagName() override { return QStringLiteral("KivAppOtaSetting"); }
    QString comment() override { return QStringLiteral("ota setting"); }
    void readAttributes(const QDomElement &element) override;
    void writeAttributes(QDomDocument &, QDomElement &) override {}

private:
    QString m_url;
    QString m_api = QStringLiteral("/v1/appupgrade/r/withoutAuth/latestfileLumendesk");
};

} // namespace KivQtCommonLib
