#pragma once

#include "basetabpage.h"

#include <QPair>
#include <QPushButton>
#include <QVBoxLayout>

class QLabel;

namespace TavrimelApp {

// The clickable title row of a FAQ entry, with its open/closed arrow.
class KivFaqInfoTitleBar : public QFrame
{
    Q_OBJECT

public:
    explicit KivFaqInfoTitleBar(const QString &title, QWidget *parent = nullptr);

    QString text() const;
    QPushButton *toggleButton() const;

signals:
    void tooggled(bool open);

public slots:
    void onBtnToogled(bool open);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QPushButton *m_button = nullptr;
    QLabel *m_title = nullptr;
    // The question as given: the label may show it set apart in the language's direction.
    QString m_text;
};

// One question with its answer, which folds away.
class KivFaqInfoCtrl : public QVBoxLayout
{
    Q_OBJECT

public:
    // The entry's widgets go to `parent`, or to the widget whose layout takes the entry.
    KivFaqInfoCtrl(const QString &title, const QString &content, QWidget *parent = nullptr);
    ~KivFaqInfoCtrl() override;

    KivFaqInfoTitleBar *titleBar() const;
    QLabel *contentLabel() const;
    int openHeight() const;
    bool isOpen() const;

signals:
    // The entry has opened.
    void collapsed(const QString &title);

public slots:
    void onCollapsedChanged(bool open);
    void onLinkActivated(const QString &url);

private:
    KivFaqInfoTitleBar *m_titleBar = nullptr;
    QLabel *m_content = nullptr;
    int m_openHeight = 56;
};

// Frequent questions; at most one answer is open.
class KivFaqTabPage : public BaseTabPage
{
    Q_OBJECT

public:
    KivFaqTabPage(const QString &name, const QString &title, QWidget *parent = nullptr);
    ~KivFaqTabPage() override;

    void onPageShow() override;

    QList<KivFaqInfoCtrl *> entries() const;

public slots:
    void onFaqInfoCtrlCollapsed(const QString &title);

private:
    QList<KivFaqInfoCtrl *> *m_controls = nullptr;
    QList<QPair<QString, QString>> m_entries;
    QString m_openTitle;
    bool m_built = false;
};

} // namespace TavrimelApp
