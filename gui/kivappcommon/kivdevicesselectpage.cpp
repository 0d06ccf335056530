/*
 * Shows registered lights as rows that can be ticked, under a header with the count of ticked rows
 * and, where wanted, a select-all box. Page and rows both put off creating their widgets until
 * first shown, so state set earlier lives in plain members and the widget pointers stay null until
 * then. A tick travels from the row's box to its checked flag and on to the page's recount by
 * queued signals, so it reaches the count only once the event loop runs. The row height constant
 * feeds the height the page sums up for its scrolled content.
 */
#include "kivdevicesselectpage.h"

#include "kivappcheckbuttons.h"
#include "kivappfunctions.h"
#include "kivappplaintext.h"
#include "kivappscrollarea.h"
#include "kivapptooltip.h"
#include "ikivdevicelist.h"
#include "tavrimeldevicelogoctrl.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace TavrimelApp {

namespace {
constexpr int LogoSize = 60;
constexpr int RussianLangId = 1049;
constexpr int ScrollBarRoom = 10;
constexpr int TopWidgetGap = 16;
} // namespace

KivDevicesScrollArea::KivDevicesScrollArea(QWidget *parent)
    : QScrollArea(parent)
{
}

void KivDevicesScrollArea::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    // The step is compared with the negated last reported one: after -20, a +20 is not reported
    // and lastDy stays -20, while a second -20 is reported.
    if (dy != -lastDy) {
        lastDy = dy;
        emit scrolled_vertical(dy);
    }
}

KivDeviceSelectCtrl::KivDeviceSelectCtrl(TavrimelDeviceAppInfo *info)
{
    // Without info the three strings stay empty and the row still takes its place at full height.
    if (info) {
        const KivSelectableDevice light = appDeviceList()->describe(*info);
        deviceId = light.id;
        displayName = light.displayName;
        logoPath = light.logo;
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(RowHeight);
    setCursor(Qt::PointingHandCursor);
}

KivDeviceSelectCtrl::~KivDeviceSelectCtrl()
{
    if (checkBox)
        disconnect(checkBox, nullptr, this, nullptr);
    // The label is a child that the base destructor deletes later, so it still exists here for its
    // tip to be removed.
    if (nameLabel)
        KivAppToolTip::removeTip(nameLabel);
}

void KivDeviceSelectCtrl::setChecked(bool on)
{
    // The flag is set first because there may be no box yet; createCheckBox later copies it.
    // Without a box no checkStateChanged follows, so callers that need a new count must ask for
    // it.
    checked = on;
    if (checkBox)
        checkBox->setChecked(on);
}

KivAppCheckBox *KivDeviceSelectCtrl::createCheckBox(int size)
{
    auto *box = new KivAppCheckBox(switchLook, size, this);
    // Set before connecting, so taking over the stored state does not count as a change.
    box->setChecked(checked);
    connect(box, &QCheckBox::stateChanged, this, &KivDeviceSelectCtrl::onBtnCheckStateChanged, Qt::QueuedConnection);
    return box;
}

void KivDeviceSelectCtrl::initUI()
{
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(15);
    layout->setContentsMargins(15, 2, 15, 2);
    rowLayout = layout;
    setStyleSheet(updateStyle());
    logoCtrl = new TavrimelDeviceLogoCtrl(logoPath, this);
    logoCtrl->setFixedSize(LogoSize, LogoSize);
    logoCtrl->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    nameLabel = new QLabel(this);
    nameLabel->setTextFormat(Qt::PlainText);
    nameLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    checkBox = createCheckBox(28);
    layout->addWidget(logoCtrl);
    layout->addWidget(nameLabel);
    // The switch look puts the box behind the name, the plain look puts it in front of the logo.
    if (switchLook)
        layout->addWidget(checkBox);
    else
        layout->insertWidget(0, checkBox);
    initialised = true;
    updateName();
}

QString KivDeviceSelectCtrl::updateStyle()
{
    return QStringLiteral("QWidget{border-radius:12px;background:transparent;font: 12px %1;color:rgb(255,255,255);}"
                          "QFrame{background:rgba(49,53,68,153);} QFrame:hover{background:rgb(49,53,68);}"
                          "QLabel{background:transparent;font-size:16px;font-weight:600;}")
        .arg(getAppFontFamilyQuoted());
}

int KivDeviceSelectCtrl::nameWidth()
{
    if (!rowLayout)
        return width();
    const QMargins margins = rowLayout->contentsMargins();
    // Takes off three spacings, both side margins and the two fixed widgets. At a row width of 400
    // with a box 50 wide: 400 - 45 - 30 - 50 - 60 = 215 for the name.
    return width() - 3 * rowLayout->spacing() - margins.right() - margins.left()
           - (checkBox ? checkBox->width() : 0) - (logoCtrl ? logoCtrl->width() : 0);
}

void KivDeviceSelectCtrl::updateName()
{
    if (!nameLabel)
        return;
    const QString elided = getElidedText(displayName, 16, nameWidth(), true);
    // A tip is needed only when the name was cut. Since this also runs on resize, a row that grows
    // wide enough loses its tip again.
    if (elided != displayName)
        KivAppToolTip::showTip(nameLabel, displayName, 4);
    else
        KivAppToolTip::removeTip(nameLabel);
    setPlainLabelText(nameLabel, elided);
}

void KivDeviceSelectCtrl::onBtnCheckStateChanged(int)
{
    if (!checkBox)
        return;
    // Reads the box rather than the argument: the call is queued, so the box may have changed
    // again since the signal.
    checked = checkBox->isChecked();
    emit checkStateChanged();
}

void KivDeviceSelectCtrl::mousePressEvent(QMouseEvent *event)
{
    QFrame::mousePressEvent(event);
    // Only the box is toggled here; the checked flag follows through onBtnCheckStateChanged.
    // Before the first show there is no box and a press changes nothing.
    if (checkBox)
        checkBox->setChecked(!checkBox->isChecked());
}

void KivDeviceSelectCtrl::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    updateName();
}

void KivDeviceSelectCtrl::showEvent(QShowEvent *)
{
    // Built here and not in the constructor, where a subclass's initUI, updateStyle or nameWidth
    // would not be reached. The flag keeps later shows from building a second set of widgets.
    if (!initialised) {
        initUI();
        updateName();
    }
    emit sig_show();
}

KivDevicesSelectPage::KivDevicesSelectPage(QWidget *parent)
    : QFrame(parent)
{
    pageLayout = new QVBoxLayout(this);
    pageLayout->setContentsMargins(0, 8, 0, 8);
    pageLayout->setSpacing(RowSpacing);
}

KivDevicesSelectPage::~KivDevicesSelectPage()
{
    // Rows are deleted while the page's own members still exist. A subclass's disconnectSelectCtrl
    // is no longer called at this point, because virtual calls in a destructor stop at this class.
    removeRows();
    if (scrollArea)
        disconnect(scrollArea, nullptr, this, nullptr);
}

bool KivDevicesSelectPage::showSelectAll()
{
    return true;
}

void KivDevicesSelectPage::buildLayout()
{
    if (layoutBuilt)
        return;
    // Set before the end because reloadDevices below calls updateStatistics and updateLayout,
    // which do nothing while the flag is false.
    layoutBuilt = true;
    pageLayout->setSpacing(12);
    headerLayout = new QHBoxLayout();
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->setSpacing(0);
    statisticsLabel = new QLabel(this);
    statisticsLabel->setTextFormat(Qt::PlainText);
    statisticsLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    statisticsLabel->setFixedHeight(30);
    // Right-aligned (Arabic), the count keeps clear of the select-all box beside it.
    statisticsLabel->setContentsMargins(0, 0, isAppLangArabic() ? 10 : 2, 0);
    statisticsLabel->setAlignment((isAppLangArabic() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::AlignAbsolute);
    statisticsLabel->setStyleSheet(
        QStringLiteral("font: %1px %2; font-weight:400; color:rgb(255,255,255); background:none;")
            .arg(getAppLang() == RussianLangId ? 12 : 16)
            .arg(getAppFontFamilyQuoted()));
    headerLayout->addWidget(statisticsLabel);
    if (showSelectAll()) {
        selectAllBox = new KivAppCheckBox(switchLook, 24, this);
        // Uses clicked, which only a user's action emits. The setChecked call in updateStatistics
        // therefore cannot come back here and change the rows.
        connect(selectAllBox, &QCheckBox::clicked, this, &KivDevicesSelectPage::onBtnSelectAllClicked);
        headerLayout->addWidget(selectAllBox);
    }
    pageLayout->addLayout(headerLayout);
    pageLayout->addSpacing(5);

    scrollArea = new KivDevicesScrollArea(this);
    scrollArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}") + deviceScrollBarStyleSheet());
    scrollArea->viewport()->setAutoFillBackground(false);
    connect(scrollArea, &KivDevicesScrollArea::scrolled_vertical, this, &KivDevicesSelectPage::onScrolledVertical);
    content = new QFrame();
    // The selector names this one frame, as the rows inside are QFrames too and must keep their
    // own background. It has to match the object name set next.
    content->setStyleSheet(QStringLiteral("QFrame#kivDevicesContent{background:transparent;}"));
    content->setObjectName(QStringLiteral("kivDevicesContent"));
    contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(RowSpacing);
    contentLayout->setAlignment(Qt::AlignTop);
    scrollArea->setWidget(content);
    pageLayout->addWidget(scrollArea);
    // Comes last: the rows go into contentLayout, and sizing needs the scroll area and its
    // content.
    reloadDevices();
}

void KivDevicesSelectPage::removeRows()
{
    for (KivDeviceSelectCtrl *row : qAsConst(rows)) {
        disconnectSelectCtrl(row);
        // Deleted explicitly, since rows made before the layout was built have no parent to do it.
        // Deleting a widget also takes it out of its layout.
        delete row;
    }
    rows.clear();
}

void KivDevicesSelectPage::reloadDevices()
{
    const QList<TavrimelDeviceAppInfo *> lights = appDeviceList()->registeredDevices();
    // The new rows start unchecked, so a selection has to be set again after a reload.
    removeRows();
    setDevices(lights);
    updateStatistics();
    updateLayout();
}

void KivDevicesSelectPage::setDevices(const QList<TavrimelDeviceAppInfo *> &lights)
{
    contentHeight = 0;
    for (TavrimelDeviceAppInfo *light : lights) {
        KivDeviceSelectCtrl *row = createSelectCtrl(light);
        connectSelectCtrl(row);
        // The first row adds 85, later ones 85 + 15, so three rows give 85 + 100 + 100 = 285. This
        // holds only if rows was empty on entry; reloadDevices sees to that.
        contentHeight += rows.isEmpty() ? KivDeviceSelectCtrl::RowHeight : KivDeviceSelectCtrl::RowHeight + RowSpacing;
        if (contentLayout)
            contentLayout->addWidget(row);
        rows << row;
    }
}

void KivDevicesSelectPage::connectSelectCtrl(KivDeviceSelectCtrl *row)
{
    connect(row, &KivDeviceSelectCtrl::checkStateChanged, this, &KivDevicesSelectPage::updateStatistics,
            Qt::QueuedConnection);
}

void KivDevicesSelectPage::disconnectSelectCtrl(KivDeviceSelectCtrl *row)
{
    // Names the same signal and slot as connectSelectCtrl; a subclass that connects more has to
    // override both.
    disconnect(row, &KivDeviceSelectCtrl::checkStateChanged, this, &KivDevicesSelectPage::updateStatistics);
}

KivDeviceSelectCtrl *KivDevicesSelectPage::createSelectCtrl(TavrimelDeviceAppInfo *light)
{
    return new KivDeviceSelectCtrl(light);
}

// Resizing the content scrolls; that scrolling is not the user's and is not passed on.
void KivDevicesSelectPage::sizeContent()
{
    disconnect(scrollArea, &KivDevicesScrollArea::scrolled_vertical, this, &KivDevicesSelectPage::onScrolledVertical);
    const QMargins margins = pageLayout->contentsMargins();
    // Gives up width only when the rows are higher than the view. With 285 of rows, no side
    // margins and a page 430 wide, the content is 420 wide in a view 200 high and 430 in one 300
    // high.
    const int room = scrollArea->height() < contentHeight ? ScrollBarRoom : 0;
    content->setFixedSize(width() - margins.left() - margins.right() - room, contentHeight);
    connect(scrollArea, &KivDevicesScrollArea::scrolled_vertical, this, &KivDevicesSelectPage::onScrolledVertical);
}

void KivDevicesSelectPage::updateLayout()
{
    if (layoutBuilt)
        sizeContent();
}

void KivDevicesSelectPage::insertTopWidget(QWidget *widget)
{
    // The header and label used below exist only after this, so a widget may be inserted before
    // the page is first shown.
    buildLayout();
    // The count stands at the trailing side; in Arabic that is beside the widget, kept clear of it.
    const bool arabic = isAppLangArabic();
    // Swaps the side chosen in buildLayout. AlignAbsolute keeps Qt from mirroring it once more in
    // a right-to-left layout.
    statisticsLabel->setAlignment((arabic ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter | Qt::AlignAbsolute);
    if (arabic) {
        QMargins margins = statisticsLabel->contentsMargins();
        margins.setLeft(TopWidgetGap);
        statisticsLabel->setContentsMargins(margins);
    }
    headerLayout->insertWidget(0, widget);
}

void KivDevicesSelectPage::setMargin(int margin)
{
    pageLayout->setContentsMargins(margin, 8, margin, 8);
    updateLayout();
}

void KivDevicesSelectPage::setSelectedDevices(const QStringList &ids)
{
    // Reaches only rows that exist, and building the layout replaces them, so a selection made
    // before that is lost. Ids without a row are ignored.
    for (KivDeviceSelectCtrl *row : qAsConst(rows))
        row->setChecked(ids.contains(row->getDeviceId()));
    updateStatistics();
}

void KivDevicesSelectPage::getSelectedDeviceIds(QStringList &ids) const
{
    // Appends in row order without clearing the list, so the caller passes an empty one to get
    // just the selection.
    for (const KivDeviceSelectCtrl *row : rows) {
        if (row->isChecked())
            ids << row->getDeviceId();
    }
}

void KivDevicesSelectPage::updateStatistics()
{
    if (!layoutBuilt)
        return;
    const int total = rows.size();
    const int count = static_cast<int>(std::count_if(rows.cbegin(), rows.cend(),
                                                     [](const KivDeviceSelectCtrl *row) { return row->isChecked(); }));
    statisticsLabel->setText(QStringLiteral("%1 (%2/%3)").arg(tr("执行设备")).arg(count).arg(total));
    // The box is on only when every row is checked: 2 of 3 turns it off, 3 of 3 on. An empty list
    // compares 0 with 0 and turns it on.
    if (selectAllBox)
        selectAllBox->setChecked(count == total);
    // Stored before the signal, so a receiver that calls getSelectedCount gets the new value. The
    // signal is sent on every recount, even if the number is the same.
    checkedCount = count;
    emit selectCountChanged(count);
}

void KivDevicesSelectPage::onScrolledVertical(int dy)
{
    emit scrolled_vertical(dy);
}

void KivDevicesSelectPage::onBtnSelectAllClicked()
{
    if (!layoutBuilt || !selectAllBox)
        return;
    // The box is read again for each row, which relies on the recount being queued. Run directly,
    // it would find 1 of 3 after the first row, uncheck the box and leave the other two rows
    // unchecked.
    for (KivDeviceSelectCtrl *row : qAsConst(rows))
        row->setChecked(selectAllBox->isChecked());
}

void KivDevicesSelectPage::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // The content has a fixed size and does not follow the page by itself.
    updateLayout();
}

void KivDevicesSelectPage::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    // Does its work once, so showing the page again keeps the rows and their ticks; newly
    // registered lights appear only after reloadDevices.
    buildLayout();
    emit sig_show();
}

} // namespace TavrimelApp
