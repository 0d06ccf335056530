/*
 * Reads the base address and API path of the update check and joins them into one address.
 */
#include "kivappotasetting.h"

namespace KivQtCommonLib {

QString KivAppOtaSetting::updateCheckUrl() const
{
    QString base = m_url.trimmed();
    if (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + m_api;
}

void KivAppOtaSetting::readAttributes(const QDomElement &element)
{
    m_url = element.attribute(QStringLiteral("url")).trimmed();
    const QString api = element.attribute(QStringLiteral("api")).trimmed();
    // A missing or blank api keeps the built-in path, whereas a missing url empties m_url.
    if (!api.isEmpty())
        m_api = api;
}

} // namespace KivQtCommonLib
