#pragma once

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSize>

class QFrame;
class QHBoxLayout;
class QStackedLayout;

namespace TavrimelApp {

class TavrimelSceneShortcutCtrl;

// A scroll area of scene tiles kept in step with the scene run manager.
class TavrimelScenesDisplayArea : public QScrollArea
{
    Q_OBJECT

public:
    static constexpr int Columns = 4;
    static constexpr int Gap = 20;

    explicit TavrimelScenesDisplayArea(QWidget *parent = nullptr);
    ~TavrimelScenesDisplayArea() override;

public slots:
    virtual void refresh();
    virtual void onHomePageSceneChanged() = 0;

public:
    void setOptionEnabled(bool on);
    bool isOptionEnabled() const { return optionEnabled; }
    const QList<TavrimelSceneShortcutCtrl *> &getItems() const { return items; }
    QFrame *getContentWidget() const { return contentWidget; }
    int getItemWidth() const { return itemWidth; }

    virtual void updateItemWidth();
    virtual void updateContentSize();
    virtual QSize itemSize() = 0;
    virtual int rowCount() = 0;
    virtual void layoutItems() = 0;
    virtual void createItems() = 0;

protected:
    void resizeEvent(QResizeEvent *event) override;
    // The manager may be made after the area: connect at the first refresh that finds it.
    void connectRunMgr();

    QList<TavrimelSceneShortcutCtrl *> items;
    QFrame *contentWidget = nullptr;
    bool optionEnabled = false;
    int itemWidth = 160;

private:
    QMetaObject::Connection runMgrConnection;
};

// The home page's strip: the pinned scenes in one row, or an empty view.
class TavrimelScenesHomePageDisplayArea : public TavrimelScenesDisplayArea
{
    Q_OBJECT

public:
    static constexpr int StripHeight = 152;

    explicit TavrimelScenesHomePageDisplayArea(int showAddButton, QWidget *parent = nullptr);

    void updateItemWidth() override;
    QSize itemSize() override;
    int rowCount() override;
    void layoutItems() override;
    void createItems() override;

    bool isShowingEmptyPage() const;
    QPushButton *getAddButton() const { return addButton; }

signals:
    void btnAddSceneClicked();

public slots:
    void onHomePageSceneChanged() override;
    void onBtnAddSceneClicked();

private:
    int showAddButton;
    QStackedLayout *stack = nullptr;
    QFrame *emptyPage = nullptr;
    QFrame *tilesPage = nullptr;
    QHBoxLayout *tilesLayout = nullptr;
    QPushButton *addButton = nullptr;
};

// Every stored scene, four to a row, behind a create-scene button.
class TavrimelScenesManagmentArea : public TavrimelScenesDisplayArea
{
    Q_OBJECT

public:
    static constexpr int ManageTileHeight = 210;

    explicit TavrimelScenesManagmentArea(QWidget *parent = nullptr);

    void updateContentSize() override;
    QSize itemSize() override;
    int rowCount() override;
    void layoutItems() override;
    void createItems() override;

    QPushButton *getCreateButton() const { return createButton; }

public slots:
    void onHomePageSceneChanged() override;
    void onBtnAddClicked();
    void onEditClicked(const QString &sceneId);

private:
    // Made with the content, which owns it.
    QPointer<QPushButton> createButton;
};

} // namespace TavrimelApp
