// Paint cost of the kit's self-fitting controls: a push button whose text shrinks from 15 to
// 9 px before it fits, and a navigator button whose text fits at no size.

#include "kivappcommon/guinavigator.h"
#include "kivappcommon/kivappfunctions.h"
#include "kivappcommon/kivapppushbutton.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace TavrimelApp;

namespace {

struct Figures
{
    double median;
    double low;
    double high;
};

// Microseconds per paint, one sample per round of `paints` paints.
Figures measure(QWidget &widget, int rounds, int paints)
{
    QImage target(widget.size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<double> perPaint;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < paints; ++i)
            widget.render(&target);
        perPaint.push_back(clock.nsecsElapsed() / 1000.0 / paints);
    }
    std::sort(perPaint.begin(), perPaint.end());
    return {perPaint[perPaint.size() / 2], perPaint.front(), perPaint.back()};
}

void print(const char *name, const Figures &f, int rounds, int paints)
{
    std::printf("%-34s median %8.1f us/paint  (min %.1f, max %.1f; %d rounds x %d paints)\n", name, f.median, f.low,
                f.high, rounds, paints);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool small = argc > 1 && std::strcmp(argv[1], "--small") == 0;
    const int rounds = small ? 5 : 21;
    const int paints = small ? 20 : 200;
    initAppFont();

    KivAppPushButton button(1, QStringLiteral("Apply the evening scene to every light"));
    // The widest button whose text is drawn at 9 px (the font takes whole pixels of the fitted size).
    for (int width = 400; width > 20; --width) {
        button.resize(width, 48);
        if (button.fittedTextPixelSize() < 10.0)
            break;
    }

    GuiNavigatorButton navigator({QStringLiteral("lights"), QStringLiteral("My Lights and Devices"), QString(), QString()});
    navigator.setDisplayMode(1);
    navigator.resize(40, 12);

    std::printf("font %s; hardware threads %d (paints run on one)\n", qPrintable(getAppFontFamily()),
                QThread::idealThreadCount());
    std::printf("push button %d x 48 px, text fitted from 15 to %.1f px (drawn at %d px)\n", button.width(),
                button.fittedTextPixelSize(), static_cast<int>(button.fittedTextPixelSize()));
    print("KivAppPushButton (15 -> 9 px)", measure(button, rounds, paints), rounds, paints);
    std::printf("navigator button %d x %d px, text fits at no size (%d x %d)\n", navigator.width(), navigator.height(),
                navigator.fitSize(40, 12).width(), navigator.fitSize(40, 12).height());
    print("GuiNavigatorButton (no fit)", measure(navigator, rounds, paints), rounds, paints);
    return 0;
}
