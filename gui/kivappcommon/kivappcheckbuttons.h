#pragma once

#include <QCheckBox>
#include <QPushButton>

namespace TavrimelApp {

// A checkable push button drawn as an edit switch.
class KivAppToggleButton : public QPushButton
{
    Q_OBJECT

public:
    explicit KivAppToggleButton(QWidget *parent = nullptr);
};

// A check box drawn as a switch (58 x 30) or as a square tick box of the given size.
class KivAppCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    enum Look : int { TickLook = 0, SwitchLook = 1 };

    KivAppCheckBox(QWidget *parent, int size, int look);
    KivAppCheckBox(bool switchLook, int size, QWidget *parent = nullptr);
};

} // namespace TavrimelApp
