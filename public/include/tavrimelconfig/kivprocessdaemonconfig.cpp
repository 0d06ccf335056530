/*
 * Keeps the KivProcess elements as they were read and, on writing, deep-copies them with
 * importNode, which a node from another document needs.
 */
#include "kivprocessdaemonconfig.h"

namespace KivQtCommonLib {

void KivProcessDaemonConfig::readAttributes(const QDomElement &element)
{
    m_processNodes = element.elementsByTagName(QStringLiteral("KivProcess"));
}

void KivProcessDaemonConfig::writeAttributes(QDomDocument &document, QDomElement &element)
{
    for (int i = 0; i < m_processNodes.size(); ++i)
        element.appendChild(document.importNode(m_processNodes.at(i), true));
}

} // namespace KivQtCommonLib
