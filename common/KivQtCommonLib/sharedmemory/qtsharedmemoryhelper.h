#pragma once

#include "kivcommonlib_export.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

namespace KivQtCommonLib {

namespace Platform {
class SharedBlock;
}

// One named block of shared memory holding one value, written whole and read whole.
// Other programs read the block too: no header, the value's bytes from the start, zeros after.
// Blocks are the user's own: made 0600 under a key from the user's private runtime folder, and a
// block of another user found under the key is refused.
class KIVCOMMONLIB_EXPORT QtSharedMemoryHelper : public QObject
{
    Q_OBJECT

public:
    explicit QtSharedMemoryHelper(const QString &name);
    ~QtSharedMemoryHelper() override;

    bool createSharedMemory(int size, QString &err);
    bool detachSharedMemory(QString &err);
    static bool disposeSharedMemory(const QString &name, QString &err);

    bool getSharedMemoryData(QByteArray &data, QString &err, bool reattach);
    bool getSharedMemory(QString &text, QString &err, bool reattach);
    bool setSharedMemoryData(QByteArray data, QString &err);
    bool setSharedMemory(QString text, QString &err);

private:
    bool canWriteInPlace(int length) const;
    void copyOutOfBlock(QByteArray &data, QString &err);
    bool copyIntoBlock(const QByteArray &data, QString &err);
    bool detachQuietly();

    QString key;
    std::unique_ptr<Platform::SharedBlock> segment;
    int size = 16;
    // Only a read-write attachment can be written in place.
    bool attachedWritable = false;
};

} // namespace KivQtCommonLib
