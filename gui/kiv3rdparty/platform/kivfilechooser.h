#pragma once

#include <QString>

class QWidget;

namespace TavrimelApp {

// Asks the user for a file to write or to read.
class IKivFileChooser
{
public:
    virtual ~IKivFileChooser() = default;
    // The chosen path, or empty when the user chose nothing.
    virtual QString getSaveFileName(QWidget *parent, const QString &title, const QString &proposedPath,
                                    const QString &filter) = 0;
    virtual QString getOpenFileName(QWidget *parent, const QString &title, const QString &folder,
                                    const QString &filter) = 0;
};

// The platform's file dialogs.
class KivPlatformFileChooser : public IKivFileChooser
{
public:
    QString getSaveFileName(QWidget *parent, const QString &title, const QString &proposedPath,
                            const QString &filter) override;
    QString getOpenFileName(QWidget *parent, const QString &title, const QString &folder,
                            const QString &filter) override;
};

} // namespace TavrimelApp
