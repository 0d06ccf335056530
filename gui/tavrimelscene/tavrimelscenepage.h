/*
 * Declares the scene tab, its column of template cards and the single card, which pass a press
 * upwards through Qt signals. Construction goes in steps: the column needs initUI() after its
 * constructor, and the tab creates its children at the first onPageShow(). Until then the getters
 * for those children return null.
 */
#pragma once

#include "kivappcommon/basetabpage.h"

#include <QFrame>
#include <QMetaObject>

class QLabel;
class QScrollArea;
class QStackedLayout;

namespace TavrimelApp {

class KivAppLogoCtrl;
class TavrimelSceneModelInfo;
class TavrimelScenesHomePageDisplayArea;
class TavrimelScenesManagmentArea;

// A scene template's card: a left press asks for a new scene from it.
class TavrimelSceneModelShortcutCtrl : public QFrame
{
    Q_OBJECT

public:
    // Together with the layout spacing of 10 this makes up CardPitch.
    static constexpr int CardHeight = 80;

    explicit TavrimelSceneModelShortcutCtrl(const TavrimelSceneModelInfo &model, QWidget *parent = nullptr);

    QString getTemplateName() const { return templateName; }
    QLabel *getNameLabel() const { return nameLabel; }

signals:
    // Carries the template's name, which is the lookup key, and not the display name on the card.
    void clicked(const QString &templateName);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QString templateName;
    KivAppLogoCtrl *logoCtrl = nullptr;
    QLabel *nameLabel = nullptr;
    QFrame *arrowFrame = nullptr;
};

// The column of template cards beside the scene lists.
class TavrimelSceneModelListPage : public QFrame
{
    Q_OBJECT

public:
    // Holds from construction to the first show, which sets ShownWidth.
    static constexpr int InitialWidth = 400;
    static constexpr int ShownWidth = 440;
    // The 80 of CardHeight plus the spacing of 10 set in initUI(). If one of them changes alone,
    // the content becomes too tall or too short for its cards.
    static constexpr int CardPitch = 90;

    explicit TavrimelSceneModelListPage(QWidget *parent = nullptr);

    // Call once, after construction: a widget takes only one layout.
    void initUI();
    QScrollArea *getScrollArea() const { return scrollArea; }
    QFrame *getContent() const { return content; }
    QList<TavrimelSceneModelShortcutCtrl *> cards() const;

signals:
    // Emitted after the edit dialog has closed with its scene saved and not deleted.
    void createdNewSceneInfo();

public slots:
    void onModelShortcutClicked(const QString &templateName);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The content's size for the templates and the scroll area's height.
    void sizeContent();

    QLabel *titleLabel = nullptr;
    QScrollArea *scrollArea = nullptr;
    QFrame *content = nullptr;
    // Counted only in initUI(), so it matches the cards made there.
    int templateCount = 0;
};

// The Scene tab: pinned and all scenes (or an empty view) beside the template list.
class KivAppScenePage : public BaseMainWindowTabPage
{
    Q_OBJECT

public:
    explicit KivAppScenePage(QWidget *parent = nullptr);
    ~KivAppScenePage() override;

    // Builds the page on the first call and refreshes both scene areas on later ones.
    void onPageShow() override;

    bool isInitialised() const { return initialised; }
    bool isShowingEmptyView() const;
    // This getter and the three after it return null until the page has been built.
    TavrimelScenesHomePageDisplayArea *getHomePageArea() const { return homePageArea; }
    TavrimelScenesManagmentArea *getManagementArea() const { return managementArea; }
    TavrimelSceneModelListPage *getModelListPage() const { return modelListPage; }
    QFrame *getEmptyView() const { return emptyView; }

public slots:
    void onBtnSceneAddClicked();
    // Also run whenever the run manager reports a changed scene count.
    void refreshStackedLayoutSelect();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void buildEmptyView();
    void buildListView();
    QLabel *createSectionLabel(const QString &text, QWidget *parent);

    QStackedLayout *stackedLayout = nullptr;
    QFrame *listView = nullptr;
    QFrame *emptyView = nullptr;
    TavrimelSceneModelListPage *modelListPage = nullptr;
    TavrimelScenesHomePageDisplayArea *homePageArea = nullptr;
    TavrimelScenesManagmentArea *managementArea = nullptr;
    // Set once build() has returned; from then on the scene areas can be used without a null
    // check.
    bool initialised = false;
    // Stays empty if no run manager existed when the page was built.
    QMetaObject::Connection sceneCountConnection;
};

} // namespace TavrimelApp
