/*
 * Shows a frameless, always-on-top window with rounded corners: a cover image above a line of
 * loading text. The image is painted by the window itself, while the layout only keeps its place
 * free and puts the text label beneath it.
 */
#include "tavrimelappsplashscreen.h"

#include "kivappcommon/kivappcompositing.h"
#include "kivappcommon/kivappfunctions.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace TavrimelApp {

namespace {

constexpr int CornerRadius = 20;
// Together with CoverHeight this makes up the window's height: 354 + 96 = 450.
constexpr int LabelHeight = 96;

} // namespace

TavrimelAppSplashScreen::TavrimelAppSplashScreen()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    keepWindowOpaqueWithoutCompositing(this, QColor(46, 47, 61));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(Width, Height);
    const QString family = getAppFontFamilyQuoted();
    // The arg call binds to the second literal only, so a %1 placed in the first one would stay
    // unfilled.
    setStyleSheet(QStringLiteral("QFrame{border-image:url(); background:transparent; border-top-left-radius:20px; "
                                 "border-top-right-radius:20px; border:0px;}")
                  + QStringLiteral("QLabel{font: 18px %1; font-weight: 400; color:rgba(255,255,255,200); border-image:url(); "
                                   "background:rgb(46,47,61);border-top-left-radius:0px; border-top-right-radius:0px; "
                                   "border-bottom-left-radius:20px; border-bottom-right-radius:20px;}")
                        .arg(family));

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    // An empty, transparent spacer: it takes the 354 px the label leaves, and the image painted by
    // the window shows through it.
    auto *cover = new QFrame(this);
    cover->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(cover);
    auto *label = new QLabel(tr("正在加载..."), this);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    label->setFixedHeight(LabelHeight);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
}

void TavrimelAppSplashScreen::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), CornerRadius, CornerRadius);
    // The clip rounds the image's top corners; the label rounds the bottom ones through its style
    // sheet, so both radii have to stay at 20.
    painter.setClipPath(outline);
    painter.drawPixmap(QRect(0, 0, Width, CoverHeight), QPixmap(QStringLiteral(":/images/images/app_cover.png")));
    QWidget::paintEvent(event);
}

} // namespace TavrimelApp
