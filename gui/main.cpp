// TavrimelHub: the desktop program of the suite. It supervises the daemon host and the capture
// program, and lives in the tray.

#include "appshell/tavrimelappentry.h"

int main(int argc, char **argv)
{
    return TavrimelApp::runTavrimelApp(argc, argv);
}
