#pragma once

#include "capturerplayingcover.h"
#include "kivappcommon/kivapppushbutton.h"

#include <QColor>
#include <QList>
#include <QMutex>
#include <QPixmap>

namespace KivQtCommonLib {
class LocalSocket;
class QtThreadTimer;
}

namespace TavrimelApp {

class AudioCapturerEditPlayingBottomWidget;

// Cuts the spectrum stream into its messages. The capture program writes one serialised
// message per spectrum, which is a single packed record (tag 0x0A, varint length, values), or,
// while it has no sound source, the message of that one flag (tag 0x10, varint 1); reads may
// merge or split writes, so the reader keeps what it has not used yet.
class AudioSpectrumStreamReader
{
public:
    static constexpr int MaxRecordBytes = 4096;
    static constexpr int BarCount = 80;

    // Takes the bytes of one read; false, with the bytes dropped and `error` set, when the
    // stream does not hold a valid record where one must start.
    bool append(const QByteArray &bytes, QString &error);
    // The values of the newest complete message since the last take (clamped to 0-255, at most
    // 80); false when none arrived.
    bool takeLatest(QList<int> &values);
    int pendingBytes() const { return buffer.size(); }
    // True from a "no sound source" message until the next spectrum.
    bool hasNoSoundSource() const { return noSoundSource; }

private:
    QByteArray buffer;
    QList<int> latest;
    bool hasLatest = false;
    bool noSoundSource = false;
};

// The round play/pause button; its background is the strip's band under it.
class AudioCapturerPlayButton : public KivAppPushButton
{
    Q_OBJECT

public:
    explicit AudioCapturerPlayButton(AudioCapturerEditPlayingBottomWidget *strip);

    void paintImage(QPainter *painter, const QRectF &rect) override;

private:
    AudioCapturerEditPlayingBottomWidget *strip;
};

// The audio editor's strip: play button, record player, the band in the model's colours and the
// 80 bars of the spectrum that the capture program serves.
class AudioCapturerEditPlayingBottomWidget : public CapturerEditPlayingBottomWidget
{
    Q_OBJECT

public:
    static constexpr int TickMs = 100;
    static constexpr quint8 RecordSteps = 48;
    static constexpr quint8 ArmSteps = 8;
    static constexpr int BandHeight = 105;
    static constexpr int MinBarHeight = 8;

    explicit AudioCapturerEditPlayingBottomWidget(QWidget *parent = nullptr);
    ~AudioCapturerEditPlayingBottomWidget() override;

    void paintBackImage(QPainter *painter, const QRect &rect) override;
    QPixmap backImage() override;

    void setColors(const QList<QColor> &list);
    QList<QColor> colors() const { return colorList; }
    void setScrollPosition(int position) { scrollPosition = position; }
    void setScrollPeriod(int period) { scrollPeriod = std::max(period, 1); }
    int getScrollPosition() const { return scrollPosition; }
    int getScrollPeriod() const { return scrollPeriod; }
    quint8 recordPosition() const { return recordPos; }
    quint8 armPosition() const { return armPos; }
    QList<int> spectrumValues();
    // Hands the bytes of a read to the stream reader and takes the newest spectrum it completes;
    // false, with the error logged and the bars kept, when the stream does not parse.
    bool parseSpecDataFromProtoData(const QByteArray &data);
    // While the capture program has no sound source the strip says so in place of the bars.
    bool hasNoSoundSource() const { return reader.hasNoSoundSource(); }
    AudioCapturerPlayButton *playButton() const { return btnPlay; }
    KivQtCommonLib::QtThreadTimer *tickTimer() const { return timer; }
    // Strip repaints since construction (paint events that reached it).
    int paintCount() const { return paints; }

    // Width of the wide band for `colours` colours over a rectangle `width` wide.
    static int bandWidth(int width, int colours);
    // Left edge of the shown window in the wide band.
    static int windowStart(int bandWidth, int scrollPosition, int scrollPeriod);
    // Bars in a spectrum rectangle of that width: step, bar width and the first bar's offset.
    static int barStep(int spectrumWidth);
    static double barWidth(int spectrumWidth);
    static double firstBarOffset(int spectrumWidth);
    // A bar's height for a value (or -1 for a bar without one).
    static double barHeight(int value, int spectrumHeight, bool playing);

public slots:
    void onPlayingStateChanged() override;
    void onBtnPlayClicked();
    void onUpdateTimerTick();
    void updateBackImg();
    void onReciveSocketData(const QByteArray &bytes);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void paintRecordPlayer(QPainter &painter, const QRect &area);
    void paintSpectrum(QPainter &painter, const QRect &area);
    // The wide band, rendered again only when its colours or size change.
    const QPixmap &wideBand(int width, int height);

    QList<QColor> colorList;
    AudioCapturerPlayButton *btnPlay = nullptr;
    KivQtCommonLib::LocalSocket *socket = nullptr;
    AudioSpectrumStreamReader reader;
    QList<int> values;
    QMutex valuesMutex;
    KivQtCommonLib::QtThreadTimer *timer = nullptr;
    quint8 recordPos = 0;
    quint8 armPos = 0;
    int scrollPosition = 0;
    int scrollPeriod = 1;
    QMutex backMutex;
    QPixmap background;
    quint8 repaintPhase = 0;
    int paints = 0;

    QPixmap band;
    QList<QColor> bandColors;
    QPixmap record;
    QPixmap note;
    QPixmap arm;
};

} // namespace TavrimelApp
