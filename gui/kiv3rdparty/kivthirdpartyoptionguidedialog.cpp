/*
 * Lays out a message box with a header of its own and one wrapped label per guide step, and fixes
 * the box to the height they add up to. The constructor does this in one pass: it adds the header,
 * then sizes each label and sums the heights, then sets the total. Whatever is added to the layout
 * therefore has to be counted in that sum as well.
 */
#include "kivthirdpartyoptionguidedialog.h"

#include "kivappcommon/kivappfunctions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace TavrimelApp {

namespace {

constexpr int HeaderHeight = 68;
constexpr int HeaderGap = 10;
constexpr int BottomGap = 36;
constexpr int StepPixelSize = 16;
// Equals GuideWidth less the 20 pixel margins at both sides of a step: 590 - 40 = 550. Change the
// three together, or the measured wrap no longer matches the label.
constexpr int StepTextWidth = 550;

} // namespace

KivThirdPartyOptionGuideDialog::KivThirdPartyOptionGuideDialog(const QString &guideTitle, const QStringList &steps)
    : guideTitle(guideTitle), steps(steps)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildHeader(layout);
    layout->addSpacing(HeaderGap);

    const QString family = getAppFontFamilyQuoted();
    // Starts with the header and the gap below it, 68 + 10 = 78; the loop adds the steps.
    int height = HeaderHeight + HeaderGap;
    for (const QString &step : steps) {
        QString wrapped;
        const QSizeF size = wrapText(step, StepPixelSize, StepTextWidth, false, false, wrapped);
        // The label wraps the step itself, at words where there are words, so a line never
        // breaks inside one; the measured wrap is the least height it gets.
        auto *label = new QLabel(step, this);
        label->setStyleSheet(QStringLiteral("QLabel{border-radius:0px; background:transparent; color:rgba(255,255,255,153); "
                                            "font: %1px %2; font-weight:400;}")
                                 .arg(StepPixelSize)
                                 .arg(family));
        label->setContentsMargins(20, 8, 20, 8);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setWordWrap(true);
        label->setFixedWidth(GuideWidth);
        // Applies the style sheet's font now; without it heightForWidth could measure with the
        // default font.
        label->ensurePolished();
        // The 16 is the label's top and bottom margin of 8 each, and one more pixel is added at
        // the end. A measured text height of 40 gives 57, unless the label's own wrap asks for
        // more.
        label->setFixedHeight(qMax(static_cast<int>(size.height()) + 16, label->heightForWidth(GuideWidth)) + 1);
        layout->addWidget(label);
        height += label->height();
    }
    layout->addSpacing(BottomGap);
    // Two steps of 57 make 78 + 114 + 36 = 228; an empty list leaves 114.
    setFixedSize(GuideWidth, height + BottomGap);
}

void KivThirdPartyOptionGuideDialog::buildHeader(QLayout *layout)
{
    auto *header = new QFrame(this);
    header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    header->setFixedHeight(HeaderHeight);
    // The first placeholder appears twice and takes the same 12 for both top corners.
    header->setStyleSheet(QStringLiteral("QFrame{border-radius:0px; border-top-left-radius:%1px; border-top-right-radius:%1px;"
                                         "background:rgb(49,50,64);}QLabel{background:transparent; color:rgb(255,255,255); "
                                         "font: 20px %2; font-weight:600;}")
                              .arg(12)
                              .arg(getAppFontFamilyQuoted()));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(20, 0, 20, 0);
    auto *titleLabel = new QLabel(guideTitle, header);
    titleLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addWidget(titleLabel);
    auto *closeButton = new QPushButton(header);
    closeButton->setFixedSize(32, 32);
    closeButton->setCursor(Qt::PointingHandCursor);
    closeButton->setStyleSheet(QStringLiteral(
        "QPushButton{border-radius:8px; background-image:url(:/images/images/btn_close.png);background-repeat: no-repeat; "
        "background-origin: content; background-position: center;}QPushButton::hover{background-color:rgba(255,255,255,25);}"));
    connect(closeButton, &QPushButton::clicked, this, &KivThirdPartyOptionGuideDialog::reject);
    row->addWidget(closeButton, 0, Qt::AlignVCenter);
    layout->addWidget(header);
}

QString KivThirdPartyOptionGuideDialog::title()
{
    return guideTitle;
}

int KivThirdPartyOptionGuideDialog::displayMode()
{
    return CentredOverWindow;
}

// The guide draws its own header with the title and a close button.
bool KivThirdPartyOptionGuideDialog::showTitleBar()
{
    return false;
}

} // namespace TavrimelApp
