#pragma once

#include "kivappcommon/basetabpage.h"

#include <QSize>

class QLabel;
class QPushButton;

namespace TavrimelApp {

// The main window's first page: the two capture cards side by side, the row of common scenes
// below them, and the My Lights panel on the right. Its parts come from the shell's parts
// factory; a missing part is left out.
class KivAppHomePage : public BaseMainWindowTabPage
{
    Q_OBJECT

public:
    static constexpr int DevicePanelWidth = 440;

    explicit KivAppHomePage(QWidget *parent = nullptr);

    void onPageShow() override;
    // 2: the desktop card's settings, 4: the audio card's; other values do nothing.
    void showOptionDialog(int ctrlFlag);

    // The cards' size on a page of W x H with a panel of width w and a scenes frame of height s:
    // the 19 : 26 portrait shape that fills the free space.
    static QSize cardSize(int W, int H, int w, int s);

    QWidget *devicePanel() const { return m_devicePanel; }
    QWidget *sceneStrip() const { return m_sceneStrip; }
    QWidget *desktopCard() const { return m_desktopCard; }
    QWidget *audioCard() const { return m_audioCard; }
    QPushButton *moreButton() const { return m_moreButton; }
    // The More button's width for its text in the current language.
    static int moreButtonWidth(const QString &text);
    QLabel *scenesLabel() const { return m_scenesLabel; }

signals:
    void needShowMoreScenes();

public slots:
    void onMoreScene_clicked();
    void onDeviceCountChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
    void buildScenesFrame(QFrame *parentFrame);
    void resizeCards();

    QWidget *m_devicePanel = nullptr;
    QFrame *m_scenesFrame = nullptr;
    QLabel *m_scenesLabel = nullptr;
    QWidget *m_sceneStrip = nullptr;
    QPushButton *m_moreButton = nullptr;
    QWidget *m_desktopCard = nullptr;
    QWidget *m_audioCard = nullptr;
    bool m_built = false;
};

} // namespace TavrimelApp
