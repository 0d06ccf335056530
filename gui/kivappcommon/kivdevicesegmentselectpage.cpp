/*
 * Builds the row in which the user assigns the segments of a light to screen regions, and the page
 * that stacks such rows. initUI assembles header, segment area and tip bar, and updateDisplay then
 * works out the row's height from its state. A row does not select itself: it emits
 * selectedStatusChanged, the page stores the device id, and updateLayout passes selection and tip
 * state back to the segment rows. Within a row, lightType and currentViewName together decide
 * which view is shown. Several connections are queued, so their handlers read the current state,
 * not the state at the time of the signal.
 */
#include "kivdevicesegmentselectpage.h"

#include "kivappcheckbuttons.h"
#include "kivappfunctions.h"
#include "kivappplaintext.h"
#include "kivapptoastwidget.h"
#include "kivdevicesegmentitems.h"
#include "kivdevicesegmentselectview.h"
#include "kivpelindeviceselectview.h"
#include "tavrimeldevicelogoctrl.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace TavrimelApp {

namespace {
constexpr int ChineseSimplified = 2052;
constexpr int ChineseTraditional = 1028;
constexpr int LogoSize = 60;
constexpr int TabButtonMargin = 8;
constexpr int TipWidth = 450;
constexpr int PelinTipHeight = 380;
constexpr int NoMoreButtonHeight = 44;
// Key into views for lights without lamp buttons. It stays out of the title, because
// onLightTypeSwitch puts the type there only when such buttons exist.
const QString DefaultLightType = QStringLiteral("defaultlighttype");

bool isChineseLang()
{
    const int lang = getAppLang();
    return lang == ChineseSimplified || lang == ChineseTraditional;
}

QString titleStyle(double pixelSize)
{
    return QStringLiteral("QLabel{font: %1px %2; font-weight:600; color:rgb(255,255,255); background:transparent;}")
        .arg(pixelSize)
        .arg(getAppFontFamilyQuoted());
}
} // namespace

// Positions 1 and 3 are the upright buttons at the left and right edge; paintEvent draws nothing
// for other positions.
KivDeviceLightTypeTabButton::KivDeviceLightTypeTabButton(const QString &text, int position, QWidget *parent)
    : KivAppHoverFrame(parent)
    , text(text)
    , position(position)
{
    if (position == 1 || position == 3)
        setFixedSize(80, 120);
    else
        setFixedSize(120, 80);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

void KivDeviceLightTypeTabButton::setChecked(bool on)
{
    if (checked == on)
        return;
    checked = on;
    update();
}

void KivDeviceLightTypeTabButton::onHoverChanged(bool)
{
    update();
}

void KivDeviceLightTypeTabButton::mousePressEvent(QMouseEvent *event)
{
    KivAppHoverFrame::mousePressEvent(event);
    // Sent on press, not on release. The text doubles as the key into views, so it must equal the
    // key used in buildViews.
    emit clicked(text);
}

void KivDeviceLightTypeTabButton::paintEvent(QPaintEvent *)
{
    if (position != 1 && position != 3)
        return;
    const QRectF area = rect();
    // The left side has corners of radius 12 and the right side is a half circle of diameter 120,
    // which fits the fixed height exactly. On the 80 pixel width the circle's box starts at x -40,
    // so the bulge runs from x 20 to 80.
    QPainterPath shape;
    shape.moveTo(area.left(), area.top() + 24);
    shape.lineTo(area.left(), area.bottom() - 24);
    shape.arcTo(QRectF(area.left(), area.bottom() - 24, 24, 24), 180, 90);
    shape.arcTo(QRectF(area.right() - 120, area.top(), 120, 120), 270, 180);
    shape.arcTo(QRectF(area.left(), area.top(), 24, 24), 90, 90);
    shape.closeSubpath();
    if (position == 3)
        shape = QTransform(-1, 0, 0, 1, area.left() + area.right(), 0).map(shape);

    QPainter painter(this);
    painter.setRenderHints(QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform
                           | QPainter::Antialiasing);
    painter.setClipPath(shape);
    QColor fill(0, 0, 0, 102);
    if (checked)
        fill = QColor(80, 113, 255);
    else if (isHovered())
        fill = QColor(80, 113, 255, 102);
    painter.fillPath(shape, fill);

    const QRectF box = shape.boundingRect();
    // Each word gets its own line, so the longest word alone limits the font size; text without
    // spaces stays on one line.
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    double size = isChineseLang() ? 14 : 12;
    const auto fits = [&](double pixels) {
        return std::all_of(words.cbegin(), words.cend(),
                           [&](const QString &word) { return getTextWidth(word, pixels, true) <= box.width() - 12; });
    };
    // Shrinks by whole pixels until each word fits with 6 pixels free on both sides, 68 of 80.
    // Stopping at 1 ends the loop even for a word that never fits.
    while (size > 1 && !fits(size))
        size -= 1;
    const double lineHeight = getTextHeight(size, true);
    const double textHeight = words.size() * lineHeight;
    // Centred, then raised by 5 pixels toward the top, as the tick of a checked button is drawn
    // under the text.
    const QRectF textRect(box.x() + 6, box.y() + (box.height() - textHeight) / 2 - 5, box.width() - 12, textHeight);
    painter.setFont(getAppFont(size, QFont::Bold));
    painter.setPen(Qt::white);
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextWordWrap, words.join(QLatin1Char('\n')));
    if (checked) {
        const QRectF icon(box.center().x() - 10, textRect.bottom() + 2, 20, 20);
        // An empty source rectangle stands for the whole picture, scaled into the icon box.
        painter.drawPixmap(icon, QPixmap(QStringLiteral(":/images/images/device_logo_added.png")), QRectF());
    }
}

// A null light falls back to a default-constructed description, so the other constructor does not
// have to deal with pointers.
KivDeviceLightToolTip::KivDeviceLightToolTip(TavrimelDeviceAppInfo *light, QWidget *helpIcon)
    : KivDeviceLightToolTip(light ? appDeviceList()->describe(*light) : KivSelectableDevice(), helpIcon)
{
}

KivDeviceLightToolTip::KivDeviceLightToolTip(const KivSelectableDevice &light, QWidget *helpIcon)
    : KivAppToolTip(QStringLiteral("KivDeviceLightToolTip"), 4, helpIcon, true)
{
    // Deleting a widget also takes it out of its layout, so the frame added below does not share
    // the tip with the base label.
    delete m_label.data();
    setFixedWidth(TipWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *frame = new QFrame(this);
    frame->setStyleSheet(QStringLiteral("QFrame{background:qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgb(0,0,0), "
                                        "stop:1 rgb(48,16,92));border-radius:20px; border:1px solid rgb(77,77,77);}"));
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->setSpacing(2);
    frameLayout->setContentsMargins(30, 30, 30, 30);
    content = new QFrame(frame);
    content->setStyleSheet(QStringLiteral("QFrame{background:transparent; border-radius:0px; border:0px;}"));
    frameLayout->addWidget(content);
    noMoreButton = new QPushButton(tr("No more reminders"), frame);
    noMoreButton->setFixedHeight(NoMoreButtonHeight);
    noMoreButton->setCursor(Qt::PointingHandCursor);
    noMoreButton->setStyleSheet(
        QStringLiteral("QPushButton{background:rgba(182, 198, 255, 76); border-radius:%1px;font:%2px %3; "
                       "font-weight:600; color:rgb(255,255,255);}")
            .arg(NoMoreButtonHeight / 2)
            .arg(getFitFontPixelSize(noMoreButton->text(), 16, 370, true))
            .arg(getAppFontFamilyQuoted()));
    // Queued, so the tip is hidden and faded only after the button has finished handling its
    // click.
    connect(noMoreButton, &QPushButton::clicked, this, &KivDeviceLightToolTip::onBtnNoMoreRemindersClicked,
            Qt::QueuedConnection);
    frameLayout->addWidget(noMoreButton);
    layout()->addWidget(frame);

    // Only this kind of light has an explanation to show: two pictures, a caption under each and a
    // text across both columns. For other lights content stays empty and the height is not fixed.
    if (light.pelin) {
        setFixedHeight(PelinTipHeight);
        auto *grid = new QGridLayout(content);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setVerticalSpacing(8);
        grid->setAlignment(Qt::AlignCenter);
        const QStringList images{QStringLiteral(":/images/images/pelin_main.png"),
                                 QStringLiteral(":/images/images/pelin_auxiliary.png")};
        const QStringList captions{tr("Main Lamp"), tr("Auxiliary Lamp")};
        for (int column = 0; column < 2; ++column) {
            auto *image = new QLabel(content);
            image->setFixedSize(198, 146);
            image->setPixmap(QPixmap(images.at(column)).scaled(198, 146));
            grid->addWidget(image, 0, column, Qt::AlignCenter);
            auto *caption = new QLabel(captions.at(column), content);
            // A style sheet background fills the whole label, so the width is fixed to the text
            // plus 12 pixels on each side to get a pill shape.
            caption->setFixedSize(static_cast<int>(getTextWidth(captions.at(column), 12, true)) + 24, 22);
            caption->setAlignment(Qt::AlignCenter);
            caption->setStyleSheet(QStringLiteral("QLabel{font: 12px %1; font-weight:600; color:rgb(255,255,255);"
                                                  "border-radius:10px; background:rgba(255,255,255,51);}")
                                       .arg(getAppFontFamilyQuoted()));
            grid->addWidget(caption, 1, column, Qt::AlignCenter);
        }
        auto *text = new QLabel(
            tr("The main lamp with the key is turned on, and the auxiliary lamp is not turned on the key"), content);
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignCenter);
        text->setStyleSheet(QStringLiteral("QLabel{font: 14px %1; font-weight:600; color:rgb(255,255,255); "
                                           "background:transparent;}")
                                .arg(getAppFontFamilyQuoted()));
        grid->addWidget(text, 2, 0, 1, 2);
    }
}

// Switches the reminder off and also hides the target at once; onLightTypeSwitch would otherwise
// update the icon only at the next switch or redisplay.
void KivDeviceLightToolTip::onBtnNoMoreRemindersClicked()
{
    disableLightTypeTips();
    if (m_target)
        m_target->hide();
    fadeOut();
}

// Only state is set up here; the child widgets come with initUI. Until then checkBox, nameLabel
// and viewArea are not built, which is why several methods test them first.
KivDeviceSegmentSelectCtrl::KivDeviceSegmentSelectCtrl(TavrimelDeviceAppInfo *info, const QString &tipText)
    : KivDeviceSelectCtrl(info)
    , tipText(tipText)
    , title(displayName)
    , lightType(DefaultLightType)
{
    // updateStyle puts this name into a style selector, so it has to be set before initUI applies
    // the sheet.
    setObjectName(QStringLiteral("KivDeviceSegmentSelectCtrl"));
    // Created without a parent, so the destructor has to delete it.
    rectMenu = new KivDeviceSegmentRectSelectMenu();
    rectMenu->setMinimumWidth(160);
    setFixedHeight(totalHeight);
}

KivDeviceSegmentSelectCtrl::~KivDeviceSegmentSelectCtrl()
{
    delete lightToolTip;
    delete rectMenu;
    // The views are child widgets and outlive this destructor body until the QWidget part deletes
    // them. Cutting their connections first keeps a late signal from reaching a row that is
    // already half destroyed.
    for (const QList<KivDeviceSegmentSelectView *> &list : qAsConst(views)) {
        for (KivDeviceSegmentSelectView *view : list)
            disconnect(view, nullptr, this, nullptr);
    }
}

QString KivDeviceSegmentSelectCtrl::updateStyle()
{
    if (!selected)
        return KivDeviceSelectCtrl::updateStyle();
    // The #name selector limits the blue border to the row itself; a plain QFrame rule would also
    // draw it around each frame and label inside.
    return QStringLiteral("QWidget{border-radius:12px;background:transparent;font: 12px %1;color:rgb(255,255,255);}"
                          "QFrame{background:rgb(41, 44, 56);}"
                          "QLabel{background:transparent;font-size:16px;font-weight:600;}"
                          "QFrame#%2{border: 2px solid rgb(80,113,255); background:rgba(143, 167, 255, 51)}")
        .arg(getAppFontFamilyQuoted(), objectName());
}

// The order matters: the segment area uses nameLabel from the header, updateDisplay returns early
// until initialised is set, and the marks must be fresh before hasNothingConfigured reads them.
void KivDeviceSegmentSelectCtrl::initUI()
{
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    rowLayout = layout;
    setStyleSheet(updateStyle());
    buildHeader(layout);
    buildSegmentArea(layout);
    buildTipBar(layout);
    initialised = true;
    refreshMarks();
    if (hasNothingConfigured())
        checkBox->setChecked(false);
    updateDisplay();
}

void KivDeviceSegmentSelectCtrl::buildHeader(QVBoxLayout *layout)
{
    auto *header = new QFrame(this);
    header->setFixedHeight(headerHeight);
    header->setStyleSheet(QStringLiteral("QFrame{background:transparent; border-radius:0px;}"));
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setSpacing(8);
    headerLayout->setContentsMargins(15, 10, 15, 0);
    logoCtrl = new TavrimelDeviceLogoCtrl(logoPath, header);
    logoCtrl->setFixedSize(LogoSize, LogoSize);
    headerLayout->addWidget(logoCtrl, 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout();
    texts->setSpacing(2);
    nameLabel = new QLabel(header);
    nameLabel->setTextFormat(Qt::PlainText);
    nameLabel->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    nameLabel->setStyleSheet(titleStyle(16));
    configLabel = new QLabel(header);
    configLabel->setTextFormat(Qt::PlainText);
    configLabel->setWordWrap(true);
    texts->addWidget(nameLabel);
    texts->addWidget(configLabel);
    headerLayout->addLayout(texts, 1);
    checkBox = new KivAppCheckBox(true, 24, header);
    // Set before the connections are made, so the starting state is not reported as a change by
    // the user.
    checkBox->setChecked(checked);
    connect(checkBox, &QCheckBox::stateChanged, this, &KivDeviceSegmentSelectCtrl::onBtnCheckStateChanged,
            Qt::QueuedConnection);
    connect(checkBox, &QCheckBox::clicked, this, &KivDeviceSegmentSelectCtrl::onBtnCheckClicked, Qt::QueuedConnection);
    headerLayout->addWidget(checkBox, 0, Qt::AlignVCenter);
    layout->addWidget(header);
    // Starts with the text for an unconfigured light, since no region is known yet.
    updateConfigLabel(QString());
}

// Without a ready device the method leaves early: viewArea stays null, views stays empty, and the
// row consists of header and tip bar only.
void KivDeviceSegmentSelectCtrl::buildSegmentArea(QVBoxLayout *layout)
{
    TavrimelDeviceAppInfo *info = appDeviceList()->findReadyDevice(deviceId);
    if (!info)
        return;
    const KivSelectableDevice light = appDeviceList()->describe(*info);
    if (light.pelin) {
        // A child of the name label, so setTitle can place it in that label's coordinates right
        // behind the text.
        helpIcon = new QLabel(nameLabel);
        helpIcon->setFixedSize(20, 20);
        helpIcon->setStyleSheet(QStringLiteral("QLabel{border-image:url(:/images/images/pelin_help.png);}"));
        helpIcon->setCursor(Qt::PointingHandCursor);
        helpIcon->hide();
        lightToolTip = new KivDeviceLightToolTip(light, helpIcon);
    }
    viewArea = new QFrame(this);
    viewArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *areaLayout = new QVBoxLayout(viewArea);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    areaLayout->setSpacing(0);
    areaLayout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    layout->addWidget(viewArea);
    // Fills views and lightType, on which the choice below depends: a single view goes straight
    // into the area, several go into a stack with tabs.
    buildViews(light);

    if (views.size() == 1 && views.first().size() == 1)
        areaLayout->addWidget(views.first().first(), 0, Qt::AlignTop | Qt::AlignHCenter);
    else
        buildViewTabs();
    for (const QList<KivDeviceSegmentSelectView *> &list : qAsConst(views)) {
        for (KivDeviceSegmentSelectView *view : list) {
            // Called here and not in a view's constructor, because it is virtual and updateDisplay
            // later needs the finished height.
            view->initSegments();
            // Delivered directly, so the menu runs inside the view's signal. dragFinished is
            // queued and handled once control is back in the event loop.
            connect(view, &KivDeviceSegmentSelectView::showSelectMenu, this, &KivDeviceSegmentSelectCtrl::needShowSelectMenu);
            connect(view, &KivDeviceSegmentSelectView::dragFinished, this,
                    &KivDeviceSegmentSelectCtrl::onSegmentSelectChanged, Qt::QueuedConnection);
        }
    }
}

// The kinds are tested in order and the first match wins, so a panel flagged as segmented still
// gets cells. Whatever matches nothing becomes a single card.
void KivDeviceSegmentSelectCtrl::buildViews(const KivSelectableDevice &light)
{
    const QString model = light.model;
    const QString lowerModel = model.toLower();
    if (light.tessel) {
        views[lightType] << new KivTesselDeviceSelectView(deviceId, light.segmentCount, light.rotationAngle, viewArea);
    } else if (light.pelin) {
        const QString mainLamp = tr("Main Lamp");
        const QString auxiliaryLamp = tr("Auxiliary Lamp");
        // The translated lamp name is map key, button text and title prefix at once, so all of
        // them must come from the same string.
        lightType = mainLamp;
        // Three surfaces for each of two lamps give six views under two keys.
        for (bool isMain : {true, false}) {
            views[isMain ? mainLamp : auxiliaryLamp]
                << new KivPelinMainLightSelectView(deviceId, isMain, viewArea)
                << new KivPelinBackLightSelectView(deviceId, isMain, viewArea)
                << new KivPelinStandLightSelectView(deviceId, isMain, viewArea);
        }
        // The parent given here is provisional; resizeEvent moves both buttons onto viewArea and
        // places them.
        auto *mainButton = new KivDeviceLightTypeTabButton(mainLamp, 1, this);
        mainButton->setChecked(true);
        auto *auxiliaryButton = new KivDeviceLightTypeTabButton(auxiliaryLamp, 3, viewArea);
        for (KivDeviceLightTypeTabButton *button : {mainButton, auxiliaryButton}) {
            connect(button, &KivDeviceLightTypeTabButton::clicked, this, &KivDeviceSegmentSelectCtrl::onLightTypeSwitch,
                    Qt::QueuedConnection);
            lightTypeTabButtons << button;
        }
    } else if (light.segment) {
        // These models get two halves whatever segmentCount says; other segmented lights use their
        // real count, with 6 or 8 segments per row depending on the model.
        if (lowerModel.startsWith(QStringLiteral("norv")))
            views[lightType] << new KivLampDeviceSelectView(deviceId, 2, viewArea);
        else
            views[lightType] << new KivStripDeviceSelectView(deviceId, light.segmentCount,
                                                             lowerModel.startsWith(QStringLiteral("vormex")) ? 6 : 8,
                                                             viewArea);
    } else {
        views[lightType] << new KivSingleDeviceSelectView(deviceId, model, viewArea);
    }
}

void KivDeviceSegmentSelectCtrl::buildViewTabs()
{
    tabBar = new QFrame(viewArea);
    tabBar->setFixedSize(KivDeviceSegmentSelectView::ViewWidth, TabBarHeight);
    auto *tabLayout = new QHBoxLayout(tabBar);
    tabLayout->setContentsMargins(3, 3, 3, 3);
    tabLayout->setSpacing(0);
    auto *stackHost = new QWidget(viewArea);
    viewStack = new QStackedLayout(stackHost);
    viewStack->setContentsMargins(StackMargin, StackMargin, StackMargin, StackMargin);
    viewStack->setSpacing(StackMargin);
    for (const QList<KivDeviceSegmentSelectView *> &list : qAsConst(views)) {
        for (KivDeviceSegmentSelectView *view : list) {
            viewStack->addWidget(view);
            const QString name = view->viewName();
            // Views of both lamps may share a name, and one tab then serves both: six views with
            // three distinct names give three buttons. onTabButtonSelected picks the view that
            // belongs to the current lamp.
            const bool known = std::any_of(viewTabButtons.cbegin(), viewTabButtons.cend(),
                                           [&](const QPushButton *button) { return button->text() == name; });
            if (known)
                continue;
            auto *button = new QPushButton(name, tabBar);
            button->setCheckable(true);
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            button->setCursor(Qt::PointingHandCursor);
            connect(button, &QPushButton::clicked, this, &KivDeviceSegmentSelectCtrl::onTabButtonClicked);
            tabLayout->addWidget(button);
            viewTabButtons << button;
        }
    }
    double pixels = 16;
    // The share of one tab less its padding: three tabs get 127 pixels each. The lower bound of 1
    // avoids a division by zero when there are no tabs.
    const double fitWidth = 420.0 / std::max(static_cast<int>(viewTabButtons.size()), 1) - 13;
    for (const QPushButton *button : qAsConst(viewTabButtons))
        pixels = std::min(pixels, getFitFontPixelSize(button->text(), 16, fitWidth, true));
    // Chained arg calls fill the lowest number left, not the first one in the text: the family
    // goes to %1, the smaller size to %2 and the full size of the checked tab to %3.
    tabBar->setStyleSheet(QStringLiteral("QFrame{background:rgba(0,0,0,102); border-radius:12px;}QPushButton{font:%2px "
                                         "%1; font-weight:600; background:transparent; color:rgb(255,255,255);}"
                                         "QPushButton:checked{font-size:%3px; background:rgba(209,219,255,76); "
                                         "border-radius:8px;}")
                              .arg(getAppFontFamilyQuoted())
                              .arg(pixels - 2)
                              .arg(pixels));
    // The cast relies on buildSegmentArea having given viewArea a QVBoxLayout before calling this
    // method.
    auto *areaLayout = static_cast<QVBoxLayout *>(viewArea->layout());
    areaLayout->addWidget(tabBar, 0, Qt::AlignHCenter);
    areaLayout->addWidget(stackHost, 0, Qt::AlignHCenter);
    const QList<KivDeviceSegmentSelectView *> current = views.value(lightType);
    if (!current.isEmpty())
        onTabButtonSelected(current.first()->viewName());
}

void KivDeviceSegmentSelectCtrl::buildTipBar(QVBoxLayout *layout)
{
    tipBar = new QFrame(this);
    tipBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    tipBar->setFixedHeight(TipBarHeight);
    tipBar->setStyleSheet(QStringLiteral("QFrame{background:rgba(181,206,255,25); border-radius:0px; "
                                         "border-bottom-left-radius:12px; border-bottom-right-radius:12px;}"));
    auto *tipLayout = new QHBoxLayout(tipBar);
    tipLayout->setContentsMargins(20, 6, 20, 6);
    tipLayout->setSpacing(6);
    auto *icon = new QLabel(tipBar);
    icon->setFixedSize(20, 20);
    icon->setPixmap(QPixmap(QStringLiteral(":/images/images/3rdparty_status_unconnect.png")).scaled(20, 20));
    tipLayout->addWidget(icon, 0, Qt::AlignLeft | Qt::AlignVCenter);
    auto *text = new QLabel(tipText, tipBar);
    // The tip comes from the caller and is shown as it is, so markup in it is not interpreted.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    const int tipPixels = isChineseLang() ? 14 : 12;
    text->setStyleSheet(
        QStringLiteral("font: %1px %2; font-weight:400; color:rgba(255,255,255,153); background:transparent;")
            .arg(tipPixels)
            .arg(getAppFontFamilyQuoted()));
    tipLayout->addWidget(text, 1);
    // The link target is never opened; it only makes the label emit linkActivated. The translated
    // text is escaped because it is placed inside HTML.
    auto *gotIt = new QLabel(
        QStringLiteral("<a href=\"gotit\" style=\"color:#007af4; text-decoration:none; font-weight:600;\">%1</a>")
            .arg(tr("知道了").toHtmlEscaped()),
        tipBar);
    // A QLabel is a QFrame: without its own sheet it takes the bar's background and corners and the row's
    // 16 px label font, and is drawn clipped over a tinted box.
    gotIt->setStyleSheet(QStringLiteral("font: %1px %2; background:transparent; border:0px; border-radius:0px;")
                             .arg(tipPixels)
                             .arg(getAppFontFamilyQuoted()));
    gotIt->setTextFormat(Qt::RichText);
    gotIt->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    gotIt->setFocusPolicy(Qt::NoFocus);
    gotIt->setCursor(Qt::PointingHandCursor);
    connect(gotIt, &QLabel::linkActivated, this, &KivDeviceSegmentSelectCtrl::onTipsClicked, Qt::QueuedConnection);
    tipLayout->addWidget(gotIt, 0, Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(tipBar);
}

// Collects from each view of the current lamp, including surfaces on hidden tabs. The numbers are
// appended, so out is not cleared first.
void KivDeviceSegmentSelectCtrl::getSelectedSegments(QList<int> &out) const
{
    for (const KivDeviceSegmentSelectView *view : views.value(lightType))
        out << view->getSelectedSegments();
}

// A lone view is returned without looking at names, since no tab has set one. Several views are
// matched by the selected tab; the result is null when there are no views or no name fits, so
// callers must test it.
KivDeviceSegmentSelectView *KivDeviceSegmentSelectCtrl::currentView() const
{
    const QList<KivDeviceSegmentSelectView *> list = views.value(lightType);
    if (list.size() == 1)
        return list.first();
    for (KivDeviceSegmentSelectView *view : list) {
        if (view->viewName() == currentViewName)
            return view;
    }
    return nullptr;
}

// Looks at the views of both lamps, not just the one shown. A row without views counts as
// unconfigured, so its box cannot stay checked.
bool KivDeviceSegmentSelectCtrl::hasNothingConfigured() const
{
    for (const QList<KivDeviceSegmentSelectView *> &list : views) {
        for (const KivDeviceSegmentSelectView *view : list) {
            if (!view->hasNoSegmentMarks())
                return false;
        }
    }
    return true;
}

void KivDeviceSegmentSelectCtrl::updateConfigLabel(const QString &text)
{
    if (!configLabel)
        return;
    configLabel->setStyleSheet(QStringLiteral("QLabel{font: 12px %1; font-weight:400; color:%2; background:transparent;}")
                                   .arg(getAppFontFamilyQuoted(), text.isEmpty() ? QStringLiteral("rgb(250,120,120)")
                                                                                 : QStringLiteral("rgba(255,255,255,153)")));
    configLabel->setText(text.isEmpty() ? tr("未配置") : text);
    // Only the built-in text for an unconfigured light moves to the right in Arabic; a given text
    // keeps its left alignment.
    const bool right = text.isEmpty() && isAppLangArabic();
    configLabel->setAlignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
}

void KivDeviceSegmentSelectCtrl::updateRects(const QVector<QPair<QVariant, QString>> &rects)
{
    rectMenu->setRects(rects);
}

// Unlike onSegmentSelectChanged, this can only clear the box: fresh regions alone do not switch on
// a light that the user left unchecked.
void KivDeviceSegmentSelectCtrl::updateRectSelectDisplay()
{
    refreshMarks();
    if (hasNothingConfigured() && checkBox)
        checkBox->setChecked(false);
}

// After a drag the box follows the marks in both directions, so marking a first segment checks the
// light and removing the last mark unchecks it.
void KivDeviceSegmentSelectCtrl::onSegmentSelectChanged()
{
    refreshMarks();
    if (checkBox)
        checkBox->setChecked(!hasNothingConfigured());
}

void KivDeviceSegmentSelectCtrl::onBtnCheckStateChanged(int)
{
    // Being queued, this may run after the box has changed again, so the box is compared with the
    // stored state. Checking and unchecking before delivery leads to two calls that both return
    // here.
    if (!checkBox || checkBox->isChecked() == checked)
        return;
    if (checkBox->isChecked() && hasNothingConfigured()) {
        // This queues another call, but checked is still false, so that call returns at the top
        // and checkStateChanged is not emitted for the refused attempt.
        checkBox->setChecked(false);
        showAppToast(tr("请先配置拾色区域"), AppToastWarning);
        return;
    }
    checked = checkBox->isChecked();
    emit checkStateChanged();
}

// The check box keeps the mouse press to itself, so mousePressEvent of the row does not see it and
// the selection has to be requested here.
void KivDeviceSegmentSelectCtrl::onBtnCheckClicked()
{
    if (!selected)
        emit selectedStatusChanged(true);
}

// The selected row drops its tip at once. The signal then lets the page switch the tip off for the
// other rows and add up the heights again.
void KivDeviceSegmentSelectCtrl::onTipsClicked(const QString &)
{
    if (selected) {
        showTips = false;
        updateDisplay();
    }
    emit changeToHideTips();
}

// Adds up the height from the parts that the current state shows, instead of asking the layout,
// which may not have run yet. The parts are header, current view, tab bar with the stack's two
// margins, and tip bar.
void KivDeviceSegmentSelectCtrl::updateDisplay()
{
    if (!initialised)
        return;
    totalHeight = headerHeight;
    if (viewArea) {
        viewArea->setVisible(selected);
        if (selected) {
            if (KivDeviceSegmentSelectView *view = currentView())
                totalHeight += view->height();
            if (tabBar)
                totalHeight += tabBar->height() + 2 * StackMargin;
        }
    }
    tipBar->setVisible(selected && showTips);
    // isVisibleTo tells whether the bar would show once the row does; isVisible would be false
    // while the row itself is still hidden and the bar's height would be missing.
    if (tipBar->isVisibleTo(this))
        totalHeight += tipBar->height();
    totalHeight = std::max(totalHeight, static_cast<int>(MinimumHeight));
    setFixedHeight(totalHeight);
    setStyleSheet(updateStyle());
    if (selected) {
        // Puts back the title with the lamp name and the current tab; a collapsed row shows the
        // plain device name.
        onLightTypeSwitch(lightType);
    } else {
        if (helpIcon)
            helpIcon->hide();
        setTitle(displayName);
    }
}

// The text is stored even before the label exists, so updateName can fit it again later to a
// changed width.
void KivDeviceSegmentSelectCtrl::setTitle(const QString &text)
{
    title = text;
    if (!nameLabel)
        return;
    // 20 pixels stay free for the help icon. Before the first layout the label can be narrower
    // than that, so the width is kept at 1 or more.
    const double pixels = getFitFontPixelSize(text, 16, std::max(nameLabel->width() - 20, 1), true);
    nameLabel->setStyleSheet(titleStyle(pixels));
    setPlainLabelText(nameLabel, text);
    // The help icon follows the title's text.
    if (helpIcon) {
        const int x = static_cast<int>(getTextWidth(text, pixels, true)) + 6;
        // The icon sits 6 pixels behind the text but never leaves the label. With a width of 200,
        // text of 150 puts it at 156, while text of 180 would give 186 and is held at 180.
        helpIcon->move(std::min(x, std::max(nameLabel->width() - helpIcon->width(), 0)),
                       (nameLabel->height() - helpIcon->height()) / 2);
    }
}

void KivDeviceSegmentSelectCtrl::updateName()
{
    setTitle(title);
}

// Changes the lamp but keeps the surface: the last call looks up the current tab name among the
// views of the new lamp. Lights without lamp buttons keep their title unchanged.
void KivDeviceSegmentSelectCtrl::onLightTypeSwitch(const QString &type)
{
    lightType = type;
    if (helpIcon)
        helpIcon->setVisible(isShowLightTypeTips());
    if (!lightTypeTabButtons.isEmpty()) {
        setTitle(QStringLiteral("%1 | %2").arg(type, displayName));
        for (KivDeviceLightTypeTabButton *button : qAsConst(lightTypeTabButtons))
            button->setChecked(button->getText() == type);
    }
    onTabButtonSelected(currentViewName);
}

void KivDeviceSegmentSelectCtrl::onTabButtonSelected(const QString &name)
{
    currentViewName = name;
    for (QPushButton *button : qAsConst(viewTabButtons))
        button->setChecked(button->text() == name);
    if (viewStack) {
        // Only the views of the current lamp are searched, because the other lamp may have one of
        // the same name.
        for (KivDeviceSegmentSelectView *view : views.value(lightType)) {
            if (view->viewName() == name)
                viewStack->setCurrentWidget(view);
        }
    }
    for (KivDeviceLightTypeTabButton *button : qAsConst(lightTypeTabButtons))
        button->raise();
}

void KivDeviceSegmentSelectCtrl::onTabButtonClicked()
{
    if (auto *button = qobject_cast<QPushButton *>(sender()))
        onTabButtonSelected(button->text());
}

void KivDeviceSegmentSelectCtrl::needShowSelectMenu(QPoint globalPos)
{
    QVariant value;
    // The choice is applied before the selection is cleared, as clearing first would leave
    // getSelectedSegments nothing to collect. The selection also goes when popupAt returns false.
    if (rectMenu->popupAt(globalPos, value))
        applySelectedSegments(value);
    if (KivDeviceSegmentSelectView *view = currentView())
        view->clearSelection();
}

void KivDeviceSegmentSelectCtrl::mousePressEvent(QMouseEvent *event)
{
    QFrame::mousePressEvent(event);
    // Pressing a row that is already selected changes nothing; a row closes when another one
    // becomes selected.
    if (!selected)
        emit selectedStatusChanged(true);
}

void KivDeviceSegmentSelectCtrl::resizeEvent(QResizeEvent *event)
{
    KivDeviceSelectCtrl::resizeEvent(event);
    if (!viewArea)
        return;
    for (KivDeviceLightTypeTabButton *button : qAsConst(lightTypeTabButtons)) {
        // A change of parent hides a widget, which is why show follows below. For a button that is
        // already on viewArea the call has no effect.
        button->setParent(viewArea);
        const int y = (viewArea->height() - button->height()) / 2;
        if (button->getPosition() == 1)
            button->move(TabButtonMargin, y);
        else if (button->getPosition() == 3)
            button->move(viewArea->width() - button->width() - TabButtonMargin, y);
        else
            button->move(TabButtonMargin, TabButtonMargin);
        button->show();
        button->raise();
    }
}

KivDeviceSegmentSelectPage::KivDeviceSegmentSelectPage(QWidget *parent)
    : KivDevicesSelectPage(parent)
{
    // Queued, so the layout is worked out after the code that shows the page has returned.
    connect(this, &KivDevicesSelectPage::sig_show, this, &KivDeviceSegmentSelectPage::onShown, Qt::QueuedConnection);
}

// Only segment rows have the two extra signals. Each connection made here needs its counterpart in
// disconnectSelectCtrl, or a removed row would still reach the page.
void KivDeviceSegmentSelectPage::connectSelectCtrl(KivDeviceSelectCtrl *row)
{
    KivDevicesSelectPage::connectSelectCtrl(row);
    if (auto *segmentRow = qobject_cast<KivDeviceSegmentSelectCtrl *>(row)) {
        connect(segmentRow, &KivDeviceSegmentSelectCtrl::selectedStatusChanged, this,
                &KivDeviceSegmentSelectPage::onSelectCtrlChanged, Qt::QueuedConnection);
        connect(segmentRow, &KivDeviceSegmentSelectCtrl::changeToHideTips, this,
                &KivDeviceSegmentSelectPage::onSelectCtrlChangeToHideTips, Qt::QueuedConnection);
    }
}

void KivDeviceSegmentSelectPage::disconnectSelectCtrl(KivDeviceSelectCtrl *row)
{
    KivDevicesSelectPage::disconnectSelectCtrl(row);
    if (auto *segmentRow = qobject_cast<KivDeviceSegmentSelectCtrl *>(row)) {
        disconnect(segmentRow, &KivDeviceSegmentSelectCtrl::selectedStatusChanged, this,
                   &KivDeviceSegmentSelectPage::onSelectCtrlChanged);
        disconnect(segmentRow, &KivDeviceSegmentSelectCtrl::changeToHideTips, this,
                   &KivDeviceSegmentSelectPage::onSelectCtrlChangeToHideTips);
    }
}

// Brings each segment row in line with selectedDeviceId and showTips and adds up the heights. Only
// rows whose state differs are rebuilt, so frequent calls from resizing stay cheap.
void KivDeviceSegmentSelectPage::updateLayout()
{
    if (!layoutBuilt)
        return;
    contentHeight = 0;
    for (KivDeviceSelectCtrl *row : qAsConst(rows)) {
        auto *segmentRow = qobject_cast<KivDeviceSegmentSelectCtrl *>(row);
        if (!segmentRow)
            continue;
        // An empty selectedDeviceId matches no row with a real id, so all rows collapse.
        const bool rowSelected = segmentRow->getDeviceId() == selectedDeviceId;
        if (rowSelected != segmentRow->isSelected()) {
            segmentRow->setSelected(rowSelected);
            // A row that is left without a single mark also loses its tick.
            if (!rowSelected && segmentRow->hasNothingConfigured() && segmentRow->getCheckBox())
                segmentRow->getCheckBox()->setChecked(false);
            segmentRow->updateDisplay();
        }
        if (segmentRow->isShowTips() != showTips) {
            segmentRow->setShowTips(showTips);
            segmentRow->updateDisplay();
        }
        // Spacing goes between rows only: the first row finds a height of 0, so three rows get two
        // spacings.
        contentHeight += (contentHeight > 0 ? RowSpacing : 0) + segmentRow->getTotalHeight();
    }
    sizeContent();
}

void KivDeviceSegmentSelectPage::onSelectCtrlChanged(bool rowSelected)
{
    auto *row = qobject_cast<KivDeviceSelectCtrl *>(sender());
    // The id is kept instead of the row pointer, so it cannot dangle when rows are rebuilt. A
    // false flag or a missing sender clears the selection.
    selectedDeviceId = rowSelected && row ? row->getDeviceId() : QString();
    updateLayout();
}

void KivDeviceSegmentSelectPage::onSelectCtrlChangeToHideTips()
{
    // The flag belongs to the page, so dismissing the tip in one row removes it from all segment
    // rows.
    showTips = false;
    updateLayout();
}

void KivDeviceSegmentSelectPage::onShown()
{
    updateLayout();
}

void KivDeviceSegmentSelectPage::resizeEvent(QResizeEvent *)
{
    updateLayout();
}

} // namespace TavrimelApp
