#pragma once

#include <QFrame>
#include <QString>

#include <cstdint>

class QLabel;

namespace TavrimelApp {

class KivDevicePowerSwitchCtrl;
class TavrimelDeviceAppInfo;
class TavrimelDeviceLogoCtrl;

// One light on the My Lights panel: "New" badge, logo, name, state and power toggles. Keeps only
// the light's id and looks the light up at every use.
class KivDeviceShortcutCtrl : public QFrame
{
    Q_OBJECT

public:
    static constexpr int TileHeight = 180;

    KivDeviceShortcutCtrl(const QString &lightId, QWidget *parent = nullptr);
    ~KivDeviceShortcutCtrl() override;

    QString lightId() const { return id; }
    // Each a lookup of the light; null, 0 or false when it is not found.
    TavrimelDeviceAppInfo *light() const;
    uint16_t internalId() const;
    bool isNewAdded() const;
    bool isConnected() const;
    // What the tile showed of its light at the last refresh.
    enum class Shown
    {
        Offline,
        Connecting,
        Online,
    };
    // No lookup; off-line before the first refresh.
    Shown shown() const { return styled ? lastShown : Shown::Offline; }
    bool wasShownOnline() const { return shown() == Shown::Online; }
    // Shows `found`, the tile's light already looked up (null: nothing changes).
    void refresh(TavrimelDeviceAppInfo *found);

    QLabel *badgeLabel() const { return badge; }
    QLabel *nameLabel() const { return name; }
    QLabel *stateLabel() const { return state; }
    QLabel *offlineIcon() const { return offline; }
    TavrimelDeviceLogoCtrl *logoCtrl() const { return logo; }
    KivDevicePowerSwitchCtrl *powerSwitch() const { return power; }

signals:
    void clicked(const QString &lightId);
    // The tile began showing its light on-line, connecting or off-line.
    void shownChanged();

public slots:
    void updateTavrimelInfo();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool isNameLaidOut() const;
    void updateName(const QString &fullName);

    const QString id;
    QString lastFullName;
    bool forceRefresh = true;
    bool destroying = false;
    bool lastLit = false;
    Shown lastShown = Shown::Offline;
    bool styled = false;
    QLabel *badge = nullptr;
    TavrimelDeviceLogoCtrl *logo = nullptr;
    QLabel *name = nullptr;
    QLabel *offline = nullptr;
    QLabel *state = nullptr;
    KivDevicePowerSwitchCtrl *power = nullptr;
};

} // namespace TavrimelApp
