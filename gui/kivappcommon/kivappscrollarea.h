#pragma once

#include <QString>

class QScrollArea;
class QWidget;

namespace TavrimelApp {

// The vertical scroll bar every page shares: 6 px wide, no arrow buttons.
QString appVerticalScrollBarStyle();
// The thin vertical scroll bar of the device pages.
QString deviceScrollBarStyleSheet();
// A transparent, frameless scroll area that never scrolls sideways, with the shared scroll bar.
QScrollArea *createAppScrollArea(QWidget *parent);

} // namespace TavrimelApp
