#pragma once

#include <QFrame>
#include <QList>
#include <QScrollArea>
#include <QStringList>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace TavrimelApp {

class KivAppCheckBox;
class TavrimelDeviceAppInfo;
class TavrimelDeviceLogoCtrl;

// The device pages' scroll area; tells the vertical scrolling it does.
class KivDevicesScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit KivDevicesScrollArea(QWidget *parent = nullptr);

signals:
    void scrolled_vertical(int dy);

protected:
    void scrollContentsBy(int dx, int dy) override;

private:
    int lastDy = 0;
};

// One light on a selection page: logo, name and a check box; a click anywhere toggles it.
class KivDeviceSelectCtrl : public QFrame
{
    Q_OBJECT

public:
    static constexpr int RowHeight = 85;

    explicit KivDeviceSelectCtrl(TavrimelDeviceAppInfo *info);
    ~KivDeviceSelectCtrl() override;

    QString getDeviceId() const { return deviceId; }
    QString getDisplayName() const { return displayName; }
    bool isChecked() const { return checked; }
    void setChecked(bool on);
    bool isInitialised() const { return initialised; }
    KivAppCheckBox *getCheckBox() const { return checkBox; }
    QLabel *getNameLabel() const { return nameLabel; }

    virtual void initUI();
    virtual QString updateStyle();
    virtual int nameWidth();

signals:
    void checkStateChanged();
    void sig_show();

public slots:
    virtual void onBtnCheckStateChanged(int state);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // The name as the row shows it: elided to the free width, with the full name as its tip.
    virtual void updateName();
    // The row's check box, connected to onBtnCheckStateChanged.
    KivAppCheckBox *createCheckBox(int size);

    QString deviceId;
    QString displayName;
    QString logoPath;
    QBoxLayout *rowLayout = nullptr;
    KivAppCheckBox *checkBox = nullptr;
    bool switchLook = true;
    TavrimelDeviceLogoCtrl *logoCtrl = nullptr;
    QLabel *nameLabel = nullptr;
    bool checked = false;
    bool initialised = false;
};

// A scrollable list of the registered lights with check boxes, a statistics line and an
// optional select-all switch.
class KivDevicesSelectPage : public QFrame
{
    Q_OBJECT

public:
    static constexpr int RowSpacing = 15;

    explicit KivDevicesSelectPage(QWidget *parent = nullptr);
    ~KivDevicesSelectPage() override;

    void insertTopWidget(QWidget *widget);
    void setMargin(int margin);
    void setSelectedDevices(const QStringList &ids);
    void getSelectedDeviceIds(QStringList &ids) const;
    int getSelectedCount() const { return checkedCount; }
    const QList<KivDeviceSelectCtrl *> &getRows() const { return rows; }
    QLabel *getStatisticsLabel() const { return statisticsLabel; }
    KivAppCheckBox *getSelectAllBox() const { return selectAllBox; }
    QFrame *getContent() const { return content; }
    bool isLayoutBuilt() const { return layoutBuilt; }

    virtual bool showSelectAll();
    virtual void setDevices(const QList<TavrimelDeviceAppInfo *> &lights);
    virtual void reloadDevices();
    virtual void connectSelectCtrl(KivDeviceSelectCtrl *row);
    virtual void disconnectSelectCtrl(KivDeviceSelectCtrl *row);
    virtual KivDeviceSelectCtrl *createSelectCtrl(TavrimelDeviceAppInfo *light);
    virtual void updateLayout();

signals:
    void sig_show();
    void scrolled_vertical(int dy);
    void selectCountChanged(int count);

public slots:
    void updateStatistics();
    void onScrolledVertical(int dy);
    void onBtnSelectAllClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void buildLayout();
    // The content's fixed size for the rows' height.
    void sizeContent();
    void removeRows();

    QList<KivDeviceSelectCtrl *> rows;
    QVBoxLayout *pageLayout = nullptr;
    QHBoxLayout *headerLayout = nullptr;
    QLabel *statisticsLabel = nullptr;
    KivAppCheckBox *selectAllBox = nullptr;
    bool switchLook = true;
    KivDevicesScrollArea *scrollArea = nullptr;
    QFrame *content = nullptr;
    QVBoxLayout *contentLayout = nullptr;
    int contentHeight = 0;
    int checkedCount = 0;
    bool layoutBuilt = false;
};

} // namespace TavrimelApp
