#pragma once

#include "basexmlconfig.h"
#include "basexmlconfigitem.h"

#include <QList>
#include <QString>

#include <cstdint>

namespace TavrimelApp {

// One scene template as the file describes it.
struct KivSceneModelItem
{
    QString name;
    QString display;
    QString logo;
    int8_t powerMode = -1;
    uint16_t bright = 0;
    uint32_t ct = 0;
    uint32_t rgb = 0;
    QString cf;
};

// The "KivSceneModels" element: every "KivSceneModel" below it, in document order, with its
// display name in one interface language.
class KivSceneModelSetting : public KivQtCommonLib::BaseXmlConfigItem
{
    Q_OBJECT

public:
    // `langCode` picks the display names ("en", "zh_CN", ...; any case).
    explicit KivSceneModelSetting(const QString &langCode);

    const QList<KivSceneModelItem> &items() const { return models; }
    QList<KivSceneModelItem> &items() { return models; }

protected:
    QString tagName() override;
    QString comment() override;
    void readAttributes(const QDomElement &element) override;
    void writeAttributes(QDomDocument &document, QDomElement &element) override;

private:
    KivSceneModelItem readModel(const QDomElement &element) const;

    QString lang;
    QList<KivSceneModelItem> models;
};

// The shipped, read-only file "scenemodels.kiv" in the suite's configuration folder.
class KivSceneModelSettingConfig : public KivQtCommonLib::BaseXmlConfig
{
    Q_OBJECT

public:
    explicit KivSceneModelSettingConfig(const QString &langCode);

    KivSceneModelSetting *setting() const { return modelSetting; }

protected:
    QString configDir() override;
    QString configFileName() override;
    void readConfig(const QDomElement &root) override;
    void writeConfig(QDomDocument &document, QDomElement &root) override;

private:
    KivSceneModelSetting *modelSetting;
};

// The process-wide template catalogue, in the current interface language. GUI thread only.
bool loadSceneModels();
// Null before the first load.
QList<KivSceneModelItem> *getSceneModels();
void disposeSceneModels();

} // namespace TavrimelApp
