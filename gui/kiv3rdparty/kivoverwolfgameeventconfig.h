#pragma once

#include "basexmlconfig.h"

#include <QMap>
#include <QString>

#include <map>
#include <memory>

namespace Tavrimel {
class KivOverwolfModeData;
}

namespace TavrimelApp {

struct KivOverwolfEventSetting
{
    bool enable = false;
    QString modeId;
};

// One game's event settings as a ".kivog" file: which mode each event triggers and whether it is
// enabled, with the names and logos of those modes (their parameters stay with the database).
class KivOverwolfGameEventConfig : public KivQtCommonLib::BaseXmlConfig
{
    Q_OBJECT

public:
    // Files larger than this are refused unread.
    static constexpr qint64 MaxFileSize = 1024 * 1024;

    explicit KivOverwolfGameEventConfig(const QString &filePath);
    ~KivOverwolfGameEventConfig() override;

    void setGameId(int id) { gameId = id; }
    // A file's id may be any unsigned 32-bit number; wide enough to hold it and every game's id.
    qint64 getGameId() const { return gameId; }
    bool isValid() const { return valid; }

    // Keeps a copy of the mode the first time its id is seen; replaces the event's setting.
    void setEventMode(const QString &eventId, const Tavrimel::KivOverwolfModeData *mode, bool enable);
    // Null, and `enable` untouched, unless the file has the event and its mode.
    Tavrimel::KivOverwolfModeData *getEventMode(const QString &eventId, bool *enable) const;

    // `load` for a file from outside: a folder, an unreadable file or one over MaxFileSize is
    // refused before parsing.
    bool loadFromUser();

protected:
    QString configDir() override { return folderPath; }
    QString configFileName() override { return fileName; }
    void readConfig(const QDomElement &root) override;
    void writeConfig(QDomDocument &document, QDomElement &root) override;

private:
    void readEvents(const QDomElement &eventsElement);
    void readModes(const QDomElement &root);

    QString folderPath;
    QString fileName;
    qint64 gameId = 0;
    QMap<QString, KivOverwolfEventSetting> events;
    std::map<QString, std::unique_ptr<Tavrimel::KivOverwolfModeData>> modes;
    bool valid = false;
};

} // namespace TavrimelApp
