/*
 * Sets up two checkable controls whose whole look comes from style sheets: one image for the off
 * state and another for the checked state, so no paint code is needed.
 */
#include "kivappcheckbuttons.h"

namespace TavrimelApp {

KivAppToggleButton::KivAppToggleButton(QWidget *parent)
    : QPushButton(parent)
{
    setCheckable(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("QPushButton{background:transparent; border-image:url(:/images/images/scene_edit_off.png);}"
                                 "                       QPushButton:checked{border-image:url(:/images/images/scene_edit_on.png);}"));
}

// Any look other than SwitchLook gives the tick box, numbers outside the enum included.
KivAppCheckBox::KivAppCheckBox(QWidget *parent, int size, int look)
    : KivAppCheckBox(look == SwitchLook, size, parent)
{
}

KivAppCheckBox::KivAppCheckBox(bool switchLook, int size, QWidget *parent)
    : QCheckBox(parent)
{
    setCheckable(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    if (switchLook) {
        setStyleSheet(QStringLiteral("QCheckBox::indicator{background:transparent;border-image:url(:/images/images/device_select_off.png);"
                                     "                              width:58px;height:30px;}"
                                     "                              QCheckBox::indicator:checked{border-image:url(:/images/images/device_select_on.png);}"));
        // The widget is exactly as large as its indicator, which leaves no room for a label; size
        // is not used for this look.
        setFixedSize(58, 30);
    } else {
        // One arg call fills both %1 markers, so the indicator stays square: size 24 gives
        // width:24px;height:24px.
        setStyleSheet(QStringLiteral("QCheckBox::indicator{background:transparent;border-image:url(:/images/images/checkbox_off.png);width:%1px;height:%1px;}"
                                     "                      QCheckBox::indicator:checked{border-image:url(:/images/images/checkbox_on.png);}")
                          .arg(size));
        setFixedSize(size, size);
    }
}

} // namespace TavrimelApp
