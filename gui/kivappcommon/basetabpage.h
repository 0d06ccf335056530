#pragma once

#include <QFrame>

namespace TavrimelApp {

// A page that tells when it is shown.
class BaseTabPage : public QFrame
{
    Q_OBJECT

public:
    BaseTabPage(const QString &pageName, const QString &title, QWidget *parent = nullptr);

    virtual void onPageShow() = 0;

    QString pageName() const;
    QString title() const;

signals:
    void sig_pageShow();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString m_pageName;
    QString m_title;
};

// A page of the main window: the page alone carries the background image, with the window's
// rounded bottom corners.
class BaseMainWindowTabPage : public BaseTabPage
{
    Q_OBJECT

public:
    BaseMainWindowTabPage(const QString &pageName, const QString &title, QWidget *parent = nullptr);

    QString pageStyleSheet() const;
};

} // namespace TavrimelApp
