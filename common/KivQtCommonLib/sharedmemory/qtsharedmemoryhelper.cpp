/*
 * Stores one text or byte value in a named shared memory block and reads it back, reporting
 * failures through a bool and a message. A write reuses the attached block when it is writable and
 * large enough, and otherwise creates one; a read attaches read-only if needed and copies the
 * value out under the block's lock. Whether the current attachment is writable is tracked here,
 * and each path that attaches or detaches has to keep that flag right, since it decides between
 * reusing and creating.
 */
#include "sharedmemory/qtsharedmemoryhelper.h"

#include "platform/sharedblock.h"

#include <cstring>

namespace KivQtCommonLib {

QtSharedMemoryHelper::QtSharedMemoryHelper(const QString &name)
    : key(name), segment(std::make_unique<Platform::SharedBlock>(name))
{
}

QtSharedMemoryHelper::~QtSharedMemoryHelper()
{
    segment->unlock();
    if (segment->isAttached())
        segment->detach();
}

bool QtSharedMemoryHelper::createSharedMemory(int size, QString &err)
{
    if (!segment) {
        err = QStringLiteral("create sharedmemory[%1] failed：instance is null").arg(key);
        return false;
    }
    // The old attachment has to go before a block is created through the same object; if it cannot
    // be released, nothing is created.
    if (!detachSharedMemory(err))
        return false;
    // The size is remembered even if creation fails, so the next write asks for at least as much.
    this->size = size;
    if (!segment->create(size)) {
        err = QStringLiteral("create sharedmemory[%1] failed：%2").arg(key, segment->errorString());
        return false;
    }
    attachedWritable = true;
    err = QStringLiteral("create sharedmemory[%1] succeed").arg(key);
    return true;
}

bool QtSharedMemoryHelper::detachSharedMemory(QString &err)
{
    if (!segment || !segment->isAttached())
        return true;
    if (!detachQuietly()) {
        err = QStringLiteral("detach sharedmemory[%1] failed：%2").arg(key, segment->errorString());
        return false;
    }
    return true;
}

bool QtSharedMemoryHelper::detachQuietly()
{
    // Sets no message, so callers can keep the error they already have. The writable flag is
    // cleared even when detaching fails, which sends the next write down the creating path.
    segment->unlock();
    attachedWritable = false;
    return segment->detach();
}

bool QtSharedMemoryHelper::disposeSharedMemory(const QString &name, QString &err)
{
    Platform::SharedBlock handle(name);
    // A block that cannot be attached leaves nothing to detach and counts as disposed.
    if (handle.attach(true) && !handle.detach()) {
        err = QStringLiteral("dispose sharedmemory[%1] failed：%2").arg(name, handle.errorString());
        return false;
    }
    err = QStringLiteral("dispose sharedmemory[%1] succeed").arg(name);
    return true;
}

bool QtSharedMemoryHelper::getSharedMemoryData(QByteArray &data, QString &err, bool reattach)
{
    if (!segment) {
        err = QStringLiteral("read sharedmemory[%1] failed：instance is null").arg(key);
        return false;
    }
    bool ok = false;
    try {
        if (segment->isAttached()) {
            // With reattach the block is looked up by its key again for this read and released
            // afterwards. Without it an existing attachment, even a writable one, stays in place,
            // which the sender relies on when it reads back its own beat.
            segment->unlock();
            if (reattach)
                detachQuietly();
        }
        if (!segment->isAttached()) {
            if (!segment->attach(false)) {
                err = QStringLiteral("read sharedmemory：[%1] failed：[attach failed] %2")
                          .arg(key, segment->errorString());
                return false;
            }
            attachedWritable = false;
        }
        if (!segment->lock()) {
            err = QStringLiteral("read sharedmemory[%1] failed：[lock faild] %2").arg(key, segment->errorString());
            // Giving up the attachment makes the next call start from a fresh attach or create.
            detachQuietly();
            return false;
        }
        copyOutOfBlock(data, err);
        ok = true;
    } catch (...) {
        err = QStringLiteral("read sharedmemory：[%1] fatal").arg(key);
        ok = false;
    }
    segment->unlock();
    if (reattach && segment->isAttached() && !detachQuietly())
        return false;
    return ok;
}

void QtSharedMemoryHelper::copyOutOfBlock(QByteArray &data, QString &err)
{
    const char *begin = static_cast<const char *>(segment->constData());
    // The value ends at the first zero byte or, if it fills the block, at the block's size, so no
    // terminator is required. Bytes after an embedded zero are not returned, and surrounding
    // whitespace is trimmed.
    const int length = begin ? static_cast<int>(qstrnlen(begin, uint(segment->size()))) : 0;
    data = QByteArray(begin, length).trimmed();
    err = QStringLiteral("read sharedmemory[%1] succeed").arg(key);
}

bool QtSharedMemoryHelper::getSharedMemory(QString &text, QString &err, bool reattach)
{
    QByteArray data;
    if (!getSharedMemoryData(data, err, reattach)) {
        text.clear();
        return false;
    }
    text = QString::fromUtf8(data);
    return true;
}

bool QtSharedMemoryHelper::canWriteInPlace(int length) const
{
    // Size alone is not enough, because a read may have left a read-only attachment. A 17-byte
    // block made for a time stamp also takes the 12 bytes of PROCESS_STOP.
    return segment->isAttached() && attachedWritable && segment->size() >= length;
}

bool QtSharedMemoryHelper::setSharedMemoryData(QByteArray data, QString &err)
{
    if (!segment) {
        err = QStringLiteral("write sharedmemory[%1] failed：instance is null").arg(key);
        return false;
    }
    try {
        // Rewriting the block we already hold keeps readers from making the write fail;
        // only a value that does not fit makes a new block.
        if (canWriteInPlace(data.size())) {
            err = QStringLiteral("write sharedmemory[%1] succeed").arg(key);
        } else {
            // The larger of the remembered and the needed size is used, so a short value does not
            // shrink the block: with 64 remembered and 17 needed, 64 is requested.
            if (!createSharedMemory(qMax(size, data.size()), err))
                return false;
            if (!segment->isAttached()) {
                if (!segment->attach(true)) {
                    err = QStringLiteral("write sharedmemory[%1] failed[attach failed]：%2")
                              .arg(key, segment->errorString());
                    return false;
                }
                attachedWritable = true;
            }
        }
        return copyIntoBlock(data, err);
    } catch (...) {
        err = QStringLiteral("write sharedmemory[%1] fatal").arg(key);
        segment->unlock();
        return false;
    }
}

bool QtSharedMemoryHelper::copyIntoBlock(const QByteArray &data, QString &err)
{
    segment->unlock();
    if (!segment->lock()) {
        err = QStringLiteral("write sharedmemory[%1] failed：[lock failed]%2").arg(key, segment->errorString());
        detachQuietly();
        return false;
    }
    if (void *block = segment->data()) {
        const int blockSize = segment->size();
        // The whole block is cleared first, or a shorter value would keep the old tail:
        // PROCESS_STOP over a 17-digit stamp would be followed by its last 5 digits.
        std::memset(block, 0, size_t(blockSize));
        std::memcpy(block, data.constData(), size_t(qMin(blockSize, data.size())));
    }
    segment->unlock();
    return true;
}

bool QtSharedMemoryHelper::setSharedMemory(QString text, QString &err)
{
    // The conversion to UTF-8 can throw as well, for instance when memory runs out, and is turned
    // into a failed write here.
    try {
        return setSharedMemoryData(text.toUtf8(), err);
    } catch (...) {
        err = QStringLiteral("fatal");
        return false;
    }
}

} // namespace KivQtCommonLib
