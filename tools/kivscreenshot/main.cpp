// kivscreenshot: a PNG of the X display, or of a PNG file, trimmed and scaled; for the demo and
// the README's images, so that neither needs an image package.
//
//   kivscreenshot [--trim] [--width N] OUT.png            the whole display ($DISPLAY)
//   kivscreenshot [--trim] [--width N] --input IN.png OUT.png

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTextStream>

#include <memory>


namespace {

QTextStream err(stderr);

// The part of the image that shows more than the bare root window around the program's windows (the
// colour of the top-left corner): the columns that differ from it in a tenth of their height at least,
// so that a small leftover such as a fading notice beside a dialog does not widen it, and within them
// every row that differs at all (a dark title bar shows little more than its texts).
QRect contentRect(const QImage &image)
{
    const QRgb background = image.pixel(0, 0);
    const auto differs = [&](int x, int y) { return image.pixel(x, y) != background; };
    int left = -1, right = -1;
    for (int x = 0; x < image.width(); ++x) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            count += differs(x, y) ? 1 : 0;
        if (count >= qMax(1, image.height() / 10)) {
            left = left < 0 ? x : left;
            right = x;
        }
    }
    int top = -1, bottom = -1;
    for (int y = 0; y < image.height() && left >= 0; ++y) {
        for (int x = left; x <= right; ++x) {
            if (differs(x, y)) {
                top = top < 0 ? y : top;
                bottom = y;
                break;
            }
        }
    }
    if (top < 0)
        return image.rect();
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

int main(int argc, char **argv)
{
    // Reading a file needs no display; a grab needs the real one, whatever the caller's platform.
    bool fromFile = false;
    for (int i = 1; i < argc; ++i)
        fromFile = fromFile || QByteArray(argv[i]) == "--input";
    std::unique_ptr<QCoreApplication> application;
    if (fromFile) {
        application = std::make_unique<QCoreApplication>(argc, argv);
    } else {
        qputenv("QT_QPA_PLATFORM", "xcb");
        application = std::make_unique<QGuiApplication>(argc, argv);
    }
    QCoreApplication &app = *application;

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Saves the X display, or a PNG file, as a PNG."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("trim"), QStringLiteral("Cut away the border of the top-left pixel's colour.")});
    parser.addOption({QStringLiteral("width"), QStringLiteral("Scale down to at most N pixels wide."), QStringLiteral("N")});
    parser.addOption({QStringLiteral("input"), QStringLiteral("Read this PNG instead of the display."), QStringLiteral("FILE")});
    parser.addPositionalArgument(QStringLiteral("OUT"), QStringLiteral("The PNG to write."));
    parser.process(app);
    if (parser.positionalArguments().size() != 1) {
        err << "kivscreenshot: name one output file (--help)" << Qt::endl;
        return 2;
    }
    int width = 0;
    if (parser.isSet(QStringLiteral("width"))) {
        bool ok = false;
        width = parser.value(QStringLiteral("width")).toInt(&ok);
        if (!ok || width < 16 || width > 16384) {
            err << "kivscreenshot: --width must be 16 to 16384" << Qt::endl;
            return 2;
        }
    }

    QImage image;
    if (fromFile) {
        const QString input = parser.value(QStringLiteral("input"));
        if (!image.load(input)) {
            err << "kivscreenshot: cannot read " << input << Qt::endl;
            return 1;
        }
    } else {
        QScreen *screen = QGuiApplication::primaryScreen();
        if (!screen) {
            err << "kivscreenshot: no screen" << Qt::endl;
            return 1;
        }
        image = screen->grabWindow(0).toImage();
    }
    if (image.isNull()) {
        err << "kivscreenshot: nothing was grabbed" << Qt::endl;
        return 1;
    }
    image = image.convertToFormat(QImage::Format_RGB32);
    if (parser.isSet(QStringLiteral("trim")))
        image = image.copy(contentRect(image));
    if (width > 0 && image.width() > width)
        image = image.scaledToWidth(width, Qt::SmoothTransformation);
    const QString output = parser.positionalArguments().constFirst();
    if (!image.save(output, "PNG")) {
        err << "kivscreenshot: cannot write " << output << Qt::endl;
        return 1;
    }
    return 0;
}
