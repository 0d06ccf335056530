/*
 * Builds the scene tab: pinned scenes above all scenes, or an empty view when there are none, with
 * a column of template cards beside them. A pressed card sends its template's name to the list
 * page, which looks the template up and opens the edit dialog on it. A scene saved there is
 * announced by createdNewSceneInfo, which refreshes the list of all scenes. The run manager's
 * sceneCountChanged signal switches between the list and the empty view.
 */
#include "tavrimelscenepage.h"

#include "kivappcommon/kivappfunctions.h"
#include "kivappcommon/kivapplogoctrl.h"
#include "kivappcommon/kivappplaintext.h"
#include "kivappcommon/kivapppushbutton.h"
#include "kivappcommon/kivappscrollarea.h"
#include "kivappcommon/kivapptextroom.h"
#include "tavrimelsceneeditdialog.h"
#include "tavrimelscenemodelinfo.h"
#include "tavrimelscenerunmgr.h"
#include "tavrimelscenesdisplayarea.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace TavrimelApp {

namespace {

constexpr int LogoSize = 54;
constexpr int SectionLabelHeight = 30;
// Taken from the content's width when the cards are tall enough to need the scroll bar.
constexpr int ScrollBarRoom = 10;

} // namespace

// The card holds the template's name and no pointer to the model, so a press leads to a new lookup
// by that name.
TavrimelSceneModelShortcutCtrl::TavrimelSceneModelShortcutCtrl(const TavrimelSceneModelInfo &model, QWidget *parent)
    : QFrame(parent)
    , templateName(model.getModelName())
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(CardHeight);
    // The style sheet below selects by this name, so the two must change together or the card
    // loses its background and hover colour. The sheet's plain QFrame rule also reaches the label,
    // since QLabel is a QFrame.
    setObjectName(QStringLiteral("TavrimelSceneModelShortcutCtrl"));
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("QFrame#TavrimelSceneModelShortcutCtrl{border-radius:12px;background:rgba(49,53,68,30);}"
                                 "QFrame#TavrimelSceneModelShortcutCtrl:hover{background:rgba(143,167,255,55)}QFrame{"
                                 "background:transparent; font: 16px %1; font-weight:%2;}")
                      .arg(getAppFontFamilyQuoted())
                      .arg(AppHeadingFontWeight));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 0, 12, 0);
    layout->setSpacing(16);
    logoCtrl = new KivAppLogoCtrl(model.getLogo(), LogoSize, KivAppLogoCtrl::Plain);
    logoCtrl->setParent(this);
    layout->addWidget(logoCtrl);
    nameLabel = newPlainLabel(model.getModelDisplayName(), this);
    nameLabel->setTextFormat(Qt::PlainText);
    nameLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    nameLabel->setAlignment((isAppLangArabic() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::AlignAbsolute);
    layout->addWidget(nameLabel);
    arrowFrame = new QFrame(this);
    arrowFrame->setFixedSize(32, 32);
    arrowFrame->setStyleSheet(QStringLiteral("border-image: url(:/images/images/scene_model_arrow.png);"));
    layout->addWidget(arrowFrame);
}

// Reacts to the press, not the release. The signal comes last because the connected slot runs a
// dialog, and this call returns only after that dialog has closed.
void TavrimelSceneModelShortcutCtrl::mousePressEvent(QMouseEvent *event)
{
    QFrame::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit clicked(templateName);
}

// Sets only the frame's size and name; the contents come from initUI(), which puts the object name
// into its style sheet.
TavrimelSceneModelListPage::TavrimelSceneModelListPage(QWidget *parent)
    : QFrame(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    setFixedWidth(InitialWidth);
    setObjectName(QStringLiteral("TavrimelSceneModelListPage"));
}

void TavrimelSceneModelListPage::initUI()
{
    // The first arg() call fills %1 to %4 in one pass and the second fills the lowest marker left,
    // which is why the font weight is %5 although it stands second in the text.
    setStyleSheet(QStringLiteral("QFrame{background: transparent; border:0px; color:rgb(255,255,255); font: 20px %1; "
                                 "font-weight:%5;}QFrame#%2{background: transparent; border-radius:0px; "
                                 "border-bottom-right-radius:%3; %4}")
                      .arg(getAppFontFamilyQuoted(), objectName(), QStringLiteral("20px"),
                           QStringLiteral("border-left: 1.5px solid rgba(255,255,255,38);"))
                      .arg(AppHeadingFontWeight));
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(20, 26, 10, 0);
    titleLabel = new QLabel(tr("根据模板新建"), this);
    if (isAppLangArabic())
        titleLabel->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    layout->addWidget(titleLabel);
    layout->addSpacing(10);
    scrollArea = createAppScrollArea(this);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(scrollArea);

    // Has no parent until setWidget() below hands it to the scroll area, which then owns it.
    content = new QFrame();
    auto *cardsLayout = new QVBoxLayout(content);
    cardsLayout->setContentsMargins(0, 0, 0, 0);
    cardsLayout->setSpacing(10);
    cardsLayout->setAlignment(Qt::AlignCenter);
    // The cards are made once, here. Without a run manager the column keeps its title and stays
    // empty.
    if (TavrimelSceneRunMgr *runMgr = getTavrimelSceneRunMgr()) {
        for (const TavrimelSceneModelInfo *model : runMgr->getSceneModelInfoList()) {
            auto *card = new TavrimelSceneModelShortcutCtrl(*model, content);
            connect(card, &TavrimelSceneModelShortcutCtrl::clicked, this, &TavrimelSceneModelListPage::onModelShortcutClicked);
            cardsLayout->addWidget(card);
            ++templateCount;
        }
    }
    // A first size only: the layout has not settled yet, so showEvent() measures again.
    sizeContent();
    scrollArea->setWidget(content);
    scrollArea->verticalScrollBar()->setValue(0);
}

// The content check also covers the layout and the scroll area, which initUI() creates before it.
// Five templates give a height of 5 * 90 + 40 = 490. The width is 440 - 20 - 10 = 410, or 400 once
// the content is at least as tall as the scroll area.
void TavrimelSceneModelListPage::sizeContent()
{
    if (!content)
        return;
    const QMargins margins = layout()->contentsMargins();
    const int height = templateCount * CardPitch + 40;
    int width = ShownWidth - margins.left() - margins.right();
    if (height >= scrollArea->height())
        width -= ScrollBarRoom;
    content->setFixedSize(width, height);
}

// Empty before initUI() has run.
QList<TavrimelSceneModelShortcutCtrl *> TavrimelSceneModelListPage::cards() const
{
    return content ? content->findChildren<TavrimelSceneModelShortcutCtrl *>() : QList<TavrimelSceneModelShortcutCtrl *>();
}

// The template is looked up at the time of the press; if it or the run manager is not found,
// nothing opens.
void TavrimelSceneModelListPage::onModelShortcutClicked(const QString &templateName)
{
    TavrimelSceneRunMgr *runMgr = getTavrimelSceneRunMgr();
    const TavrimelSceneModelInfo *model = runMgr ? runMgr->findTavrimelSceneModelInfo(templateName) : nullptr;
    if (!model)
        return;
    TavrimelSceneEditDialog dialog(*model);
    dialog.exec(nullptr);
    // A scene that was saved and then deleted within the same dialog is not announced.
    if (dialog.isSaved() && !dialog.isDeleted())
        emit createdNewSceneInfo();
}

void TavrimelSceneModelListPage::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    // Replaces the narrower width of the constructor, and is the width sizeContent() reckons with.
    setFixedWidth(ShownWidth);
    if (titleLabel)
        titleLabel->setVisible(true);
    if (scrollArea) {
        scrollArea->setVisible(true);
        // Applies the new geometry at once, so that sizeContent() compares against the scroll
        // area's current height and not the one from before the show.
        if (QLayout *pageLayout = layout())
            pageLayout->activate();
        sizeContent();
        scrollArea->update();
    }
    update();
}

KivAppScenePage::KivAppScenePage(QWidget *parent)
    : BaseMainWindowTabPage(QStringLiteral("PAGENAME_SCENE"), QObject::tr("Scene"), parent)
{
    // setStyleSheet() replaces any earlier sheet, so the page's rules and the label rule are set
    // as one string.
    setStyleSheet(pageStyleSheet()
                  + QStringLiteral("QLabel{background:rgba(255,255,255,1); color:rgb(255,255,255); font: 20px %1; "
                                   "font-weight:%2; border-image:url();}")
                        .arg(getAppFontFamilyQuoted())
                        .arg(AppHeadingFontWeight));
}

// Both links are cut before the base destructor deletes the child widgets, so neither signal can
// reach a half-destroyed page. If the page was never built, the handle is empty and disconnecting
// it does nothing.
KivAppScenePage::~KivAppScenePage()
{
    disconnect(sceneCountConnection);
    if (modelListPage)
        disconnect(modelListPage, &TavrimelSceneModelListPage::createdNewSceneInfo, nullptr, nullptr);
}

// The first call builds the page, which already fills both scene areas, so it returns without a
// refresh. The areas are null before that, so the check must come first.
void KivAppScenePage::onPageShow()
{
    if (!initialised) {
        build();
        initialised = true;
        return;
    }
    homePageArea->refresh();
    managementArea->refresh();
}

// The order matters: the two views add themselves to stackedLayout, and buildListView() connects
// to modelListPage, so both must exist beforehand. The view is chosen only after both views have
// been added.
void KivAppScenePage::build()
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    stackedLayout = new QStackedLayout();
    stackedLayout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(stackedLayout);
    modelListPage = new TavrimelSceneModelListPage(this);
    modelListPage->initUI();
    layout->addWidget(modelListPage);
    buildEmptyView();
    buildListView();
    refreshStackedLayoutSelect();
    if (TavrimelSceneRunMgr *runMgr = getTavrimelSceneRunMgr())
        sceneCountConnection = connect(runMgr, &TavrimelSceneRunMgr::sceneCountChanged, this,
                                       &KivAppScenePage::refreshStackedLayoutSelect);
}

void KivAppScenePage::buildEmptyView()
{
    emptyView = new QFrame(this);
    auto *layout = new QVBoxLayout(emptyView);
    layout->setAlignment(Qt::AlignHCenter);
    layout->setContentsMargins(0, 0, 0, 30);
    layout->setSpacing(30);
    // This stretch and the one at the end share the free height, which keeps the picture, text and
    // button in the middle.
    layout->addStretch();
    auto *picture = new QFrame(emptyView);
    picture->setFixedSize(200, 200);
    picture->setStyleSheet(QStringLiteral("border-image: url(:/images/images/device_nodeivce.png);"));
    layout->addWidget(picture, 0, Qt::AlignHCenter);
    auto *label = new QLabel(tr("You haven't added any scene yet"), emptyView);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("QLabel{font-size:19px;font-weight:350;background:transparent;}"));
    setTextFixedHeight(label, 25);
    layout->addWidget(label);
    auto *addButton = new KivAppPushButton(1, tr("Add Scene"), emptyView);
    addButton->setFixedSize(128, 49);
    connect(addButton, &KivAppPushButton::clicked, this, &KivAppScenePage::onBtnSceneAddClicked);
    layout->addWidget(addButton, 0, Qt::AlignHCenter);
    layout->addStretch();
    stackedLayout->addWidget(emptyView);
}

QLabel *KivAppScenePage::createSectionLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    label->setFixedHeight(SectionLabelHeight);
    label->setStyleSheet(QStringLiteral("background:transparent;"));
    if (isAppLangArabic())
        label->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    return label;
}

// Both areas are refreshed while being built, so they show their scenes without waiting for a
// later onPageShow().
void KivAppScenePage::buildListView()
{
    listView = new QFrame(this);
    auto *layout = new QVBoxLayout(listView);
    layout->setContentsMargins(42, 26, 26, 0);
    layout->setSpacing(0);
    auto *titleRow = new QHBoxLayout();
    titleRow->setContentsMargins(2, 0, 20, 0);
    titleRow->setSpacing(0);
    titleRow->addWidget(createSectionLabel(tr("常用情景"), listView));
    layout->addLayout(titleRow);
    homePageArea = new TavrimelScenesHomePageDisplayArea(0, listView);
    homePageArea->refresh();
    homePageArea->setOptionEnabled(true);
    layout->addWidget(homePageArea);
    layout->addSpacing(20);
    layout->addWidget(createSectionLabel(tr("全部情景"), listView));
    managementArea = new TavrimelScenesManagmentArea(listView);
    managementArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    managementArea->refresh();
    managementArea->setOptionEnabled(true);
    layout->addWidget(managementArea);
    // A new scene refreshes only the list of all scenes; the pinned area is left alone.
    connect(modelListPage, &TavrimelSceneModelListPage::createdNewSceneInfo, managementArea,
            &TavrimelScenesManagmentArea::refresh);
    stackedLayout->addWidget(listView);
}

// False before the page is built, when there is no view to show.
bool KivAppScenePage::isShowingEmptyView() const
{
    return stackedLayout && stackedLayout->currentWidget() == emptyView;
}

// A missing run manager counts as having no scenes. The null check covers a show event that
// arrives before the first onPageShow().
void KivAppScenePage::refreshStackedLayoutSelect()
{
    if (!stackedLayout)
        return;
    TavrimelSceneRunMgr *runMgr = getTavrimelSceneRunMgr();
    const bool empty = !runMgr || runMgr->getSceneCount() <= 0;
    stackedLayout->setCurrentWidget(empty ? emptyView : listView);
}

// Passes the empty view's button on to the management area, which exists even while hidden because
// build() creates both views.
void KivAppScenePage::onBtnSceneAddClicked()
{
    if (managementArea)
        managementArea->onBtnAddClicked();
}

// If there was no run manager when the page was built, no count signal is connected, and this is
// where the view gets chosen again.
void KivAppScenePage::showEvent(QShowEvent *event)
{
    BaseMainWindowTabPage::showEvent(event);
    refreshStackedLayoutSelect();
}

} // namespace TavrimelApp
