#pragma once

#include "kivappcommon/iappdialogcontent.h"

#include <QStringList>

namespace TavrimelApp {

// The step-by-step guide to connecting a plug-in, shown like a message box.
class KivThirdPartyOptionGuideDialog : public IAppDialogContent
{
    Q_OBJECT

public:
    static constexpr int GuideWidth = 590;

    KivThirdPartyOptionGuideDialog(const QString &guideTitle, const QStringList &steps);

    QString title() override;
    int displayMode() override;
    bool showTitleBar() override;

private:
    void buildHeader(QLayout *layout);

    QString guideTitle;
    QStringList steps;
};

} // namespace TavrimelApp
