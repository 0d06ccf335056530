#pragma once

#include "kiv3rdparty/kivthirdpartyshortcut.h"
#include "kivappcommon/basetabpage.h"

#include <QMap>

namespace TavrimelApp {

// The main window's page of the plug-ins through which the lights follow games: a title, a short
// explanation and one card per plug-in of the configuration, built the first time it is shown.
class KivAppThirdPartyPage : public BaseMainWindowTabPage
{
    Q_OBJECT

public:
    // Each card gets the needs; without them, the run manager's.
    explicit KivAppThirdPartyPage(QWidget *parent = nullptr);
    KivAppThirdPartyPage(QWidget *parent, const KivThirdPartyCardNeeds &cardNeeds);

    void onPageShow() override;

    // By control flag; of two entries with one flag, the later one's card.
    const QMap<unsigned int, KivThirdPartyShortcut *> &cards() const { return m_cards; }

public slots:
    // Opens the option dialog of the card with that flag, when there is one.
    void showOptionDialog(int ctrlFlag);

private:
    void initUI();

    bool uiBuilt = false;
    const KivThirdPartyCardNeeds cardNeeds;
    QMap<unsigned int, KivThirdPartyShortcut *> m_cards;
};

} // namespace TavrimelApp
