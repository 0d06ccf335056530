#pragma once

#include <QWidget>

namespace TavrimelApp {

// What the user sees while the program waits for the daemon connection at start: the
// program's cover image over a "loading" line.
class TavrimelAppSplashScreen : public QWidget
{
    Q_OBJECT

public:
    static constexpr int Width = 600;
    static constexpr int Height = 450;
    static constexpr int CoverHeight = 354;

    TavrimelAppSplashScreen();

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace TavrimelApp
