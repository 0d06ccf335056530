/*
 * Adds Save and optional Preview buttons to a function dialog and decides when it may close. The
 * button row goes into the title bar in page mode and below the content otherwise, so each
 * building hook acts in one mode only. Saving runs through accept, which closes the dialog only if
 * saveChanges agrees; reject first offers to save changes, and restores the stored state when they
 * are discarded.
 */
#include "kivappeditdialog.h"

#include "kivapppushbutton.h"
#include "kivmessagebox.h"

#include "kivqtlogger.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace TavrimelApp {

namespace {
constexpr int ButtonWidth = 128;
constexpr int ButtonHeight = 48;
} // namespace

KivAppEditDialog::KivAppEditDialog(bool pageMode, bool hasPreview)
    : KivAppFunctionDialog(pageMode)
    , m_hasPreview(hasPreview)
{
}

void KivAppEditDialog::initTopContent()
{
    if (pageMode)
        buildButtonRow();
}

void KivAppEditDialog::initDialogContent()
{
    if (!pageMode)
        buildButtonRow();
}

void KivAppEditDialog::buildButtonRow()
{
    m_buttonLayout = new QHBoxLayout();
    m_buttonLayout->setSpacing(8);
    m_buttonLayout->setContentsMargins(0, 0, 0, 0);
    m_buttonLayout->setAlignment(Qt::AlignVCenter);
    QList<KivAppPushButton *> buttons;
    if (m_hasPreview) {
        m_btnPreview = new KivAppPushButton(0, tr("预览"), this);
        m_btnPreview->setFixedSize(ButtonWidth, ButtonHeight);
        m_btnPreview->setCursor(Qt::PointingHandCursor);
        connect(m_btnPreview, &KivAppPushButton::clicked, this, &KivAppEditDialog::onBtnPreviewClicked);
        buttons << m_btnPreview;
    }
    m_btnSave = new KivAppPushButton(1, tr("保存"), this);
    m_btnSave->setCursor(Qt::PointingHandCursor);
    connect(m_btnSave, &KivAppPushButton::clicked, this, &KivAppEditDialog::onBtnSaveClicked);
    buttons << m_btnSave;
    for (KivAppPushButton *button : qAsConst(buttons)) {
        if (pageMode) {
            button->setFixedSize(ButtonWidth, ButtonHeight);
        } else {
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            // Preview was fixed at 128 px wide above; without lifting both limits it could not
            // expand to share the row with Save.
            button->setMinimumWidth(0);
            button->setMaximumWidth(QWIDGETSIZE_MAX);
            button->setFixedHeight(ButtonHeight);
        }
        m_buttonLayout->addWidget(button);
    }
    if (pageMode) {
        // In page mode the base class gives the top frame a QHBoxLayout, which makes the cast to
        // QBoxLayout valid.
        if (QLayout *topLayout = kivTopFrame->layout())
            static_cast<QBoxLayout *>(topLayout)->addLayout(m_buttonLayout);
    } else {
        m_mainLayout->addLayout(m_buttonLayout);
        m_mainLayout->addSpacing(30);
    }
}

// accept returns nothing, so m_saveAccepted carries its result. It is reset first, so an
// overridden accept that never reaches saveChanges reports false.
bool KivAppEditDialog::onBtnSaveClicked()
{
    m_saveAccepted = false;
    accept();
    return m_saveAccepted;
}

bool KivAppEditDialog::onBtnPreviewClicked()
{
    return false;
}

void KivAppEditDialog::accept()
{
    m_saveAccepted = saveChanges();
    if (m_saveAccepted)
        KivAppFunctionDialog::accept();
}

void KivAppEditDialog::reject()
{
    if (isChanged() && showAppQuestionBox(tr("是否保存已修改内容？"), tr("保存"), this)) {
        // If the save is refused, accept leaves the dialog open with the edits still in place.
        accept();
        return;
    }
    // A failed restore is logged but does not keep the dialog open.
    if (!recoverChanges())
        KIV_LOG_WARN(QStringLiteral("%1: the stored state could not be restored").arg(metaObject()->className()));
    KivAppFunctionDialog::reject();
}

} // namespace TavrimelApp
