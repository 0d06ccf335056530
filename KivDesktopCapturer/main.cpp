// KivDesktopCapturer: the capture program of the suite, started by the desktop program's
// supervision as
//
//   KivDesktopCapturer -e -ptavrimel::TavrimelHub
//
// It runs until SIGTERM or SIGINT (exit code 0), or ends itself with code 0 for supervision to
// start it again.

#include "kivdesktopcapturerservice.h"

int main(int argc, char **argv)
{
    KivDesktopCapturer::KivDesktopCapturerService service(argc, argv);
    return service.exec();
}
