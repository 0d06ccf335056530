#pragma once

#include <QString>

namespace TavrimelApp {

// Shows a file to the user in the file manager, selected in its folder.
class IKivAppFileShower
{
public:
    virtual ~IKivAppFileShower() = default;
    // False when nothing could show it.
    virtual bool showInFolder(const QString &filePath) = 0;
};

// The layer in use: the Linux one unless a test installed its own (null restores it).
IKivAppFileShower *appFileShower();
void setAppFileShower(IKivAppFileShower *shower);

} // namespace TavrimelApp
