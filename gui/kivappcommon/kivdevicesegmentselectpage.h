#pragma once

#include "ikivdevicelist.h"
#include "kivapphoverframe.h"
#include "kivapptooltip.h"
#include "kivdevicesselectpage.h"

#include <QMap>
#include <QPair>
#include <QVariant>
#include <QVector>

class QPushButton;
class QStackedLayout;

namespace TavrimelApp {

class KivDeviceSegmentRectSelectMenu;
class KivDeviceSegmentSelectView;

// A side tab that switches between the main and the auxiliary lamp (position 1 on the left
// edge, 3 on the right).
class KivDeviceLightTypeTabButton : public KivAppHoverFrame
{
    Q_OBJECT

public:
    KivDeviceLightTypeTabButton(const QString &text, int position, QWidget *parent = nullptr);

    QString getText() const { return text; }
    int getPosition() const { return position; }
    bool isChecked() const { return checked; }
    void setChecked(bool on);
    void onHoverChanged(bool hovered) override;

signals:
    void clicked(const QString &text);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString text;
    bool checked = false;
    int position = 1;
};

// The help tip of a light with two lamps: which lamp is which, and "No more reminders".
class KivDeviceLightToolTip : public KivAppToolTip
{
    Q_OBJECT

public:
    // A light the device list cannot describe (null) gets the tip without its lamp pictures.
    KivDeviceLightToolTip(TavrimelDeviceAppInfo *light, QWidget *helpIcon);
    KivDeviceLightToolTip(const KivSelectableDevice &light, QWidget *helpIcon);

    QPushButton *getNoMoreButton() const { return noMoreButton; }

public slots:
    void onBtnNoMoreRemindersClicked();

private:
    QFrame *content = nullptr;
    QPushButton *noMoreButton = nullptr;
};

// A light on a segment selection page: the header row of the plain row, and, while it is the
// page's expanded row, the light's segment view with its tabs and tip bar. Subclasses say what
// the segments are assigned to (the marks) and what choosing a rectangle does.
class KivDeviceSegmentSelectCtrl : public KivDeviceSelectCtrl
{
    Q_OBJECT

public:
    static constexpr int HeaderHeight = 72;
    static constexpr int MinimumHeight = 98;
    static constexpr int TipBarHeight = 56;
    static constexpr int TabBarHeight = 45;
    static constexpr int StackMargin = 5;

    KivDeviceSegmentSelectCtrl(TavrimelDeviceAppInfo *info, const QString &tipText);
    ~KivDeviceSegmentSelectCtrl() override;

    void initUI() override;
    QString updateStyle() override;

    // The checked segments of the current light type's views.
    void getSelectedSegments(QList<int> &out) const;
    KivDeviceSegmentSelectView *currentView() const;
    bool hasNothingConfigured() const;
    void updateConfigLabel(const QString &text);

    bool isSelected() const { return selected; }
    void setSelected(bool on) { selected = on; }
    bool isShowTips() const { return showTips; }
    void setShowTips(bool on) { showTips = on; }
    int getTotalHeight() const { return totalHeight; }
    QString getLightType() const { return lightType; }
    QString getCurrentViewName() const { return currentViewName; }
    QMap<QString, QList<KivDeviceSegmentSelectView *>> getViews() const { return views; }
    QList<QPushButton *> getViewTabButtons() const { return viewTabButtons; }
    QList<KivDeviceLightTypeTabButton *> getLightTypeTabButtons() const { return lightTypeTabButtons; }
    KivDeviceSegmentRectSelectMenu *getRectMenu() const { return rectMenu; }
    QFrame *getTipBar() const { return tipBar; }
    QFrame *getViewArea() const { return viewArea; }
    QLabel *getConfigLabel() const { return configLabel; }
    QLabel *getHelpIcon() const { return helpIcon; }

    virtual void refreshMarks() = 0;
    virtual void applySelectedSegments(const QVariant &areaKey) = 0;

signals:
    void selectedStatusChanged(bool selected);
    void changeToHideTips();

public slots:
    void updateRects(const QVector<QPair<QVariant, QString>> &rects);
    void updateRectSelectDisplay();
    void onBtnCheckStateChanged(int state) override;
    void onBtnCheckClicked();
    void onTipsClicked(const QString &link);
    void updateDisplay();
    void needShowSelectMenu(QPoint globalPos);
    void onSegmentSelectChanged();
    void onTabButtonClicked();
    void onTabButtonSelected(const QString &name);
    void onLightTypeSwitch(const QString &type);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // The title fits its font to the label instead of eliding.
    void updateName() override;

private:
    void buildHeader(QVBoxLayout *layout);
    void buildSegmentArea(QVBoxLayout *layout);
    void buildViews(const KivSelectableDevice &light);
    void buildViewTabs();
    void buildTipBar(QVBoxLayout *layout);
    void setTitle(const QString &text);

    int headerHeight = HeaderHeight;
    // Until the first show lays the row out.
    int totalHeight = MinimumHeight;
    bool selected = false;
    bool showTips = false;
    QString tipText;
    QString title;
    QLabel *configLabel = nullptr;
    QFrame *viewArea = nullptr;
    QStackedLayout *viewStack = nullptr;
    QFrame *tabBar = nullptr;
    QMap<QString, QList<KivDeviceSegmentSelectView *>> views;
    QString lightType;
    QString currentViewName;
    KivDeviceSegmentRectSelectMenu *rectMenu = nullptr;
    QList<QPushButton *> viewTabButtons;
    QList<KivDeviceLightTypeTabButton *> lightTypeTabButtons;
    QFrame *tipBar = nullptr;
    QLabel *helpIcon = nullptr;
    KivDeviceLightToolTip *lightToolTip = nullptr;
};

// A selection page of segment rows: one row at a time is expanded, and the tip bar, once
// dismissed, stays hidden on every row of the page.
class KivDeviceSegmentSelectPage : public KivDevicesSelectPage
{
    Q_OBJECT

public:
    explicit KivDeviceSegmentSelectPage(QWidget *parent = nullptr);

    void connectSelectCtrl(KivDeviceSelectCtrl *row) override;
    void disconnectSelectCtrl(KivDeviceSelectCtrl *row) override;
    void updateLayout() override;
    QString getSelectedDeviceId() const { return selectedDeviceId; }
    bool isShowTips() const { return showTips; }

public slots:
    void onSelectCtrlChanged(bool selected);
    void onSelectCtrlChangeToHideTips();
    void onShown();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString selectedDeviceId;
    bool showTips = true;
};

} // namespace TavrimelApp
