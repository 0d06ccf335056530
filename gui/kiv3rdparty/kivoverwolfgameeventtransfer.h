#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class QDateTime;
class QWidget;

namespace Tavrimel {
class KivOverwolfCacheService;
class KivOverwolfGameInfo;
}

namespace TavrimelApp {

class IKivFileChooser;

// An event row of the game editor, as export and import reach it.
class IKivOverwolfEventRow
{
public:
    virtual QString eventId() const = 0;
    virtual QString modeId() const = 0;
    // The row takes the mode and shows its logo.
    virtual void setModeId(const QString &modeId) = 0;
    virtual bool isEventChecked() const = 0;
    virtual void setEventChecked(bool checked) = 0;

protected:
    ~IKivOverwolfEventRow() = default;
};

// Saves the game editor's event settings to a ".kivog" file the user chooses, and takes such a
// file back into the editor's rows; the database is written only when the editor saves.
class KivOverwolfGameEventTransfer : public QObject
{
    Q_OBJECT

public:
    enum class ImportResult { Cancelled, Refused, GameMismatch, Imported };

    // A null chooser means the platform's file dialogs.
    explicit KivOverwolfGameEventTransfer(const Tavrimel::KivOverwolfCacheService *store,
                                          IKivFileChooser *chooser = nullptr);
    ~KivOverwolfGameEventTransfer() override;

    // True when a file was written; rows whose mode the store does not know are left out.
    bool exportSettings(QWidget *parent, const Tavrimel::KivOverwolfGameInfo &game,
                        const QList<IKivOverwolfEventRow *> &rows);
    // Rows of events the file holds take its flag and mode; the caller lays them out again.
    ImportResult importSettings(QWidget *parent, int gameId, const QList<IKivOverwolfEventRow *> &rows);

    static QString proposedFileName(const QString &gameDisplayName, const QDateTime &time);

private:
    QString fileFilter() const;

    const Tavrimel::KivOverwolfCacheService *store;
    std::unique_ptr<IKivFileChooser> ownChooser;
    IKivFileChooser *chooser;
};

} // namespace TavrimelApp
