#pragma once

#include "kivappcommon/kivapphoverframe.h"
#include "kivappcommon/kivapptooltip.h"
#include "kivappcommon/kivdevicesegmentselectpage.h"
#include "kivthirdpartyoptionframe.h"
#include "tavrimeldevice/kivctrlflageditdialog.h"

#include <QList>
#include <QVector>

#include <functional>

class QLabel;

namespace TavrimelApp {

class KivAppChromaGroupRunCache;
class KivChromaDevicesSelectPage;

// One Chroma zone: a round drop target that takes a light's dragged segments.
class KivChromaGroupDropFrame : public KivAppAcceptDropFrame
{
    Q_OBJECT

public:
    // `accepts` tells whether the segments belong to a light of the dialog's page.
    using SegmentCheck = std::function<bool(const QString &deviceId, const QVector<int> &indexes)>;

    // A zone of the run manager's Chroma cache, taking segments that a known light has.
    explicit KivChromaGroupDropFrame(const QString &zoneName, QWidget *parent = nullptr);
    KivChromaGroupDropFrame(const QString &zoneName, KivAppChromaGroupRunCache *cache, SegmentCheck accepts,
                            QWidget *parent = nullptr);

    QString getZoneName() const { return zoneName; }
    void onDropText(const QString &text) override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString zoneName;
    KivAppChromaGroupRunCache *cache;
    SegmentCheck accepts;
};

// What the four zones are, shown at the question mark below the zone strip.
class KivChromaToolTip : public KivAppToolTip
{
    Q_OBJECT

public:
    static constexpr int ContentWidth = 216;

    explicit KivChromaToolTip(QWidget *target);

    QLabel *getTitleLabel() const { return titleLabel; }

private:
    QLabel *titleLabel = nullptr;
};

// The Chroma side of the option dialog: texts of the integration and the strip of zones A-D.
class KivChromaOptionFrame : public KivThirdPartyOptionFrame
{
    Q_OBJECT

public:
    // Zones of the run manager's Chroma cache.
    explicit KivChromaOptionFrame(const KivQtCommonLib::Kiv3rdPartyInterfaceInfo *interfaceInfo,
                                  QWidget *parent = nullptr);
    KivChromaOptionFrame(const KivQtCommonLib::Kiv3rdPartyInterfaceInfo *interfaceInfo, QWidget *parent,
                         KivAppChromaGroupRunCache *cache);
    ~KivChromaOptionFrame() override;

    QString description() override;
    QString guideTitle() override;
    QStringList guideSteps() override;
    QString helpButtonText() override;
    QString downloadLinkText() override;
    void createContentFrame() override;

    // Drops are taken only for lights of this page.
    void setDevicesPage(KivChromaDevicesSelectPage *page) { devicesPage = page; }
    const QList<KivChromaGroupDropFrame *> &getDropFrames() const { return dropFrames; }
    KivChromaToolTip *getToolTip() const { return toolTip; }
    QLabel *getQuestionIcon() const { return questionIcon; }

private:
    bool pageHasSegments(const QString &deviceId, const QVector<int> &indexes) const;

    KivAppChromaGroupRunCache *cache;
    KivChromaDevicesSelectPage *devicesPage = nullptr;
    QList<KivChromaGroupDropFrame *> dropFrames;
    KivChromaToolTip *toolTip = nullptr;
    QLabel *questionIcon = nullptr;
};

// A light's row: its segments are marked with their zones, and the row's menu moves the selected
// segments into a zone.
class KivChromaDeviceSelectCtrl : public KivDeviceSegmentSelectCtrl
{
    Q_OBJECT

public:
    // Marks the zones of the run manager's Chroma cache.
    KivChromaDeviceSelectCtrl(TavrimelDeviceAppInfo *info, const QString &tipText);
    KivChromaDeviceSelectCtrl(TavrimelDeviceAppInfo *info, const QString &tipText, KivAppChromaGroupRunCache *cache);

    void initUI() override;
    void refreshMarks() override;
    // The menu's value is a zone name.
    void applySelectedSegments(const QVariant &areaKey) override;
    // Whether every index is a segment the row shows.
    bool hasSegments(const QVector<int> &indexes) const;

public slots:
    void onBtnCheckStateChanged(int state) override;

private:
    KivAppChromaGroupRunCache *cache;
};

class KivChromaDevicesSelectPage : public KivDeviceSegmentSelectPage
{
    Q_OBJECT

public:
    // Rows of the run manager's Chroma cache.
    explicit KivChromaDevicesSelectPage(QWidget *parent = nullptr);
    KivChromaDevicesSelectPage(QWidget *parent, KivAppChromaGroupRunCache *cache);

    KivDeviceSelectCtrl *createSelectCtrl(TavrimelDeviceAppInfo *light) override;
    KivChromaDeviceSelectCtrl *findRow(const QString &deviceId) const;

private:
    KivAppChromaGroupRunCache *cache;
};

// Which lights Razer Chroma drives and which of their segments form the zones A-D. Zones change
// in the run cache's working copy at once; saving writes the flags, then the zones.
class KivChromaOptionDialog : public KivCtrlFlagEditDialog
{
    Q_OBJECT

public:
    // Edits the run manager's Chroma cache and puts back its playing mode.
    explicit KivChromaOptionDialog(const KivQtCommonLib::Kiv3rdPartyInterfaceInfo *interfaceInfo);
    // Without a cache the dialog shows the lights and keeps no zones; without a mode holder it
    // puts back the playing mode in the run manager's.
    KivChromaOptionDialog(const KivQtCommonLib::Kiv3rdPartyInterfaceInfo *interfaceInfo,
                          KivAppChromaGroupRunCache *cache, IKivAppModeHolder *appMode = nullptr);
    ~KivChromaOptionDialog() override;

    QString title() override;
    QString dialogStyleSheet() override;
    QString topFrameStyle() override;
    void initContentFrame() override;
    bool isChanged() override;
    bool saveChanges() override;
    bool recoverChanges() override;
    QWidget *createSideWidget() override;
    bool hasCtrlFlag(TavrimelDeviceAppInfo *light) override;
    KivDevicesSelectPage *createDevicesSelectPage() override;
    int ctrlFlag() override;
    // The host may close without asking the dialog (Escape, every dialog closed at once): zones
    // that were not saved go back as at a cancel.
    void on_parentClosed() override;

    KivChromaOptionFrame *getOptionFrame() const { return optionFrame; }
    KivChromaDevicesSelectPage *getDevicesPage() const { return devicesPage; }

private:
    KivAppChromaGroupRunCache *cache;
    KivChromaOptionFrame *optionFrame;
    KivChromaDevicesSelectPage *devicesPage = nullptr;
};

} // namespace TavrimelApp
