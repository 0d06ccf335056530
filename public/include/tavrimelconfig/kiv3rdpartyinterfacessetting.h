#pragma once

#include "basexmlconfigitem.h"

#include <QList>

namespace KivQtCommonLib {

// One plug-in: its heartbeat name, the playing mode it runs under and what its card shows.
struct Kiv3rdPartyInterfaceInfo
{
    QString name;
    QString title;
    QString icon;
    QString shortcut;
    QString cover_logo;
    unsigned int ctrlflag = 0;
    QString url;
};

class Kiv3rdpartyInterfacesSetting : public BaseXmlConfigItem
{
    Q_OBJECT

public:
    ~Kiv3rdpartyInterfacesSetting() override;

    // In file order; the setting owns the records.
    const QList<Kiv3rdPartyInterfaceInfo *> &interfaces() const { return m_interfaces; }
    // The first plug-in with that playing-mode flag, or null.
    Kiv3rdPartyInterfaceInfo *findInterface(unsigned int ctrlflag) const;

protected:
    QString tagName() override { return QStringLiteral("Kiv3rdPartyInterfaces"); }
    QString comment() override { return QStringLiteral("support 3rdParty Interfaces"); }
    void readAttributes(const QDomElement &element) override;
    void writeAttributes(QDomDocument &, QDomElement &) override {}

private:
    QList<Kiv3rdPartyInterfaceInfo *> m_interfaces;
};

} // namespace KivQtCommonLib
