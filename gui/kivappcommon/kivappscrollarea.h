#pragma once

#include <QString>

class QScrollArea;
class QWidget;

namespace TavrimelApp {

// The vertical scroll bar every page shares: 6 px wide, no arrow buttons.
QString appVerticalScrollBarStyle();
// A transparent, frameless scroll area that never scrolls sideways, with the shared scroll bar.
QScrollArea *createAppScrollArea(QWidget *parent);

} // namespace TavrimelApp
