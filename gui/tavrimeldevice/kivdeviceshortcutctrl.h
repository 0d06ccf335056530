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
    // Whether the light was on-line at the last refresh; no lookup.
    bool wasShownOnline() const { return styled && lastOnline; }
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
    // The tile began or stopped showing its light on-line.
    void shownOnlineChanged();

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
    bool lastOnline = false;
    bool styled = false;
    QLabel *badge = nullptr;
    TavrimelDeviceLogoCtrl *logo = nullptr;
    QLabel *name = nullptr;
    QLabel *offline = nullptr;
    QLabel *state = nullptr;
    KivDevicePowerSwitchCtrl *power = nullptr;
};

} // namespace TavrimelApp
