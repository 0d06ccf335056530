/*
 * Reads plug-in records from the settings element and finds them by flag. readAttributes allocates
 * a record for each matching element and appends it to the list, which findInterface scans in
 * order. The destructor frees the records, so pointers handed out are valid only while the setting
 * lives.
 */
#include "kiv3rdpartyinterfacessetting.h"

#include "qtcommonlib.h"

#include <QDomNodeList>

namespace KivQtCommonLib {

Kiv3rdpartyInterfacesSetting::~Kiv3rdpartyInterfacesSetting()
{
    qDeleteAll(m_interfaces);
}

Kiv3rdPartyInterfaceInfo *Kiv3rdpartyInterfacesSetting::findInterface(unsigned int ctrlflag) const
{
    for (Kiv3rdPartyInterfaceInfo *info : m_interfaces) {
        if (info->ctrlflag == ctrlflag)
            return info;
    }
    return nullptr;
}

void Kiv3rdpartyInterfacesSetting::readAttributes(const QDomElement &element)
{
    // The list is not cleared first, so records from an earlier read stay in front and win in
    // findInterface.
    const QDomNodeList nodes = element.elementsByTagName(QStringLiteral("Kiv3rdPartyInterface"));
    for (int i = 0; i < nodes.size(); ++i) {
        const QDomElement node = nodes.at(i).toElement();
        auto *info = new Kiv3rdPartyInterfaceInfo();
        info->name = node.attribute(QStringLiteral("name"));
        info->title = node.attribute(QStringLiteral("title"));
        info->shortcut = node.attribute(QStringLiteral("shortcut"));
        info->icon = node.attribute(QStringLiteral("icon"));
        info->cover_logo = node.attribute(QStringLiteral("cover_logo"));
        // A missing flag becomes 0, the value findInterface(0) matches.
        info->ctrlflag = parseNonNegativeIntValue(node.attribute(QStringLiteral("ctrlflag")), 0);
        info->url = node.attribute(QStringLiteral("url"));
        m_interfaces.append(info);
    }
}

} // namespace KivQtCommonLib
