#pragma once

#include "kivappfileshower.h"

#include <QStringList>

namespace TavrimelApp {

// For tests: remembers what it was asked to show.
class KivAppRecordingFileShower : public IKivAppFileShower
{
public:
    bool showInFolder(const QString &filePath) override
    {
        shown.append(filePath);
        return true;
    }
    QStringList shown;
};

} // namespace TavrimelApp
