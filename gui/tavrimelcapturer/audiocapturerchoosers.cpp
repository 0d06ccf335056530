/*
 * Draws and runs the cards and menu items with which the user picks an audio mode, a colour model
 * and a capture speed. They paint themselves and report a change only when they turn checked, so a
 * container can clear the others without being called back for it. A press goes from the card's
 * signal to its container, which settles the whole group first and then emits its own signal.
 * Colours have two levels: a tab settles its own cards and passes group and model name to the
 * page, which holds the current pair and brings tab buttons, stack and cards into line with it.
 */
#include "audiocapturerchoosers.h"

#include "kivappcommon/kivappfunctions.h"
#include "kivappcommon/kivapptextroom.h"
#include "kivapprunmgr/kivappaudiocapturereditcache.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>
#include <cmath>

namespace TavrimelApp {

namespace {

constexpr int RussianLangId = 1049;
const QColor CardBlue(182, 198, 255);

// The largest size from `pixelSize` down (to 1 px) whose line height fits `height`.
int fittedPixelSize(int pixelSize, double height, bool bold)
{
    // Stops at 1 px even when that line is still too tall, so a positive size never becomes zero
    // or negative.
    while (pixelSize > 1 && getTextHeight(pixelSize, bold) > height)
        --pixelSize;
    return pixelSize;
}

QString captionStyle()
{
    return QStringLiteral("QLabel{background:transparent; font: 16px %1; color:rgb(255,255,255); font-weight:600;}")
        .arg(getAppFontFamilyQuoted());
}

QLabel *createCaption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(captionStyle());
    // Without AlignAbsolute, Qt would swap left and right in a right-to-left layout and undo the
    // side chosen here for Arabic.
    label->setAlignment((isAppLangArabic() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::AlignAbsolute);
    setTextFixedHeight(label, 20);
    return label;
}

// This is the starting size; both kinds of card shrink it through fittedPixelSize when their text
// row is too low for it.
int cardTextPixelSize()
{
    return getAppLang() == RussianLangId ? 12 : 14;
}

} // namespace

AudioCapturerCheckBox::AudioCapturerCheckBox(QWidget *parent)
    : KivAppHoverFrame(parent)
{
}

// paintEvent picks the unchecked background's alpha from the hover state, so a change of hover
// needs a repaint.
void AudioCapturerCheckBox::onHoverChanged(bool)
{
    update();
}

// Emits only on the step from unchecked to checked, after the new state is stored, so a handler
// that reads isChecked() sees it. Setting the same state again, or unchecking, emits nothing.
void AudioCapturerCheckBox::setChecked(bool on)
{
    if (on == checked)
        return;
    checked = on;
    update();
    if (on)
        emit changeToCheckState();
}

// Changes and repaints like setChecked but emits in neither direction, for callers that have
// already settled the selection themselves.
void AudioCapturerCheckBox::setCheckedSilently(bool on)
{
    if (on == checked)
        return;
    checked = on;
    update();
}

// A press can only check. A second press on a checked card changes nothing and emits nothing, so
// the user leaves a choice by picking another card.
void AudioCapturerCheckBox::mousePressEvent(QMouseEvent *event)
{
    KivAppHoverFrame::mousePressEvent(event);
    setChecked(true);
}

void AudioCapturerCheckBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
    const QRect whole(0, 0, width(), height());
    QPainterPath clip;
    clip.addRoundedRect(whole, 20, 20);
    // The fills below are plain rectangles; this clip is what gives them their rounded corners.
    painter.setClipPath(clip);
    painter.setPen(Qt::NoPen);
    // What inner leaves free shows as the coloured frame of a checked card: 2 px at the top and
    // sides, more at the bottom. At height 100 inner is 88 high and ends at 90, leaving a 10 px
    // strip; at height 200 it is 180 high and leaves 18.
    const QRect inner(2, 2, width() - 4, height() - std::max(12, height() / 10));
    if (checked) {
        const QList<QColor> list = colors();
        if (list.isEmpty()) {
            // A card without colours still needs a visible frame when checked, so it falls back to
            // the shared blue.
            painter.fillRect(whole, CardBlue);
        } else if (list.size() == 1) {
            // One colour needs its own branch: the gradient below divides by size - 1, which would
            // be zero.
            painter.fillRect(whole, list.first());
        } else {
            QLinearGradient gradient(0, 0, width(), height());
            // Spreads the stops evenly from corner to corner; three colours land at 0, 0.5 and 1.
            for (int i = 0; i < list.size(); ++i)
                gradient.setColorAt(double(i) / (list.size() - 1), list.at(i));
            painter.fillRect(whole, gradient);
        }
        // The shade is opaque at the top and lets some of the fill through towards the bottom, so
        // the colours seem to glow up from the lower edge.
        QLinearGradient shade(0, inner.top(), 0, inner.bottom());
        shade.setColorAt(0, QColor(15, 15, 16, 255));
        shade.setColorAt(1, QColor(0, 0, 0, 164));
        painter.setBrush(shade);
        painter.drawRoundedRect(inner, 20, 20);
    } else {
        QColor back = CardBlue;
        back.setAlpha(isHovered() ? 153 : 52);
        painter.fillRect(whole, back);
    }
    // The content is drawn in both states. The painter arrives with the rounded clip and no pen,
    // and its brush depends on the state, so paintContent has to set the pen and brush it needs.
    paintContent(&painter, inner);
}

AudioCapturerModeSelectCtrl::AudioCapturerModeSelectCtrl(int mode, QWidget *parent)
    : AudioCapturerCheckBox(parent)
    , modeValue(mode)
{
    setObjectName(QStringLiteral("audioMode%1").arg(mode));
}

void AudioCapturerModeSelectCtrl::setColors(const QList<QColor> &list)
{
    colorList = list;
    update();
}

namespace {

// One row per mode. The texts are untranslated source strings; modeName and modeBadgeText
// translate them at each call, so they follow the language in force at that moment.
struct AudioModeLook
{
    int mode;
    const char *name;
    const char *icon;
    const char *badge;
};

// The context given here must be this class's full name, because tr() in its methods looks the
// texts up under that context.
#define KIV_MODE_TEXT(text) QT_TRANSLATE_NOOP("TavrimelApp::AudioCapturerModeSelectCtrl", text)
const AudioModeLook audioModeLooks[] = {
    {Tavrimel::AudioModeSpectrum, KIV_MODE_TEXT("频谱"), ":/audio/images/audio/mode_spectrum.png", KIV_MODE_TEXT("频谱模式")},
    {Tavrimel::AudioModeBreathe, KIV_MODE_TEXT("呼吸"), ":/audio/images/audio/mode_breache.png", KIV_MODE_TEXT("呼吸模式")},
    {Tavrimel::AudioModeBloom, KIV_MODE_TEXT("绽放"), ":/audio/images/audio/mode_strech.png", KIV_MODE_TEXT("绽放模式")},
    {Tavrimel::AudioModeConverge, KIV_MODE_TEXT("汇聚"), ":/audio/images/audio/mode_shrink.png", KIV_MODE_TEXT("汇聚模式")},
};
#undef KIV_MODE_TEXT

// Null for a mode that has no row; the three lookups below turn that into an empty string.
const AudioModeLook *audioModeLook(int mode)
{
    for (const AudioModeLook &look : audioModeLooks) {
        if (look.mode == mode)
            return &look;
    }
    return nullptr;
}

} // namespace

QString AudioCapturerModeSelectCtrl::modeName(int mode)
{
    const AudioModeLook *look = audioModeLook(mode);
    return look ? tr(look->name) : QString();
}

QString AudioCapturerModeSelectCtrl::modeIcon(int mode)
{
    const AudioModeLook *look = audioModeLook(mode);
    return look ? QString::fromLatin1(look->icon) : QString();
}

QString AudioCapturerModeSelectCtrl::modeBadgeText(int mode)
{
    const AudioModeLook *look = audioModeLook(mode);
    return look ? tr(look->badge) : QString();
}

// Icon and text row are centred in rect as one block, the row being 0.6 of the icon's side. At
// height 100 the icon is 30 and the row 18; rect is 88 high from y = 2, so the icon starts at 2 +
// (88 - 18 - 30) / 2 = 22 and the text at 52.
void AudioCapturerModeSelectCtrl::paintContent(QPainter *painter, const QRect &rect)
{
    const int s = std::min(height() / 2, 30);
    const int g = int(0.6 * s);
    const QRect icon(rect.x() + (rect.width() - s) / 2, rect.y() + (rect.height() - g - s) / 2, s, s);
    // For an unknown mode the path is empty, the pixmap is null and nothing is drawn.
    painter->drawPixmap(icon, QPixmap(modeIcon(modeValue)));
    const QRect label(rect.x(), icon.bottom() + 1, rect.width(), g);
    painter->setPen(Qt::white);
    painter->setFont(getAppFont(fittedPixelSize(cardTextPixelSize(), g, false), QFont::Normal));
    painter->drawText(label, Qt::AlignHCenter | Qt::AlignTop, modeName(modeValue));
}

AudioCapturerModeSelectPage::AudioCapturerModeSelectPage(QWidget *parent)
    : QFrame(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    layout->addWidget(createCaption(tr("律动模式"), this));
    auto *row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 20, 0);
    row->setSpacing(10);
    // The order of this list is the order of the cards on screen; the order of the rows in
    // audioModeLooks has no effect on it.
    for (int mode : {Tavrimel::AudioModeBreathe, Tavrimel::AudioModeSpectrum, Tavrimel::AudioModeBloom,
                     Tavrimel::AudioModeConverge}) {
        auto *card = new AudioCapturerModeSelectCtrl(mode, this);
        card->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        connect(card, &AudioCapturerCheckBox::changeToCheckState, this, &AudioCapturerModeSelectPage::onChangedToSelect);
        row->addWidget(card, 0, Qt::AlignLeft);
        modeCards << card;
    }
    row->addStretch();
    layout->addLayout(row);
}

// A call from code is reported like a press: the card that turns checked emits, onChangedToSelect
// clears the rest and selectedModeChanged follows. If that card was already checked there is no
// signal. A mode without a card leaves all of them unchecked, also without a signal.
void AudioCapturerModeSelectPage::setSelectedMode(int mode)
{
    for (AudioCapturerModeSelectCtrl *card : qAsConst(modeCards))
        card->setChecked(card->mode() == mode);
}

// Gives 0 when no card is checked.
int AudioCapturerModeSelectPage::selectedMode() const
{
    for (const AudioCapturerModeSelectCtrl *card : modeCards) {
        if (card->isChecked())
            return card->mode();
    }
    return 0;
}

void AudioCapturerModeSelectPage::onChangedToSelect()
{
    // sender() is set only while a signal is being delivered, so this slot does nothing when
    // called directly.
    auto *card = qobject_cast<AudioCapturerModeSelectCtrl *>(sender());
    if (!card)
        return;
    // Unchecking the others emits nothing, so this does not come back.
    setSelectedMode(card->mode());
    emit selectedModeChanged();
}

// Each entry is packed as 0xRRGGBB and bits above that are dropped: 0xFF8000 becomes (255, 128,
// 0). No repaint is requested here; setGroup calls this while it is still building the card.
void AudioRgbSettingLogoCtrl::setRgbList(const QList<int> &rgbs)
{
    colorList.clear();
    for (const int rgb : rgbs)
        colorList << QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Places count equal circles in a row, where spacing is the step from one to the next in
// diameters. The row is (count - 1) * spacing + 1 diameters wide: five dots at 1.5 need 7. In a
// 210 x 24 rect the diameter is then min(30, 24) = 24, the row is 168 wide and centring starts it
// 21 px in.
QList<QRectF> AudioRgbSettingLogoCtrl::dotRects(int count, const QRectF &rect, bool centred, double spacing)
{
    QList<QRectF> dots;
    if (count <= 0)
        return dots;
    const double units = std::max((count - 1) * spacing + 1, 1.0);
    const double d = std::min(rect.width() / units, rect.height());
    double x = rect.x() + (centred ? (rect.width() - d * units) / 2 : 0);
    const double y = rect.y() + (rect.height() - d) / 2;
    for (int i = 0; i < count; ++i) {
        dots << QRectF(x, y, d, d);
        x += d * spacing;
    }
    return dots;
}

void AudioRgbSettingLogoCtrl::paintColors(QPainter *painter, const QRect &rect, bool centred) const
{
    const QList<QRectF> dots = dotRects(colorList.size(), rect, centred, spacing);
    // The caller has already set its text pen and draws with it afterwards, so the NoPen set below
    // must not outlast this method.
    painter->save();
    painter->setPen(Qt::NoPen);
    for (int i = 0; i < dots.size(); ++i) {
        const QRectF &dot = dots.at(i);
        // Width of the pale ring: a fifth of the dot, at most 1.5 px. A 5 px dot gets 1 px, a 24
        // px dot 1.5 px.
        const double e = std::min(0.2 * dot.width(), 1.5);
        painter->setBrush(colorList.at(i));
        painter->drawEllipse(dot);
        // The white wash pales the whole dot; the inset ellipse after it restores the full colour
        // inside, which leaves the ring.
        painter->setBrush(QColor(255, 255, 255, 180));
        painter->drawEllipse(dot);
        painter->setBrush(colorList.at(i));
        painter->drawEllipse(dot.adjusted(e, e, -e, -e));
    }
    painter->restore();
}

AudioCapturerRgbSelectCtrl::AudioCapturerRgbSelectCtrl(const QString &modelName, const QString &displayName,
                                                       QWidget *parent)
    : AudioCapturerCheckBox(parent)
    , model(modelName)
    , name(displayName)
{
}

// Dots and name are stacked with a 5 px gap and centred together. At height 90 with a one-line
// name, a and t are 24 and the dots start at 2 + (90 - 24 - 24 + 5) / 2 = 25; the name then starts
// at 25 + 24 + 5 = 54.
void AudioCapturerRgbSelectCtrl::paintContent(QPainter *painter, const QRect &rect)
{
    const int a = std::min(height() / 3, 24);
    painter->setPen(Qt::white);
    const int pixelSize = fittedPixelSize(cardTextPixelSize(), a, false);
    QString wrapped;
    const QSizeF text = wrapText(name, pixelSize, rect.width(), false, false, wrapped);
    const int t = std::max(a, int(std::ceil(text.height())));
    // A long wrapped name makes t large and moves the dots up; they stop at y = 5.
    const QRect dots(rect.x(), std::max(rect.y() + (height() - a - t + 5) / 2, 5), rect.width(), a);
    paintColors(painter, dots, true);
    const int nameTop = dots.bottom() + 1 + 5;
    // The name's box ends at rect's lower edge at the latest, and its height stays at zero or more
    // when no room is left.
    const QRect nameRect(rect.x(), nameTop, rect.width(), std::max(0, std::min(t, rect.bottom() + 1 - nameTop)));
    painter->setFont(getAppFont(pixelSize, QFont::Normal));
    painter->drawText(nameRect, Qt::AlignCenter, wrapped);
}

AudioCapturerRgbSelectGroupTabButton::AudioCapturerRgbSelectGroupTabButton(const QString &groupName,
                                                                           const QString &displayName, QWidget *parent)
    : QPushButton(displayName, parent)
    , group(groupName)
{
    const int checkedSize = getAppLang() == RussianLangId ? 16 : 18;
    setFixedHeight(30);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("QPushButton{background:transparent; font-family: \"%1\" ; font-size:16px; font-weight:400; "
                                 "color:rgba(255,255,255,153); border-radius:8px;}"
                                 "QPushButton:checked{font-size:%2px; font-weight:600; color:rgb(255,255,255);}"
                                 "QPushButton:hover{background:rgba(255,255,255,25);}")
                      .arg(getAppFontFamily())
                      .arg(checkedSize));
    // Measured in the larger bold font of the checked state, so a button keeps its width when it
    // is selected and its text still fits. The 16 px are added as room around the text; 30 is the
    // least width.
    setFixedWidth(std::max(30, int(getTextWidth(displayName, checkedSize, true)) + 16));
}

AudioCapturerRgbSelectGroupTabWidget::AudioCapturerRgbSelectGroupTabWidget(QWidget *parent)
    : QScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setStyleSheet(QStringLiteral(
        "QScrollArea{background:transparent;}"
        "QScrollBar:vertical{width:6px; background:rgba(73,76,103,51); margin:0px; border:none;}"
        "QScrollBar::handle:vertical{background:rgba(73,76,103,153); border-radius:2px; border:1px solid rgb(73,76,103);}"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical{height:0px;}"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical{background:none;}"));
    viewport()->setAutoFillBackground(false);
}

// Call this once for each tab, before setCtrlSize or setSelectedModel: it appends to modelCards,
// and setWidget would delete an earlier inner frame together with its cards.
void AudioCapturerRgbSelectGroupTabWidget::setGroup(const KivAppAudioCapturerModelGroup &modelGroup)
{
    group = modelGroup.name;
    groupDisplayName = modelGroup.displayName();
    inner = new QFrame();
    inner->setStyleSheet(QStringLiteral("QFrame{background:transparent;}"));
    auto *grid = new QGridLayout(inner);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(10);
    grid->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    for (const auto &model : modelGroup.models) {
        auto *card = new AudioCapturerRgbSelectCtrl(model->name, model->displayName(), inner);
        card->setRgbList(model->rgbs);
        connect(card, &AudioCapturerCheckBox::changeToCheckState, this,
                &AudioCapturerRgbSelectGroupTabWidget::onSelectCtrlChangedToSelected);
        // The number of cards so far is the new card's index, four to a row: the fifth card, index
        // 4, goes to row 1, column 0. The card must therefore be appended after this line.
        grid->addWidget(card, modelCards.size() / 4, modelCards.size() % 4);
        modelCards << card;
    }
    // The scroll area takes ownership of inner. Qt wants the layout in place before this call.
    setWidget(inner);
}

// A card that turns checked here comes back through onSelectCtrlChangedToSelected and makes the
// tab emit rgbCtrlSelected; a caller that does not want this blocks the tab's signals. An unknown
// name unchecks every card.
void AudioCapturerRgbSelectGroupTabWidget::setSelectedModel(const QString &modelName)
{
    for (AudioCapturerRgbSelectCtrl *card : qAsConst(modelCards))
        card->setChecked(card->modelName() == modelName);
}

void AudioCapturerRgbSelectGroupTabWidget::uncheckAll()
{
    for (AudioCapturerRgbSelectCtrl *card : qAsConst(modelCards))
        card->setCheckedSilently(false);
}

void AudioCapturerRgbSelectGroupTabWidget::setCtrlSize(int w, int h)
{
    if (!inner)
        return;
    w = std::max(w, 0);
    h = std::max(h, 0);
    for (AudioCapturerRgbSelectCtrl *card : qAsConst(modelCards))
        card->setFixedSize(w, h);
    // Room for four columns with their 10 px gaps, and h + 10 for each row. Seven cards of 100 x
    // 80 give 432 x 180.
    inner->setFixedSize(4 * w + 32, (h + 10) * (modelCards.size() / 4 + 1));
}

void AudioCapturerRgbSelectGroupTabWidget::onSelectCtrlChangedToSelected()
{
    auto *card = qobject_cast<AudioCapturerRgbSelectCtrl *>(sender());
    if (!card)
        return;
    // The sending card is already checked; this clears its siblings before the choice is passed
    // on.
    setSelectedModel(card->modelName());
    emit rgbCtrlSelected(group, card->modelName());
}

AudioCapturerRgbSelectPage::AudioCapturerRgbSelectPage(QWidget *parent, const KivAppAudioCapturerEditCache *cache)
    : QFrame(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto *header = new QHBoxLayout();
    header->setContentsMargins(0, 0, 10, 0);
    header->setSpacing(0);
    header->addWidget(createCaption(tr("律动颜色"), this));
    auto *tabRow = new QHBoxLayout();
    tabRow->setContentsMargins(0, 0, 0, 0);
    tabRow->setSpacing(2);
    header->addLayout(tabRow);
    layout->addLayout(header);
    auto *body = new QFrame(this);
    body->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    stack = new QStackedLayout(body);
    layout->addWidget(body);

    // Without a cache the page consists of its caption and an empty stack.
    const QStringList names = cache ? cache->getModelGroupNames() : QStringList();
    for (const QString &name : names) {
        const KivAppAudioCapturerModelGroup *group = cache->findModelGroup(name);
        // Names without a group are skipped, and so are repeated ones, since tabs holds one widget
        // per name.
        if (!group || tabs.contains(name))
            continue;
        auto *button = new AudioCapturerRgbSelectGroupTabButton(name, group->displayName(), this);
        // Queued, so the slot runs from the event loop after the click has been handled; sender()
        // still gives the button in a queued call, which onTabButtonClicked needs.
        connect(button, &QPushButton::clicked, this, &AudioCapturerRgbSelectPage::onTabButtonClicked,
                Qt::QueuedConnection);
        tabRow->addWidget(button);
        buttons << button;
        auto *tab = new AudioCapturerRgbSelectGroupTabWidget(body);
        tab->setGroup(*group);
        stack->addWidget(tab);
        tabs.insert(name, tab);
        // Queued too: the page updates its tabs only after the card's press and the tab's own slot
        // have returned.
        connect(tab, &AudioCapturerRgbSelectGroupTabWidget::rgbCtrlSelected, this,
                &AudioCapturerRgbSelectPage::setCurrentGroupAndModel, Qt::QueuedConnection);
    }
    tabRow->addStretch();
}

void AudioCapturerRgbSelectPage::setCtrlSize(int w, int h)
{
    // Hidden tabs are sized as well, so switching to one needs no further call.
    for (AudioCapturerRgbSelectGroupTabWidget *tab : qAsConst(tabs))
        tab->setCtrlSize(w, h);
}

// Null while the stack is empty. Before any group is set this is the first tab, because a stacked
// layout shows the first widget it is given.
AudioCapturerRgbSelectGroupTabWidget *AudioCapturerRgbSelectPage::shownTab() const
{
    return qobject_cast<AudioCapturerRgbSelectGroupTabWidget *>(stack->currentWidget());
}

// Serves both a card press and a call from code, and reports either one. Repeating the current
// pair neither redraws nor emits.
void AudioCapturerRgbSelectPage::setCurrentGroupAndModel(const QString &group, const QString &model)
{
    if (group == groupName && model == modelName)
        return;
    groupName = group;
    modelName = model;
    updateDisplay();
    emit rgbSelectedChanged();
}

void AudioCapturerRgbSelectPage::onTabButtonClicked()
{
    auto *button = qobject_cast<AudioCapturerRgbSelectGroupTabButton *>(sender());
    if (!button)
        return;
    // Switching tabs only changes the group on view: modelName stays and nothing is emitted until
    // a card is picked. Coming back to the model's own group checks its card again.
    groupName = button->groupName();
    updateDisplay();
}

void AudioCapturerRgbSelectPage::updateDisplay()
{
    // A click toggles a checkable button by itself, so clicking the current tab turns its button
    // off; this loop turns it on again. A group without a tab leaves all buttons off and the stack
    // where it was.
    for (AudioCapturerRgbSelectGroupTabButton *button : qAsConst(buttons))
        button->setChecked(button->groupName() == groupName);
    for (auto it = tabs.cbegin(); it != tabs.cend(); ++it) {
        if (it.key() == groupName) {
            stack->setCurrentWidget(it.value());
            // The tab's own report of a checked card is not wanted here: the model stands.
            const QSignalBlocker blocker(it.value());
            // The blocker silences the tab, not its cards: their signals still reach the tab's
            // slot, which clears the siblings.
            it.value()->setSelectedModel(modelName);
        } else {
            // Cards out of view must be unchecked, or a later press on one would change nothing
            // and go unreported.
            it.value()->uncheckAll();
        }
    }
}

AudioCapturerSpeedMenuItem::AudioCapturerSpeedMenuItem(int speed, const QString &text, QWidget *parent)
    : KivAppHoverFrame(parent)
    , speedValue(speed)
    , itemText(text)
    , iconPath(speedIcon(speed))
{
    setStyleSheet(QStringLiteral("QFrame{background:transparent;}"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(44);
    // Only a wish: initItems gives the shared frame the widest of these, and the items stretch to
    // it.
    widthWanted = std::max(168, int(getTextWidth(text, 16)) + 20 + 48);
}

QString AudioCapturerSpeedMenuItem::speedIcon(int speed)
{
    switch (speed) {
    case Tavrimel::CaptureSpeedSlow:
        return QStringLiteral(":/audio/images/audio/speed_slow.png");
    case Tavrimel::CaptureSpeedModerate:
        return QStringLiteral(":/audio/images/audio/speed_middle.png");
    case Tavrimel::CaptureSpeedFast:
        return QStringLiteral(":/audio/images/audio/speed_fast.png");
    // An empty path makes a null pixmap, so an item with another speed is drawn without an icon.
    default:
        return QString();
    }
}

void AudioCapturerSpeedMenuItem::setChecked(bool on)
{
    if (on == checked)
        return;
    checked = on;
    update();
    if (on)
        emit changedToCheckState();
}

void AudioCapturerSpeedMenuItem::mousePressEvent(QMouseEvent *event)
{
    KivAppHoverFrame::mousePressEvent(event);
    setChecked(true);
}

void AudioCapturerSpeedMenuItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
    if (checked)
        painter.fillRect(rect(), QColor(182, 198, 255, 26));
    const QRect icon(10, (height() - 24) / 2, 24, 24);
    painter.drawPixmap(icon, QPixmap(iconPath));
    const QRect mark(width() - 34, (height() - 16) / 2, 16, 16);
    if (checked)
        painter.drawPixmap(mark, QPixmap(QStringLiteral(":/images/images/scene_param_select.png")));
    // Room for the check mark is kept even when it is not drawn, so the text does not shift on
    // selection. In an item 168 wide it runs from x = 44 for 134 - 10 - 44 = 80 px.
    const int left = icon.right() + 1 + 10;
    painter.setPen(Qt::white);
    painter.setFont(getAppFont(16, QFont::Normal));
    painter.drawText(QRect(left, 0, std::max(0, mark.left() - 10 - left), height()), Qt::AlignCenter, itemText);
}

AudioCapturerSpeedMenu::AudioCapturerSpeedMenu(QWidget *button)
    : KivAppMenu(button, false)
{
}

// QMap iterates by ascending key, so the items stand in order of their speed values, whatever
// order the texts were inserted in.
void AudioCapturerSpeedMenu::initItems(const QMap<int, QString> &texts, int minWidth)
{
    frame = new QFrame(this);
    frame->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    int widest = minWidth;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        auto *item = new AudioCapturerSpeedMenuItem(it.key(), it.value(), frame);
        connect(item, &AudioCapturerSpeedMenuItem::changedToCheckState, this, &AudioCapturerSpeedMenu::onChangeToCheckState);
        layout->addWidget(item);
        menuItems << item;
        widest = std::max(widest, item->wantedWidth());
    }
    // The height does not depend on the number of texts; three items of 44 px take up 132 of it.
    frame->setFixedSize(widest, 164);
    auto *action = new QWidgetAction(this);
    // The action takes ownership of the frame and shows it as a menu entry.
    action->setDefaultWidget(frame);
    addAction(action);
}

void AudioCapturerSpeedMenu::setSelectedSpeedType(int speed)
{
    // Must be set before the loop: the item that turns checked calls onChangeToCheckState, which
    // returns early because its speed already equals selected. A selection made by code is
    // therefore not reported, unlike on the mode page.
    selected = speed;
    for (AudioCapturerSpeedMenuItem *item : qAsConst(menuItems))
        item->setChecked(item->speed() == speed);
}

// Empty when no item is checked, for instance after selecting a speed that has no item.
QString AudioCapturerSpeedMenu::selectedText() const
{
    for (const AudioCapturerSpeedMenuItem *item : menuItems) {
        if (item->isChecked())
            return item->text();
    }
    return QString();
}

void AudioCapturerSpeedMenu::onChangeToCheckState()
{
    auto *item = qobject_cast<AudioCapturerSpeedMenuItem *>(sender());
    // After a press selected still holds the old speed, so the item gets past this test, the
    // others are cleared and the signal goes out once.
    if (!item || item->speed() == selected)
        return;
    setSelectedSpeedType(item->speed());
    emit selectSpeedTypeChanged();
}

} // namespace TavrimelApp
