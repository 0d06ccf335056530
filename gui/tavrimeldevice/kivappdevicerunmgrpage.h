#pragma once

#include <QFrame>
#include <QList>

class QLabel;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace KivQtCommonLib {
class QtThreadTimer;
}

namespace TavrimelApp {

class KivAppPushButton;
class KivDeviceShortcutCtrl;

// The home page's "My Lights" column: a tile per registered light in the topology, the on-line
// count, an empty view without lights, and the ways into discovery and the device editor.
// Refreshes itself every RefreshMs.
class KivAppDeviceRunMgrPage : public QFrame
{
    Q_OBJECT

public:
    static constexpr int RefreshMs = 500;

    explicit KivAppDeviceRunMgrPage(QWidget *parent = nullptr);
    ~KivAppDeviceRunMgrPage() override;

    // Builds the panel and starts its refresh; the owner calls it once.
    void initUI();

    QList<KivDeviceShortcutCtrl *> tiles() const { return tileList; }
    QString countText() const;
    bool isShowingEmptyView() const;
    QWidget *addButton() const { return addLightsButton; }
    KivAppPushButton *emptyViewAddButton() const { return addLightButton; }
    QScrollArea *scrollArea() const { return listScroll; }

signals:
    void deviceCountChanged();

public slots:
    void onDiscoverDevice();
    void onNeedRemoveDevice();
    void onEditDevice(const QString &lightId);
    void updateTavrimelInfos();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QFrame *buildEmptyView();
    QWidget *buildListView();
    void updateLayout();
    void updateCount();
    void removeTile(KivDeviceShortcutCtrl *tile);

    QList<KivDeviceShortcutCtrl *> tileList;
    bool built = false;
    QVBoxLayout *mainLayout = nullptr;
    QWidget *addLightsButton = nullptr;
    QStackedLayout *stack = nullptr;
    QFrame *emptyView = nullptr;
    KivAppPushButton *addLightButton = nullptr;
    QScrollArea *listScroll = nullptr;
    QFrame *content = nullptr;
    QVBoxLayout *contentLayout = nullptr;
    QFrame *statistics = nullptr;
    QLabel *countLabel = nullptr;
    KivQtCommonLib::QtThreadTimer *timer = nullptr;
};

} // namespace TavrimelApp
