/*
 * Keeps the event settings of one game together with the modes they use, and converts them to and
 * from XML. Events refer to modes by id, and each mode is held once as an owned copy, so events
 * that share a mode share that copy. Settings come in either through setEventMode or through
 * readConfig, and getEventMode joins the two maps again. For a file picked by a user, loadFromUser
 * checks type, access and size before it starts the load.
 */
#include "kivoverwolfgameeventconfig.h"

#include "kivoverwolfmodedata.h"
#include "kivqtlogger.h"
#include "qtcommonlib.h"

#include <QDomNodeList>
#include <QFileInfo>

namespace TavrimelApp {

namespace {

QString flagText(bool on)
{
    return on ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

bool readFlag(const QDomElement &element, const QString &attribute)
{
    // A missing attribute reads as an empty string and therefore as false. Case does not matter,
    // so "true" and "True" count as well.
    return element.attribute(attribute).toUpper() == QLatin1String("TRUE");
}

} // namespace

KivOverwolfGameEventConfig::KivOverwolfGameEventConfig(const QString &filePath)
{
    // "/a/b.kivog" splits into "/a/" and "b.kivog". Without a slash the index is -1, so the folder
    // is empty and the whole path is the name.
    const int slash = filePath.lastIndexOf(QLatin1Char('/'));
    folderPath = filePath.left(slash + 1);
    fileName = filePath.mid(slash + 1);
}

// Defined here, where the mode type is complete, because deleting the owned modes requires that.
KivOverwolfGameEventConfig::~KivOverwolfGameEventConfig() = default;

void KivOverwolfGameEventConfig::setEventMode(const QString &eventId, const Tavrimel::KivOverwolfModeData *mode,
                                              bool enable)
{
    if (!mode)
        return;
    // The first copy of a mode id is kept, so a later call with the same id does not refresh it.
    // Copying frees the config from the lifetime of the caller's object.
    auto &stored = modes[mode->getModeId()];
    if (!stored)
        stored = std::make_unique<Tavrimel::KivOverwolfModeData>(*mode);
    // A second call for the same event replaces its setting, whereas readEvents keeps the first.
    events.insert(eventId, {enable, mode->getModeId()});
}

Tavrimel::KivOverwolfModeData *KivOverwolfGameEventConfig::getEventMode(const QString &eventId, bool *enable) const
{
    const auto event = events.constFind(eventId);
    if (event == events.constEnd())
        return nullptr;
    // An event read from a file may name a mode the file does not hold, which gives null as an
    // unknown event does. enable is written only on success, and the returned mode still belongs
    // to this config.
    const auto mode = modes.find(event->modeId);
    if (mode == modes.end())
        return nullptr;
    if (enable)
        *enable = event->enable;
    return mode->second.get();
}

bool KivOverwolfGameEventConfig::loadFromUser()
{
    const QFileInfo file(KivQtCommonLib::pathCombine(folderPath, fileName));
    // The size is checked before anything is parsed; a file of exactly MaxFileSize bytes is still
    // accepted.
    if (!file.isFile() || !file.isReadable() || file.size() > MaxFileSize) {
        KIV_LOG_WARN(QStringLiteral("configuration[%1] refused: not a readable file of at most %2 bytes")
                         .arg(file.filePath())
                         .arg(MaxFileSize));
        return false;
    }
    return load();
}

void KivOverwolfGameEventConfig::writeConfig(QDomDocument &document, QDomElement &root)
{
    root.setAttribute(QStringLiteral("gameid"), gameId);
    QDomElement eventsElement = document.createElement(QStringLiteral("events"));
    for (auto it = events.cbegin(); it != events.cend(); ++it) {
        QDomElement event = document.createElement(QStringLiteral("event"));
        event.setAttribute(QStringLiteral("eventid"), it.key());
        event.setAttribute(QStringLiteral("modeid"), it->modeId);
        event.setAttribute(QStringLiteral("enable"), flagText(it->enable));
        eventsElement.appendChild(event);
    }
    root.appendChild(eventsElement);

    QDomElement modesElement = document.createElement(QStringLiteral("modes"));
    // Each mode is written once, however many events use it, and the events point to it through
    // modeid.
    for (const auto &entry : modes) {
        QDomElement mode = document.createElement(QStringLiteral("mode"));
        mode.setAttribute(QStringLiteral("modeid"), entry.first);
        mode.setAttribute(QStringLiteral("modename"), entry.second->getModeName());
        mode.setAttribute(QStringLiteral("modelogo"), entry.second->getModeLogo());
        mode.setAttribute(QStringLiteral("isdefault"), flagText(entry.second->isDefault()));
        modesElement.appendChild(mode);
    }
    root.appendChild(modesElement);
}

void KivOverwolfGameEventConfig::readConfig(const QDomElement &root)
{
    // Cleared first so that every early return below leaves the config marked invalid.
    valid = false;
    gameId = KivQtCommonLib::parseNonNegativeIntValue(root.attribute(QStringLiteral("gameid")), 0);
    // 0 is the fallback for the parse, so a game id of 0 is treated as no id and nothing further
    // is read.
    if (gameId == 0)
        return;
    // The search covers all descendants of the root, so a second "events" element at any depth
    // makes the file invalid.
    const QDomNodeList eventsElements = root.elementsByTagName(QStringLiteral("events"));
    if (eventsElements.size() != 1)
        return;
    readEvents(eventsElements.at(0).toElement());
    if (root.elementsByTagName(QStringLiteral("modes")).size() != 1)
        return;
    readModes(root);
    // At least one usable event and one usable mode are required. Whether each event's mode is
    // present is not tested here; getEventMode answers that for each event.
    valid = !events.isEmpty() && !modes.empty();
}

// The first setting of an event counts.
void KivOverwolfGameEventConfig::readEvents(const QDomElement &eventsElement)
{
    const QDomNodeList nodes = eventsElement.elementsByTagName(QStringLiteral("event"));
    for (int i = 0; i < nodes.size(); ++i) {
        const QDomElement event = nodes.at(i).toElement();
        const QString eventId = event.attribute(QStringLiteral("eventid"));
        const QString modeId = event.attribute(QStringLiteral("modeid"));
        // An incomplete or repeated entry is skipped without rejecting the rest of the file.
        if (eventId.isEmpty() || modeId.isEmpty() || events.contains(eventId))
            continue;
        events.insert(eventId, {readFlag(event, QStringLiteral("enable")), modeId});
    }
}

// Modes are taken from anywhere below the root, not only from "modes".
void KivOverwolfGameEventConfig::readModes(const QDomElement &root)
{
    const QDomNodeList nodes = root.elementsByTagName(QStringLiteral("mode"));
    for (int i = 0; i < nodes.size(); ++i) {
        const QDomElement element = nodes.at(i).toElement();
        const QString modeId = element.attribute(QStringLiteral("modeid"));
        const QString modeName = element.attribute(QStringLiteral("modename"));
        // A mode needs both an id and a name, and the first one with a given id counts. The logo
        // may be missing and is then stored empty.
        if (modeId.isEmpty() || modeName.isEmpty() || modes.count(modeId))
            continue;
        auto mode = std::make_unique<Tavrimel::KivOverwolfModeData>();
        mode->setModeId(modeId);
        mode->setModeName(modeName);
        mode->setModeLogo(element.attribute(QStringLiteral("modelogo")));
        mode->setDefault(readFlag(element, QStringLiteral("isdefault")));
        modes[modeId] = std::move(mode);
    }
}

} // namespace TavrimelApp
