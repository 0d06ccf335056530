#pragma once

#include "kivappcommon/guinavigator.h"

class QPushButton;

namespace TavrimelApp {

// A page button of the main window's title bar: its checked state drawn as a highlight.
class MainNavigatorButton : public GuiNavigatorButton
{
    Q_OBJECT

public:
    using GuiNavigatorButton::GuiNavigatorButton;

    void paintBackground(QPainter *painter) override;
};

// The main window's title bar: the page buttons Home, Scene and Third Party on the left; the
// About button, minimise, maximise/restore and close on the right.
class MainWindowNavigator : public GuiNavigator
{
    Q_OBJECT

public:
    static constexpr int Height = 68;
    static constexpr int ButtonSide = 36;
    static constexpr int MaxButtonWidth = 320;

    explicit MainWindowNavigator(QWidget *parent = nullptr);
    ~MainWindowNavigator() override;

    void initButtons() override;
    GuiNavigatorButton *createButton(const QString &name) override;

    QPushButton *closeButton() const { return m_btnClose; }
    QPushButton *minimumButton() const { return m_btnMinmum; }
    QPushButton *maximumButton() const { return m_btnMaxmum; }

    // The width of a page button with this text.
    static int pageButtonWidth(const QString &text);

signals:
    void btnCloseClicked();
    void btnMinmumClicked();
    void btnMaxmumClicked();

public slots:
    void updateButtonDisplay();
    void onBtnCloseClicked();
    void onBtnMinmumClicked();
    void onBtnMaxmumClicked();

private:
    QPushButton *titleBarButton(const QString &imageName);

    QPushButton *m_btnClose = nullptr;
    QPushButton *m_btnMinmum = nullptr;
    QPushButton *m_btnMaxmum = nullptr;
};

} // namespace TavrimelApp
