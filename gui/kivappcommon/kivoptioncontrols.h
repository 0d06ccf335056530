#pragma once

#include "kivapphoverframe.h"
#include "kivappsmallcontrols.h"
#include "kivappstartupoptions.h"

#include <QDialog>
#include <QPair>
#include <QPushButton>

class QLabel;
class QListView;
class QModelIndex;
class QScrollArea;
class QStandardItemModel;
class QToolButton;

namespace TavrimelApp {

class KivAppCheckBox;
class KivAppToggleButton;

// A titled switch with an optional description under it.
class KivOptionCheckButton : public QFrame
{
    Q_OBJECT

public:
    KivOptionCheckButton(const QString &title, const QString &description, QWidget *parent = nullptr);

    bool isChecked() const;
    // Without a signal.
    void setChecked(bool checked);
    KivAppToggleButton *switchButton() const;
    // A row with a description takes the height its texts need at this width.
    void fitToWidth(int width);

signals:
    void toggled(bool checked);

public slots:
    void onClicked(bool checked);

private:
    KivAppToggleButton *m_switch = nullptr;
    bool m_described = false;
};

// A tick-box tile choosing the playing mode started after launch.
class KivOptionRadioButton : public KivAppHoverFrame
{
    Q_OBJECT

public:
    // Titled after its function; `options` (null: the process-wide ones) outlives the button.
    explicit KivOptionRadioButton(int flag, QWidget *parent = nullptr, IKivAppStartupOptions *options = nullptr);

    // The title of a function's button: "Scene Title" for the scene button.
    static QString functionTitle(int flag);

    int flag() const;
    QString title() const;
    bool isChecked() const;
    QString labelText() const;

    virtual void setChecked(bool checked);
    virtual void initUI();
    virtual bool isConfigured();

signals:
    void clicked(int flag, bool checked);

public slots:
    virtual void onToggled(bool checked);

protected:
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void onHoverChanged(bool hovered) override;
    // Asks to configure the mode; a confirmation opens its page.
    void askToConfigure();
    IKivAppStartupOptions &options() const { return startupOptionsOr(m_options); }

    IKivAppStartupOptions *m_options;
    KivAppCheckBox *m_tickBox = nullptr;
    QLabel *m_titleLabel = nullptr;
    int m_flag;
    QString m_title;
    bool m_checked = false;
    bool m_built = false;
};

// The scenes to choose from, as a pop-up list.
class KivOptionSceneSelectDialog : public QDialog
{
    Q_OBJECT

public:
    // `options` (null: the process-wide ones) outlives the dialog.
    explicit KivOptionSceneSelectDialog(QWidget *parent = nullptr, IKivAppStartupOptions *options = nullptr);

    void reloadScenes();
    void select(const QString &sceneId);
    QString selectedName() const;
    QString selectedSceneId() const;
    int sceneCount() const;
    QListView *listView() const;

public slots:
    void onItemClicked(const QModelIndex &index);

private:
    IKivAppStartupOptions *m_options;
    QListView *m_listView = nullptr;
    QStandardItemModel *m_model = nullptr;
    QList<QPair<QString, QString>> m_scenes;
    QString m_selectedSceneId;
};

// The scene tile: choosing it picks the scene in a pop-up list.
class KivOptionSceneRadioButton : public KivOptionRadioButton
{
    Q_OBJECT

public:
    // `options` (null: the process-wide ones) outlives the button.
    explicit KivOptionSceneRadioButton(QWidget *parent = nullptr, IKivAppStartupOptions *options = nullptr);

    KivOptionSceneSelectDialog *sceneDialog() const;
    void refreshLabel();

    void setChecked(bool checked) override;
    void initUI() override;
    bool isConfigured() override;

public slots:
    void onToggled(bool checked) override;

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool chooseScene();

    KivOptionSceneSelectDialog *m_dialog = nullptr;
};

// A language of the language menu.
class KivOptionLangSelectMenuItem : public QPushButton
{
    Q_OBJECT

public:
    KivOptionLangSelectMenuItem(int langId, const QString &text, QWidget *parent = nullptr);

    int langId() const;

private:
    int m_langId;
};

// The menu of interface languages, opening above its tool button.
class KivOptionLangSelectMenu : public KivAppMenu
{
    Q_OBJECT

public:
    explicit KivOptionLangSelectMenu(QToolButton *button);

    void select(int langId);
    int selectedLangId() const;
    QList<KivOptionLangSelectMenuItem *> items() const;
    void updatePosition() override;

signals:
    void selectChanged();

public slots:
    void onActionTriggered();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QScrollArea *m_scroll = nullptr;
    QList<KivOptionLangSelectMenuItem *> m_items;
    int m_selectedLangId = 1033;
};

} // namespace TavrimelApp
