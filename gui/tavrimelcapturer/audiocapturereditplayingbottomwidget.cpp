/*
 * Draws the strip at the foot of the audio editor: play button, record player, scrolling colour
 * band and spectrum bars. Socket bytes go through the stream reader, which cuts them into messages
 * and keeps the newest spectrum for painting. A timer tick moves the arm, the record and the band,
 * renders the band off-screen and asks for a repaint. The strip and its button can show the band
 * only after updateBackImg has rendered it. A click sets the play state, and the hook for a
 * changed state writes it back to the button and tells the owner.
 */
#include "audiocapturereditplayingbottomwidget.h"

#include "kivappcommon/kivappfunctions.h"
#include "kivappcommon/kivappnotice.h"
#include "soundsourcewatcher.h"

#include "kivapprunoptioncache.pb.h"
#include "kivqtlogger.h"
#include "socket/localsocket.h"
#include "utility/qtthreadtimer.h"

#include <QLinearGradient>
#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace TavrimelApp {

namespace {

constexpr char RecordTag = 0x0A;
// The "no sound source" message: field 2 as a varint, alone.
constexpr char NoSoundSourceTag = 0x10;
// A varint carries seven bits per byte, so five bytes hold 35 bits, enough for a 32-bit value. A
// fifth byte that still announces another makes the header bad.
constexpr int MaxVarintBytes = 5;
// Caps how much of a bad stream goes into the log line; the line still gives the full size.
constexpr int LoggedBytes = 256;
const QColor NoModelColour(255, 125, 125);

// Partial means the bytes so far fit but are too few, so the reader waits for the next read; Bad
// makes it drop all it holds.
enum class Header { Complete, Partial, Bad };

// Reads the varint after the tag at the start of `bytes`: its value and where it ends.
Header readVarint(const QByteArray &bytes, int &end, quint32 &value)
{
    value = 0;
    // Index 0 is the tag, so reading starts at 1, lowest seven bits first. For 0A 96 01 the value
    // is 22 + (1 << 7) = 150 and `end` is 3, the index just after the header.
    for (int i = 1; i <= MaxVarintBytes; ++i) {
        if (i >= bytes.size())
            return Header::Partial;
        const auto byte = static_cast<quint8>(bytes.at(i));
        value |= quint32(byte & 0x7F) << (7 * (i - 1));
        if (!(byte & 0x80)) {
            end = i + 1;
            return Header::Complete;
        }
    }
    return Header::Bad;
}

QString failureLine(const QByteArray &bytes)
{
    return QStringLiteral("AudioCapturerEditPlayingBottomWidget parseSpecDataFromProtoData failed: protoSize[%1][%2]")
        .arg(bytes.size())
        .arg(QString::fromUtf8(bytes.left(LoggedBytes)));
}

} // namespace

// Works until the buffer is empty or holds only the start of a message, so one call may finish
// several messages or none. On failure the whole buffer goes, as nothing in the stream marks the
// next start, but a spectrum completed earlier stays ready for takeLatest.
bool AudioSpectrumStreamReader::append(const QByteArray &bytes, QString &error)
{
    buffer.append(bytes);
    for (;;) {
        if (buffer.isEmpty())
            return true;
        int headerSize = 0;
        quint32 length = 0;
        const bool spectrum = buffer.at(0) == RecordTag;
        const Header header = spectrum || buffer.at(0) == NoSoundSourceTag ? readVarint(buffer, headerSize, length) : Header::Bad;
        if (header == Header::Partial)
            return true;
        // Here the varint is the flag's value and not a length, so it must be handled before the
        // length check; 0 clears the flag, anything else sets it.
        if (header == Header::Complete && !spectrum) {
            noSoundSource = length != 0;
            buffer.remove(0, headerSize);
            continue;
        }
        // Testing the limit before the cast keeps recordSize within int and stops a corrupt length
        // from making the buffer grow while the reader waits.
        if (header == Header::Bad || length > quint32(MaxRecordBytes)) {
            error = failureLine(buffer);
            buffer.clear();
            return false;
        }
        const int recordSize = headerSize + int(length);
        if (buffer.size() < recordSize)
            return true;
        // The parser gets tag and length too, because the record is a complete serialised message.
        proto_tavrimel::protoAudioSpectrum message;
        if (!message.ParseFromArray(buffer.constData(), recordSize)) {
            error = failureLine(buffer.left(recordSize));
            buffer.clear();
            return false;
        }
        latest.clear();
        // A record of 100 values keeps the first 80. A shorter one gives a shorter list, and
        // paintSpectrum draws the bars without a value at the least height.
        const int count = std::min(message.spectrum_datas_size(), BarCount);
        for (int i = 0; i < count; ++i)
            latest << std::clamp(message.spectrum_datas(i), 0, 255);
        hasLatest = true;
        noSoundSource = false;
        buffer.remove(0, recordSize);
    }
}

// Leaves `out` untouched when nothing new has come, and hands out each spectrum only once.
bool AudioSpectrumStreamReader::takeLatest(QList<int> &out)
{
    if (!hasLatest)
        return false;
    out = latest;
    hasLatest = false;
    return true;
}

AudioCapturerPlayButton::AudioCapturerPlayButton(AudioCapturerEditPlayingBottomWidget *strip)
    : KivAppPushButton(QStringLiteral(":/audio/images/audio/btn_play.png"), QStringLiteral(":/audio/images/audio/btn_pause.png"),
                       strip)
    , strip(strip)
{
}

void AudioCapturerPlayButton::paintImage(QPainter *painter, const QRectF &rect)
{
    painter->save();
    QPainterPath clip;
    clip.addEllipse(rect);
    painter->setClipPath(clip);
    // The background is rendered at the strip's size, so the button's own x picks the columns
    // behind it and its colours scroll along with the band.
    const QPixmap back = strip->backImage();
    if (!back.isNull())
        painter->drawPixmap(rect.adjusted(0, 0, 1, 1), back, QRectF(x(), 0, width(), height()));
    const QPixmap image(isChecked() ? QStringLiteral(":/audio/images/audio/btn_pause.png")
                                    : QStringLiteral(":/audio/images/audio/btn_play.png"));
    painter->drawPixmap(QPointF(rect.center().x() - image.width() / 2.0, rect.center().y() - image.height() / 2.0), image);
    painter->restore();
}

AudioCapturerEditPlayingBottomWidget::AudioCapturerEditPlayingBottomWidget(QWidget *parent)
    : CapturerEditPlayingBottomWidget(parent)
    , record(QStringLiteral(":/audio/images/audio/record.png"))
{
    setStyleSheet(QStringLiteral("QFrame{background:transparent;}"));
    const QPixmap noteImage(QStringLiteral(":/audio/images/audio/music_note.png"));
    if (!noteImage.isNull())
        note = noteImage.scaledToWidth(106, Qt::SmoothTransformation);
    // The arm takes the height of the scaled note, so the note is loaded first; without a note
    // there is no arm.
    const QPixmap armImage(QStringLiteral(":/audio/images/audio/magnetic_head.png"));
    if (!armImage.isNull() && !note.isNull())
        arm = armImage.scaledToHeight(note.height(), Qt::SmoothTransformation);

    btnPlay = new AudioCapturerPlayButton(this);
    btnPlay->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    btnPlay->setFixedSize(80, 80);
    btnPlay->setCursor(Qt::PointingHandCursor);
    btnPlay->setChecked(playState());
    connect(btnPlay, &KivAppPushButton::clicked, this, &AudioCapturerEditPlayingBottomWidget::onBtnPlayClicked);

    socket = new KivQtCommonLib::LocalSocket(QStringLiteral("KIV_AUDIOSPECTRUM"));
    connect(socket, &KivQtCommonLib::LocalSocket::reciveSocketData, this,
            &AudioCapturerEditPlayingBottomWidget::onReciveSocketData);

    // The timer gets no parent and is deleted in the destructor. The queued connection runs the
    // tick in the widget's thread, whichever thread emits timeout.
    timer = new KivQtCommonLib::QtThreadTimer();
    connect(timer, &KivQtCommonLib::QtThreadTimer::timeout, this, &AudioCapturerEditPlayingBottomWidget::onUpdateTimerTick,
            Qt::QueuedConnection);
    timer->start(TickMs);
}

AudioCapturerEditPlayingBottomWidget::~AudioCapturerEditPlayingBottomWidget()
{
    delete timer;
    delete socket;
}

// Only stores the colours. The band takes them up at the next updateBackImg, which the ticks of a
// resting strip do not call.
void AudioCapturerEditPlayingBottomWidget::setColors(const QList<QColor> &list)
{
    colorList = list;
}

// Returns a copy made under the lock, so a repaint works on one spectrum throughout.
QList<int> AudioCapturerEditPlayingBottomWidget::spectrumValues()
{
    QMutexLocker locker(&valuesMutex);
    return values;
}

QPixmap AudioCapturerEditPlayingBottomWidget::backImage()
{
    QMutexLocker locker(&backMutex);
    return background;
}

// Setting the button again matters when the change did not come from a click, for example when the
// cover turns playing off because no device can play.
void AudioCapturerEditPlayingBottomWidget::onPlayingStateChanged()
{
    btnPlay->setChecked(playState());
    emit playStateChanged();
}

void AudioCapturerEditPlayingBottomWidget::onBtnPlayClicked()
{
    setPlayState(btnPlay->isChecked());
}

// A failed read can still bring new values, as spectra completed before the bad bytes are taken
// too.
bool AudioCapturerEditPlayingBottomWidget::parseSpecDataFromProtoData(const QByteArray &data)
{
    QString error;
    const bool parsed = reader.append(data, error);
    if (!parsed)
        KIV_LOG_ERROR(error);
    QList<int> newest;
    if (reader.takeLatest(newest)) {
        QMutexLocker locker(&valuesMutex);
        values = newest;
    }
    return parsed;
}

// Repaints at once only when the no-sound notice must appear or vanish. New bar values wait for a
// tick; at rest the bars ignore their values anyway.
void AudioCapturerEditPlayingBottomWidget::onReciveSocketData(const QByteArray &bytes)
{
    const bool noSourceBefore = reader.hasNoSoundSource();
    parseSpecDataFromProtoData(bytes);
    if (reader.hasNoSoundSource() != noSourceBefore)
        update();
}

void AudioCapturerEditPlayingBottomWidget::onUpdateTimerTick()
{
    // Data arrive through the event loop; the socket is only asked to connect.
    if (!socket->isConnectedState())
        socket->checkConnectStatus();
    // On play the arm first takes its 8 steps, about 0.8 s, and only then does the record turn,
    // about 4.8 s a round. On stop the record and band jump to their start while the arm returns
    // one step per tick.
    if (playState()) {
        if (armPos < ArmSteps)
            ++armPos;
        else
            recordPos = quint8((recordPos + 1) % RecordSteps);
        scrollPosition = (scrollPosition + 1) % scrollPeriod;
    } else {
        scrollPosition = 0;
        recordPos = 0;
        // With the arm at rest nothing moves, so the tick ends without rendering. The step from 1
        // to 0 still goes on, which draws the final position.
        if (armPos == 0)
            return;
        --armPos;
    }
    // Two ticks in three repaint only the strip. The third leaves it to the owner: the cover
    // connects updateTick to its own update, which repaints the strip as its child.
    repaintPhase = quint8((repaintPhase + 1) % 3);
    updateBackImg();
    if (repaintPhase != 0)
        update();
    else
        emit updateTick();
}

// Renders into a local pixmap and holds the lock only for the swap. The inner block ends the
// painter before the pixmap is shared.
void AudioCapturerEditPlayingBottomWidget::updateBackImg()
{
    if (width() <= 0 || height() <= 0)
        return;
    QPixmap pixmap(size());
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        paintBackImage(&painter, pixmap.rect());
    }
    QMutexLocker locker(&backMutex);
    background = pixmap;
}

// At width 1000 one colour gives 1000 and three give 3 * 750 = 2250. The band is never narrower
// than the window, so one wrap is enough in paintBackImage.
int AudioCapturerEditPlayingBottomWidget::bandWidth(int width, int colours)
{
    return std::max(width, colours * int(0.75 * width));
}

// A band of 2250 at position 160 of 200 starts at 1800. The product is 64-bit to avoid overflow,
// and a position from 0 to period - 1 stays inside the band.
int AudioCapturerEditPlayingBottomWidget::windowStart(int bandWidth, int position, int period)
{
    return int(qint64(bandWidth) * position / std::max(period, 1));
}

const QPixmap &AudioCapturerEditPlayingBottomWidget::wideBand(int width, int height)
{
    const int wide = bandWidth(width, colorList.size());
    if (!band.isNull() && band.width() == wide && band.height() == height && bandColors == colorList)
        return band;
    band = QPixmap(wide, height);
    bandColors = colorList;
    const int n = colorList.size();
    if (n == 0) {
        band.fill(NoModelColour);
    } else if (n == 1) {
        band.fill(colorList.first());
    } else {
        QPainter painter(&band);
        QLinearGradient gradient(0, 0, wide, height);
        // The first colour stands at both ends, so the wrap joins like colours. Three colours give
        // stops at 0.01, 0.25, 0.75 and 0.99.
        gradient.setColorAt(0.01, colorList.first());
        for (int i = 1; i < n; ++i)
            gradient.setColorAt((i - 0.5) / (n - 1), colorList.at(i));
        gradient.setColorAt(0.99, colorList.first());
        painter.fillRect(band.rect(), gradient);
    }
    return band;
}

void AudioCapturerEditPlayingBottomWidget::paintBackImage(QPainter *painter, const QRect &rect)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    const QPixmap &wide = wideBand(rect.width(), rect.height());
    const int x0 = windowStart(wide.width(), scrollPosition, scrollPeriod);
    // The window may run past the band's right end. With a band of 2250, a start of 1800 and a
    // width of 1000, 450 px come from there and the other 550 from the left edge.
    const int first = std::min(rect.width(), wide.width() - x0);
    painter->drawPixmap(QRect(rect.x(), rect.y(), first, rect.height()), wide, QRect(x0, 0, first, rect.height()));
    if (first < rect.width()) {
        const int rest = rect.width() - first;
        painter->drawPixmap(QRect(rect.x() + first, rect.y(), rest, rect.height()), wide, QRect(0, 0, rest, rect.height()));
    }
}

// Whole pixels, at most 8: a width of 600 gives 7, bars 2.8 wide and a first offset of 0.45 * (600
// - 560) = 18. Below 80 the step is 0.
int AudioCapturerEditPlayingBottomWidget::barStep(int spectrumWidth)
{
    return std::max(0, std::min(spectrumWidth / AudioSpectrumStreamReader::BarCount, 8));
}

double AudioCapturerEditPlayingBottomWidget::barWidth(int spectrumWidth)
{
    return std::min(0.4 * barStep(spectrumWidth), 3.0);
}

double AudioCapturerEditPlayingBottomWidget::firstBarOffset(int spectrumWidth)
{
    return 0.45 * (spectrumWidth - AudioSpectrumStreamReader::BarCount * barStep(spectrumWidth));
}

// At height 105 a value of 255 gives 104 and a value of 10 gives about 4, raised to 8. Stopped
// bars and bars without a value get 8 too.
double AudioCapturerEditPlayingBottomWidget::barHeight(int value, int spectrumHeight, bool playing)
{
    const double v = playing && value >= 0 ? value / 255.0 : 0.0;
    return std::max((spectrumHeight - 1) * std::min(v, 1.0), double(MinBarHeight));
}

void AudioCapturerEditPlayingBottomWidget::paintEvent(QPaintEvent *)
{
    ++paints;
    QPainter painter(this);
    painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);

    const QRectF b(0, height() - BandHeight, width() + 1, BandHeight);
    const double c = btnPlay->geometry().center().x() + 0.5;
    const double w = btnPlay->width();
    const double h = btnPlay->height();
    const double y0 = b.top() + 0.7 * h;
    const int f = int(0.4 * w);
    const int g = int(0.15 * h);
    // The outline dips around the button: with an 80 px button the dip begins 92 px either side of
    // its centre, and the three curves below lead down, under the button and up again.
    const QPointF p(c + 1.15 * w, b.top());
    const QPointF q(c - 1.15 * w, b.top());
    QPainterPath path(b.topLeft());
    path.lineTo(b.left(), b.bottom() - 40);
    path.arcTo(QRectF(b.left(), b.bottom() - 40, 40, 40), 180, 90);
    path.arcTo(QRectF(b.right() - 40, b.bottom() - 40, 40, 40), 270, 90);
    path.lineTo(b.topRight());
    path.lineTo(p);
    path.cubicTo(QPointF(p.x() - f / 2.0, b.top()), QPointF(p.x() - f, b.top() + g), QPointF(c + f, y0 - g));
    path.cubicTo(QPointF(c + 0.52 * f + 1, y0 + 0.2 * g), QPointF(c - 0.48 * f, y0 + 0.2 * g), QPointF(c - f, y0 - g));
    path.cubicTo(QPointF(q.x() + f, b.top() + g), QPointF(q.x() + f / 2.0, b.top()), q);
    path.closeSubpath();
    const QPixmap back = backImage();
    if (!back.isNull()) {
        painter.save();
        painter.setClipPath(path);
        painter.drawPixmap(b, back, QRectF(back.rect()));
        painter.restore();
    }

    const QRect player(20, 0, 260, height());
    paintRecordPlayer(painter, player);
    // The bars start 2 px after the record player, at 282, and end 8 px left of the button.
    paintSpectrum(painter, QRect(player.right() + 1 + 2, int(b.top()), btnPlay->x() - 290, BandHeight));
}

void AudioCapturerEditPlayingBottomWidget::paintRecordPlayer(QPainter &painter, const QRect &area)
{
    painter.save();
    painter.setClipRect(area);
    const int centreX = area.x() + area.width() / 2;
    if (!record.isNull()) {
        QPixmap turned(185, 185);
        turned.fill(Qt::transparent);
        QPainter recordPainter(&turned);
        recordPainter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
        recordPainter.translate(92.5, 92.5);
        // Each step turns the record by 7.5 degrees about its centre.
        recordPainter.rotate(360.0 * recordPos / RecordSteps);
        recordPainter.translate(-92.5, -92.5);
        recordPainter.drawPixmap(turned.rect(), record);
        recordPainter.end();
        painter.drawPixmap(centreX - 92, area.top() + 55, turned);
    }
    if (!note.isNull()) {
        const QRect noteRect(centreX - 53, area.height() - note.height(), 106, note.height());
        painter.drawPixmap(noteRect, note);
        const int armWidth = noteRect.left() - area.left();
        if (!arm.isNull() && armWidth > 0) {
            QPixmap lever(armWidth, arm.height());
            lever.fill(Qt::transparent);
            QPainter leverPainter(&lever);
            leverPainter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
            const QPointF pivot(lever.width() - arm.width() / 2.0, 0);
            leverPainter.translate(pivot);
            // The arm hangs from its top centre, tilted 15 degrees at rest, 7.5 at step 4 and
            // upright once all 8 steps are done.
            leverPainter.rotate((ArmSteps - armPos) * 15.0 / ArmSteps);
            leverPainter.translate(-pivot);
            leverPainter.drawPixmap(lever.width() - arm.width(), 0, arm);
            leverPainter.end();
            painter.drawPixmap(noteRect.left() - arm.width() / 2, noteRect.top(), lever);
        }
    }
    painter.restore();
}

void AudioCapturerEditPlayingBottomWidget::paintSpectrum(QPainter &painter, const QRect &area)
{
    // A strip 520 px wide or less leaves no room between record player and button.
    if (area.width() <= 0)
        return;
    painter.save();
    painter.setClipRect(area);
    if (reader.hasNoSoundSource()) {
        paintNotice(painter, area, noSoundOutputText(), 16);
        painter.restore();
        return;
    }
    const QList<int> copy = spectrumValues();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 205));
    const int step = barStep(area.width());
    const double barW = barWidth(area.width());
    double x = area.x() + firstBarOffset(area.width());
    const double centre = area.y() + 0.5 * area.height();
    for (int i = 0; i < AudioSpectrumStreamReader::BarCount; ++i) {
        const double barH = barHeight(i < copy.size() ? copy.at(i) : -1, area.height(), playState());
        painter.drawRoundedRect(QRectF(x, centre - barH / 2, barW, barH), 2, 2);
        x += step;
    }
    painter.restore();
}

// Keeps the button 150 px from the right edge and 60 px from the bottom. The background is not
// rendered here; paintEvent scales the old image until the next updateBackImg.
void AudioCapturerEditPlayingBottomWidget::resizeEvent(QResizeEvent *event)
{
    CapturerEditPlayingBottomWidget::resizeEvent(event);
    btnPlay->setGeometry(width() - 230, height() - 140, 80, 80);
    update();
}

} // namespace TavrimelApp
