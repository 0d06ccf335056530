#pragma once

#include "kivcommonlib_export.h"

#include <QByteArray>
#include <QList>

namespace KivQtCommonLib {

// Reads of a byte stream can end inside a message or hold several: this keeps what is not yet
// ended and hands out each whole "\r\n"-ended message in order. An unended tail that grows past
// the limit is dropped, so a peer that never ends its message cannot make it grow for ever.
class KIVCOMMONLIB_EXPORT StreamMessageReader
{
public:
    explicit StreamMessageReader(int maxPendingBytes);

    // The messages these bytes complete; droppedBytes (if given) is set to the size of an
    // over-long unended tail that was dropped, else to 0.
    QList<QByteArray> take(const QByteArray &bytes, int *droppedBytes = nullptr);
    void clear();

private:
    QByteArray m_pending;
    int m_maxPendingBytes;
};

} // namespace KivQtCommonLib
