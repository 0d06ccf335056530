#pragma once

#include "basexmlconfig.h"

#include <QColor>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace TavrimelApp {

// A named list of colours that audio capture cycles through on a light.
class KivAppAudioCapturerModel
{
public:
    QString name;
    QString localName;
    // 0xRRGGBB, in file order; `colors` holds the same colours.
    QList<int> rgbs;
    QList<QColor> colors;

    QString displayName() const { return localName.isEmpty() ? name : localName; }
};

class KivAppAudioCapturerModelGroup
{
public:
    QString name;
    QString localName;
    std::vector<std::unique_ptr<KivAppAudioCapturerModel>> models;

    QString displayName() const { return localName.isEmpty() ? name : localName; }
    // The first model with that id, or null.
    KivAppAudioCapturerModel *findModel(const QString &modelName) const;
};

// The colour models shipped in "audiocapturermodels.kiv", in groups; read only. Display names
// are taken in the interface language at load time.
class KivAppAudioCapturerModelsConfig : public KivQtCommonLib::BaseXmlConfig
{
    Q_OBJECT

public:
    const std::vector<std::unique_ptr<KivAppAudioCapturerModelGroup>> &groups() const { return m_groups; }
    // The first group with that id, or null.
    KivAppAudioCapturerModelGroup *findGroup(const QString &groupName) const;

protected:
    QString configDir() override;
    QString configFileName() override;
    void readConfig(const QDomElement &root) override;
    void writeConfig(QDomDocument &, QDomElement &) override {}

private:
    std::vector<std::unique_ptr<KivAppAudioCapturerModelGroup>> m_groups;
};

} // namespace TavrimelApp
