#pragma once

#include "basexmlconfigitem.h"

#include <QDomNodeList>

namespace KivQtCommonLib {

// The supervised programs: the "KivProcess" elements, left for the supervisor to interpret.
class KivProcessDaemonConfig : public BaseXmlConfigItem
{
    Q_OBJECT

public:
    QDomNodeList processNodes() const { return m_processNodes; }

protected:
    QString tagName() override { return QStringLiteral("KivProcessList"); }
    QString comment() override { return QStringLiteral("KivProcessList"); }
    void readAttributes(const QDomElement &element) override;
    void writeAttributes(QDomDocument &document, QDomElement &element) override;

private:
    // Keeps the loaded document alive after the load returned.
    QDomNodeList m_processNodes;
};

} // namespace KivQtCommonLib
