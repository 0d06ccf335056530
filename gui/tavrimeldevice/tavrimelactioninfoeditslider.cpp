/*
 * Builds and runs the editor rows in which a user sets one light value by slider, typed number or
 * radio button. Slider moves and typed numbers meet in onSliderValueChanged, which stores the
 * value and starts the hold through noteUserChange; listeners hear of it when the row is enabled
 * and checked. The light's own reports enter through setSliderValue, or takeModelColor for
 * colours, and are ignored while a differing user choice is still held. initUI must run before the
 * row is used, since the child widgets do not exist until then. Subclasses supply the groove, the
 * text form and the unit to strip.
 */
#include "tavrimelactioninfoeditslider.h"

#include "kivappcommon/kivappfunctions.h"
#include "kivappcommon/kivappsmallcontrols.h"
#include "qtcommonlib.h"
#include "tavrimellight/tavrimellightinfo.h"

#include <QColor>
#include <QEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace TavrimelApp {

namespace {

// Put in front of each groove sheet, because setStyleSheet replaces a slider's whole sheet and a
// groove on its own would lose the handle picture.
const QString SliderHandleStyle =
    QStringLiteral("QSlider::handle:horizontal{image:url(:/images/images/device_slider.png); width:24px; margin:0px;}");
const QString CtGrooveImage = QStringLiteral(":/images/images/slider_back_ct.png");

QString rgbText(const QColor &color)
{
    return QStringLiteral("rgb(%1,%2,%3)").arg(color.red()).arg(color.green()).arg(color.blue());
}

int ctGrooveImageWidth()
{
    // Read once, on the first call, since the groove is built again whenever the range changes. A
    // picture that fails to load has width 0, which makes both cuts in the colour temperature
    // groove 0.
    static const int width = QImage(CtGrooveImage).width();
    return width;
}

} // namespace

TavrimelRadioButton::TavrimelRadioButton(QWidget *parent)
    : QRadioButton(parent)
{
}

void TavrimelRadioButton::paintEvent(QPaintEvent *event)
{
    // The button is painted first and its painter has ended before the dim colour goes over it; in
    // the other order the button would cover the dimming.
    QRadioButton::paintEvent(event);
    if (isEnabled())
        return;
    QPainter(this).fillRect(rect(), getAppDimColor());
}

// Stores the parameters and creates no widgets. Building the row here would call grooveBackground,
// which is pure virtual and has no subclass version to reach while this constructor runs, so
// initUI is a separate step.
TavrimelActionInfoEditSlider::TavrimelActionInfoEditSlider(const QString &title, int minimum, int maximum,
                                                           const QString &unit, bool sceneRow, QWidget *parent)
    : QFrame(parent)
    , sceneRow(sceneRow)
    , title(title)
    , minimumValue(minimum)
    , maximumValue(maximum)
    , unit(unit)
    , changeWatch(KivDeviceEditClock::system())
{
}

// The value field loses its focus while QWidget's destructor hides the row: its editingFinished
// must not reach this row, which is no longer one by then.
TavrimelActionInfoEditSlider::~TavrimelActionInfoEditSlider()
{
    if (valueEdit)
        disconnect(valueEdit, nullptr, this, nullptr);
}

void TavrimelActionInfoEditSlider::initUI(bool largeForm)
{
    large = largeForm;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch();

    // The caption row reads from the right in Arabic, caption first; the bars below keep their
    // scales left to right.
    auto *caption = new QWidget(this);
    caption->setLayoutDirection(getAppLayoutDirection());
    auto *row = new QHBoxLayout(caption);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    titleLabel = new QLabel(title, this);
    titleLabel->setFixedHeight(TitleHeight);
    row->addWidget(titleLabel);
    row->addSpacing(10);
    valueEdit = new QLineEdit(this);
    valueEdit->setFixedHeight(TitleHeight);
    valueEdit->setFixedWidth(64);
    // Room for the largest number plus its unit: 100 and "%" give 4 characters, 6500 and "K" give
    // 5.
    valueEdit->setMaxLength(QString::number(maximumValue).size() + unit.size());
    connect(valueEdit, &QLineEdit::editingFinished, this, &TavrimelActionInfoEditSlider::onValueEditingFinished);
    row->addWidget(valueEdit);
    unitLabel = new QLabel(this);
    unitLabel->setFixedHeight(TitleHeight);
    unitLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    unitLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row->addWidget(unitLabel);
    stateText = new QLabel(tr("UnChecked"), this);
    stateText->setFixedHeight(TitleHeight);
    stateText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Shown in the large form outside scenes, if allowed. setStateLabelAllowed repeats this
    // condition for calls that come after the row is built.
    stateText->setHidden(!(stateLabelAllowed && large && !sceneRow));
    row->addWidget(stateText);
    radio = new TavrimelRadioButton(this);
    radio->setCheckable(true);
    radio->setFixedWidth(32);
    radio->setCursor(Qt::PointingHandCursor);
    // toggled also fires when code calls setChecked, while clicked needs a real click, so
    // radioButtonClicked tells a user's action apart from a change made by the program.
    connect(radio, &QRadioButton::toggled, this, &TavrimelActionInfoEditSlider::onRadioToogled);
    connect(radio, &QRadioButton::clicked, this, &TavrimelActionInfoEditSlider::onRadioClicked);
    row->addWidget(radio);
    column->addWidget(caption);

    // The sliders have a layout of their own, so the colour row can add its second slider below
    // the first and set the gap between them without moving the caption.
    sliderColumn = new QVBoxLayout();
    sliderColumn->setContentsMargins(0, 0, 0, 0);
    sliderColumn->setSpacing(0);
    valueSlider = new TavrimelSlider(this);
    valueSlider->setOrientation(Qt::Horizontal);
    valueSlider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    valueSlider->setCursor(Qt::PointingHandCursor);
    sliderColumn->addWidget(valueSlider);
    column->addLayout(sliderColumn);
    // Comes after the caption widgets are made, because it ends in setSliderValue, which writes to
    // the value field.
    setupSlider();
    column->addStretch();
    applyRowStyle();
}

void TavrimelActionInfoEditSlider::applyRowStyle()
{
    const QString font = QStringLiteral("font:%1px %2; font-weight:450;").arg(large ? 16 : 14).arg(getAppFontFamilyQuoted());
    // The three texts go in with one arg call, so a percent sign inside the font text could not be
    // mistaken for a place marker. indicatorImage is virtual, which lets a subclass change the
    // radio's pictures here.
    setStyleSheet(QStringLiteral("QFrame{background:transparent;}"
                                 "QLabel{%1 color:rgb(255,255,255); background:transparent;}"
                                 "QLabel:disabled{color:rgba(255,255,255,120);}"
                                 "QLineEdit{%1 color:rgb(255,255,255); background:transparent; border:none; padding:0px;}"
                                 "QRadioButton{background:transparent;}"
                                 "QRadioButton::indicator{width:24px; height:24px;}"
                                 "QRadioButton::indicator:checked{image:url(%2);}"
                                 "QRadioButton::indicator:unchecked{image:url(%3);}")
                      .arg(font, indicatorImage(true), indicatorImage(false)));
}

void TavrimelActionInfoEditSlider::setSliderHeight(int height)
{
    // Stored before the style is rebuilt, because grooveStyleSheet computes the groove from it. A
    // height of 60 gives a groove of 0.85 * 60 = 51 px and a row of 32 + 60 + 5 = 97 px.
    rowSliderHeight = height;
    valueSlider->setFixedHeight(height);
    updateSliderStyle();
    setFixedHeight(TitleHeight + height + 5);
}

QString TavrimelActionInfoEditSlider::grooveStyleSheet(QString background)
{
    return QStringLiteral("QSlider::groove:horizontal {height:%1px; border-radius:8px; %2; }")
        .arg(QString::number(0.85 * rowSliderHeight), background);
}

QString TavrimelActionInfoEditSlider::sliderStyleSheet()
{
    return SliderHandleStyle + grooveStyleSheet(grooveBackground());
}

QString TavrimelActionInfoEditSlider::indicatorImage(bool checked)
{
    return checked ? QStringLiteral(":/images/images/checkbox_on.png") : QStringLiteral(":/images/images/checkbox_off.png");
}

void TavrimelActionInfoEditSlider::updateSliderStyle()
{
    valueSlider->setStyleSheet(sliderStyleSheet());
}

void TavrimelActionInfoEditSlider::connectSlider()
{
    // The slot is virtual, so the colour row's own version runs through this same connection.
    connect(valueSlider, &QSlider::valueChanged, this, &TavrimelActionInfoEditSlider::onSliderValueChanged);
    // Queued, so the radio is switched from the event loop once the slider's own handler has
    // returned. A value set in that handler is then already stored when the radio announces the
    // row.
    connect(valueSlider, &TavrimelSlider::sliderClicked, this, &TavrimelActionInfoEditSlider::onSliderClicked,
            Qt::QueuedConnection);
}

void TavrimelActionInfoEditSlider::disconnectSlider()
{
    disconnect(valueSlider, &QSlider::valueChanged, this, &TavrimelActionInfoEditSlider::onSliderValueChanged);
    disconnect(valueSlider, &TavrimelSlider::sliderClicked, this, &TavrimelActionInfoEditSlider::onSliderClicked);
}

void TavrimelActionInfoEditSlider::setupSlider()
{
    // Setting a range can clamp the slider and emit valueChanged, which would be taken for a user
    // change and start the hold. On the first call nothing is connected yet and this does nothing.
    disconnectSlider();
    valueSlider->setRange(minimumValue, maximumValue);
    updateSliderStyle();
    // About 2 % of the range, and at least 1 for a tiny range: brightness has 99 * 0.02 = 1.98,
    // cut to 1, plus 1 = 2; hue has 7.18, cut to 7, plus 1 = 8.
    const int step = static_cast<int>((maximumValue - minimumValue) * 0.02) + 1;
    valueSlider->setSingleStep(step);
    valueSlider->setPageStep(step);
    connectSlider();
    // The row falls back to the minimum until a value is reported, unless a user value is still
    // held, in which case setSliderValue leaves that in place.
    setSliderValue(minimumValue);
}

void TavrimelActionInfoEditSlider::setRange(int minimum, int maximum)
{
    // Without this return, a report that repeats the same range would throw the shown value back
    // to the minimum.
    if (minimum == minimumValue && maximum == maximumValue)
        return;
    minimumValue = minimum;
    maximumValue = maximum;
    setupSlider();
}

void TavrimelActionInfoEditSlider::setClock(const KivDeviceEditClock *clock)
{
    changeWatch.setClock(clock);
}

int TavrimelActionInfoEditSlider::effectiveValue() const
{
    // A userLastValue of -1 means that the user has chosen nothing. For a chosen 0 the other
    // branch gives the same number, as the slider handlers store both together. With the range
    // 2700 to 5000, a held 6500 comes out as 5000.
    return qBound(minimumValue, userLastValue >= 1 ? userLastValue : value, maximumValue);
}

bool TavrimelActionInfoEditSlider::isChecked() const
{
    return radio->isChecked();
}

void TavrimelActionInfoEditSlider::setChecked(bool checked)
{
    // A real change runs onRadioToogled, so checking an enabled row from code also emits
    // changeToCheckedState and sliderValueChanged. Setting the state it already has emits nothing.
    radio->setChecked(checked);
}

void TavrimelActionInfoEditSlider::setStateLabelAllowed(bool allowed)
{
    stateLabelAllowed = allowed;
    // Before initUI there is no label; the stored flag is then applied when the label is built.
    if (stateText)
        stateText->setHidden(!(allowed && large && !sceneRow));
}

void TavrimelActionInfoEditSlider::clearSliderFocus()
{
    // A field being edited emits editingFinished when it loses the focus, so text not yet
    // confirmed is taken over or put back by onValueEditingFinished.
    valueEdit->clearFocus();
    valueSlider->clearFocus();
}

void TavrimelActionInfoEditSlider::setSliderValue(int v)
{
    v = qBound(minimumValue, v, maximumValue);
    // After the user picks 80, a report of 50 within 2000 ms is dropped. A report of 80 confirms
    // the choice and ends the hold at once, and after the time has run out the light's value wins.
    // The clamp comes first, so the comparison is made with the value that would be shown.
    if (userLastValue >= 0 && userLastValue != v && changeWatch.elapsed() < HoldMs)
        return;
    userLastValue = -1;
    // Must be stored before the slider moves: onSliderValueChanged then finds v equal to value and
    // does not count the report as a user change.
    value = v;
    valueSlider->setValue(v);
    // Needed as well as the slider's signal, because a slider that already stands at v emits
    // nothing.
    updateValueText();
}

void TavrimelActionInfoEditSlider::setValueText(const QString &text)
{
    valueEdit->setText(isEnabled() ? text : QString());
}

void TavrimelActionInfoEditSlider::updateValueText()
{
    setValueText(QStringLiteral("%1%2").arg(effectiveValue()).arg(unit));
}

void TavrimelActionInfoEditSlider::noteUserChange()
{
    // Restarted before the signal, so a listener that asks msSinceUserChange sees this change. The
    // hold also starts for an unchecked row, although nothing is emitted for it.
    changeWatch.restart();
    if (isEnabled() && radio->isChecked())
        emit sliderValueChanged();
}

void TavrimelActionInfoEditSlider::onSliderValueChanged(int v)
{
    // Equal values come from setSliderValue, which stored the number beforehand; they refresh the
    // text and start no hold.
    if (v != value) {
        value = userLastValue = v;
        noteUserChange();
    }
    updateValueText();
}

void TavrimelActionInfoEditSlider::onRadioToogled(bool checked)
{
    stateText->setText(checked ? tr("Checked") : tr("Unchecked"));
    // Checking an enabled row announces the state first and then its value, so the value already
    // on the slider takes effect without a move. Unchecking, or a disabled row, changes just the
    // label.
    if (isEnabled() && checked) {
        emit changeToCheckedState();
        emit sliderValueChanged();
    }
}

void TavrimelActionInfoEditSlider::onRadioClicked()
{
    emit radioButtonClicked();
}

void TavrimelActionInfoEditSlider::onSliderClicked()
{
    // If the radio is already on, no toggled signal follows and the click adds no second
    // announcement.
    radio->setChecked(true);
}

QString TavrimelActionInfoEditSlider::stripUnit(const QString &text) const
{
    return text;
}

void TavrimelActionInfoEditSlider::onValueEditingFinished()
{
    // Trimmed again after the unit is gone: "80 %" becomes "80 " and then "80".
    const QString text = stripUnit(valueEdit->text().trimmed()).trimmed();
    const qint64 typed = KivQtCommonLib::parseNonNegativeIntValue(text, 0);
    if (typed >= minimumValue && typed <= maximumValue) {
        // The radio goes on before the slider moves, because noteUserChange emits only for a
        // checked row.
        radio->setChecked(true);
        valueSlider->setValue(static_cast<int>(typed));
        // Should the lost focus make the field emit editingFinished again, the second pass finds
        // the same number and moves nothing.
        valueEdit->clearFocus();
    }
    // Also reached for a number outside the range, where it puts the current value back in place
    // of the typed text.
    updateValueText();
}

void TavrimelActionInfoEditSlider::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    // The enabled state can change before initUI has made the fields, so the event is ignored
    // until they exist.
    if (event->type() != QEvent::EnabledChange || !valueEdit)
        return;
    // A row enabled again shows its value; a disabled one an empty field.
    updateValueText();
    // The state label is coloured directly: the row's :disabled rule does not always reach it.
    stateText->setStyleSheet(isEnabled() ? QString() : QStringLiteral("QLabel{color:rgba(255,255,255,120);}"));
}

TavrimelBrightInfoEditSlider::TavrimelBrightInfoEditSlider(bool sceneRow, QWidget *parent)
    : TavrimelActionInfoEditSlider(tr("Brightness"), 1, 100, QStringLiteral("%"), sceneRow, parent)
{
}

QString TavrimelBrightInfoEditSlider::grooveBackground()
{
    return QStringLiteral("background-color: qlineargradient(spread:pad, x1:0, y1:0, x2:1, y2:0, stop:0 rgba(255,255,255,20), "
                          "stop:1 rgba(255,255,255,255))");
}

QString TavrimelBrightInfoEditSlider::sliderStyleSheet()
{
    // The empty part starts under the handle's centre: at 100 % its dark end would show beside the handle.
    if (fullShown)
        return TavrimelActionInfoEditSlider::sliderStyleSheet() + QStringLiteral("QSlider::add-page:horizontal{background:transparent;}");
    return TavrimelActionInfoEditSlider::sliderStyleSheet()
           + QStringLiteral("QSlider::add-page:horizontal{background:rgb(38,38,47); border-top-right-radius:8px; "
                            "border-bottom-right-radius:8px;}");
}

void TavrimelBrightInfoEditSlider::updateValueText()
{
    TavrimelActionInfoEditSlider::updateValueText();
    const bool full = value >= maximumValue;
    // The style sheet is rebuilt only when the bar becomes full or stops being full, such as 99 to
    // 100 or back, and not at each step of a drag.
    if (full != fullShown) {
        fullShown = full;
        updateSliderStyle();
    }
}

QString TavrimelBrightInfoEditSlider::stripUnit(const QString &text) const
{
    return text.endsWith(QLatin1Char('%')) ? text.chopped(1) : text;
}

TavrimelColorTempratureInfoEditSlider::TavrimelColorTempratureInfoEditSlider(bool sceneRow, QWidget *parent)
    : TavrimelActionInfoEditSlider(tr("Color Temprature"), ScaleMinimum, ScaleMaximum, QStringLiteral("K"), sceneRow,
                                   parent)
{
}

QString TavrimelColorTempratureInfoEditSlider::grooveBackground()
{
    // A double, because the integer division of a part by the span would give 0 for a range inside
    // the scale.
    const double span = ScaleMaximum - ScaleMinimum;
    // The picture covers the whole scale, and a light with a narrower range shows just its own
    // part. For 2900 to 6500 and a picture 480 px wide, left is 1200 / 4800 * 480 = 120 and right
    // is 0.
    const int left = static_cast<int>((minimumValue - ScaleMinimum) / span * ctGrooveImageWidth());
    const int right = static_cast<int>((ScaleMaximum - maximumValue) / span * ctGrooveImageWidth());
    // Qt draws the unknown repeat word as "stretch".
    return QStringLiteral("border-image: url(%1) 0 %2 0 %3 strech strech").arg(CtGrooveImage).arg(right).arg(left);
}

QString TavrimelColorTempratureInfoEditSlider::indicatorImage(bool checked)
{
    // In a scene row the radio has the same picture whether it is on or off.
    return sceneRow ? QStringLiteral(":/images/images/slider_switch_rgb.png")
                    : TavrimelActionInfoEditSlider::indicatorImage(checked);
}

QString TavrimelColorTempratureInfoEditSlider::stripUnit(const QString &text) const
{
    return text.endsWith(QLatin1Char('k'), Qt::CaseInsensitive) ? text.chopped(1) : text;
}

TavrimelColorRgbInfoEditSlider::TavrimelColorRgbInfoEditSlider(bool sceneRow, QWidget *parent)
    : TavrimelActionInfoEditSlider(tr("Color"), 0, 359, QString(), sceneRow, parent)
{
}

void TavrimelColorRgbInfoEditSlider::initUI(bool largeForm)
{
    // Comes first because it creates the value field and the slider layout used below. satSlider
    // is still null while it runs, and updateSaturationGroove returns early for that reason.
    TavrimelActionInfoEditSlider::initUI(largeForm);
    valueField()->setEnabled(false);
    // Shows "r,g,b" or a word, not a typed number.
    valueField()->setMaxLength(32767);
    valueField()->setFixedWidth(large ? 120 : 104);
    satSlider = new TavrimelSlider(this);
    satSlider->setOrientation(Qt::Horizontal);
    satSlider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    satSlider->setCursor(Qt::PointingHandCursor);
    satSlider->setRange(SaturationMinimum, 255);
    satSlider->setSingleStep(5);
    satSlider->setPageStep(5);
    // Set before the signal is connected, so the starting saturation does not count as a user
    // change.
    satSlider->setValue(sat);
    connect(satSlider, &QSlider::valueChanged, this, &TavrimelColorRgbInfoEditSlider::onSatSliderValueChanged);
    connect(satSlider, &TavrimelSlider::sliderClicked, this, &TavrimelActionInfoEditSlider::onSliderClicked,
            Qt::QueuedConnection);
    sliderLayout()->addWidget(satSlider);
    setSliderValue(minimumValue);
    updateSaturationGroove();
}

void TavrimelColorRgbInfoEditSlider::setSliderHeight(int height)
{
    TavrimelActionInfoEditSlider::setSliderHeight(height);
    satSlider->setFixedHeight(height);
    updateSaturationGroove();
    const int spacing = qMin(height / 4, 16);
    sliderLayout()->setSpacing(spacing);
    // height() is what the base method has just fixed. For 60 that is 97, plus a gap of 15 and the
    // second slider's 60, so 172 in all.
    setFixedHeight(this->height() + spacing + height);
}

QString TavrimelColorRgbInfoEditSlider::grooveBackground()
{
    return QStringLiteral("border-image: url(:/images/images/slider_back_rgb.png)");
}

QString TavrimelColorRgbInfoEditSlider::indicatorImage(bool checked)
{
    return sceneRow ? QStringLiteral(":/images/images/slider_switch_ct.png")
                    : TavrimelActionInfoEditSlider::indicatorImage(checked);
}

void TavrimelColorRgbInfoEditSlider::updateSaturationGroove()
{
    if (!satSlider)
        return;
    // Remembers the hue the groove was painted for, so updateValueText rebuilds the sheet when the
    // hue changes and not when the saturation alone does.
    lastGrooveHue = value;
    const QString gradient =
        QStringLiteral("background-color: qlineargradient(spread:pad, x1:0, y1:0, x2:1, y2:0, stop:0 %1, stop:1 %2)")
            .arg(rgbText(QColor::fromHsv(value, SaturationMinimum, 255)), rgbText(QColor::fromHsv(value, 255, 255)));
    satSlider->setStyleSheet(SliderHandleStyle + grooveStyleSheet(gradient));
}

void TavrimelColorRgbInfoEditSlider::updateValueText()
{
    if (mode == ShowFlowing) {
        setValueText(tr("flowing"));
    } else if (mode == ShowEffectMode) {
        setValueText(tr("effect mode"));
    } else {
        // Hue 120 with saturation and brightness at 255 reads "0,255,0". The mode starts as
        // ShowEffectMode, so the colour appears after setDisplayMode has asked for it.
        const QColor color = QColor::fromHsv(value, sat, brightnessV);
        setValueText(QStringLiteral("%1,%2,%3").arg(color.red()).arg(color.green()).arg(color.blue()));
    }
    if (lastGrooveHue != value)
        updateSaturationGroove();
}

void TavrimelColorRgbInfoEditSlider::setDisplayMode(int displayMode)
{
    mode = displayMode;
    updateValueText();
}

void TavrimelColorRgbInfoEditSlider::recomputeColor()
{
    // A colour picked here is at full brightness; the brightness taken from an earlier reported
    // colour no longer applies.
    brightnessV = 255;
    const QColor color = QColor::fromHsv(value, sat, brightnessV);
    userRgb = modelRgb = Tavrimel::TavrimelActionInfo::makeRgb(static_cast<uint8_t>(color.red()),
                                                               static_cast<uint8_t>(color.green()),
                                                               static_cast<uint8_t>(color.blue()));
    // Comes after both colours are stored, so a listener that reads userColor gets the new one.
    noteUserChange();
    updateValueText();
}

void TavrimelColorRgbInfoEditSlider::onSliderValueChanged(int v)
{
    // As in the base row, an equal hue is a reported one; going on would turn it into a user
    // colour.
    if (v == value) {
        updateValueText();
        return;
    }
    value = userLastValue = v;
    recomputeColor();
}

void TavrimelColorRgbInfoEditSlider::onSatSliderValueChanged(int v)
{
    // takeModelColor stores sat before it moves this slider, so its change stops here.
    if (v == sat)
        return;
    sat = v;
    recomputeColor();
}

void TavrimelColorRgbInfoEditSlider::takeModelColor(int rgb)
{
    const int former = userRgb;
    // The same hold as in setSliderValue, but for the whole colour; 0 stands for no user colour.
    if (former != 0 && former != rgb && changeWatch.elapsed() < HoldMs)
        return;
    modelRgb = rgb;
    userRgb = 0;
    // The light has confirmed the user's colour, so the sliders stay put. Converting RGB back to
    // HSV can round the hue and saturation and would nudge the handles.
    if (rgb == former)
        return;
    const QColor color(QRgb(static_cast<unsigned>(rgb)));
    brightnessV = color.value();
    // Raised to the slider's lower end: a grey with saturation 0 is stored as 75, which is also
    // what the slider shows.
    sat = qMax(SaturationMinimum, color.hsvSaturation());
    satSlider->setValue(sat);
    // Greys have no hue and hsvHue gives -1 for them, which becomes 0.
    setSliderValue(qMax(0, color.hsvHue()));
    // setSliderValue leaves the text alone when its own hold refuses the hue, while saturation and
    // brightness have already changed.
    updateValueText();
}

} // namespace TavrimelApp
