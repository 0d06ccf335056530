#include "iappdialogcontent.h"

#include "appdialog.h"
#include "kivappfunctions.h"
#include "kivapprunmgrwindowstate.h"

namespace TavrimelApp {

namespace {

void activateShownMainWindow()
{
    QWidget *mainWindow = getMainWindow();
    if (mainWindow && !mainWindow->isHidden())
        mainWindow->activateWindow();
}

} // namespace

IAppDialogContent::IAppDialogContent()
    : QFrame(nullptr)
{
}

IAppDialogContent::~IAppDialogContent()
{
    delete m_host.data();
}

QSize IAppDialogContent::dialogSize()
{
    return size();
}

bool IAppDialogContent::showCloseButton()
{
    return true;
}

bool IAppDialogContent::showTitleBar()
{
    return true;
}

bool IAppDialogContent::isBackgroundTransparent()
{
    return false;
}

QString IAppDialogContent::dialogStyleSheet()
{
    return QString();
}

QWidget *IAppDialogContent::shortcutWidget()
{
    return nullptr;
}

bool IAppDialogContent::isStayOnTop()
{
    return false;
}

QRect IAppDialogContent::parentRect()
{
    const QWidget *mainWindow = getMainWindow();
    return mainWindow ? QRect(0, 0, mainWindow->width(), mainWindow->height()) : QRect(0, 0, 0, 0);
}

bool IAppDialogContent::closeOnClickOutside()
{
    return true;
}

void IAppDialogContent::onDialogShowing()
{
}

void IAppDialogContent::onParentDialogShown()
{
}

int IAppDialogContent::exec(QWidget *parent)
{
    IKivAppRunMgrWindowState *state = getAppRunMgrWindowState();
    if (state && state->getMainWindowShowType() == ShowTypeHidden)
        parent = nullptr;
    // Only the newest host is kept: an earlier one has finished its modal loop and would have no owner.
    delete m_host.data();
    // A content made as a widget's child (a flag dialog made with its parent) goes back to that
    // widget once its loop is over, and so still goes with it.
    const QPointer<QWidget> owner = parentWidget();
    parentClosed = false;
    m_host = new AppDialog(this, parent);
    const QString style = dialogStyleSheet();
    if (!style.isEmpty())
        m_host->setStyleSheet(style);
    activateShownMainWindow();
    const int result = m_host->exec();
    if (owner && parentWidget() != owner) {
        setParent(owner);
        // Out of sight in its owner, and shown by the next host's layout as the first one did.
        hide();
        setAttribute(Qt::WA_WState_ExplicitShowHide, false);
    }
    activateShownMainWindow();
    return result;
}

AppDialog *IAppDialogContent::host() const
{
    return m_host;
}

bool IAppDialogContent::isParentClosed() const
{
    return parentClosed;
}

void IAppDialogContent::on_parentClosed()
{
    parentClosed = true;
}

void IAppDialogContent::accept()
{
    if (m_host)
        m_host->accept();
}

void IAppDialogContent::reject()
{
    if (m_host)
        m_host->reject();
}

} // namespace TavrimelApp
