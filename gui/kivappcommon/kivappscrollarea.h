#pragma once

#include <QString>

class QScrollArea;
class QWidget;

namespace TavrimelApp {

// The vertical scroll bar every page shares: 6 px wide, no arrow buttons.
QString appVerticalScrollBarStyle();
// The device pages' scroll bar: the shared one, its track not painted above and below the handle.
QString deviceScrollBarStyleSheet();
// A transparent, frameless scroll area that never scrolls sideways, with the shared scroll bar.
QScrollArea *createAppScrollArea(QWidget *parent);

} // namespace TavrimelApp
