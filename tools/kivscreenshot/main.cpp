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

// The smallest rectangle outside which every pixel has the colour of the top-left corner (the bare
// root window around the program's windows).
QRect contentRect(const QImage &image)
{
    const QRgb background = image.pixel(0, 0);
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] == background)
                continue;
            left = qMin(left, x);
            right = qMax(right, x);
            top = qMin(top, y);
            bottom = qMax(bottom, y);
        }
    }
    return right < 0 ? image.rect() : QRect(QPoint(left, top), QPoint(right, bottom));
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
