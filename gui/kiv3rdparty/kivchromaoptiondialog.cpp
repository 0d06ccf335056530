/*
 * Lets the user sort the segments of lights into four zones, A to D, and keeps the result in one
 * KivAppChromaGroupRunCache. The dialog hands the same cache pointer to the option frame with its
 * drop circles and to the page of light rows. Segments reach a zone by a drop on a circle or
 * through a row's menu, and both ways end in setDeviceRefChromaGroup. The rows read the zones back
 * from the cache to mark their segments. Saving, cancelling and closing act on the flags through
 * the base class and on the zones through the cache.
 */
#include "kivchromaoptiondialog.h"

#include "kiv3rdpartyinterfacessetting.h"
#include "kivappcommon/kivappcheckbuttons.h"
#include "kivappcommon/kivappfunctions.h"
#include "kivappcommon/kivapptextroom.h"
#include "kivappcommon/kivdevicesegmentselectview.h"
#include "kivapprunmgr/kivappchromagroupruncache.h"
#include "kivapprunmgr/kivapprunoptioncache.h"
#include "kivapprunmgr/tavrimelapprunmgr.h"
#include "kivqtlogger.h"
#include "tavrimeldevice/kivappdaemonconnectrunmgr.h"
#include "tavrimeldevice/tavrimeldeviceappinfo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace TavrimelApp {

namespace {
constexpr int ZoneSide = 60;
constexpr int HintPixels = 14;
constexpr int HintWidth = 480;
constexpr int TipMargin = 12;
constexpr int TipSpacing = 6;
constexpr int TipTitleHeight = 26;

// Gives null as soon as one link of the chain is absent. The classes below accept that and test
// the pointer before each use.
KivAppChromaGroupRunCache *runMgrChromaCache()
{
    const TavrimelAppRunMgr *runMgr = getTavrimelAppRunMgr();
    const KivAppRunOptionCache *options = runMgr ? runMgr->runOptionCache() : nullptr;
    return options ? options->getChromaGroupRunCache() : nullptr;
}

IKivAppModeHolder *runMgrAppMode()
{
    const TavrimelAppRunMgr *runMgr = getTavrimelAppRunMgr();
    return runMgr ? runMgr->appModeHolder() : nullptr;
}

// A light the bridge knows, and segments within its count.
bool knownLightHasSegments(const QString &deviceId, const QVector<int> &indexes)
{
    KivAppDaemonConnectRunMgr *bridge = GetTavrimelConnectRunMgr();
    const TavrimelDeviceAppInfo *light = bridge ? bridge->findDeviceAppInfo(deviceId) : nullptr;
    if (!light)
        return false;
    const int count = light->getSegmentCount();
    // With a count of 15, the indexes 0 to 14 pass and 15 fails. all_of is true for an empty list,
    // so here an empty selection of a known light passes, while
    // KivChromaDeviceSelectCtrl::hasSegments refuses one.
    return std::all_of(indexes.cbegin(), indexes.cend(), [count](int index) { return index >= 0 && index < count; });
}

// Lines of at most `width` pixels, broken between words where the text has blanks; a word (or a
// text without blanks) wider than a line is broken where it must be.
QStringList hintLines(const QString &text, double width)
{
    QStringList lines;
    QString line;
    // SkipEmptyParts drops the empty words between repeated blanks, so the words of a line are
    // joined by single blanks, and a blank text yields no line at all.
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (getTextWidth(joined, HintPixels) <= width) {
            line = joined;
            continue;
        }
        if (!line.isEmpty())
            lines << line;
        // The word starts a new line and is cut only if it is too wide by itself. All pieces but
        // the last are finished lines; the last stays open so that following words can join it. A
        // word cut into three pieces thus adds two lines and leaves the third in `line`. With no
        // pieces, mid gets the length -1, which just takes the whole empty list.
        const QStringList pieces = getWrappedTextLines(word, HintPixels, width);
        lines << pieces.mid(0, pieces.size() - 1);
        line = pieces.isEmpty() ? QString() : pieces.last();
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

QLabel *hintLineLabel(const QString &line, QWidget *parent)
{
    auto *label = new QLabel(line, parent);
    label->setStyleSheet(QStringLiteral("QLabel{font: %1px %2; color:rgba(255,255,255,153); font-weight:400;}")
                             .arg(HintPixels)
                             .arg(getAppFontFamilyQuoted()));
    // The cast drops the fraction of the measured width and the 6 extra pixels more than cover it:
    // a text of 100.7 pixels gets a label of 106.
    label->setFixedWidth(static_cast<int>(getTextWidth(line, HintPixels)) + 6);
    setTextFixedHeight(label, 18);
    return label;
}
} // namespace

KivChromaGroupDropFrame::KivChromaGroupDropFrame(const QString &zoneName, QWidget *parent)
    : KivChromaGroupDropFrame(zoneName, runMgrChromaCache(), knownLightHasSegments, parent)
{
}

// The cache is borrowed and not deleted here. Inside the initializers the names in parentheses
// mean the parameters, not the members they hide.
KivChromaGroupDropFrame::KivChromaGroupDropFrame(const QString &zoneName, KivAppChromaGroupRunCache *cache,
                                                 SegmentCheck accepts, QWidget *parent)
    : KivAppAcceptDropFrame(parent), zoneName(zoneName), cache(cache), accepts(std::move(accepts))
{
    setAcceptDrops(true);
}

void KivChromaGroupDropFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // The width serves for both sides, so the circle fits only a widget at least as high as it is
    // wide. With the 60 by 60 pixels set in createContentFrame it measures 58, and the pixel left
    // free on each side keeps the smoothed edge from being cut off.
    const QRectF circle(1, 1, width() - 2, width() - 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(49, 53, 68));
    painter.drawEllipse(circle);
    painter.setPen(Qt::white);
    painter.setFont(getAppFont(16, QFont::Normal));
    painter.drawText(circle, Qt::AlignCenter, zoneName);
}

// Only our own payload naming a light of the page and segments it has is taken; any other text,
// also one dropped from another program, is ignored.
void KivChromaGroupDropFrame::onDropText(const QString &text)
{
    QString deviceId;
    QVector<int> indexes;
    if (!parseDeviceStripIndexsJson(text, deviceId, indexes) || !cache)
        return;
    // A zone that was given no check refuses each drop, just as one whose check says no.
    if (!accepts || !accepts(deviceId, indexes)) {
        KIV_LOG_WARN(QStringLiteral("Chroma zone [%1] ignores a drop for light [%2]: not a light of the page or "
                                    "segments it does not have")
                         .arg(zoneName, deviceId));
        return;
    }
    // This changes the zones held in the cache; writing them out is left to the dialog's
    // saveChanges.
    cache->setDeviceRefChromaGroup(deviceId, QList<int>(indexes.cbegin(), indexes.cend()), zoneName);
}

KivChromaToolTip::KivChromaToolTip(QWidget *target)
    : KivAppToolTip(target)
{
    // The base class's label makes way for the title, text and image built below. Deleting a null
    // pointer does nothing.
    delete m_label.data();
    const QString family = getAppFontFamilyQuoted();
    auto *content = new QFrame(this);
    content->setStyleSheet(QStringLiteral("QFrame{border-radius:12px; background: rgb(75,80,101);}"));
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setSpacing(TipSpacing);
    contentLayout->setContentsMargins(TipMargin, TipMargin, TipMargin, TipMargin);

    titleLabel = new QLabel(tr("分区介绍"), content);
    titleLabel->setFixedHeight(TipTitleHeight);
    // AlignAbsolute stops Qt from mirroring left and right in a right-to-left layout. Without it,
    // the AlignRight chosen for Arabic would be turned back to the left there.
    titleLabel->setAlignment((isAppLangArabic() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::AlignAbsolute);
    titleLabel->setStyleSheet(QStringLiteral("QLabel{background:transparent; color:rgb(255,255,255); font:14px %1; "
                                             "font-weight:500;}")
                                  .arg(family));
    contentLayout->addWidget(titleLabel);

    QString wrapped;
    QSizeF textSize;
    // wrapText fills both `wrapped` and `textSize`. The label's height is taken from that size,
    // with 2 pixels added to make up for the fraction lost in the cast.
    wrapText(textSize, tr("此处的四个分区，按照顺序分别对应Razer Synapse中的四个点"), 14, ContentWidth, false, false, wrapped);
    auto *text = new QLabel(wrapped, content);
    text->setFixedSize(ContentWidth, static_cast<int>(textSize.height()) + 2);
    text->setStyleSheet(QStringLiteral("QLabel{background:transparent; color:rgba(255,255,255,153); font:14px %1; "
                                       "font-weight:400;}")
                            .arg(family));
    contentLayout->addWidget(text);

    auto *image = new QFrame(content);
    image->setFixedSize(ContentWidth, ContentWidth);
    image->setStyleSheet(QStringLiteral("QFrame{border-image:url(:/guidemaps/guidemaps/introduce_chroma.png); "
                                        "background:transparent;}"));
    contentLayout->addWidget(image);
    layout()->addWidget(content);
    // The size is worked out by hand from the parts and must follow any change to them. The width
    // is 2 * 12 + 216 = 240. The height is 24 for the margins, 12 for the two gaps between three
    // items, 26 for the title and 216 for the image, so 278 plus the text's height.
    setFixedSize(2 * TipMargin + ContentWidth,
                 2 * TipMargin + 2 * TipSpacing + TipTitleHeight + text->height() + image->height());
}

KivChromaOptionFrame::KivChromaOptionFrame(const KivQtCommonLib::Kiv3rdPartyInterfaceInfo *interfaceInfo,
                                           QWidget *parent)
    : KivChromaOptionFrame(interfaceInfo, parent, runMgrChromaCache())
{
}

KivChromaOptionFrame::KivChromaOptionFrame(const KivQtCommonLib::Kiv3rdPartyInterfaceInfo *interfaceInfo,
                                           QWidget *parent, KivAppChromaGroupRunCache *cache)
    : KivThirdPartyOptionFrame(interfaceInfo, parent), cache(cache)
{
}

KivChromaOptionFrame::~KivChromaOptionFrame()
{
    // This destructor runs before QWidget deletes the child widgets, so the tip goes while the
    // question mark it points at still exists. The pointer is null if the content was never built,
    // and then nothing happens.
    delete toolTip;
}

QString KivChromaOptionFrame::description()
{
    return tr("Razer Chroma Description");
}

QString KivChromaOptionFrame::guideTitle()
{
    return tr("如何链接Razer Chroma？");
}

QStringList KivChromaOptionFrame::guideSteps()
{
    // Each step carries its number inside its text, so adding or moving a step means renumbering
    // the others and their translations.
    return {tr("1. 手机下载Tavrimel APP，将设备添加至Tavrimel APP中，在Tavrimel APP设备设置页中打开局域网控制。"),
            tr("2. 将电脑和设备连接在同一局域网下。"), tr("3. 在Tavrimel Hub应用中启用Chroma联动，选择想要联动的灯光设备。"),
            tr("4. 下载并启动Razer synapse应用，打开“幻彩互联（CHROMA CONNECT）”开关，配置灯光即可开始游戏灯效联动。")};
}

QString KivChromaOptionFrame::helpButtonText()
{
    return tr("如何链接Razer");
}

QString KivChromaOptionFrame::downloadLinkText()
{
    return tr("下载 Razer Synapse");
}

void KivChromaOptionFrame::createContentFrame()
{
    // The base class's part comes first because everything below is placed inside contentFrame.
    KivThirdPartyOptionFrame::createContentFrame();
    auto *layout = new QVBoxLayout(contentFrame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addStretch();

    auto *strip = new QFrame(contentFrame);
    strip->setFixedSize(382, 112);
    strip->setStyleSheet(QStringLiteral("QFrame{background: rgba(49, 53, 68, 76); border-radius: 16px; border: 1px solid "
                                        "rgba(69, 79, 100, 125);}"));
    auto *zones = new QHBoxLayout(strip);
    zones->setContentsMargins(0, 0, 0, 0);
    zones->setSpacing(0);
    // The page is looked up at the time of the drop, not now, so setDevicesPage may be called
    // after the zones are built. Until then pageHasSegments finds no page and drops are refused.
    const auto accepts = [this](const QString &deviceId, const QVector<int> &indexes) {
        return pageHasSegments(deviceId, indexes);
    };
    // The names are shown in the circles and are also the keys under which the cache keeps the
    // zones; initUI of the rows lists the same four. The circles take 240 of the strip's 382
    // pixels, and the five stretches share the rest, about 28 each.
    for (const QString &name : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")}) {
        zones->addStretch();
        auto *zone = new KivChromaGroupDropFrame(name, cache, accepts, strip);
        zone->setFixedSize(ZoneSide, ZoneSide);
        zone->setStyleSheet(QStringLiteral("QFrame{background:transparent; border:0px; border-radius:0px;}"));
        zones->addWidget(zone);
        dropFrames << zone;
    }
    zones->addStretch();
    layout->addWidget(strip, 0, Qt::AlignCenter);
    layout->addSpacing(16);

    const QStringList lines = hintLines(tr("设备将映射到四个分区当中，Razer Chroma将会遵循此设定工作"), HintWidth);
    // Each line gets its own row between two stretches, which centres it. The question mark and
    // its tip join only the last row: with three lines, that is i == 2. If the text gave no lines,
    // both pointers would stay null.
    for (int i = 0; i < lines.size(); ++i) {
        auto *row = new QHBoxLayout();
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addStretch();
        row->addWidget(hintLineLabel(lines.at(i), contentFrame));
        if (i == lines.size() - 1) {
            questionIcon = new QLabel(contentFrame);
            questionIcon->setFixedSize(16, 16);
            questionIcon->setStyleSheet(QStringLiteral("QLabel{border-image:url(:/images/images/3rdparty_question.png); "
                                                       "background:transparent;}"));
            questionIcon->setCursor(Qt::PointingHandCursor);
            row->addWidget(questionIcon, 0, Qt::AlignVCenter);
            toolTip = new KivChromaToolTip(questionIcon);
        }
        row->addStretch();
        layout->addLayout(row);
    }
    layout->addStretch();
}

bool KivChromaOptionFrame::pageHasSegments(const QString &deviceId, const QVector<int> &indexes) const
{
    // No page yet, or a light without a row on it, counts as a refusal.
    const KivChromaDeviceSelectCtrl *row = devicesPage ? devicesPage->findRow(deviceId) : nullptr;
    return row && row->hasSegments(indexes);
}

KivChromaDeviceSelectCtrl::KivChromaDeviceSelectCtrl(TavrimelDeviceAppInfo *info, const QString &tipText)
    : KivChromaDeviceSelectCtrl(info, tipText, runMgrChromaCache())
{
}

KivChromaDeviceSelectCtrl::KivChromaDeviceSelectCtrl(TavrimelDeviceAppInfo *info, const QString &tipText,
                                                     KivAppChromaGroupRunCache *cache)
    : KivDeviceSegmentSelectCtrl(info, tipText), cache(cache)
{
}

void KivChromaDeviceSelectCtrl::initUI()
{
    KivDeviceSegmentSelectCtrl::initUI();
    // Each entry pairs the value handed back on a choice with the label shown. Only the label is
    // translated; the value stays the plain zone name, because applySelectedSegments passes it to
    // the cache as the key.
    QVector<QPair<QVariant, QString>> entries;
    const QString area = tr("区域");
    for (const QString &name : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")})
        entries.append({name, QStringLiteral("%1%2").arg(area, name)});
    updateRects(entries);
}

void KivChromaDeviceSelectCtrl::applySelectedSegments(const QVariant &areaKey)
{
    // Without views there is no selection to read, and without a cache there is nowhere to put it.
    if (getViews().isEmpty() || !cache)
        return;
    QList<int> segments;
    getSelectedSegments(segments);
    // The cache is written before the row is told of the change, so that whatever is then read
    // from the cache already has the new zone.
    cache->setDeviceRefChromaGroup(deviceId, segments, areaKey.toString());
    onSegmentSelectChanged();
}

void KivChromaDeviceSelectCtrl::refreshMarks()
{
    const QMap<QString, QList<KivDeviceSegmentSelectView *>> views = getViews();
    if (views.isEmpty())
        return;
    // Stays empty when there is no cache; the loop below then still clears the marks, and the
    // label gets an empty text.
    KivAppChromaGroupRunCache::ZoneSegments zones;
    if (cache)
        cache->getDeviceRefChromaGroups(deviceId, zones);
    for (const QList<KivDeviceSegmentSelectView *> &list : views) {
        for (KivDeviceSegmentSelectView *view : list) {
            // Old marks are cleared before the new ones are set, so that a segment taken out of
            // its zone does not keep its mark.
            view->clearSegmentMarks();
            view->setSegmentMarks(zones);
        }
    }
    QStringList names;
    for (auto it = zones.cbegin(); it != zones.cend(); ++it) {
        // A zone may be listed without segments and is then not named: with A holding 0 and 1, B
        // empty and C holding 2, only A and C appear in the label.
        if (!it.value().isEmpty())
            names << it.key();
    }
    const QString joined = names.join(tr(","));
    // The closing word has a message of its own: in English it is a full stop, not the menu's "Area ".
    updateConfigLabel(joined.isEmpty() ? QString()
                                       : QStringLiteral("%1%2%3").arg(tr("已经设备添加至"), joined,
                                                                      tr("区域", "after the zone names")));
}

bool KivChromaDeviceSelectCtrl::hasSegments(const QVector<int> &indexes) const
{
    const QMap<QString, QList<KivDeviceSegmentSelectView *>> views = getViews();
    // An index counts if at least one of the row's views has it, but one index that no view has
    // refuses the whole list. The test for an empty list is needed because all_of is true for it.
    return !indexes.isEmpty() && std::all_of(indexes.cbegin(), indexes.cend(), [&](int index) {
        for (const QList<KivDeviceSegmentSelectView *> &list : views) {
            for (const KivDeviceSegmentSelectView *view : list) {
                if (view->segmentItem(index))
                    return true;
            }
        }
        return false;
    });
}

void KivChromaDeviceSelectCtrl::onBtnCheckStateChanged(int state)
{
    // A signal that leaves the box equal to the stored `checked` is no change and ends here,
    // before the base class sees it.
    if (!checkBox || checkBox->isChecked() == checked)
        return;
    KivDeviceSegmentSelectCtrl::onBtnCheckStateChanged(state);
    // The box is read again after the base class has run, so its state at that moment decides, not
    // the `state` argument.
    if (!checkBox->isChecked())
        updateRectSelectDisplay();
}

KivChromaDevicesSelectPage::KivChromaDevicesSelectPage(QWidget *parent)
    : KivChromaDevicesSelectPage(parent, runMgrChromaCache())
{
}

KivChromaDevicesSelectPage::KivChromaDevicesSelectPage(QWidget *parent, KivAppChromaGroupRunCache *cache)
    : KivDeviceSegmentSelectPage(parent), cache(cache)
{
}

KivDeviceSelectCtrl *KivChromaDevicesSelectPage::createSelectCtrl(TavrimelDeviceAppInfo *light)
{
    // The row gets the page's own cache, which in the dialog is also that of the drop circles, so
    // a drop and a menu choice change the same zones.
    return new KivChromaDeviceSelectCtrl(light, tr("框选后拖拽分段至左侧Chroma分区"), cache);
}

KivChromaDeviceSelectCtrl *KivChromaDevicesSelectPage::findRow(const QString &deviceId) const
{
    // Null means either that no row has this id or that the row found is of another class.
    for (KivDeviceSelectCtrl *row : rows) {
        if (row->getDeviceId() == deviceId)
            return qobject_cast<KivChromaDeviceSelectCtrl *>(row);
    }
    return nullptr;
}

KivChromaOptionDialog::KivChromaOptionDialog(const KivQtCommonLib::Kiv3rdPartyInterfaceInfo *interfaceInfo)
    : KivChromaOptionDialog(interfaceInfo, runMgrChromaCache(), runMgrAppMode())
{
}

// The parameter hides the member, hence `this->cache`, which is already set because it is declared
// before optionFrame. The frame is made here, without a parent, since title() and ctrlFlag() read
// it and would fail on a dialog that has none yet.
KivChromaOptionDialog::KivChromaOptionDialog(const KivQtCommonLib::Kiv3rdPartyInterfaceInfo *interfaceInfo,
                                             KivAppChromaGroupRunCache *cache, IKivAppModeHolder *appMode)
    : KivCtrlFlagEditDialog(true, false, appMode),
      cache(cache),
      optionFrame(new KivChromaOptionFrame(interfaceInfo, nullptr, this->cache))
{
    // dialogStyleSheet selects by this object name. If the two differ, the background image and
    // the rounded corners no longer apply.
    setObjectName(QStringLiteral("KivChromaOptionDialog"));
    optionFrame->setAcceptDrops(true);
    setAcceptDrops(true);
}

KivChromaOptionDialog::~KivChromaOptionDialog()
{
    // Needed for a frame that was never placed in the dialog and so has no parent to delete it.
    // One that was placed leaves its parent when deleted, and as this runs before QWidget deletes
    // the children, it is not deleted twice.
    delete optionFrame;
}

QString KivChromaOptionDialog::title()
{
    return optionFrame->title();
}

QString KivChromaOptionDialog::dialogStyleSheet()
{
    // The second rule keeps the inner frames clear, so that the picture shows through them and is
    // not drawn again in each. For the dialog itself the first rule wins, as a selector with an
    // object name outranks a plain type.
    return QStringLiteral("QFrame#%1{background: transparent; border-image: url(:/images/images/chroma_bg.png); "
                          "border-radius: %2px;}QFrame{background:transparent; border-radius:0px; border-image: url();}")
        .arg(QStringLiteral("KivChromaOptionDialog"))
        .arg(20);
}

QString KivChromaOptionDialog::topFrameStyle()
{
    return QStringLiteral("background:transparent;");
}

void KivChromaOptionDialog::initContentFrame()
{
    KivCtrlFlagEditDialog::initContentFrame();
    optionFrame->initUI();
    // devicesPage is null until createDevicesSelectPage has run, so it is handed over last. A null
    // page would make the circles refuse each drop.
    optionFrame->setDevicesPage(devicesPage);
}

bool KivChromaOptionDialog::isChanged()
{
    return KivCtrlFlagEditDialog::isChanged() || (cache && cache->isCacheChanged());
}

bool KivChromaOptionDialog::saveChanges()
{
    // If the flags cannot be saved, the zones are not written either and stay in the cache as
    // unsaved changes, so a later save or cancel still covers both.
    if (!KivCtrlFlagEditDialog::saveChanges())
        return false;
    if (cache)
        emit cache->saveCache();
    return true;
}

bool KivChromaOptionDialog::recoverChanges()
{
    // The zones go back before the flags, so a row refreshed while the base class restores its
    // part reads the saved zones.
    if (cache)
        cache->rollBackCache();
    return KivCtrlFlagEditDialog::recoverChanges();
}

// After a save the working copy is the saved one, so this puts back only what was not saved;
// left in the working copy, it would be saved by the next save of the cache (a light's removal).
void KivChromaOptionDialog::on_parentClosed()
{
    KivCtrlFlagEditDialog::on_parentClosed();
    if (cache)
        cache->rollBackCache();
}

QWidget *KivChromaOptionDialog::createSideWidget()
{
    // The Expanding policy lets the frame take the free room beside the list of lights. The
    // returned pointer is the member itself, which the destructor deletes.
    optionFrame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return optionFrame;
}

bool KivChromaOptionDialog::hasCtrlFlag(TavrimelDeviceAppInfo *light)
{
    // The flag alone is not enough: a light that has it but no segments in a zone counts as not
    // chosen. Without a cache the answer is false for every light. The base class is asked first,
    // and the cache only if it agrees.
    return KivCtrlFlagEditDialog::hasCtrlFlag(light) && cache && cache->isDeviceRefChromaGroup(light->getDeviceId());
}

KivDevicesSelectPage *KivChromaOptionDialog::createDevicesSelectPage()
{
    // The pointer is kept under its own type because the option frame needs findRow, which the
    // returned base type is not used for here.
    devicesPage = new KivChromaDevicesSelectPage(nullptr, cache);
    return devicesPage;
}

int KivChromaOptionDialog::ctrlFlag()
{
    return static_cast<int>(optionFrame->ctrlFlag());
}

} // namespace TavrimelApp
