#pragma once

#include "kivappcommon/kivappeditdialog.h"

#include <QList>

#include <memory>
#include <type_traits>

class QLabel;
class QPushButton;
class QScrollArea;

namespace TavrimelApp {

class KivAppLogoCtrl;
class KivAppNameLineEdit;
class TavrimelSceneActionInfo;
class TavrimelSceneActionInfoEditCtrl;
class TavrimelSceneInfo;
class TavrimelSceneModelInfo;

// The full-page editor of a scene: blank, from a template, or a stored one. Works on copies and
// stores only through the scene run manager when the user saves.
class TavrimelSceneEditDialog : public KivAppEditDialog
{
    Q_OBJECT

public:
    enum EditMode { NewBlank = 0, NewFromTemplate = 1, Existing = 2 };
    static constexpr int Margin = 40;
    static constexpr int RowHeight = 85;
    static constexpr int RowSpacing = 15;

    // With a scene: edit it; without: a new blank scene.
    explicit TavrimelSceneEditDialog(const TavrimelSceneInfo *scene = nullptr);
    explicit TavrimelSceneEditDialog(const TavrimelSceneModelInfo &model);
    // A scene template as the run manager's lookup gives it; without one, a new blank scene. Made a
    // function template so that a bare nullptr still picks the scene form.
    template <typename Model,
              typename = std::enable_if_t<std::is_same_v<std::remove_const_t<Model>, TavrimelSceneModelInfo>>>
    explicit TavrimelSceneEditDialog(Model *model)
        : TavrimelSceneEditDialog(static_cast<const TavrimelSceneModelInfo *>(model), TemplateLookup{})
    {
    }
    ~TavrimelSceneEditDialog() override;

    QString title() override;
    void initTopFrame() override;
    void initContentFrame() override;
    bool isChanged() override;
    bool saveChanges() override;
    bool recoverChanges() override;

    bool isSaved() const { return saved; }
    bool isDeleted() const { return deleted; }
    int getEditMode() const { return editMode; }
    const TavrimelSceneInfo &getEditScene() const { return *editScene; }
    const QList<TavrimelSceneActionInfoEditCtrl *> &getActionCtrls() const { return actionCtrls; }
    KivAppNameLineEdit *getNameEdit() const { return nameEdit; }
    KivAppLogoCtrl *getLogoCtrl() const { return logoCtrl; }
    QLabel *getStatisticsLabel() const { return statisticsLabel; }
    QLabel *getTemplateLabel() const { return templateLabel; }
    QPushButton *getRestoreButton() const { return restoreButton; }
    QPushButton *getDeleteButton() const { return deleteButton; }
    QPushButton *getAddToHomeButton() const { return addToHomeButton; }

public slots:
    void onDeleteButtonClicked();
    void onNameTextEditFinished();
    bool onBtnPreviewClicked() override;
    void onRecoverButtonClicked();
    void editSceneLogo();
    void updateStatistics();
    void updateSceneActionInfo();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    struct TemplateLookup
    {
    };
    TavrimelSceneEditDialog(const TavrimelSceneModelInfo *model, TemplateLookup);
    void init();
    bool usesTemplate() const;
    void applyTemplate(TavrimelSceneActionInfo *action) const;
    void initDeviceList();
    void connectNameEdit();

    int editMode;
    bool saved = false;
    bool deleted = false;
    QFrame *headerFrame = nullptr;
    QPushButton *addToHomeButton = nullptr;
    QLabel *addToHomeLabel = nullptr;
    QPushButton *deleteButton = nullptr;
    KivAppLogoCtrl *logoCtrl = nullptr;
    KivAppNameLineEdit *nameEdit = nullptr;
    QLabel *templateLabel = nullptr;
    QLabel *statisticsLabel = nullptr;
    QPushButton *restoreButton = nullptr;
    QScrollArea *deviceArea = nullptr;
    QList<TavrimelSceneActionInfoEditCtrl *> actionCtrls;
    std::unique_ptr<TavrimelSceneInfo> editScene;
    std::unique_ptr<TavrimelSceneInfo> storedScene;
    std::unique_ptr<TavrimelSceneModelInfo> templateInfo;
};

} // namespace TavrimelApp
