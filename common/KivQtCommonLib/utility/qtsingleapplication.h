/*
 * Declares an application object that finds out by a named local server whether it is the only
 * instance, and holds that name until prepareStop() or its end.
 */
#pragma once

#include "kivcommonlib_export.h"

#include <QApplication>
#include <QString>

class QLocalServer;

namespace KivQtCommonLib {

// The older single-instance check on a local server alone.
class KIVCOMMONLIB_EXPORT QtSingleApplication : public QApplication
{
    Q_OBJECT

public:
    QtSingleApplication(int &argc, char **argv, const QString &name);
    ~QtSingleApplication() override;

    bool checkSingleIsRunning(QString &message);
    void prepareStop();

public slots:
    void newLocalConnection();

private:
    bool executecheck(QString &message);
    void newLocalServer();

    // Owned without a parent; null until a check found no other instance.
    QLocalServer *server = nullptr;
    QString name;
};

} // namespace KivQtCommonLib
