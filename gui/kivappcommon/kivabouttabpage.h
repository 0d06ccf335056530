#pragma once

#include "basetabpage.h"
#include "kivapphoverframe.h"

namespace TavrimelApp {

// A round button with a service's mark that opens the maker's page on that service.
class KivSocialMediaLinkButton : public KivAppHoverFrame
{
    Q_OBJECT

public:
    KivSocialMediaLinkButton(const QString &logo, const QString &url, QWidget *parent = nullptr);

    QString url() const;

protected:
    void onHoverChanged(bool hovered) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_logo;
    QString m_url;
};

// The maker's information: website, description, support addresses and social pages.
class KivAboutTabPage : public BaseTabPage
{
    Q_OBJECT

public:
    KivAboutTabPage(const QString &name, const QString &title, QWidget *parent = nullptr);

    void onPageShow() override;

    QList<KivSocialMediaLinkButton *> socialButtons() const;

public slots:
    void openUrl(const QString &url);
    void openEMailUrl(const QString &address);

private:
    void addLinkLine(QLayout *layout, const QString &caption, const QString &href, const QString &text, bool mail);

    QList<KivSocialMediaLinkButton *> m_socialButtons;
    bool m_built = false;
};

} // namespace TavrimelApp
